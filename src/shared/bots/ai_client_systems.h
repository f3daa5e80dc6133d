#pragma once

#include "base/handle.h"
#include "ecs_world/fwd.h"
#include "ecs_world/systems.h"
#include "platform/scene/scene_object.h"
#include "shared/foundation/identities.h"
#include "shared/namespaces.h"

namespace Qel::Lumo::Shared {

class IAiBehaviourFactory;
class IAiController;
class IGameConnectionQualityService;
class ITimeService;
struct ClientGameBuilder;

/// Gives each entity that the server has assigned a behaviour a controller for it, one a frame.
namespace AiClientGameModule {

void Init(Contexts& contexts, ClientGameBuilder& builder, IAiBehaviourFactory& aiBehaviourFactory);

}

/// Ticks the controllers of the bots that this client runs: in each frame, those that have waited longest.
class AiClientUpdateSystem final : public IExecuteSystem {
public:
    static constexpr float MinTimeBetweenChecksSeconds = 0.1F;
    static constexpr std::size_t MaxEntitiesToCheckPerFrame = 2;

    AiClientUpdateSystem(Contexts& contexts, const ITimeService& time,
                         const IGameConnectionQualityService& connectionQuality);
    void Execute() override;

private:
    struct Due {
        ClientEntity* entity;
        RukActorId brain;
        IAiController* controller;
        float waited;
    };

    /// The bot's own controller, or else its view when that drives it.
    IAiController* FindController(const ClientEntity& entity);
    void Select(const Due& due);
    void Tick(const Due& due) const;

    Contexts& _contexts;
    const ITimeService& _time;
    const IGameConnectionQualityService& _connectionQuality;
    Group<ServerEntity>& _entities;
    std::vector<Due> _entitiesForProcessing;
};

/// Lets this client upload the entities that it is the brain of, and show all others interpolated.
/// The upload step runs it before it writes.
class AiClientConfigureReplication final : public IExecuteSystem {
public:
    explicit AiClientConfigureReplication(Contexts& contexts);
    void Execute() override;

private:
    Contexts& _contexts;
    Group<ClientEntity>& _allPlayerCharacters;
    Group<ServerEntity>& _aiEntities;
};

/// Gives each bot a sight, which stands in for a player's camera.
class AiClientAddSightSystem final : public IExecuteSystem {
public:
    explicit AiClientAddSightSystem(Contexts& contexts);
    void Execute() override;

private:
    Contexts& _contexts;
    Group<ClientEntity>& _bots;
    Handle<SceneObject> _sightsRoot;
};

/// Turns the sight of each bot that runs here towards its target, or else the way it walks.
class AiClientUpdateSightSystem final : public IExecuteSystem {
public:
    /// Degrees a second about each axis.
    static constexpr float TurnSpeed = 90;

    AiClientUpdateSightSystem(Contexts& contexts, const ITimeService& time);
    void Execute() override;

private:
    bool IsSteering(const ClientEntity& bot) const;
    /// Returns the point that the sight then looks at.
    Vector3 LookAlong(ClientEntity& bot, Vector3 direction) const;

    ClientContext& _client;
    const ITimeService& _time;
    Group<ClientEntity>& _bots;
};

/// An ability target lasts for one frame.
class AiAbilityTargetCleanupSystem final : public IExecuteSystem {
public:
    explicit AiAbilityTargetCleanupSystem(Contexts& contexts);
    void Execute() override;

private:
    Group<ClientEntity>& _entities;
};

} // namespace Qel::Lumo::Shared
