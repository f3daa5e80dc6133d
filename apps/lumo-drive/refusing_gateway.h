#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>

#include "base/random.h"
#include "meta_engine/gateway_client/transport/i_gateway_transport.h"
#include "meta_model/namespaces.h"

namespace Qel::inline Base {
class Fields;
}

namespace Qel::Lumo {

/// How the meta server answered one command class.
struct CommandOutcomes {
    int successes = 0;
    int failures = 0;

    void Describe(Fields& fields);
};

/// Stands in front of the in-process meta server. It counts every command by its outcome, and once it is told to,
/// refuses a seeded share of them as the server refuses one, before the command runs.
class RefusingGateway final : public Engine::IGatewayTransport {
public:
    /// Within what the client logs of a refusal.
    static constexpr std::string_view RefusalText = "Refused on purpose by lumo-drive";

    RefusingGateway(std::shared_ptr<IGatewayTransport> server, double refusedShare, int seed);
    ~RefusingGateway() override;

    bool Connected() const override { return _server->Connected(); }
    Task<> Connect() override { return _server->Connect(); }
    void Disconnect() override { _server->Disconnect(); }
    Task<> Ping() override { return _server->Ping(); }
    void Dispose() override { _server->Dispose(); }
    Task<std::any> SendRecord(const Engine::RpcType& type, std::any request, Maybe<TimeSpan> requestTimeout) override;

    /// Kills the process with SIGKILL in the `command`th command, counted from 1: if it is odd, before
    /// the server sees it; if even, once the server has answered and before the game hears of it.
    void DieInCommand(int command) { _dyingCommand = command; }

    /// Refusals begin only now.
    void StartRefusing() { _isRefusing = true; }

    /// By the class's short name.
    std::map<std::string, CommandOutcomes> Outcomes() const;
    /// Requests sent and not yet answered.
    int Pending() const;

    /// The player's version in an answer of the server that names one, with the command answered, if it was one.
    struct Answered {
        int playerVersion = 0;
        std::string command;
    };
    /// Called with each answer that names a version of the player as soon as it comes, before the game hears of it.
    void OnAnswered(std::function<void(const Answered&)> listener) { _onAnswered = std::move(listener); }

private:
    /// Counts the request as pending until it is answered, and a command by its outcome.
    Task<std::any> Follow(Task<std::any> answer, Engine::RpcCode code, std::string command);
    void Refused(const std::string& command);

    const double _refusedShare;
    mutable std::mutex _mutex;
    Random _dice;
    std::map<std::string, CommandOutcomes> _outcomes;
    int _pending = 0;
    int _commands = 0;
    int _dyingCommand = 0;
    std::atomic<bool> _isRefusing = false;
    std::function<void(const Answered&)> _onAnswered;
    /// Last, so that the answers it cancels as it dies still find the counts.
    const std::shared_ptr<IGatewayTransport> _server;
};

} // namespace Qel::Lumo
