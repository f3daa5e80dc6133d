/*
 * Wraps a gateway transport so that a test can count, refuse or delay what passes through.
 * SendRecord decides under the mutex and calls the server outside it. All held answers wait for
 * one shared signal, which Release sets once.
 */
#include "client/support/command_gate.h"

#include "meta_engine/gateway_client/protocol/player_rpc.h"
#include "shared/foundation/lumo_exception.h"

namespace Qel::Lumo::Client {

CommandGate::CommandGate(std::shared_ptr<IGatewayTransport> server) : _server(std::move(server)) {
    // Notifications pass on at once, even while answers are held.
    _server->OnNotification.Add(
        [this](const Engine::Notification& push, DateTime sentAt) { OnNotification.Raise(push, sentAt); });
}

Task<std::any> CommandGate::SendRecord(const Engine::RpcType& type, std::any request, Maybe<TimeSpan> timeout) {
    bool isHeld = false;
    {
        const std::scoped_lock lock(_mutex);
        isHeld = type.Code == Engine::FindTransactionRpc::Code && holdsTransactionLookups;
        _playerLoads += type.Code == Engine::GetPlayerRpc::Code ? 1 : 0;
        if (type.Code == Engine::ExecuteCommandRpc::Code) {
            const std::string command = std::any_cast<const Engine::ExecuteCommandRpc::Request&>(request).CommandType;
            // Counted before the refusal, so Sent includes refused commands. A refusal wins over a
            // hold, reaches the caller as a failed task, and keeps the command from the server.
            ++_sent[command];
            if (refused.contains(command)) {
                return Task<std::any>::FromException(std::make_exception_ptr(
                    Shared::LumoException(Format("Refused by the test (command={0})", command))));
            }
            isHeld = held.contains(command);
        }
    }
    // A held command still runs on the server now; only its answer waits.
    Task<std::any> answer = _server->SendRecord(type, std::move(request), timeout);
    return isHeld ? AnswerOnRelease(std::move(answer)) : answer;
}

Task<std::any> CommandGate::AnswerOnRelease(Task<std::any> answer) {
    std::any result = co_await answer;
    co_await _released.GetTask();
    co_return result;
}

void CommandGate::Release() {
    {
        const std::scoped_lock lock(_mutex);
        held.clear();
        holdsTransactionLookups = false;
    }
    // The signal stays set, so a name added to `held` later delays nothing. `refused` is left as
    // it was.
    _released.TrySetResult();
}

int CommandGate::PlayerLoads() const {
    const std::scoped_lock lock(_mutex);
    return _playerLoads;
}

int CommandGate::Sent(const std::string& command) const {
    const std::scoped_lock lock(_mutex);
    return _sent.contains(command) ? _sent.at(command) : 0;
}

} // namespace Qel::Lumo::Client
