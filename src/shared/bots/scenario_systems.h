#pragma once

#include <vector>

#include "base/handle.h"
#include "ecs_world/fwd.h"
#include "ecs_world/systems.h"
#include "shared/namespaces.h"

namespace Qel::Platform {
class SceneWorld;
}

namespace Qel::Lumo::Meta::Model {
struct LumoGameConfig;
}

namespace Qel::Lumo::Shared {

class ITimeService;
class Scenario;

/// Asks the room for a bot for each scenario of the loaded scenes but the main player's, and once every scenario's
/// actor is there, binds each to its actor. A bot that never joins keeps all of them waiting.
class ScenarioInitSystem final : public IExecuteSystem {
public:
    ScenarioInitSystem(Contexts& contexts, SceneWorld& world, const Model::LumoGameConfig& gameConfig);
    void Execute() override;

private:
    void SendJoinRequests(const std::vector<Scenario*>& scenarios);
    /// False while some actor is missing.
    bool TryBind(const std::vector<Scenario*>& scenarios);

    Contexts& _contexts;
    SceneWorld& _world;
    const Model::LumoGameConfig& _gameConfig;
    Group<ServerEntity>& _actors;
    bool _requestsSent = false;
    bool _bound = false;
};

/// Plays every bound scenario for a frame. Scripted input lasts one frame: the processes write it again.
class ScenarioExecuteSystem final : public IExecuteSystem {
public:
    ScenarioExecuteSystem(Contexts& contexts, const ITimeService& time);
    void Execute() override;

private:
    void Snapshot(Group<ClientEntity>& group);
    void ClearScriptedInput();
    void ClearAttachedSights();
    void Finish(ClientEntity& holder);

    Contexts& _contexts;
    const ITimeService& _time;
    Group<ClientEntity>& _scenarios;
    Group<ClientEntity>& _inputs;
    Group<ClientEntity>& _attachedSights;
    std::vector<Handle<ClientEntity>> _buffer;
};

} // namespace Qel::Lumo::Shared
