/*
 * Sends requests over the current connection, keeps each under its id, and completes the caller's
 * task on an answer, a time-out or a disconnection. Callers, the connection's thread and the
 * time-out thread share the state under one mutex. Whoever takes a request out of the pending map
 * under that lock is the one to complete it, so no two of them do. Tasks are completed after the
 * lock is released, because continuations run at once and may call back into the transport.
 * Connect must succeed before anything is sent.
 */
#include "meta_engine/gateway_client/transport/gateway_transport.h"

#include "meta_engine/commons/log.h"
#include "meta_engine/commons/work_queue.h"
#include "meta_engine/gateway_client/protocol/notification_codec.h"
#include "meta_engine/gateway_client/protocol/player_rpc.h"
#include "meta_engine/model/wire/converters.h"

namespace Qel::Meta::Engine {
namespace {

const Logger Log("GatewayTransport");

// A request may outlive its time-out by about this long, since expiry is looked for once per
// period.
constexpr std::chrono::milliseconds TimeoutScanPeriod(10);

std::exception_ptr Disconnection() {
    return std::make_exception_ptr(ConnectionLostException("Client was disconnected."));
}

/// Must be called without the lock, since continuations run at once.
void FailAll(const auto& requests, const auto& makeError) {
    for (const auto& [id, request] : requests) {
        request.answer.TrySetException(makeError());
    }
}

} // namespace

GatewayTransport::GatewayTransport(GatewayTransportOptions options)
    : _options(std::move(options)), _typeRegistry(MakeNotificationTypeRegistry()),
      _expiredCallbacksCleaner([this](const std::stop_token& stop) { FailExpiredRequests(stop); }) {}

// The order matters: Dispose asks the cleaner to stop, and clearing the connections joins their
// threads while the mutex and the map that their callbacks use still exist. The lock is not held
// while joining, as a callback waiting for it would never finish.
GatewayTransport::~GatewayTransport() {
    Dispose();
    _expiredCallbacksCleaner.join();
    _connections.clear();
}

bool GatewayTransport::Connected() const {
    const std::scoped_lock lock(_mutex);
    EnsureNotDisposed();
    return _state == State::Connected;
}

Task<> GatewayTransport::Connect() {
    const std::scoped_lock lock(_mutex);
    EnsureNotDisposed();
    if (_state == State::Connected) {
        return Task<>::FromResult();
    }
    if (_state == State::Disconnected) {
        // Destroying a connection joins its thread, so one that may still be in a callback is
        // kept. A continuation run from OnError may call Connect on that very thread, which could
        // not join itself.
        std::erase_if(_connections, [](const GatewayConnection& old) { return old.IsFinished(); });
        // The new thread may call back at once, but its callbacks wait for the lock held here, so
        // they find the new _attemptOutcome and the state Connecting.
        _connections.emplace_back(
            _options.Host, _options.Port, _options.Compression,
            GatewayConnection::Callbacks{
                .OnConnected = [this] { OnConnected(); },
                .OnMessageReceived = [this](const Bytes& message) { OnMessageReceived(message); },
                .OnError = [this, attempt = ++_attempt](const std::exception_ptr& error) { OnError(attempt, error); },
            });
        _attemptOutcome = {};
        SetState(State::Connecting);
    }
    return _attemptOutcome.GetTask();
}

void GatewayTransport::Disconnect() {
    std::unique_lock lock(_mutex);
    EnsureNotDisposed();
    if (_state == State::Connected) {
        const PendingRequests requests = EnterDisconnected("Manual");
        lock.unlock();
        FailAll(requests, Disconnection);
    }
}

void GatewayTransport::Dispose() {
    std::unique_lock lock(_mutex);
    _expiredCallbacksCleaner.request_stop();
    // The exchange runs before the state is tested, so the flag is set even when there is nothing
    // to disconnect.
    if (std::exchange(_disposed, true) || _state == State::Disconnected) {
        return;
    }
    const PendingRequests requests = EnterDisconnected("Manual");
    const TaskSource<> attemptOutcome = _attemptOutcome;
    lock.unlock();
    // Matters when disposal comes during an attempt: callers of Connect then hold a task of this
    // source.
    attemptOutcome.TrySetException(Disconnection());
    FailAll(requests, Disconnection);
}

Task<> GatewayTransport::Ping() {
    return Unwrap<void>(SendMessage(RpcCode::Ping, {}, nullptr, _options.DefaultTimeout));
}

Task<std::any> GatewayTransport::SendRecord(const RpcType& type, std::any request, Maybe<TimeSpan> requestTimeout) {
    // Serializing happens before SendMessage takes the lock, so a large record does not hold up
    // other threads.
    return SendMessage(type.Code, _options.Serializer->SerializeToByteArray(type.Request, request), &type.Response,
                       requestTimeout.GetOrElse(_options.DefaultTimeout));
}

std::string GatewayTransport::DisconnectReason() const {
    const std::scoped_lock lock(_mutex);
    return _disconnectReason;
}

void GatewayTransport::EnsureNotDisposed() const {
    if (_disposed) {
        throw ObjectDisposedException("Gateway connection already disposed.");
    }
}

void GatewayTransport::SetState(State state) {
    _state = state;
    if (state == State::Disconnected) {
        Log.D(Format("Connection state changed (state=Disconnected,disconnect_reason={0})", _disconnectReason));
    } else {
        Log.D(Format("Connection state changed (state={0})", state == State::Connected ? "Connected" : "Connecting"));
    }
}

// Needs at least one connection in the list. The reason is stored before SetState, which logs it.
// The pending requests are handed to the caller, who fails them after unlocking.
GatewayTransport::PendingRequests GatewayTransport::EnterDisconnected(std::string reason) {
    _connections.back().Close();
    _disconnectReason = std::move(reason);
    SetState(State::Disconnected);
    return std::exchange(_requests, {});
}

Task<std::any> GatewayTransport::SendMessage(RpcCode code, ByteSpan body, const SerializableType* responseType,
                                             TimeSpan timeout) {
    WarnIfHuge(body.size());
    const std::scoped_lock lock(_mutex);
    EnsureNotDisposed();
    if (_state != State::Connected) {
        throw ConnectionLostException("Can't send message. Client disconnected.");
    }
    _lastRequestId = WrappingAdd(_lastRequestId, 1);
    // An answer may arrive before the request is in the map, but HandleAnswer then waits for the
    // lock and finds it. If sending throws, no entry is left behind.
    _connections.back().Send(MakeMessage({_lastRequestId, _options.Serializer->SerializationFormat(), code}, body));

    const TaskSource<std::any> answer;
    // The time-out counts from here, when the message is queued, not from when it is written to
    // the socket.
    _requests.insert({_lastRequestId, {answer, responseType, timeout, Stopwatch::StartNew()}});
    _requestAdded.notify_all();
    return answer.GetTask();
}

void GatewayTransport::WarnIfHuge(std::size_t length) const {
    if (length > _options.ArraySizeWarningThreshold) {
        Log.W(Format("Rent a huge array of length {0}", length));
    }
}

void GatewayTransport::OnConnected() {
    std::unique_lock lock(_mutex);
    // After Dispose the state is no longer Connecting, so a connection that is established late
    // changes nothing.
    if (_state == State::Connecting) {
        SetState(State::Connected);
        const TaskSource<> attemptOutcome = _attemptOutcome;
        lock.unlock();
        attemptOutcome.TrySetResult();
    }
}

void GatewayTransport::OnError(int attempt, const std::exception_ptr& error) {
    std::unique_lock lock(_mutex);
    if (attempt != _attempt || _disposed) {
        return; // the state now belongs to a newer connection
    }
    Log.E(_state == State::Connecting ? "Unexpected error on connecting:" : "Unexpected error on service connection:",
          error);
    // During an attempt no requests are pending, as SendMessage refuses them until connected, and
    // the task of Connect carries the error. Requests pending on an established connection get a
    // plain disconnection instead.
    const PendingRequests requests = EnterDisconnected("Error: " + MessageOf(error));
    const TaskSource<> attemptOutcome = _attemptOutcome;
    lock.unlock();
    attemptOutcome.TrySetException(error);
    FailAll(requests, Disconnection);
}

void GatewayTransport::OnMessageReceived(ByteSpan message) {
    WarnIfHuge(message.size());
    const Maybe<MessageHeader> header = MessageHeader::Read(message);
    if (!header) {
        Log.E(Format("Unexpected message with length less then header length (message_length={0},header_length={1})",
                     message.size(), MessageHeader::Length));
    } else if (header->Code == RpcCode::PlayerNotify && header->RequestId == MessageHeader::PushRequestId) {
        HandlePush(*header, message.subspan(MessageHeader::Length));
    } else {
        HandleAnswer(*header, message.subspan(MessageHeader::Length));
    }
}

void GatewayTransport::HandleAnswer(const MessageHeader& header, ByteSpan body) {
    std::unique_lock lock(_mutex);
    // Extracting the entry leaves nothing for the time-out thread or a disconnection to complete.
    // An answer that comes after its time-out finds no entry and is only logged.
    const auto entry = _requests.extract(header.RequestId);
    lock.unlock();
    if (entry.empty()) {
        Log.E(Format("Obsolete request response was received (request_id={0},request_rpc={1},request_format={2})",
                     header.RequestId, header.Code, header.Format));
        return;
    }

    const PendingRequest& request = entry.mapped();
    // A failure to read the answer goes to the requester and leaves the connection up. A ping has
    // no response type, so it completes with an empty value and its body is not read.
    try {
        if (header.Code == RpcCode::Error) {
            const auto error = _options.Serializer->Deserialize<Protocol::Error>(body);
            throw MetaEngineException(static_cast<ErrorCode>(error.Code), error.Message);
        }
        request.answer.TrySetResult(request.responseType ? _options.Serializer->Deserialize(*request.responseType, body)
                                                         : std::any());
    } catch (...) {
        request.answer.TrySetException(std::current_exception());
    }
}

// Reads in the format that the header names, while answers use the configured serializer. Unlike
// in HandleAnswer, an exception is not caught here: it leaves the connection's callback and ends
// the connection.
void GatewayTransport::HandlePush(const MessageHeader& header, ByteSpan body) {
    const auto push = SerializerFor(header.Format).Deserialize<NotificationRpc::Request>(body);
    const auto& [message, sendTime] = RequiredMember(push.Notification, "notification");
    OnNotification.Raise(CreateCustomObject(RequiredMember(message, "message"), *_typeRegistry), DateTime(sendTime));
}

void GatewayTransport::FailExpiredRequests(const std::stop_token& stop) {
    NameCurrentThread("ExpiredCallbacksCleaner");
    while (!stop.stop_requested()) {
        PendingRequests expired;
        {
            std::unique_lock lock(_mutex);
            // Sleeps without polling while nothing is pending. A stop request ends this wait and
            // the next one early.
            _requestAdded.wait(lock, stop, [this] { return !_requests.empty(); });
            // The condition is always false, so new requests do not cut the pause short. With a
            // time-out of 5000 ms and scans at 4995 and 5005 ms, the request fails at the second.
            _requestAdded.wait_for(lock, stop, TimeoutScanPeriod, [] { return false; });
            std::ranges::copy_if(_requests, std::inserter(expired, expired.end()), [](const auto& entry) {
                return entry.second.timeSinceScheduled.Elapsed() >= entry.second.timeout;
            });
            std::erase_if(_requests, [&](const auto& entry) { return expired.contains(entry.first); });
        }
        FailAll(expired, [] { return std::make_exception_ptr(TimeoutException("Request timeout expired")); });
    }
}

} // namespace Qel::Meta::Engine
