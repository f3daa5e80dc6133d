/*
 * Builds the client's counterpart of each weapon that appears on the server side, over several
 * frames. An arriving weapon is first only noted in _deferred; later frames retry it, grouped by
 * robot and sorted by mount order. The first successful try creates the client entity and starts
 * loading its view, and a later one finds the view loaded and finishes the weapon. Throughout, a
 * true result from SpawnWeapon means that the weapon needs no further tries, and false that it
 * does not leave _deferred yet.
 */
#include "shared/weapons/client_weapon_spawn_system.h"

#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/server_context.h"
#include "meta_model/config/lumo_game_config.h"
#include "platform/scene/scene_object.h"
#include "shared/abilities/ability_components.h"
#include "shared/entities/core_components.h"
#include "shared/entities/entity_utils.h"
#include "shared/entities/log_utils.h"
#include "shared/entities/replication_utils.h"
#include "shared/entities/twins.h"
#include "shared/foundation/log.h"
#include "shared/netcode/interpolation_manager.h"
#include "shared/players/player_components.h"
#include "shared/views/view_components.h"
#include "shared/views/view_service.h"
#include "shared/views/view_systems.h"
#include "shared/views/weapon_slot.h"
#include "shared/weapons/balance_components.h"
#include "shared/weapons/projectile_components.h"
#include "shared/weapons/projectiles/spawn_resolvers.h"
#include "shared/weapons/weapon_components.h"

