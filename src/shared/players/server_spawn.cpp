/*
 * Puts robots into the battle, from a client's spawn request to an entity with a position, weapons
 * and an ability. The message handler works out whose robot is meant and whether the slot may be
 * used, then hands a CharacterSpawn to SpawnNewCharacter, which also serves callers that have
 * their own description of a robot. That method settles everything that can refuse the spawn
 * before it touches the old robot or creates the new one. Replacing the actor's SpawnedCharacter
 * is what the last system here reacts to, recording the robot as the last one spawned.
 */
#include "shared/players/server_spawn.h"

#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/meta_context.h"
#include "ecs_world/server_context.h"
#include "meta_model/config/lumo_game_config.h"
#include "meta_model/items/attributes.h"
#include "shared/abilities/abilities_registry.h"
#include "shared/abilities/ability_components.h"
#include "shared/abilities/cooldown_components.h"
#include "shared/bots/ai_components.h"
#include "shared/combat/kill_utils.h"
#include "shared/damage/agro_components.h"
#include "shared/entities/core_components.h"
#include "shared/entities/entity_utils.h"
#include "shared/entities/log_utils.h"
#include "shared/entities/replication_utils.h"
#include "shared/foundation/log.h"
#include "shared/foundation/maybe_extensions.h"
#include "shared/loadout/ability_factory.h"
#include "shared/loadout/weapon_spawn_request.h"
#include "shared/physics/transform_components.h"
#include "shared/players/drop_team_components.h"
#include "shared/players/srv_character.h"
#include "shared/rules/statistic_components.h"
#include "shared/services/time_service.h"
#include "shared/teams/ai_companion.h"

