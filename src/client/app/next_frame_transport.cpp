/*
 * Delays calls to an in-process server by waiting on a zero-length timer before making them, and
 * relays the server's notifications to the wrapper's own listeners. NextFrameTransport and
 * InProcessGameServerClient share this pattern through two coroutines, while SwitchableTransport
 * passes calls straight on and only changes which server receives them.
 */
#include "client/app/next_frame_transport.h"

#include "meta_engine/server/testkit/test_kit_gateway_transport.h"

namespace Qel::Lumo::Client {
namespace {

/// The timers complete on the main thread. A caller on another thread has no task context, and so goes on there too.
template <class T>
Task<T> AskWhenDue(Task<> due, std::weak_ptr<Engine::IGatewayTransport> server,
                   std::function<Task<T>(Engine::IGatewayTransport&)> ask) {
    // The wait holds the server weakly, so a pending request doesn't prolong its life; if it is
    // gone by then, the conversion to shared_ptr throws std::bad_weak_ptr. Once made, that
    // shared_ptr lasts until the awaited call has finished.
    co_await due;
    co_return co_await ask(*std::shared_ptr(server));
}

Task<> ExecuteWhenDue(Task<> due, std::weak_ptr<Engine::TestKitGatewayTransport> server,
                      Engine::TransactionId transactionId, Engine::AnyCommand command) {
    co_await due;
    co_await std::shared_ptr(server)->ExecuteAsGameServer(std::move(transactionId), std::move(command));
}

} // namespace

NextFrameTransport::NextFrameTransport(std::shared_ptr<IGatewayTransport> server, TaskTimers& timers)
    : _server(std::move(server)), _timers(timers) {
    _server->OnNotification.Add(
        [this](const Engine::Notification& push, DateTime sentAt) { OnNotification.Raise(push, sentAt); });
}

Task<> NextFrameTransport::Connect() {
    return AskWhenDue<void>(_timers.After({}), _server, &IGatewayTransport::Connect);
}

Task<> NextFrameTransport::Ping() {
    return AskWhenDue<void>(_timers.After({}), _server, &IGatewayTransport::Ping);
}

Task<std::any> NextFrameTransport::SendRecord(const Engine::RpcType& type, std::any request,
                                              Maybe<TimeSpan> requestTimeout) {
    // Captures copies, because the call is made after SendRecord has returned and the caller's
    // type may no longer exist.
    return AskWhenDue<std::any>(_timers.After({}), _server, [type, request, requestTimeout](IGatewayTransport& server) {
        return server.SendRecord(type, request, requestTimeout);
    });
}

SwitchableTransport::SwitchableTransport(std::shared_ptr<IGatewayTransport> server) : _server(std::move(server)) {
    _server->OnNotification.Add({this, &SwitchableTransport::Forward});
}

SwitchableTransport::~SwitchableTransport() {
    // The handler holds a bare pointer to this object, and the server may outlive it through other
    // owners.
    _server->OnNotification.Remove({this, &SwitchableTransport::Forward});
}

void SwitchableTransport::SwitchTo(std::shared_ptr<IGatewayTransport> server) {
    // The old server is unhooked before it is disposed of, so nothing it raises while closing gets
    // forwarded. Listeners of this transport stay subscribed across the swap.
    _server->OnNotification.Remove({this, &SwitchableTransport::Forward});
    _server->Dispose();
    _server = std::move(server);
    _server->OnNotification.Add({this, &SwitchableTransport::Forward});
}

InProcessGameServerClient::InProcessGameServerClient(std::shared_ptr<Engine::TestKitGatewayTransport> server,
                                                     TaskTimers& timers)
    : _server(std::move(server)), _timers(timers) {}

// The player ids are ignored: the command goes to the server with its transaction id alone.
Task<> InProcessGameServerClient::ExecutePlayerCommand(std::vector<Engine::PlayerId>,
                                                       Engine::TransactionId transactionId,
                                                       Engine::AnyCommand command) {
    return ExecuteWhenDue(_timers.After({}), _server, std::move(transactionId), std::move(command));
}

} // namespace Qel::Lumo::Client
