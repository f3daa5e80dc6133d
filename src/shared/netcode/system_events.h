#pragma once

#include <variant>
#include <vector>

#include "base/date_time.h"
#include "ecs_world/fwd.h"
#include "ecs_world/systems.h"
#include "shared/foundation/identities.h"
#include "shared/foundation/ids.h"
#include "shared/netcode/network_message.h"
#include "shared/services/time_service.h"

namespace Qel::Lumo::Shared {

/// The room has accepted the join.
struct RukClientConnected {
    Shared::GameId GameId;
    RukActorId ActorId;
    TimeSpan ConnectionTime;
};

struct RukClientDisconnected {};

struct RukNetworkEvent {
    MessagePtr NetMessage;
};

/// Something that happened on the client's connection.
using RukSystemEvent = std::variant<RukClientConnected, RukClientDisconnected, RukNetworkEvent>;

class ISystemEventsService {
public:
    virtual ~ISystemEventsService() = default;

    /// What has happened since the last call, in order.
    virtual std::vector<RukSystemEvent> GetEvents() = 0;
};

/// Turns the connection's events into client state: the network status, and one entity for each message.
class ProcessSystemEventsSystem final : public IInitializeSystem, public IExecuteSystem {
public:
    ProcessSystemEventsSystem(Contexts& contexts, ISystemEventsService& events, const ITimeService& time)
        : _contexts(contexts), _events(events), _time(time) {}

    void Initialize() override;
    void Execute() override;

private:
    ClientEntity& GameEntity() const;
    void Visit(const RukClientConnected& event);
    void Visit(const RukClientDisconnected& event);
    void Visit(const RukNetworkEvent& event);

    Contexts& _contexts;
    ISystemEventsService& _events;
    const ITimeService& _time;
};

/// Tells services outside the ECS world which actor the local player is.
class IPlayerActorReceiver {
public:
    virtual ~IPlayerActorReceiver() = default;
    virtual void ReceivePlayerActor(RukActorId actorId) = 0;

    /// Throws before the join.
    virtual RukActorId ActorId() const = 0;
};

class PlayerActorReceiver final : public IPlayerActorReceiver {
public:
    void ReceivePlayerActor(RukActorId actorId) override { _actorId = actorId; }
    RukActorId ActorId() const override;

private:
    Maybe<RukActorId> _actorId;
};

} // namespace Qel::Lumo::Shared
