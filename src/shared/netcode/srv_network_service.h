#pragma once

#include <span>

#include "shared/netcode/network_message_map.h"
#include "shared/netcode/srv_actor.h"

namespace Qel::Lumo::Shared {

/// The room's way to its clients. Recipients without a peer, such as bots, are skipped.
class ISrvNetworkService {
public:
    virtual ~ISrvNetworkService() = default;
    virtual void SendReliable(const MessagePtr& message, std::span<const SrvActor> recipients) = 0;
    virtual void SendUnreliable(const MessagePtr& message, std::span<const SrvActor> recipients) = 0;
};

/// Frames a message once and hands every recipient the same bytes; a peer that takes messages gets the message.
class SrvNetworkService final : public ISrvNetworkService {
public:
    explicit SrvNetworkService(NetworkMessageMap messageMap) : _messageMap(std::move(messageMap)) {}

    void SendReliable(const MessagePtr& message, std::span<const SrvActor> recipients) override;
    void SendUnreliable(const MessagePtr& message, std::span<const SrvActor> recipients) override;

private:
    NetworkMessageMap _messageMap;
};

} // namespace Qel::Lumo::Shared
