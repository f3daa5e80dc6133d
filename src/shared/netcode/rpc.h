#pragma once

#include "ecs_world/contexts.h"
#include "ecs_world/events_context.h"
#include "ecs_world/reactive_system.h"
#include "shared/netcode/network_peer.h"

namespace Qel::Lumo::Shared {

namespace Rpc {

/// Sends a message to the room reliably and once, in the next frame in which the connection is up.
void ScheduleRpcCall(Contexts& contexts, MessagePtr message);

template <MessageRecord T>
void ScheduleRpcCall(Contexts& contexts, T record) {
    ScheduleRpcCall(contexts, MakeMessage(std::move(record)));
}

} // namespace Rpc

/// Sends what was scheduled. It is only run while connected, so calls wait out a broken connection.
class ClientSendRpcSystem final : public ReactiveSystem<EventsEntity> {
public:
    ClientSendRpcSystem(Contexts& contexts, IClientToServerConnection& connection);

private:
    bool Filter(const EventsEntity& entity) const override { return entity.hasRpc(); }
    void React(EntityBatch<EventsEntity> calls) override;

    IClientToServerConnection& _connection;
};

} // namespace Qel::Lumo::Shared
