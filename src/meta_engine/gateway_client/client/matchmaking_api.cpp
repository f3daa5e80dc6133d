/*
 * Passes each matchmaking request to the gateway and returns the reply unconverted, except for
 * Cancel, which yields completion alone. No state is kept between calls, so the caller must carry
 * the ticket from one to the next.
 */
#include "meta_engine/gateway_client/client/matchmaking_api.h"

namespace Qel::Meta::Engine {

Task<MatchPlayerRpc::Response> MatchmakingApi::Join(MatchPlayerRpc::Request request) {
    co_return co_await Send<MatchPlayerRpc>(std::move(request));
}

Task<MatchPlayerRpc::Response> MatchmakingApi::Service(MatchPlayerServiceRpc::Request request) {
    co_return co_await Send<MatchPlayerServiceRpc>(std::move(request));
}

Task<> MatchmakingApi::Cancel(CancelMatchingRpc::Request request) {
    return Acknowledged(Send<CancelMatchingRpc>(std::move(request)));
}

Task<GetGameServersRpc::Response> MatchmakingApi::GetGameServers() {
    co_return co_await Send<GetGameServersRpc>({});
}

} // namespace Qel::Meta::Engine
