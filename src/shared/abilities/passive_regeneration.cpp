/*
 * Turns the template's regeneration settings into running regeneration on the robot.
 * EnrichMetaData puts the settings on a metadata entity as the component that the creating system
 * tests for. InitAbility then lays the configured numbers over them and starts the ticking on the
 * robot itself, not on the ability entity.
 */
#include "shared/abilities/passive_regeneration.h"

#include "base/fields.h"
#include "ecs_world/client_entity.h"
#include "ecs_world/server_entity.h"
#include "meta_model/items/attributes.h"
#include "shared/abilities/passive_attributes.h"
#include "shared/damage/health_components.h"
#include "shared/entities/entity_utils.h"
#include "shared/services/time_systems.h"

namespace Qel::Lumo::Shared {

void HealthRegenerationPassiveAbility::Describe(Fields& fields) {
    fields("regenerateTickTime", _settings.regenerateTickTime);
    fields("regenerateHitPointsPerTick", _settings.regenerateHitPointsPerTick);
    fields("regenerationSegments", _settings.regenerationSegments);
}

const ComponentType* HealthRegenerationPassiveAbility::EnrichMetaData(ClientEntity& metaDataHolder) const {
    metaDataHolder.Replace(_settings);
    return &ComponentType::Of<HealthRegenerationPassiveAbilityComponent>();
}

ServerCreateHealthRegenerationPassiveAbilitySystem::ServerCreateHealthRegenerationPassiveAbilitySystem(
    Contexts& contexts, const Model::LumoGameConfig& gameConfig, IEntityIdentityFactory& idFactory)
    : InitCharacterAbilityBase(contexts, gameConfig, idFactory, &ClientEntity::hasHealthRegenerationPassiveAbility) {}

void ServerCreateHealthRegenerationPassiveAbilitySystem::InitAbility(Contexts&, ServerEntity& character, ServerEntity&,
                                                                     const ClientEntity& blueprint) {
    const auto& keys = Model::MetaPredefinedAttributes::VezavidRegeneration;
    const PassiveAttributes attributes(GameConfig(), character);
    // A copy, so that the blueprint keeps its template numbers. Each Read replaces one field or
    // leaves it: with the default settings and only a tick time of 2 configured, the robot gets 25
    // hit points per tick, a tick time of 2 and 5 segments.
    HealthRegenerationPassiveAbilityComponent settings = blueprint.healthRegenerationPassiveAbility();
    attributes.Read(keys.HitPointsPerTick, settings.regenerateHitPointsPerTick);
    attributes.Read(keys.TickTime, settings.regenerateTickTime);
    attributes.Read(keys.RegenerationSegments, settings.regenerationSegments);

    character.ReplaceHealthRegeneration({settings.regenerateHitPointsPerTick, settings.regenerateTickTime});
    // Stopping first makes the tick start afresh with the interval just read.
    TickTimeCompanion::StopTick(character);
    TickTimeCompanion::StartTick(character, settings.regenerateTickTime);
    const auto segments = static_cast<int>(settings.regenerationSegments);
    // Both counts start equal, and a record already there is overwritten.
    EntityUtils::GetOrAdd<HealthRegenerationSegmentsComponent>(character, ReplicationKind::Public) = {segments,
                                                                                                      segments};
}

} // namespace Qel::Lumo::Shared
