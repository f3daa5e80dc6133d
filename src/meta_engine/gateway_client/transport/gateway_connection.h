#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "meta_engine/gateway_client/protocol/framing.h"

namespace Qel::Meta::Engine {

/// One attempt to connect, and the connection that comes of it. It has a thread of its own, on which it calls back.
class GatewayConnection {
public:
    struct Callbacks {
        std::function<void()> OnConnected;
        /// What this throws ends the connection as an error.
        std::function<void(const Bytes& message)> OnMessageReceived;
        /// Called at most once, as the last thing.
        std::function<void(const std::exception_ptr& error)> OnError;
    };

    GatewayConnection(std::string host, int port, ChannelCompression compression, Callbacks callbacks);
    /// Closes, and waits for the thread.
    ~GatewayConnection();

    /// Queues the message.
    void Send(ByteSpan message);
    /// Does not wait, so a callback may call it. Queued messages are dropped.
    void Close();
    /// Whether the thread has made its last callback.
    bool IsFinished() const;

private:
    class Channel;

    std::unique_ptr<Channel> _channel;
};

} // namespace Qel::Meta::Engine
