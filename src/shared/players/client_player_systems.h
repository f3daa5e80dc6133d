#pragma once

#include "ecs_world/fwd.h"
#include "ecs_world/systems.h"
#include "shared/abilities/client_ability_builder.h"
#include "shared/foundation/identities.h"

namespace Qel::Lumo::Shared {

class IViewService;

/// Gives the local actor the replication id of its twin, by which its uploads find it on the server.
class ClientRegisterActorSystem final : public IExecuteSystem {
public:
    ClientRegisterActorSystem(Contexts& contexts, RukActorId playerActorId)
        : _contexts(contexts), _playerActorId(playerActorId) {}
    void Execute() override;

private:
    Contexts& _contexts;
    RukActorId _playerActorId;
    bool _replicationIdApplied = false;
};

/// Copies the frame's sticks and buttons into the local actor.
class ClientApplyPlayerInputSystem final : public IExecuteSystem {
public:
    ClientApplyPlayerInputSystem(Contexts& contexts, RukActorId playerActorId);
    void Execute() override;

private:
    ClientContext& _client;
    Group<InputEntity>& _input;
    RukActorId _playerActorId;
};

/// Makes the client's entity of every robot on the field and loads its view. Once that is there, the robot gets its
/// health and abilities; at most one is completed in a frame, to spread the cost.
class ClientCharacterSpawnSystem final : public IExecuteSystem {
public:
    ClientCharacterSpawnSystem(Contexts& contexts, const Model::LumoGameConfig& gameConfig, IViewService& viewService,
                               const IAbilitiesRegistry& abilitiesRegistry, RukActorId localPlayerActorId);
    void Execute() override;

private:
    void StartLoading(const ServerEntity& actor, const ServerEntity& mirror) const;
    /// False while the view is not there.
    bool TryComplete(ClientEntity& character, ClientEntity& request) const;

    Contexts& _contexts;
    const Model::LumoGameConfig& _gameConfig;
    IViewService& _viewService;
    ClientAbilityBuilder _abilities;
    Group<ServerEntity>& _actors;
    RukActorId _localPlayerActorId;
};

} // namespace Qel::Lumo::Shared
