#pragma once

#include <memory>

#include "ecs_world/contexts.h"
#include "ecs_world/network_context.h"
#include "ecs_world/reactive_system.h"
#include "shared/netcode/network_peer.h"

namespace Qel::Lumo::Shared {

/// The untyped part of the handlers below. A received message is an entity of the network context for one frame.
class MessageHandler : public ReactiveSystem<NetworkEntity> {
protected:
    /// Who sent a message to the room.
    struct Sender {
        const PlayerId& playerId;
        const std::shared_ptr<INetworkPeer>& peer;
    };

    explicit MessageHandler(Contexts& contexts);

    /// From the next run on, all messages are ignored.
    void Disable() { _disabled = true; }

    static Sender SenderOf(NetworkEntity& entity);

    /// Sees every message once. One that throws is reported after the others have been handled.
    virtual void OnMessage(NetworkEntity& entity, const INetworkMessage& message) = 0;

private:
    bool Filter(const NetworkEntity& entity) const final;
    void React(EntityBatch<NetworkEntity> entities) final;

    bool _disabled = false;
};

/// A client system that takes the messages of one type.
template <MessageRecord Message>
class NetworkMessageHandlerBase : public MessageHandler {
protected:
    using MessageHandler::MessageHandler;
    virtual void Handle(const Message& message) = 0;

private:
    void OnMessage(NetworkEntity&, const INetworkMessage& message) final {
        if (const auto* record = message.As<Message>()) {
            Handle(*record);
        }
    }
};

/// A server system that takes the messages of one type, with their sender.
template <MessageRecord Message>
class ServerNetworkMessageHandlerBase : public MessageHandler {
protected:
    using MessageHandler::MessageHandler;
    virtual void Handle(const PlayerId& playerId, const std::shared_ptr<INetworkPeer>& peer,
                        const Message& message) = 0;

private:
    void OnMessage(NetworkEntity& entity, const INetworkMessage& message) final {
        if (const auto* record = message.As<Message>()) {
            const auto sender = SenderOf(entity);
            Handle(sender.playerId, sender.peer, *record);
        }
    }
};

/// Lets go of the frame's messages once every handler has seen them.
class RecycleNetworkMessagesSystem final : public ReactiveSystem<NetworkEntity> {
public:
    explicit RecycleNetworkMessagesSystem(Contexts& contexts);

private:
    bool Filter(const NetworkEntity& entity) const override { return entity.hasNetworkMessage(); }
    void React(EntityBatch<NetworkEntity> entities) override;
};

} // namespace Qel::Lumo::Shared
