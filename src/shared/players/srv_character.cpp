/*
 * Builds the server entities of a robot and of its abilities, which later code completes. A robot
 * takes its owner and team from the actor, and its meta reference from the description found for
 * its configuration. An ability is made as a child of a robot that already has its character
 * component, since the character's id is copied from there.
 */
#include "shared/players/srv_character.h"

#include "ecs_world/contexts.h"
#include "ecs_world/meta_context.h"
#include "ecs_world/server_context.h"
#include "meta_model/config/lumo_game_config.h"
#include "shared/abilities/ability_components.h"
#include "shared/abilities/cooldown_components.h"
#include "shared/damage/health_components.h"
#include "shared/entities/core_components.h"
#include "shared/entities/entity_utils.h"
#include "shared/entities/replication_utils.h"
#include "shared/loadout/faction_ability_utils.h"
#include "shared/players/meta_components.h"

namespace Qel::Lumo::Shared {
namespace {

// Looks for the character's own id first and tries the remapped asset only when that finds
// nothing. The result is null when neither is described.
const MetaEntity* FindDescription(const MetaContext& meta, const Model::CharacterDescription& character) {
    const MetaEntity* description = meta.GetEntitiesWithCharacter(character.Id).First();
    return description == nullptr && character.AssetRemap
               ? meta.GetEntitiesWithCharacter(Engine::BlueprintId::ValueOf(*character.AssetRemap)).First()
               : description;
}

} // namespace

ServerEntity& SrvCharacterCompanion::CreateCharacter(SrvActor owner, const Model::LumoGameConfig& gameConfig,
                                                     RukEntityId id, const CharacterComponent& character,
                                                     std::uint32_t hitPoints) {
    ServerEntity& entity = owner.Contexts().server().CreateEntity();
    ReplicationUtils::AddReplication(entity);
    entity.AddOwnerId({owner.GetActorId()});
    entity.AddEntityIdentity({id});
    entity.AddCharacter(character);
    entity.AddHealth({hitPoints});
    // Both values come from the same number, so the robot starts undamaged.
    entity.AddMaxHealth({hitPoints});
    entity.isVisibilityTrackAbility(true);
    // An actor without a team gives a robot without one, so readers must check hasTeam first.
    if (owner.Entity().hasTeam()) {
        entity.AddTeam(owner.Entity().team());
    }
    // The character's id must be present in the configuration. A missing description is no error:
    // the robot merely gets no meta reference.
    if (const MetaEntity* description =
            FindDescription(owner.Contexts().meta(), *gameConfig.Characters.at(character.id))) {
        entity.AddMetaRef({description->metaId().value});
    }
    // Comes last, when the robot already has its character, health, owner and any team.
    FactionAbilityUtils::AttachFactionAbility(entity, gameConfig);
    return entity;
}

ServerEntity& SrvAbilityCompanion::CreateCharacterAbility(ServerContext& server, const ServerEntity& character,
                                                          RukEntityId id, const AbilityId& abilityId,
                                                          Model::AbilityKind abilityKind, std::uint32_t slotNumber,
                                                          const CooldownDescription& cooldown) {
    ServerEntity& ability = ContextCompanion::CreateWithParent(server, id, character, {.team = true, .ai = true});
    // Keeps the kind as its code, next to the id of the character that the ability belongs to.
    ability.AddAbility({abilityId, character.character().id, abilityKind.Code()});
    ability.AddCharacterSlotNumber({slotNumber});
    ability.AddCooldownDescription({cooldown});
    // The rules of an ability send the rest.
    ReplicationUtils::AddReplication<CooldownDescriptionComponent>(ability, ReplicationKind::Public);
    return ability;
}

} // namespace Qel::Lumo::Shared