namespace Qel::Lumo::Shared {
namespace {

const Logger Log("Qel.Lumo.Shared.CoreGameplay.Ecs.Features.Weapon.ClientWeaponSpawnSystem");

// Limits the weapons settled per frame over all robots together. If five robots each have one
// loaded weapon waiting, they take three frames: two, two and one.
constexpr int MaxSpawnsPerFrameCount = 2;

/// Absent until the weapon's robot has its view.
Maybe<std::uint32_t> TryGetWeaponMountPointOrder(const Contexts& contexts, const ServerEntity& serverWeapon) {
    const ServerEntity* serverParent = contexts.server().FindEntity(serverWeapon.parent().Value);
    const ClientEntity* parent = serverParent != nullptr ? FindTwin(*serverParent, contexts) : nullptr;
    const IViewController* view = parent != nullptr ? ViewControllerCompanion::FindView(*parent) : nullptr;
    if (view == nullptr) {
        return {};
    }
    const std::uint32_t slotNumber = serverWeapon.characterSlotNumber().value;
    // An order below 1 counts as unset, and the slot number stands in for it, as it does when no
    // slot matches. Slot 3 with order 1 gives 1; with order 0 it gives 3.
    for (const WeaponSlotComponent* slot : view->Transform().FindAll<WeaponSlotComponent>()) {
        if (std::cmp_equal(slot->Number(), slotNumber)) {
            return slot->BattleHudOrder() >= 1 ? static_cast<std::uint32_t>(slot->BattleHudOrder()) : slotNumber;
        }
    }
    return slotNumber;
}

} // namespace

ClientWeaponSpawnSystem::ClientWeaponSpawnSystem(Contexts& contexts, const Model::LumoGameConfig& gameConfig,
                                                 RukActorId playerActorId, IViewService& viewService)
    : _contexts(contexts), _gameConfig(gameConfig), _playerActorId(playerActorId), _viewService(viewService),
      _arrivals(contexts.server(), ServerMatcher::Weapon.Added()) {}

void ClientWeaponSpawnSystem::Execute() {
    // Deferred weapons go before new arrivals. The other way round, a weapon noted in this frame
    // would be tried at once, without the wait for its siblings.
    SpawnDeferred();
    // A weapon that already has a client twin is filtered out, so it is not built twice.
    _arrivals.Drain([this](const ServerEntity& weapon) { return FindTwin(weapon, _contexts) == nullptr; },
                    [this](EntityBatch<ServerEntity> weapons) {
                        for (const ServerEntity& weapon : weapons) {
                            SpawnWeapon(weapon);
                        }
                    });
}

void ClientWeaponSpawnSystem::SpawnDeferred() {
    // A multimap, because two weapons of one robot can end up with the same order when the slot
    // number stands in. The entity pointers are used only within this call.
    OrderedMap<RukEntityId, std::multimap<std::uint32_t, const ServerEntity*>> weaponsByParent;
    for (auto id = _deferred.begin(); id != _deferred.end();) {
        const ServerEntity* weapon = _contexts.server().FindEntity(*id);
        if (weapon == nullptr) {
            // A view that was still loading for it is of no use any more.
            if (ClientEntity* request = _contexts.client().GetEntityWithViewControllerLoadingRequest(*id)) {
                request->Destroy();
            }
            id = _deferred.erase(id);
            continue;
        }
        // Without an order, the robot has no view yet; the weapon stays in _deferred and is looked
        // at again next frame.
        if (const auto order = TryGetWeaponMountPointOrder(_contexts, *weapon)) {
            weaponsByParent[weapon->parent().Value].emplace(*order, weapon);
        }
        ++id;
    }

    int spawned = 0;
    for (const auto& [parentId, weapons] : weaponsByParent) {
        for (const auto& [order, weapon] : weapons) {
            // Stopping at the first unfinished weapon keeps a robot's weapons in mount order: the
            // second does not even start loading until the first is settled. Only this robot is
            // held up, as the outer loop goes on to the next.
            if (spawned == MaxSpawnsPerFrameCount || !SpawnWeapon(*weapon)) {
                break;
            }
            _deferred.erase(weapon->entityIdentity().value);
            ++spawned;
        }
    }
}

// Returns true when the weapon is settled, whether built or given up, and false when it is not. An
// exception counts as settled, so a weapon that throws is not retried each frame.
bool ClientWeaponSpawnSystem::SpawnWeapon(const ServerEntity& serverWeapon) {
    try {
        // A weapon that is seen for the first time waits a frame for its siblings, which may come before it.
        if (!CanSpawn(serverWeapon) || _deferred.insert(serverWeapon.entityIdentity().value).second) {
            return false;
        }
        ClientEntity* parent = _contexts.client().FindEntity(serverWeapon.parent().Value);
        return parent != nullptr && parent->hasView() && Advance(serverWeapon, *parent);
    } catch (const std::exception&) {
        Log.Error(std::current_exception(), "Unexpected error on spawn weapon");
        return true;
    }
}

bool ClientWeaponSpawnSystem::CanSpawn(const ServerEntity& serverWeapon) const {
    const ServerContext& server = _contexts.server();
    const ServerEntity* parent = server.FindEntity(serverWeapon.parent().Value);
    if (parent == nullptr) {
        Log.Error("Unexpected attempt to create weapon with null server parent {0}",
                  LogUtils::DumpSignificantEntity(serverWeapon, server));
        return false;
    }
    // A robot may die while its weapons are still on their way, so this is logged only for
    // debugging, and the entity dump is built only if that level is on.
    if (parent->hasDead()) {
        if (Log.IsDebugEnabled()) {
            Log.Debug("Attempt to create weapon with dead parent {0}",
                      LogUtils::DumpSignificantEntity(serverWeapon, server));
        }
        return false;
    }
    // CreatePrototype looks the weapon up with at(), which throws for an unknown id; this check
    // comes before it.
    if (!_gameConfig.Weapons.contains(serverWeapon.weapon().id)) {
        Log.Error("Can't spawn weapon. Meta definition not found (weapon_id={0})", serverWeapon.weapon().id);
        return false;
    }
    return true;
}

// Two things tell how far a weapon has come: its client entity and its loading request. With
// neither, the work starts; with both, the load is polled. Just one of them is an inconsistent
// state, which is logged and given up by returning true.
bool ClientWeaponSpawnSystem::Advance(const ServerEntity& serverWeapon, ClientEntity& parent) {
    const ClientContext& client = _contexts.client();
    const RukEntityId id = serverWeapon.entityIdentity().value;
    ClientEntity* prototype = client.FindEntity(id);
    ClientEntity* request = client.GetEntityWithViewControllerLoadingRequest(id);
    if (prototype == nullptr && request == nullptr) {
        CreatePrototype(serverWeapon);
        return false;
    }
    if (request == nullptr) {
        Log.Error("Unexpected attempt to spawn weapon which prototype already exist. Spawn process will interrupted.");
        return true;
    }
    if (prototype == nullptr) {
        Log.Error("Unexpected attempt to spawn weapon which prototype not exist but loading request not finished "
                  "(server_entity={0})",
                  LogUtils::DumpSignificantEntity(serverWeapon, _contexts.server()));
        return true;
    }

    const auto& loading = request->viewControllerLoadingRequest().loadingTask;
    if (!loading.IsCompletedSuccessfully()) {
        if (loading.IsCompleted()) {
            Log.Error(
                loading.Error(),
                "Got exception during weapon spawn.\nActorId: {0}\nWeaponEntityId: {1}\nWeaponId: {2}\nEntityInfo: {3}",
                _playerActorId, id, serverWeapon.weapon().id, LogUtils::GetFullInfo(*prototype, client));
        }
        return false;
    }
    // The request goes first, and the reference to its loading task must not be used after this.
    request->Destroy();
    Complete(serverWeapon, *prototype, parent);
    return true;
}

void ClientWeaponSpawnSystem::CreatePrototype(const ServerEntity& serverWeapon) {
    const Engine::BlueprintId& weaponId = serverWeapon.weapon().id;
    const std::string assetName = _gameConfig.Weapons.at(weaponId)->AssetRemap.GetOrElse(ToText(weaponId));

    // The twin is found again under the server entity's id, which is how Advance recognises on a
    // later frame that the prototype exists.
    ClientEntity& weapon = CreateTwin(serverWeapon, _contexts);
    weapon.AddParent(serverWeapon.parent());
    weapon.AddWeapon(serverWeapon.weapon());
    weapon.AddAsset({assetName, {}, false});
    weapon.AddCharacterSlotNumber(serverWeapon.characterSlotNumber());
    weapon.AddProjectileSpawnResolver({WeaponProjectileSpawnResolver::Instance()});
    // Reads the slot number from the weapon itself, so that component has to be added before this.
    MountRequestCompanion::RequestMountToParentSlot(weapon, weapon.characterSlotNumber().value,
                                                    HierarchyNodeTag::Weapon);

    auto loading = _viewService.CreateViewAsync(_contexts, weapon, assetName);
    // The request is an entity of its own that carries the weapon's id, so it can be looked up and
    // destroyed without touching the weapon.
    _contexts.client().CreateEntity().AddViewControllerLoadingRequest(
        {weapon.entityIdentity().value, std::move(loading)});
}

// Runs once the view has loaded. By then the weapon must have an owner, and also a balance if it
// has no clip yet, since a new clip starts full at clipSize.
void ClientWeaponSpawnSystem::Complete(const ServerEntity& serverWeapon, ClientEntity& weapon,
                                       ClientEntity& parent) const {
    // The replay may have given another player's weapon its clip already.
    weapon.ReplaceWeaponClip({weapon.hasWeaponClip() ? weapon.weaponClip().rounds : weapon.weaponBalance().clipSize});
    if (serverWeapon.hasWeaponMultipleTargets()) {
        weapon.AddWeaponMultipleTargets(serverWeapon.weaponMultipleTargets());
    }
    if (serverWeapon.hasActivateByAbility()) {
        weapon.AddActivateByAbility(serverWeapon.activateByAbility());
    }
    // The player's own weapon is set up to replicate its state, while the others are interpolated.
    if (weapon.ownerId().Value == _playerActorId) {
        ReplicationUtils::AddReplication(weapon);
    } else {
        ClientInterpolationUtils::AddInterpolation(weapon);
    }
    // Weapons are appended as they finish, so those that waited together stand in mount order.
    EntityUtils::GetOrAdd<WeaponsCollectionComponent>(parent).weapons.emplace_back(weapon);
    Log.Debug("Spawn weapon (actor_id={0},entity_id={1},character_type={2})", weapon.ownerId().Value,
              weapon.entityIdentity().value, weapon.weapon().id);
}

} // namespace Qel::Lumo::Shared
