#pragma once

#include <unordered_map>
#include <unordered_set>

#include "ecs_world/fwd.h"
#include "ecs_world/systems.h"
#include "shared/foundation/identities.h"

namespace Qel::Lumo::Shared {

class ClientInterpolationManager;
class ITimeService;

/// Replays the weapons that other clients fire, so that their shots are seen here: holds each one's trigger until it
/// has fired as often as the server says. Where that cannot work, the weapon is snapped to the server's state instead.
class RemoteWeaponsSystem final : public IExecuteSystem {
public:
    /// An actor whose clock jumps by `maxShootFrameDiff` frames has been away, and its shots are not made up for.
    RemoteWeaponsSystem(Contexts& contexts, RukActorId playerActorId, const ITimeService& time,
                        const ClientInterpolationManager& interpolationManager, int maxShootFrameDiff);
    void Execute() override;

private:
    struct RemoteActor {
        std::uint32_t time = 0;
        bool timeout = true;
    };

    void UpdateWeaponTimeouts();
    void ApplyWeaponRemoteInput(const ServerEntity& serverWeapon);
    void Replay(ClientEntity& weapon, std::uint32_t serverShots);
    void UpdateWeaponStateImmediately(ClientEntity& weapon) const;

    /// The weapon's record as the server last sent it, or null.
    template <class Record>
    const Record* Received(const ClientEntity& weapon) const;

    ClientContext& _client;
    ServerContext& _server;
    RukActorId _playerActorId;
    const ITimeService& _time;
    const ClientInterpolationManager& _interpolationManager;
    std::uint32_t _maxShootFrameDiff;
    Group<ServerEntity>& _actors;
    Group<ServerEntity>& _weapons;
    std::unordered_map<RukActorId, RemoteActor> _remoteActors;
    std::unordered_set<RukEntityId> _seenWeapons;
};

} // namespace Qel::Lumo::Shared
