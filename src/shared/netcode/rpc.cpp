/*
 * Scheduling wraps a message in an event entity; the reactive system later sends it over the
 * connection.
 */
#include "shared/netcode/rpc.h"

#include "shared/netcode/network_components.h"

namespace Qel::Lumo::Shared {

void Rpc::ScheduleRpcCall(Contexts& contexts, MessagePtr message) {
    contexts.events().CreateEntity().AddRpc({std::move(message)});
}

ClientSendRpcSystem::ClientSendRpcSystem(Contexts& contexts, IClientToServerConnection& connection)
    : ReactiveSystem(contexts.events(), EventsMatcher::Rpc.Added()), _connection(connection) {}

void ClientSendRpcSystem::React(EntityBatch<EventsEntity> calls) {
    for (EventsEntity& call : calls) {
        _connection.SendReliable(call.rpc().message);
        // Destroyed only after sending, so a throw from SendReliable leaves this call and those
        // after it.
        call.Destroy();
    }
}

} // namespace Qel::Lumo::Shared
