/*
 * Turns dealt damage into damage over time in three server steps that hand work on through
 * entities. A new robot or weapon whose template has effect settings gets a child trigger entity.
 * The trigger is matched against damage events, and its activator creates or prolongs one effect
 * entity for each source and victim. Ticks on that effect then deal the damage. The tick time and
 * the destroy delay are set separately, so prolonging an effect leaves its ticks alone.
 */
#include "shared/damage/dot_effects.h"

#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/events_context.h"
#include "ecs_world/server_context.h"
#include "meta_model/config/lumo_game_config.h"
#include "shared/combat/damage_utils.h"
#include "shared/damage/damage_components.h"
#include "shared/entities/core_components.h"
#include "shared/entities/destroy_companion.h"
#include "shared/entities/entity_utils.h"
#include "shared/entities/replication_utils.h"
#include "shared/foundation/log.h"
#include "shared/players/player_components.h"
#include "shared/services/time_components.h"
#include "shared/services/time_systems.h"
#include "shared/weapons/weapon_components.h"

namespace Qel::Lumo::Shared {
namespace {

const Logger Log("Qel.Lumo.Shared.CoreGameplay.Ecs.Features.Damage.Dots.ServerCreateDotEffectSourcesSystem");

constexpr Inherit TeamAndAi{.team = true, .ai = true};

// Climbs the parent chain from `entityId`, so damage dealt by a child counts for an ancestor
// however many levels up. Equal ids match at once without a lookup; a missing entity or one
// without a parent ends the climb with false.
bool IsWithin(const ServerContext& server, RukEntityId entityId, RukEntityId ancestorId) {
    while (entityId != ancestorId) {
        const ServerEntity* entity = server.FindEntity(entityId);
        if (entity == nullptr || !entity->hasParent()) {
            return false;
        }
        entityId = entity->parent().Value;
    }
    return true;
}

} // namespace

void UniqueSourceDotEffectActivator::ActivateDotEffect(Contexts& contexts, RukEntityId sourceId, RukEntityId victimId,
                                                       const DotEffectSettings& settings) {
    ServerContext& server = contexts.server();
    const ServerEntity* source = server.FindEntity(sourceId);
    const ServerEntity* victim = server.FindEntity(victimId);
    // Follows absorbers to what they defend, through several layers if need be, so a hit on a
    // shield and a hit on its owner lead to the same key. A `defendId` that finds no entity leaves
    // null, and then no effect starts.
    while (victim != nullptr && victim->hasDamageAbsorber()) {
        victim = server.FindEntity(victim->damageAbsorber().defendId);
    }
    if (source == nullptr || victim == nullptr || victim->hasDead()) {
        return;
    }

    const UniqueSourceDotEffectKey key{sourceId, victim->entityIdentity().value};
    ServerEntity* effect = server.GetEntityWithUniqueSourceDotEffect(key);
    // A running effect keeps the settings and the tick time it was created with; only its end
    // moves below. With a duration of 5, a second hit after 3 seconds moves the end from 5 to 8
    // and adds no second effect.
    if (effect == nullptr) {
        effect = &ContextCompanion::CreateWithParent<ServerEntity>(server, _ids, *source, TeamAndAi);
        effect->AddUniqueSourceDotEffect({key});
        effect->AddDotEffect({sourceId, victimId, settings});
        TickTimeCompanion::StartTick(*effect, settings.Tick);
        ReplicationUtils::AddReplication<OwnerIdComponent>(*effect, ReplicationKind::Public);
    }
    DestroyCompanion::DestroyAfter(*effect, settings.Duration);
}

ServerCreateDotEffectSourcesSystem::ServerCreateDotEffectSourcesSystem(Contexts& contexts,
                                                                       const Model::LumoGameConfig& gameConfig,
                                                                       IEntityIdentityFactory& ids)
    : ReactiveSystem(contexts.server(), ServerMatcher::EntityIdentity.Added()), _contexts(contexts),
      _gameConfig(gameConfig), _ids(ids) {}

void ServerCreateDotEffectSourcesSystem::React(EntityBatch<ServerEntity> entities) {
    for (const ServerEntity& source : entities) {
        const ClientEntity* description = FindDescription(source);
        if (description == nullptr) {
            continue;
        }
        // The description was chosen for its settings alone, so the damage mask has to be checked
        // before it is read. Settings without a mask are logged and give no trigger, and the rest
        // of the batch goes on.
        if (!description->hasDotEffectOnDamageTriggerDescription()) {
            Log.Error("Unknown dot effect:\r\nsource={0},effect={1}", source, *description);
            continue;
        }
        ServerEntity& trigger =
            ContextCompanion::CreateWithParent<ServerEntity>(_contexts.server(), _ids, source, TeamAndAi);
        trigger.AddDotEffectOnDamageTrigger(
            {source.entityIdentity().value, description->dotEffectOnDamageTriggerDescription().damageMask});
        trigger.AddDotEffectSettings(description->dotEffectSettings());
        trigger.AddDotEffectActivator({std::make_shared<UniqueSourceDotEffectActivator>(_ids)});
    }
}

// Relies on `Filter` to let through only entities with a character or a weapon, as the weapon is
// read unchecked. An asset remap names the template if the item has one, otherwise the lower-cased
// id does. The first part with effect settings is used, and null means that the source has no such
// effect.
const ClientEntity* ServerCreateDotEffectSourcesSystem::FindDescription(const ServerEntity& source) const {
    const Engine::BlueprintId& id = source.hasCharacter() ? source.character().id : source.weapon().id;
    const Model::ItemDescription* item = _gameConfig.FindItem(id);
    const std::string templateName =
        item != nullptr && item->AssetRemap ? *item->AssetRemap : Text::ToLower(ToText(id));
    for (const ClientEntity& part : _contexts.client().GetEntitiesWithMetaPartOf(templateName)) {
        if (part.hasDotEffectSettings()) {
            return &part;
        }
    }
    return nullptr;
}

ServerDotEffectOnDamageTriggerSystem::ServerDotEffectOnDamageTriggerSystem(Contexts& contexts)
    : _contexts(contexts), _triggers(contexts.server().GetGroup(ServerMatcher::DotEffectOnDamageTrigger)),
      _damageEvents(contexts.events().GetGroup(EventsMatcher::DamageDoneEvent)) {}

void ServerDotEffectOnDamageTriggerSystem::Execute() {
    for (const ServerEntity& trigger : _triggers) {
        const auto [sourceId, damageMask] = trigger.dotEffectOnDamageTrigger();
        for (const EventsEntity& event : _damageEvents) {
            const DamageDoneEvent& damage = event.damageDoneEvent();
            // Each bit of the damage kind has to be in the mask. With a mask of 6, a kind of 2
            // passes, as 2 & ~6 is 0, while a kind of 1 leaves 1 and fails.
            const bool isRightKind = (static_cast<std::uint32_t>(damage.damageKind) & ~damageMask) == 0;
            // Damage that an entity does to itself starts nothing. The effect is credited to the
            // trigger's source, not to the child that dealt the damage.
            if (isRightKind && damage.sourceId != damage.victimId &&
                IsWithin(_contexts.server(), damage.sourceId, sourceId)) {
                trigger.dotEffectActivator().activator->ActivateDotEffect(_contexts, sourceId, damage.victimId,
                                                                          trigger.dotEffectSettings().settings);
            }
        }
    }
}

ServerDotEffectDoDamageSystem::ServerDotEffectDoDamageSystem(Contexts& contexts)
    : _contexts(contexts),
      _ticking(contexts.server().GetGroup(ServerMatcher::AllOf(ServerMatcher::Ticks, ServerMatcher::DotEffect))) {}

void ServerDotEffectDoDamageSystem::Execute() {
    for (const ServerEntity& entity : _ticking) {
        const DotEffectComponent& effect = entity.dotEffect();
        const ServerEntity* victim = _contexts.server().FindEntity(effect.victimId);
        // Death is checked again before each tick, since an earlier one in this loop may have
        // killed the victim. With three ticks due and the first one fatal, the other two are not
        // dealt.
        for (int tick = 0; tick < entity.ticks().count && victim != nullptr && !victim->hasDead(); ++tick) {
            DamageUtils::DoDamage(_contexts, {entity.ownerId().Value,
                                              effect.sourceId,
                                              effect.victimId,
                                              effect.settings.DamageKind,
                                              true,
                                              1,
                                              effect.settings.DamageAmount,
                                              {}});
        }
    }
}

} // namespace Qel::Lumo::Shared
