#pragma once

#include <vector>

#include "meta_engine/gateway_client/client/gateway_api_base.h"
#include "meta_engine/model/public_profile.h"

namespace Qel::Meta::Engine {

/// What this player may know of others.
class OtherPlayersApi final : public GatewayApiBase {
public:
    using GatewayApiBase::GatewayApiBase;

    Task<bool> GetOnlinePlayerStatus(PlayerId playerId);
    /// Ids that the server does not know are left out.
    Task<OrderedMap<PlayerId, PlayerPublicState>> GetPlayers(std::vector<PlayerId> playerIds);
};

} // namespace Qel::Meta::Engine
