#pragma once

#include "meta_engine/gateway_client/transport/i_gateway_transport.h"
#include "meta_model/namespaces.h"
#include "platform/services/retry.h"
#include "shared/namespaces.h"
#include "shared/simulation/game_server_client.h"

namespace Qel::Meta::Engine {
class TestKitGatewayTransport;
}

namespace Qel::Lumo::Client {

/// Puts a frame between a request and an in-process server, so that the server runs on the main thread and callers wait
/// for it as they would for a real one.
class NextFrameTransport final : public Engine::IGatewayTransport {
public:
    NextFrameTransport(std::shared_ptr<IGatewayTransport> server, TaskTimers& timers);

    bool Connected() const override { return _server->Connected(); }
    Task<> Connect() override;
    void Disconnect() override { _server->Disconnect(); }
    Task<> Ping() override;
    void Dispose() override { _server->Dispose(); }
    Task<std::any> SendRecord(const Engine::RpcType& type, std::any request, Maybe<TimeSpan> requestTimeout) override;

private:
    std::shared_ptr<IGatewayTransport> _server;
    TaskTimers& _timers;
};

/// The meta server's connection, which can be swapped for another before it is used, so that a player who can't reach
/// a server may go on with the one in this process.
class SwitchableTransport final : public Engine::IGatewayTransport {
public:
    explicit SwitchableTransport(std::shared_ptr<IGatewayTransport> server);
    ~SwitchableTransport() override;

    /// Disposes of the one before.
    void SwitchTo(std::shared_ptr<IGatewayTransport> server);

    bool Connected() const override { return _server->Connected(); }
    Task<> Connect() override { return _server->Connect(); }
    void Disconnect() override { _server->Disconnect(); }
    Task<> Ping() override { return _server->Ping(); }
    void Dispose() override { _server->Dispose(); }
    Task<std::any> SendRecord(const Engine::RpcType& type, std::any request, Maybe<TimeSpan> requestTimeout) override {
        return _server->SendRecord(type, std::move(request), requestTimeout);
    }

private:
    void Forward(const Engine::Notification& push, DateTime sentAt) { OnNotification.Raise(push, sentAt); }

    std::shared_ptr<IGatewayTransport> _server;
};

/// How a battle that the game hosts reports to the meta server that the game hosts too: as that server's own battle
/// server, on the next frame. The meta server takes a battle's results from nobody else.
class InProcessGameServerClient final : public IGameServerClient {
public:
    InProcessGameServerClient(std::shared_ptr<Engine::TestKitGatewayTransport> server, TaskTimers& timers);

    /// On the local player, whoever the command names.
    Task<> ExecutePlayerCommand(std::vector<Engine::PlayerId> playerIds, Engine::TransactionId transactionId,
                                Engine::AnyCommand command) override;

private:
    std::shared_ptr<Engine::TestKitGatewayTransport> _server;
    TaskTimers& _timers;
};

} // namespace Qel::Lumo::Client
