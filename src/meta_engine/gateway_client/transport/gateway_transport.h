#pragma once

#include <condition_variable>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "base/clock.h"
#include "meta_engine/gateway_client/protocol/msg_pack_serializer.h"
#include "meta_engine/gateway_client/transport/gateway_connection.h"
#include "meta_engine/gateway_client/transport/i_gateway_transport.h"

namespace Qel::Meta::Engine {

struct GatewayTransportOptions {
    std::string Host;
    int Port = 0;
    ChannelCompression Compression = ChannelCompression::Lz4;
    /// For pings, and for requests that name none.
    TimeSpan DefaultTimeout = TimeSpan::FromSeconds(5);
    /// A longer message is logged, and still handled.
    std::size_t ArraySizeWarningThreshold = 3 * Sizes::MB;
    /// Writes requests and reads answers.
    const ISerializer* Serializer = &MsgPackSerializer::Instance();
};

/// The TCP connection to the meta server. It matches answers to requests by id and fails those that take too long.
/// Answers and pushes are delivered on the connection's thread, which must not be the one that destroys the transport.
class GatewayTransport final : public IGatewayTransport {
public:
    explicit GatewayTransport(GatewayTransportOptions options);
    ~GatewayTransport() override;

    bool Connected() const override;
    /// While an attempt is under way, every caller shares it.
    Task<> Connect() override;
    /// Fails every pending request. Does nothing unless connected.
    void Disconnect() override;
    /// Like `Send`, throws at the call unless connected.
    Task<> Ping() override;
    /// After this every operation throws.
    void Dispose() override;
    Task<std::any> SendRecord(const RpcType& type, std::any request, Maybe<TimeSpan> requestTimeout) override;

    /// "Initial state", "Manual", or "Error: " and a message.
    std::string DisconnectReason() const;

private:
    enum class State { Disconnected, Connecting, Connected };

    struct PendingRequest {
        TaskSource<std::any> answer;
        /// Null for a ping.
        const SerializableType* responseType;
        TimeSpan timeout;
        Stopwatch timeSinceScheduled;
    };
    using PendingRequests = std::map<std::int32_t, PendingRequest>;

    // These three expect the lock to be held.
    void EnsureNotDisposed() const;
    void SetState(State state);
    PendingRequests EnterDisconnected(std::string reason);

    Task<std::any> SendMessage(RpcCode code, ByteSpan body, const SerializableType* responseType, TimeSpan timeout);
    void WarnIfHuge(std::size_t length) const;

    void OnConnected();
    void OnError(int attempt, const std::exception_ptr& error);
    void OnMessageReceived(ByteSpan message);
    void HandleAnswer(const MessageHeader& header, ByteSpan body);
    void HandlePush(const MessageHeader& header, ByteSpan body);
    void FailExpiredRequests(const std::stop_token& stop);

    const GatewayTransportOptions _options;
    const std::shared_ptr<ITypeRegistry> _typeRegistry;

    mutable std::mutex _mutex;
    std::condition_variable_any _requestAdded;
    State _state = State::Disconnected;
    std::string _disconnectReason = "Initial state";
    bool _disposed = false;
    int _attempt = 0;
    TaskSource<> _attemptOutcome;
    std::int32_t _lastRequestId = 0;
    PendingRequests _requests;
    /// The last is the current one. Earlier ones stay until their threads have left their callbacks.
    std::list<GatewayConnection> _connections;
    std::jthread _expiredCallbacksCleaner;
};

} // namespace Qel::Meta::Engine
