#pragma once

#include "ecs_world/fwd.h"
#include "shared/weapons/remote_weapons.h"

namespace Qel::Lumo::Shared {

/// Turns this frame's input into the state of weapons: that of the local player and of the bots that this client runs,
/// and then what the server says of everybody else's.
class ClientInputSystem final : public IExecuteSystem {
public:
    ClientInputSystem(Contexts& contexts, RukActorId playerActorId, const ITimeService& time,
                      const ClientInterpolationManager& interpolationManager, int maxShootFrameDiff);
    void Execute() override;

private:
    void ApplyFromActorToCharacter();
    void BlockInput();
    void ApplyLocalInput(ClientEntity& character);

    ClientContext& _client;
    ServerContext& _server;
    RukActorId _playerActorId;
    Group<ClientEntity>& _actors;
    Group<ClientEntity>& _characters;
    Group<ClientEntity>& _blockable;
    RemoteWeaponsSystem _remoteWeapons;
};

/// Pulls the trigger of a weapon that winds up, once its delay has passed.
class WeaponTriggerDelayedWeaponSystem final : public IExecuteSystem {
public:
    WeaponTriggerDelayedWeaponSystem(Contexts& contexts, const ITimeService& time, RukActorId playerId);
    void Execute() override;

private:
    Contexts& _contexts;
    const ITimeService& _time;
    RukActorId _playerId;
    Group<ClientEntity>& _delayed;
};

} // namespace Qel::Lumo::Shared
