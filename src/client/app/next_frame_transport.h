#pragma once

#include "meta_engine/gateway_client/transport/i_gateway_transport.h"
#include "meta_model/namespaces.h"
#include "platform/services/retry.h"
#include "shared/namespaces.h"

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

} // namespace Qel::Lumo::Client
