/*
 * Holds what sets turrets and wall shields apart from other dropped items. On the server, the
 * factories fill an ability from its balance rows, and the client's enrichment copies the same
 * records across. When a player deploys, the matching spawn system builds the item from the
 * ability's records, adds what its kind needs and publishes it. For a turret, a client system then
 * completes the local twin once the mirror shows the turret record. The descriptions at the end
 * serve abilities set up on templates, and the wall's also packs its settings for the server.
 */
#include "shared/abilities/drop_item_kinds.h"

#include "base/fields.h"
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/server_context.h"
#include "meta_model/items/slot_number.h"
#include "shared/abilities/abilities.h"
#include "shared/abilities/ability_components.h"
#include "shared/bots/ai_components.h"
#include "shared/damage/damage_components.h"
#include "shared/damage/health_components.h"
#include "shared/entities/core_components.h"
#include "shared/entities/entity_utils.h"
#include "shared/entities/replication_utils.h"
#include "shared/entities/twins.h"
#include "shared/loadout/weapon_spawn_request.h"
#include "shared/physics/transform_components.h"
#include "shared/players/player_components.h"
#include "shared/targeting/aim_utils.h"
#include "shared/views/view_components.h"
#include "shared/weapons/aim_components.h"

namespace Qel::Lumo::Shared {
namespace {

// Expands to one copy for each listed type, in order. Every type named in a call has to be put on
// the server's ability by the same factory's server enrichment, as this reads it without a test.
template <class... Records>
void CopyFromServer(const AbilityFactoryClientContext& context) {
    (EntityUtils::AddOrReplaceWith(context.AbilityOnClient, context.AbilityOnServer.Get<Records>()), ...);
}

// The argument only lets the compiler deduce the type, and its value is ignored. The result stays
// a reference because the publish lists below take its address.
const ComponentType& Of(auto record) {
    return ComponentType::Of<decltype(record)>();
}

} // namespace

CooldownDescription TurretAbilityFactory::ServerCreateCooldown(const AbilityFactoryServerContext& context) const {
    return SimpleCooldown(context);
}

void TurretAbilityFactory::ServerEnrichAbility(const AbilityFactoryServerContext& context) const {
    const Progression balance = GetAbilityProgression(context);
    // Assigning through the returned reference overwrites the old weapons, so enriching the same
    // ability again leaves no stale entries.
    EntityUtils::GetOrAdd<TurretAbilityComponent>(context.Ability, ReplicationKind::Public).weapons =
        balance.Get([](auto& row) { return row.Weapons; });
    EntityUtils::GetOrAdd<DropItemAbilityComponent>(context.Ability, ReplicationKind::Public) =
        DropItemSettings(balance);
}

IAbilityBehaviour& TurretAbilityFactory::ClientCreateAbilityBehaviour(const AbilityFactoryClientContext&) const {
    return DropItemTurretAbilityBehavior::Instance();
}

void TurretAbilityFactory::ClientEnrichAbility(const AbilityFactoryClientContext& context) const {
    CopyFromServer<TurretAbilityComponent, DropItemAbilityComponent>(context);
}

CooldownDescription WallShieldAbilityFactory::ServerCreateCooldown(const AbilityFactoryServerContext& context) const {
    return MultipleCooldown(context);
}

void WallShieldAbilityFactory::ServerEnrichAbility(const AbilityFactoryServerContext& context) const {
    const Progression balance = GetAbilityProgression(context);
    EntityUtils::GetOrAdd<DropItemAbilityComponent>(context.Ability, ReplicationKind::Public) =
        DropItemSettings(balance);
    // The braces fill the record by position. Both fields are flags, so swapping these two lines
    // or the record's fields would still compile and would exchange their meanings.
    EntityUtils::GetOrAdd<WallShieldAbilityComponent>(context.Ability, ReplicationKind::Public) = {
        balance.Get([](auto& row) { return row.IsAllyObstacle; }),
        balance.Get([](auto& row) { return row.CanShootThroughAllyObstacle; })};
}

IAbilityBehaviour& WallShieldAbilityFactory::ClientCreateAbilityBehaviour(const AbilityFactoryClientContext&) const {
    return DropItemWallShieldAbilityBehavior::Instance();
}

void WallShieldAbilityFactory::ClientEnrichAbility(const AbilityFactoryClientContext& context) const {
    CopyFromServer<WallShieldAbilityComponent, DropItemAbilityComponent>(context);
}

// The record type handed to the base decides which activations reach this system. The wall's
// system differs in that type and in its own spawn step.
ServerSpawnDropItemTurretSystem::ServerSpawnDropItemTurretSystem(Contexts& contexts,
                                                                 IEntityIdentityFactory& entityIdentity,
                                                                 const ITimeService& timeService)
    : ServerSpawnDropItemKindSystem(contexts, entityIdentity, timeService,
                                    ComponentType::Of<DropItemTurretAbilityActivationParametersComponent>()) {}

void ServerSpawnDropItemTurretSystem::Spawn(const ServerEntity& actor, const ServerEntity& ability,
                                            const SpawnRequest& request) {
    // A missing character and an id that finds no entity both end as null, so one test below
    // covers them.
    const ServerEntity* character =
        actor.hasSpawnedCharacter() ? _contexts.server().FindEntity(actor.spawnedCharacter().CharacterId) : nullptr;
    // Leaves before anything is created, so a failed deployment leaves no half-built item. The
    // drop item settings read further down are a precondition: the factory adds them together with
    // the turret's.
    if (character == nullptr || !ability.hasTurretAbility()) {
        return;
    }
    ServerEntity& turret = CreateItem(actor, *character, ability, request, Abilities::DropItemTurret);
    turret.AddAiBrain({actor.actor().ActorId});
    turret.isVisibilityTrackAbility(true);
    const std::vector<std::string>& weapons = ability.turretAbility().weapons;
    // The weapons are requested for the turret's own identity, so the turret has to be created
    // first. The index picks the slot: with two weapons, the first takes index 0 and the second
    // index 1, and an empty list requests nothing. Level and perks are the character's at the
    // moment of deployment.
    for (std::size_t i = 0; i < weapons.size(); ++i) {
        WeaponSpawnRequest::RequestWeaponSpawn(
            _contexts, turret.entityIdentity().value, Model::SlotNumber::FromIndex(static_cast<int>(i)),
            Engine::BlueprintId::ValueOf(weapons[i]), character->character().level, character->character().perksLevels);
    }
    const std::string& assetName = ability.dropItemAbility().assetName;
    turret.AddTurret({assetName});
    turret.AddTowerRotation({Quaternion::Identity});
    // Comes after the components are added, and names them one by one. A component added above for
    // clients to see needs its entry here too; the client's turret system, for one, waits for the
    // turret record.
    Publish(turret,
            {&Of(OwnerIdComponent{}), &Of(ParentComponent{}), &Of(AiBrainComponent{}), &Of(PositionComponent{}),
             &Of(DirectionComponent{}), &Of(RelatedToAbilityComponent{}), &Of(EntityIdentityComponent{}),
             &Of(DropItemComponent{}), &Of(HealthComponent{}), &Of(MaxHealthComponent{}), &Of(TeamComponent{}),
             &ComponentType::Of<VisibilityTrackAbility>(), &Of(TurretComponent{}), &Of(TowerRotationComponent{})});
}

ServerSpawnDropItemWallShieldSystem::ServerSpawnDropItemWallShieldSystem(Contexts& contexts,
                                                                         IEntityIdentityFactory& entityIdentity,
                                                                         const ITimeService& timeService)
    : ServerSpawnDropItemKindSystem(contexts, entityIdentity, timeService,
                                    ComponentType::Of<DropItemWallShieldAbilityActivationParametersComponent>()) {}

void ServerSpawnDropItemWallShieldSystem::Spawn(const ServerEntity& actor, const ServerEntity& ability,
                                                const SpawnRequest& request) {
    const ServerEntity* character =
        actor.hasSpawnedCharacter() ? _contexts.server().FindEntity(actor.spawnedCharacter().CharacterId) : nullptr;
    if (character == nullptr || !ability.hasWallShieldAbility()) {
        return;
    }
    ServerEntity& wall = CreateItem(actor, *character, ability, request, Abilities::DropItemWallShield);
    // The wall gets its own copy of the settings, so reading them later doesn't need the ability.
    wall.AddWallShieldAbility(ability.wallShieldAbility());
    wall.isCanBeAttackedByAlly(ability.dropItemAbility().canBeAttackedByAlly);
    // The ally flag is listed whether it is set or not, and the list carries the wall's settings
    // where the turret's has brain, turret and rotation.
    Publish(wall, {&Of(OwnerIdComponent{}), &Of(ParentComponent{}), &Of(PositionComponent{}), &Of(DirectionComponent{}),
                   &Of(RelatedToAbilityComponent{}), &Of(EntityIdentityComponent{}), &Of(DropItemComponent{}),
                   &Of(CanBeAttackedByAllyComponent{}), &Of(HealthComponent{}), &Of(MaxHealthComponent{}),
                   &Of(TeamComponent{}), &Of(WallShieldAbilityComponent{})});
}

ClientSpawnDropItemTurretSystem::ClientSpawnDropItemTurretSystem(Contexts& contexts)
    : ReactiveSystem(contexts.server(), ServerMatcher::Turret.Added()), _contexts(contexts) {}

// The mirror is tested again because it may have lost the record since the trigger. Refusing a
// twin that already has a turret keeps the step below from adding one twice.
bool ClientSpawnDropItemTurretSystem::Filter(const ServerEntity& mirror) const {
    const ClientEntity* twin = mirror.hasTurret() ? FindTwin(mirror, _contexts) : nullptr;
    return twin != nullptr && !twin->hasTurret();
}

void ClientSpawnDropItemTurretSystem::React(EntityBatch<ServerEntity> mirrors) {
    for (const ServerEntity& mirror : mirrors) {
        // Dereferenced without a test because the filter lets through only mirrors that have a
        // twin.
        ClientEntity& turret = *FindTwin(mirror, _contexts);
        turret.AddTurret(mirror.turret());
        turret.AddTowerRotation({Quaternion::Identity});
        // Starts the turret aiming straight ahead, at a point on its facing line. From position
        // (1, 0, 2) with direction (0, 0, 1), that point is (1, 0, 2 + ForwardDist).
        AimUtils::SetAimPoint(turret, _contexts.client(),
                              mirror.position().value + mirror.direction().value * ForwardDist);
        turret.isAlwaysShowHpBar(true);
    }
}

const AbilityId& DropItemTurretAbilityDescription::Id() const {
    return Abilities::DropItemTurret;
}

IAbilityBehaviour& DropItemTurretAbilityDescription::Behaviour() const {
    return DropItemTurretAbilityBehavior::Instance();
}

void DropItemWallShieldAbilityDescription::Describe(Fields& fields) {
    EngineAbilityBase::Describe(fields);
    _fields.Describe(fields);
}

const AbilityId& DropItemWallShieldAbilityDescription::Id() const {
    return Abilities::DropItemWallShield;
}

IAbilityBehaviour& DropItemWallShieldAbilityDescription::Behaviour() const {
    return DropItemAbilityBehavior::Instance();
}

// Refills the one settings object on each call, so the values follow the current fields. The
// pointer leads into this description: it lasts no longer than the description does, and a later
// call changes what it shows.
const IAbilitySettings* DropItemWallShieldAbilityDescription::AbilitySettings() const {
    _fields.Fill(_settings.values);
    return &_settings;
}

const ComponentType* DropItemWallShieldAbilityDescription::EnrichMetaData(ClientEntity& metaDataHolder) const {
    // Replaces instead of adding, so a holder that already has the record gets fresh bytes. The
    // returned type tells the caller which record was written.
    metaDataHolder.ReplaceDropItemWallShieldAbilitySettings({_assets.SerializeForServer(*AbilitySettings())});
    return &ComponentType::Of<DropItemWallShieldAbilitySettingsComponent>();
}

} // namespace Qel::Lumo::Shared
