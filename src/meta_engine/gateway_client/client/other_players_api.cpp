/*
 * Asks the gateway about other players and converts the replies to model types, either the online
 * flag of one player or the public state of many.
 */
#include "meta_engine/gateway_client/client/other_players_api.h"

#include "meta_engine/gateway_client/protocol/player_rpc.h"
#include "meta_engine/model/wire/converters.h"

namespace Qel::Meta::Engine {

Task<bool> OtherPlayersApi::GetOnlinePlayerStatus(PlayerId playerId) {
    co_return (co_await Send<GetPlayerOnlineStatusRpc>({playerId.Value()})).IsOnline;
}

Task<OrderedMap<PlayerId, PlayerPublicState>> OtherPlayersApi::GetPlayers(std::vector<PlayerId> playerIds) {
    GetPlayerPublicProfileRpc::Request request;
    std::ranges::transform(playerIds, std::back_inserter(request.PlayerId), &PlayerId::Value);
    const auto response = co_await Send<GetPlayerPublicProfileRpc>(std::move(request));

    OrderedMap<PlayerId, PlayerPublicState> players;
    // The result is built from the reply alone, so it can be shorter than `playerIds`. Callers
    // must look players up by id and not by position.
    for (const auto& [id, name, isOnline, data] : response.FoundPlayers) {
        players.Add(PlayerId(id), {isOnline, {name, DtoToModelConverter::CreateBundleSnapshot(data)}});
    }
    co_return players;
}

} // namespace Qel::Meta::Engine
