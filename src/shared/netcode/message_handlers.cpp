/*
 * Passes the network messages of a batch to a handler one by one, then destroys their entities in
 * a separate system. That system has to run after all the handlers, since they read from the same
 * entities.
 */
#include "shared/netcode/message_handlers.h"

#include "shared/netcode/network_components.h"

namespace Qel::Lumo::Shared {

MessageHandler::MessageHandler(Contexts& contexts)
    : ReactiveSystem(contexts.network(), NetworkMatcher::NetworkMessage.Added()) {}

MessageHandler::Sender MessageHandler::SenderOf(NetworkEntity& entity) {
    // The result refers into the entity's component, so it must not be kept beyond the entity's
    // life.
    const auto& origin = entity.srvNetworkMessage();
    return {origin.PlayerId, origin.Peer};
}

bool MessageHandler::Filter(const NetworkEntity& entity) const {
    return !_disabled && entity.hasNetworkMessage();
}

void MessageHandler::React(EntityBatch<NetworkEntity> entities) {
    // One player's bad message must not cost the others theirs.
    std::vector<std::exception_ptr> failures;
    for (NetworkEntity& entity : entities) {
        try {
            OnMessage(entity, *entity.networkMessage().Message);
        } catch (...) {
            failures.push_back(std::current_exception());
        }
    }
    // A single failure keeps its own exception type, so callers can still catch it by that;
    // several are wrapped together.
    if (failures.size() == 1) {
        std::rethrow_exception(failures.front());
    }
    if (!failures.empty()) {
        throw AggregateException(std::move(failures));
    }
}

RecycleNetworkMessagesSystem::RecycleNetworkMessagesSystem(Contexts& contexts)
    : ReactiveSystem(contexts.network(), NetworkMatcher::NetworkMessage.Added()) {}

void RecycleNetworkMessagesSystem::React(EntityBatch<NetworkEntity> entities) {
    for (NetworkEntity& entity : entities) {
        entity.Destroy();
    }
}

} // namespace Qel::Lumo::Shared
