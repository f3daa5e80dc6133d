/*
 * Makes the weapons of other actors fire on this client as the server reports. Each Execute first
 * notes which actors' times have jumped, then goes through the server's weapons and either copies
 * the received state at once or lets the client's weapon shoot until its count reaches the
 * server's. A weapon that has caught up gets a short wait, after which it starts a missing reload
 * or is set to the server's state.
 */
#include "shared/weapons/remote_weapons.h"

#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/server_context.h"
#include "shared/bots/ai_components.h"
#include "shared/entities/core_components.h"
#include "shared/entities/entity_utils.h"
#include "shared/foundation/log.h"
#include "shared/netcode/interpolation_manager.h"
#include "shared/services/time_components.h"
#include "shared/services/time_service.h"
#include "shared/weapons/balance_components.h"
#include "shared/weapons/weapon_components.h"

namespace Qel::Lumo::Shared {
namespace {

const Logger Log("Qel.Lumo.Shared.CoreGameplay.Ecs.Features.Weapon.ClientInputSystem");

/// How long a weapon that has caught up waits for further shots before it is corrected.
constexpr float OutOfSyncSeconds = 0.25F;

// A missing record means that the weapon should not have the component, so a stale local one is
// taken off.
template <class Record>
void ReplaceOrRemove(ClientEntity& weapon, const Record* record) {
    if (record != nullptr) {
        weapon.Replace(*record);
    } else {
        EntityUtils::SafeRemoveComponent<Record>(weapon);
    }
}

} // namespace

// The server's weapon and the client's share an identity, which is the key here. Null means that
// nothing has been received for this record.
template <class Record>
const Record* RemoteWeaponsSystem::Received(const ClientEntity& weapon) const {
    const auto state = _interpolationManager.TryGet<Record>(weapon.entityIdentity().value);
    return state ? state->End : nullptr;
}

RemoteWeaponsSystem::RemoteWeaponsSystem(Contexts& contexts, RukActorId playerActorId, const ITimeService& time,
                                         const ClientInterpolationManager& interpolationManager, int maxShootFrameDiff)
    : _client(contexts.client()), _server(contexts.server()), _playerActorId(playerActorId), _time(time),
      _interpolationManager(interpolationManager), _maxShootFrameDiff(maxShootFrameDiff),
      _actors(_server.GetGroup(ServerMatcher::AllOf(ServerMatcher::Actor, ServerMatcher::Time))),
      _weapons(_server.GetGroup(ServerMatcher::Weapon)) {}

void RemoteWeaponsSystem::Execute() {
    // Must come before the loop, which reads the timeout flags set here.
    UpdateWeaponTimeouts();
    for (const ServerEntity& weapon : _weapons) {
        try {
            ApplyWeaponRemoteInput(weapon);
        } catch (const std::exception&) {
            // Caught for each weapon, so that one failure does not keep the rest from being
            // updated.
            Log.Error(std::current_exception(), "Error on process remote weapon input");
        }
    }
}

void RemoteWeaponsSystem::UpdateWeaponTimeouts() {
    for (const ServerEntity& actor : _actors) {
        const std::uint32_t time = actor.time().value;
        const auto [known, isNew] = _remoteActors.try_emplace(actor.actor().ActorId);
        // The right side is evaluated before the assignment, so the gap is measured from the
        // previous time. With a limit of 10, going from 100 to 112 sets the flag, and 113 on the
        // next run clears it.
        known->second = {time, isNew || time - known->second.time >= _maxShootFrameDiff};
    }
}

void RemoteWeaponsSystem::ApplyWeaponRemoteInput(const ServerEntity& serverWeapon) {
    const RukActorId ownerId = serverWeapon.ownerId().Value;
    if (ownerId == _playerActorId) {
        return;
    }
    if (const ClientEntity* actor = _client.FindActor(ownerId); actor == nullptr) {
        // The actor is created even if its weapon is not on the client yet.
        _client.CreateEntity().AddActor({ownerId});
    } else if (actor->hasInput()) {
        return;
    }
    const ServerEntity* owner = _server.FindActor(ownerId);
    // A bot's weapon is judged by the actor that runs its brain. If that is this player, the
    // weapon is left alone, like the player's own.
    const RukActorId driverId = owner != nullptr && owner->hasAiBrain() ? owner->aiBrain().ownerId : ownerId;
    ClientEntity* weapon = _client.FindEntity(serverWeapon.entityIdentity().value);
    if (weapon == nullptr || driverId == _playerActorId) {
        return;
    }

    // Inserted only once the client has the weapon, so its first pass here is the one that copies
    // the state.
    const bool isNew = _seenWeapons.insert(serverWeapon.entityIdentity().value).second;
    const bool hasBeenAway = FindBy(_remoteActors, driverId).GetOrElse(RemoteActor{}).timeout;
    const ServerEntity* character = _server.FindEntity(serverWeapon.parent().Value);
    const bool isAlive = character != nullptr && !character->hasDead();
    const auto* serverShots = Received<ShotsCountComponent>(*weapon);
    if (isNew || hasBeenAway || (isAlive && (serverShots == nullptr || weapon->isImmediatelyUpdateRequested()))) {
        // Copying the counts and not shooting keeps shots missed during a gap from being fired all
        // at once.
        UpdateWeaponStateImmediately(*weapon);
        weapon->isShoot(false);
    } else if (isAlive) {
        // The count cannot be null here: for a living holder, a missing one takes the first
        // branch.
        Replay(*weapon, serverShots->value);
    } else {
        weapon->isShoot(false);
    }
}

void RemoteWeaponsSystem::Replay(ClientEntity& weapon, std::uint32_t serverShots) {
    // With 7 local shots and 10 on the server, the weapon keeps shooting with 10 as its maximum. A
    // weapon in a burst goes on even when the counts match. Dropping the timer makes the next wait
    // start in full.
    if ((weapon.hasShotsCount() ? weapon.shotsCount().value : 0) < serverShots || weapon.hasWeaponBurstSize()) {
        EntityUtils::SafeRemoveComponent<WeaponOutOfSyncTimeoutComponent>(weapon);
        weapon.ReplaceWeaponMaxShotsCount({serverShots});
        weapon.isShoot(true);
        return;
    }
    // Reached when the local count equals or exceeds the server's. Shooting is not switched off
    // until the wait ends, so a steady stream of shots does not stutter between updates.
    if (!weapon.hasWeaponOutOfSyncTimeout()) {
        weapon.AddWeaponOutOfSyncTimeout({OutOfSyncSeconds});
        return;
    }
    weapon.weaponOutOfSyncTimeout().value -= _time.TimeSinceLastFrameSeconds();
    if (weapon.weaponOutOfSyncTimeout().value > 0) {
        return;
    }

    weapon.RemoveWeaponOutOfSyncTimeout();
    weapon.isShoot(false);
    // A reload under way is left to finish; the wait starts again on a later pass.
    if (weapon.isWeaponClipReloading()) {
        return;
    }
    const auto* serverReloads = Received<ReloadsDataComponent>(weapon);
    const std::uint32_t localReloads = weapon.hasReloadsData() ? weapon.reloadsData().reloadsCount : 0;
    // The server has reloaded more often, so the reload is played out here instead of jumping to
    // its result. That needs the balance for its duration; without it the state is copied.
    if (serverReloads != nullptr && localReloads < serverReloads->reloadsCount && weapon.hasWeaponBalance()) {
        weapon.isWeaponClipReloading(true);
        weapon.ReplaceWeaponTimeout({weapon.weaponBalance().reloadIterationTime});
    } else {
        UpdateWeaponStateImmediately(weapon);
    }
}

void RemoteWeaponsSystem::UpdateWeaponStateImmediately(ClientEntity& weapon) const {
    const auto* shots = Received<ShotsCountComponent>(weapon);
    // The request stays set until a shot count arrives, so ApplyWeaponRemoteInput tries again
    // while the holder is alive.
    weapon.isImmediatelyUpdateRequested(shots == nullptr);
    if (shots == nullptr) {
        return;
    }
    weapon.ReplaceShotsCount(*shots);
    const auto* reloads = Received<ReloadsDataComponent>(weapon);
    // Missing reload data resets the count to its default, while a missing clip below leaves the
    // local clip as it is.
    weapon.ReplaceReloadsData(reloads != nullptr ? *reloads : ReloadsDataComponent{});
    if (const auto* clip = Received<WeaponClipComponent>(weapon)) {
        weapon.ReplaceWeaponClip(*clip);
    }
    ReplaceOrRemove(weapon, Received<WeaponTimeoutComponent>(weapon));
    ReplaceOrRemove(weapon, Received<WeaponBurstSizeComponent>(weapon));
    ReplaceOrRemove(weapon, Received<WeaponShootingTimePointsComponent>(weapon));
    weapon.isWeaponClipReloading(Received<WeaponClipReloadingComponent>(weapon) != nullptr);
}

} // namespace Qel::Lumo::Shared
