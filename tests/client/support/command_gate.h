#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "meta_engine/gateway_client/transport/i_gateway_transport.h"
#include "meta_model/namespaces.h"

namespace Qel::Lumo::Client {

/// In front of the in-process meta server: counts the commands by class, refuses those it is told to, as a handler
/// refuses one, and keeps the answers of those it is told to hold, as a slow connection would, until released.
/// Install it with `options.interceptsLocalGateway`.
class CommandGate final : public Engine::IGatewayTransport {
public:
    explicit CommandGate(std::shared_ptr<IGatewayTransport> server);

    bool Connected() const override { return _server->Connected(); }
    Task<> Connect() override { return _server->Connect(); }
    void Disconnect() override { _server->Disconnect(); }
    Task<> Ping() override { return _server->Ping(); }
    void Dispose() override { _server->Dispose(); }
    Task<std::any> SendRecord(const Engine::RpcType& type, std::any request, Maybe<TimeSpan> timeout) override;

    /// By the class's short name.
    int Sent(const std::string& command) const;
    /// How often the player was loaded whole.
    int PlayerLoads() const;

    /// Lets every held answer through; later commands are answered at once.
    void Release();

    /// By the class's short name; set before the command is sent.
    std::set<std::string> refused;
    std::set<std::string> held;
    /// Holds the answers to the lookups of transactions made elsewhere, as a battle's results.
    bool holdsTransactionLookups = false;

private:
    Task<std::any> AnswerOnRelease(Task<std::any> answer);

    mutable std::mutex _mutex;
    std::map<std::string, int> _sent;
    int _playerLoads = 0;
    TaskSource<> _released;
    const std::shared_ptr<IGatewayTransport> _server;
};

} // namespace Qel::Lumo::Client
