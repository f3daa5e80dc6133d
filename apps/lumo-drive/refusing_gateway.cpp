/*
 * Sits between the game and the meta server as a transport that forwards requests, and can refuse
 * some commands or kill the process around a chosen one. SendRecord decides a command's fate under
 * the lock, and Follow hooks into the answer to settle the counts and to tell the listener before
 * the game hears. The counters, outcomes and dice are shared between calls and callbacks, hence
 * the one mutex.
 */
#include "refusing_gateway.h"

#include <csignal>

#include "base/fields.h"
#include "meta_engine/gateway_client/protocol/player_rpc.h"
#include "meta_model/commands/player_commands.h"
#include "shared/foundation/lumo_exception.h"

namespace Qel::Lumo {

void CommandOutcomes::Describe(Fields& fields) {
    fields("successes", successes);
    fields("failures", failures);
}

RefusingGateway::RefusingGateway(std::shared_ptr<IGatewayTransport> server, double refusedShare, int seed)
    : _refusedShare(refusedShare), _dice(seed), _server(std::move(server)) {
    _server->OnNotification.Add(
        [this](const Engine::Notification& push, DateTime sentAt) { OnNotification.Raise(push, sentAt); });
}

RefusingGateway::~RefusingGateway() {
    _server->Dispose();
}

namespace {

/// A battle's results come from its room, which over the network is a server of its own, and not from the player.
bool IsPlayers(std::string_view command) {
    return command != Engine::CommandType::Of<Model::SaveGameResultCommand>().Name();
}

/// The player's version that an answer gives, or 0.
int PlayerVersionIn(Engine::RpcCode code, const std::any& answer) {
    if (const auto* executed = std::any_cast<Engine::ExecuteCommandRpc::Response>(&answer);
        code == Engine::ExecuteCommandRpc::Code && executed && executed->Transaction) {
        return executed->Transaction->PlayerVersion;
    }
    if (const auto* got = std::any_cast<Engine::GetPlayerRpc::Response>(&answer);
        code == Engine::GetPlayerRpc::Code && got && got->PlayerSnapshot) {
        return got->PlayerSnapshot->PlayerVersion;
    }
    return 0;
}

} // namespace

Task<std::any> RefusingGateway::SendRecord(const Engine::RpcType& type, std::any request,
                                           Maybe<TimeSpan> requestTimeout) {
    // Requests that are not commands are never refused, and the empty command name keeps them out
    // of the outcomes.
    if (type.Code != Engine::ExecuteCommandRpc::Code) {
        return Follow(_server->SendRecord(type, std::move(request), requestTimeout), type.Code, {});
    }
    const std::string command = std::any_cast<const Engine::ExecuteCommandRpc::Request&>(request).CommandType;
    bool refuses = false;
    bool dies = false;
    {
        const std::scoped_lock lock(_mutex);
        // The dice are rolled last, only for a command that may be refused, so what was sent
        // before refusing began does not shift the seeded sequence.
        refuses = _isRefusing && IsPlayers(command) && _refusedShare > 0 && _dice.NextDouble() < _refusedShare;
        // Refused commands do not advance this count, and as it starts at 1, a dying command of 0
        // matches nothing. With 3 the process ends before the send, with 4 when the answer
        // arrives.
        dies = !refuses && ++_commands == _dyingCommand;
        ++_pending;
    }
    if (dies && _dyingCommand % 2 == 1) {
        std::raise(SIGKILL);
    }
    if (refuses) {
        Refused(command);
        // What a handler's refusal looks like to an in-process client.
        return Task<std::any>::FromException(
            std::make_exception_ptr(Shared::LumoException(Format("{0} (command={1})", RefusalText, command))));
    }
    {
        const std::scoped_lock lock(_mutex);
        --_pending;
    }
    Task<std::any> answer = _server->SendRecord(type, std::move(request), requestTimeout);
    if (dies) {
        // Called back before the game, which awaits the answer only once this returns.
        answer.OnCompleted([](const Task<std::any>&) { std::raise(SIGKILL); });
    }
    return Follow(std::move(answer), type.Code, command);
}

Task<std::any> RefusingGateway::Follow(Task<std::any> answer, Engine::RpcCode code, std::string command) {
    {
        const std::scoped_lock lock(_mutex);
        ++_pending;
    }
    answer.OnCompleted([this, code, command = std::move(command)](const Task<std::any>& done) {
        // The result is read only from a success; a failed answer gives 0, which keeps the
        // listener from being called.
        const int version = done.IsCompletedSuccessfully() ? PlayerVersionIn(code, done.Result()) : 0;
        {
            const std::scoped_lock lock(_mutex);
            --_pending;
            if (!command.empty()) {
                ++(done.IsFaulted() ? _outcomes[command].failures : _outcomes[command].successes);
            }
        }
        // Called outside the lock, since a listener that asks for Outcomes or Pending would
        // otherwise lock the same mutex twice.
        if (version > 0 && _onAnswered) {
            _onAnswered({version, command});
        }
    });
    return answer;
}

std::map<std::string, CommandOutcomes> RefusingGateway::Outcomes() const {
    const std::scoped_lock lock(_mutex);
    return _outcomes;
}

int RefusingGateway::Pending() const {
    const std::scoped_lock lock(_mutex);
    return _pending;
}

// Takes back the pending mark that SendRecord set and books a failure, as Follow does not see a
// refused command.
void RefusingGateway::Refused(const std::string& command) {
    const std::scoped_lock lock(_mutex);
    --_pending;
    ++_outcomes[command].failures;
}

} // namespace Qel::Lumo
