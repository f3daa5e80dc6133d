#pragma once

#include "base/maybe.h"
#include "ecs_world/component_type.h"
#include "ecs_world/fwd.h"
#include "ecs_world/systems.h"
#include "shared/foundation/identities.h"
#include "shared/netcode/replication_components.h"

namespace Qel::Lumo::Shared {

class ITimeService;

/// Shows the entities that other clients or the server move a little in the past, between two received states.
///
/// States are queued by the actor whose client made them, and played back at the pace of that client's clock. When the
/// present lies outside an actor's queue, its entities take the newest state and are marked as extrapolating.
class ClientInterpolationSystem final : public IExecuteSystem {
public:
    /// `maxDeltaTolerance` is how many milliseconds after its arrival an actor's first state is shown.
    ClientInterpolationSystem(Contexts& contexts, const ITimeService& time, float maxDeltaTolerance,
                              ClientInterpolationManager& interpolationManager);
    void Execute() override;

private:
    struct RemoteComponent {
        std::uint32_t replicationId;
        const ComponentType* type;
        ClientInterpolationKind kind;
        LooseRecord record;

        auto Key() const { return std::pair(replicationId, type->ClientIndex()); }
    };

    struct RemoteActorState {
        float remoteTime;
        float scheduleTime;                      // on the local clock
        std::vector<RemoteComponent> components; // sorted by key
    };

    struct RemoteActor {
        std::deque<RemoteActorState> states;
        Maybe<std::uint32_t> receivedFrame;
        /// This frame's entities, each with its twin in the mirror.
        std::vector<std::pair<ClientEntity*, const ServerEntity*>> entities;
    };

    void RemoveObsoleteStates(float now);
    void ScheduleNewStates(float now, float timeOnServer);
    void ScheduleActorNewState(RukActorId actorId, RemoteActor& actor, float now, float timeOnServer);
    std::vector<RemoteComponent> CopyComponents(const RemoteActor& actor);
    void InterpolateActor(const std::deque<RemoteActorState>& states, float now);
    void Show(const RemoteComponent* start, const RemoteComponent* end, float progress, bool isExtrapolating);

    Contexts& _contexts;
    const ITimeService& _time;
    float _clientFrameDelay;
    ClientInterpolationManager& _interpolationManager;
    Group<ClientEntity>& _interpolationEntities;
    std::map<RukActorId, RemoteActor> _actors;
    std::vector<std::vector<LooseRecord>> _spareRecords; // by client slot
    int _lastConnectionsCount = 0;
};

/// Ends the extrapolation of an entity for which no state has come for that many seconds.
class ClientRemoveObsoleteExtrapolationSystem final : public IExecuteSystem {
public:
    ClientRemoveObsoleteExtrapolationSystem(Contexts& contexts, const ITimeService& time, float maxExtrapolationTime);
    void Execute() override;

private:
    const ITimeService& _time;
    float _maxExtrapolationTime;
    Group<ClientEntity>& _extrapolationEntities;
};

} // namespace Qel::Lumo::Shared