namespace Qel::Lumo::Shared {
namespace {

const Logger Log("Qel.Lumo.Shared.CoreGameplay.Ecs.Systems.Server.ServerSpawnCharacterSystem");

namespace Attributes = Model::MetaPredefinedAttributes;
using Model::UpgradableItemDescriptionTraitLogic::GetActualValue;

// Shared by weapon-like and ordinary active abilities. They do not collide, because
// CreateCharacterWeaponsAndAbilities takes one way or the other for a robot.
constexpr std::uint32_t AbilitySlot = 1;

/// An ability that does nothing but fire a weapon. It is held for as long as that takes to reload its whole clip.
void CreateWeaponLikeAbility(const SpawnServices& services, const ServerEntity& entity,
                             const Engine::BlueprintId& weaponId) {
    const Model::WeaponDescription& weapon = *services.gameConfig.Weapons.at(weaponId);
    // Reads the weapon's attribute at the level and perks of the robot, since a built-in weapon
    // has none of its own. A missing attribute is logged and left empty, and the defaults below
    // step in.
    const auto read = [&](const Engine::BundleKey& attribute) {
        const auto value = GetActualValue(weapon, entity.character().level, entity.character().perksLevels, attribute);
        if (!value) {
            Log.Warn("Attribute not found (weapon_id={0},weapon_attribute={1})", weaponId, attribute);
        }
        return value;
    };
    const float iterationTime = MapAsFloat(read(Attributes::Weapon.ReloadIterationTime)).GetOrElse(30);
    const int roundsPerIteration = MapAsInt(read(Attributes::Weapon.ReloadRoundsPerIteration)).GetOrElse(1);
    const int clipSize = MapAsInt(read(Attributes::Weapon.ClipSize)).GetOrElse(1);
    // Integer division, but at least one iteration. A clip of 30 loaded 10 at a time takes 3, so
    // an iteration time of 2 gives a cooldown of 6. A clip of 5 loaded 2 at a time counts as 2.
    // Zero rounds per iteration would divide by zero, so it yields 0, which is raised to 1.
    const int iterations = std::max(1, roundsPerIteration != 0 ? clipSize / roundsPerIteration : 0);

    // The weapon's blueprint id doubles as the ability id.
    SrvAbilityCompanion::CreateCharacterAbility(
        services.contexts.server(), entity, services.identityFactory.Next(), AbilityId(weaponId.Value()),
        Model::AbilityKind::WeaponLike, AbilitySlot,
        SimpleCooldownDescription{iterationTime * static_cast<float>(iterations)});
}

/// Whether the robot's template has uploaded a blueprint of this ability. Such an ability has no table: the system of
/// its kind builds it from the blueprint when the robot appears, and the table names it only so that the weapons
/// which it fires are credited to it.
bool IsBuiltFromTemplate(const SpawnServices& services, const Model::CharacterDescription& character,
                         const Engine::BlueprintId& abilityId) {
    const AbilityId id(abilityId.Value());
    // Blueprints are looked up under the remapped asset if the robot has one, otherwise under its
    // own id.
    for (const ClientEntity& blueprint :
         services.contexts.client().GetEntitiesWithMetaPartOf(character.AssetRemap.GetOrElse(character.Id.Value()))) {
        if (blueprint.hasAbility() && blueprint.ability().abilityId == id) {
            return true;
        }
    }
    return false;
}

void SpawnCharacterAbilities(const SpawnServices& services, ServerEntity& entity,
                             const Model::CharacterDescription& character) {
    if (!character.AbilityId) {
        return;
    }
    const auto description = services.gameConfig.Abilities.FindAbility(*character.AbilityId);
    // Asked only when the config has no description, so a described ability takes the factory path
    // even if a blueprint exists too. An ability found in neither place is warned about below.
    if (!description && IsBuiltFromTemplate(services, character, *character.AbilityId)) {
        return;
    }
    if (!description) {
        Log.Warn("Character ability specified, but it description not found (ability_id={0})", *character.AbilityId);
        return;
    }
    const Model::AbilityKind kind = description->AbilityKind;
    // Looked up before the ability entity is created, so a kind without a factory leaves no
    // half-built child behind.
    const IAbilityFactory* factory = services.abilitiesRegistry.FindFactory(kind);
    if (factory == nullptr) {
        Log.Error("Character ability specified, but it factory not found (ability_id={0},ability_kind={1})",
                  *character.AbilityId, kind);
        return;
    }

    ServerEntity& ability = ContextCompanion::CreateWithParent(services.contexts.server(), services.identityFactory,
                                                               entity, {.team = true, .ai = true});
    ReplicationComponent& replication = ReplicationUtils::AddReplication(ability);
    // The ability id here is the name of the kind, not the blueprint id that the robot's
    // description refers to.
    ability.AddAbility({AbilityId(kind.Name()), character.Id, kind.Code()});
    const AbilityFactoryServerContext context{
        services.gameConfig, services.contexts,       entity, character, ability, *description,
        replication,         services.identityFactory};
    // Only an active ability gets a cooldown and a slot. A passive one goes straight to the
    // factory's last step.
    if (kind.Active()) {
        ability.AddCooldownDescription({factory->ServerCreateCooldown(context)});
        ReplicationUtils::AddReplication<CooldownDescriptionComponent>(ability, ReplicationKind::Public);
        ability.AddCharacterSlotNumber({AbilitySlot});
    }
    // Runs last, so the factory finds the ability, and for an active kind its cooldown and slot,
    // already on the entity.
    factory->ServerEnrichAbility(context);
}

void CreateCharacterWeaponsAndAbilities(const SpawnServices& services, ServerEntity& entity,
                                        const Model::CharacterDescription& description, const ServerEntity* member) {
    const RukEntityId id = entity.entityIdentity().value;
    // Built-in weapons take the robot's level and perks, while the drop team weapons below bring
    // their own.
    for (const Model::CharacterWeaponSlot& slot : description.WeaponSlotsForAbilities) {
        WeaponSpawnRequest::RequestWeaponSpawn(services.contexts, id, slot.Number, slot.DefaultWeaponId,
                                               entity.character().level, entity.character().perksLevels);
    }
    // Without a drop team member the robot gets its built-in weapons and ability, and nothing
    // else.
    if (member != nullptr) {
        for (const DropTeamMemberWeapon& weapon : member->dropTeamMember().weapons) {
            // A drop team also lists the robot's built-in weapons, which have their slots filled already.
            if (std::ranges::find(description.WeaponSlotsForAbilities, weapon.slot,
                                  &Model::CharacterWeaponSlot::Number) == description.WeaponSlotsForAbilities.end()) {
                WeaponSpawnRequest::RequestWeaponSpawn(services.contexts, id, weapon.slot, weapon.id, weapon.level,
                                                       weapon.perksLevels);
            }
        }
    }

    // The first slot triggered as weapon-like decides. If there is one, its weapon becomes the
    // ability and the robot's own AbilityId is not consulted.
    const auto weaponLike =
        std::ranges::find(description.WeaponSlotsForAbilities, Some(Model::AbilityTriggerKind::WeaponLike),
                          &Model::CharacterWeaponSlot::AbilityTrigger);
    if (weaponLike != description.WeaponSlotsForAbilities.end()) {
        CreateWeaponLikeAbility(services, entity, weaponLike->DefaultWeaponId);
    } else {
        SpawnCharacterAbilities(services, entity, description);
    }
}

} // namespace

// Keeps a pointer to the member, so that entity must outlive the result. SpawnNewCharacter reads
// the weapons and the slot number through it.
CharacterSpawn CharacterSpawn::Of(const ServerEntity& member, Point point, Maybe<RukActorId> brain) {
    const DropTeamMemberCharacter& robot = member.dropTeamMember().character;
    return {{robot.id, robot.level, robot.perksLevels}, &member, point, brain};
}

// Returns null, with the reason logged and nothing changed, if the robot has no config or no hit
// points. The caller need not have checked for an earlier robot.
ServerEntity* ServerSpawnUtils::SpawnNewCharacter(const SpawnServices& services, SrvActor actor,
                                                  const CharacterSpawn& spawn) {
    const CharacterComponent& character = spawn.character;
    const auto* description = services.gameConfig.Characters.Find(character.id);
    if (description == nullptr) {
        Log.Error("Can't spawn character because it config not found (character_blueprint_id={0})", character.id);
        return nullptr;
    }
    // Hit points depend on level and perks. There is no default for them, unlike the weapon
    // attributes above.
    const Maybe<int> hitPoints = MapAsInt(
        GetActualValue(**description, character.level, character.perksLevels, Attributes::Character.HitPoints));
    if (!hitPoints) {
        Log.Error("Character hit points not specified (character_blueprint_id={0},attribute_name={1})", character.id,
                  Attributes::Character.HitPoints);
        return nullptr;
    }
    // This can throw, so it comes before anything changes.
    const auto* beaconId = std::get_if<std::uint32_t>(&spawn.point);
    // A beacon number is resolved for this actor, whereas a point that already has a position and
    // direction is used without asking the resolver.
    const ResolvedSpawnPoint place = beaconId != nullptr
                                         ? services.spawnPointResolver.GetSpawnPosition(actor, *beaconId)
                                         : std::get<ResolvedSpawnPoint>(spawn.point);

    // The request handler refuses to spawn while the current robot is alive, but a direct caller
    // may arrive with a living one. It has to be dealt with before SpawnedCharacter is replaced,
    // since after that the actor no longer points to it.
    if (ServerEntity* previous = actor.GetSpawnedCharacter()) {
        KillUtils::KillViaSystem(*previous);
    }
    ServerEntity& entity = SrvCharacterCompanion::CreateCharacter(
        actor, services.gameConfig, services.identityFactory.Next(), character, static_cast<std::uint32_t>(*hitPoints));
    if (spawn.brain) {
        entity.AddAiBrain({*spawn.brain});
    }
    // Needs both a bot actor and the setting, so a human's robot gets no such description even
    // when bots use it.
    if (const Model::BotsGameSettings& bots = services.gameConfig.BotsGameSettings;
        actor.Entity().hasBot() && bots.AgroEnabled) {
        entity.AddAgroDescription(
            {bots.AgroWindowSizeSeconds, static_cast<std::uint32_t>(bots.AgroWindowSections), bots.AgroDistance});
    }
    entity.AddSpawnedAt({services.time.TimeSinceStart()});
    entity.AddPosition({place.Position});
    entity.AddDirection({place.Direction});
    // Without a member the slot number is 0.
    entity.AddCharacterDropTeamSlotNumber({spawn.member != nullptr ? spawn.member->dropTeamSlot().value : 0});
    // From here on the actor refers to the new robot. ServerOnCharacterBecomeDeadSystem compares
    // this id, so a late reaction to the old robot's death does not take the new one away.
    actor.Entity().ReplaceSpawnedCharacter({entity.entityIdentity().value});

    // Comes after the entity is set up, because the weapon requests need its identity, level and
    // perks.
    CreateCharacterWeaponsAndAbilities(services, entity, **description, spawn.member);
    return &entity;
}

ServerSpawnCharacterSystem::ServerSpawnCharacterSystem(const SpawnServices& services)
    : ServerNetworkMessageHandlerBase(services.contexts), _services(services) {}

void ServerSpawnCharacterSystem::Handle(const PlayerId& playerId, const std::shared_ptr<INetworkPeer>&,
                                        const SpawnRequest& request) {
    Contexts& contexts = _services.contexts;
    // An empty meta context means that the meta data has not arrived, and the request is dropped
    // rather than kept for later.
    if (contexts.meta().Count() == 0) {
        Log.Error("Unexpected attempt to spawn character when meta data does not received yet (game_id={0})",
                  contexts.server().game().id);
        return;
    }
    const SrvActor sender = SrvActor::GetPlayerActor(contexts, playerId);
    if (!request.BotExtension) {
        // An ordinary request names a beacon and gives the robot no brain.
        Spawn(playerId, sender, request.SlotNumber, request.PointNumber, {});
        return;
    }

    // A script places the sender's own robot, or that of a bot which the sender runs.
    const BotSpawnExtension& extension = *request.BotExtension;
    ServerEntity* actor = contexts.server().FindActor(RukActorId(static_cast<std::int32_t>(extension.ActorId)));
    // Two actors qualify: the sender's own, or a bot that the sender controls. For others, or an
    // unknown id, nothing is spawned. The first comparison also rules out null, as the sender's
    // entity exists.
    if (actor == &sender.Entity() ||
        (actor != nullptr && actor->hasBot() && AiCompanion::ControlledBy(*actor, sender.GetActorId()))) {
        // The sender's actor becomes the brain of the robot, even when the robot is the sender's
        // own.
        Spawn(playerId, {*actor, contexts}, request.SlotNumber,
              ResolvedSpawnPoint{extension.SpawnPosition, extension.SpawnDirection}, sender.GetActorId());
    }
}

void ServerSpawnCharacterSystem::Spawn(const PlayerId& playerId, SrvActor actor, std::uint32_t slotNumber,
                                       const CharacterSpawn::Point& point, Maybe<RukActorId> brain) const {
    const ServerEntity* current = actor.GetSpawnedCharacter();
    const ServerEntity* member = actor.GetDropTeamMember(slotNumber);
    // A wreck does not stand in the way: a robot that is dead but not yet removed lets the next
    // one spawn.
    if (current != nullptr && !current->hasDead()) {
        Log.Error("Player already has spawned not dead character "
                  "(player_id={0},actor_id={1},character_id={2}slot_number={3})",
                  playerId, actor.GetActorId(), current->entityIdentity().value, slotNumber);
    } else if (member == nullptr) {
        Log.Error("Drop team entry not found (player_id={0},actor_id={1},slot_number={2})", playerId,
                  actor.GetActorId(), slotNumber);
    } else if (member->isDropTeamSlotBlocked()) {
        Log.Warn("Drop team entry is blocked (player_id={0},actor_id={1},slot_number={2})", playerId,
                 actor.GetActorId(), slotNumber);
    } else {
        // The result is not needed, because SpawnNewCharacter logs its own refusals.
        ServerSpawnUtils::SpawnNewCharacter(_services, actor, CharacterSpawn::Of(*member, point, brain));
    }
}

ServerPreviousCharacterSaveSystem::ServerPreviousCharacterSaveSystem(Contexts& contexts)
    : ReactiveSystem(contexts.server(), ServerMatcher::SpawnedCharacter.Added()), _server(contexts.server()) {}

void ServerPreviousCharacterSaveSystem::React(EntityBatch<ServerEntity> actors) {
    for (ServerEntity& actor : actors) {
        const RukEntityId id = actor.spawnedCharacter().CharacterId;
        if (const ServerEntity* character = _server.FindEntity(id)) {
            // The blueprint id is stored beside the entity id, so the kind of robot can still be
            // told once its entity has been destroyed.
            actor.ReplaceLastSpawnedCharacter({id, character->character().id});
        } else {
            Log.Error("Actor spawned character not found: {0}", LogUtils::DumpSignificantEntity(actor, _server));
        }
    }
}

} // namespace Qel::Lumo::Shared
