#pragma once

#include "meta_engine/gateway_client/client/gateway_api_base.h"
#include "meta_engine/gateway_client/protocol/matchmaking_rpc.h"

namespace Qel::Meta::Engine {

/// Sends the matchmaking requests as they are: join, service with the ticket until matched, or cancel with it.
class MatchmakingApi final : public GatewayApiBase {
public:
    using GatewayApiBase::GatewayApiBase;

    Task<MatchPlayerRpc::Response> Join(MatchPlayerRpc::Request request);
    Task<MatchPlayerRpc::Response> Service(MatchPlayerServiceRpc::Request request);
    Task<> Cancel(CancelMatchingRpc::Request request);
    Task<GetGameServersRpc::Response> GetGameServers();
};

} // namespace Qel::Meta::Engine
