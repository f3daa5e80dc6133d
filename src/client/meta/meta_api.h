#pragma once

#include "base/task.h"
#include "client/core/events/game_event.h"
#include "meta_engine/gateway_client/protocol/auth.h"
#include "meta_engine/gateway_client/protocol/matchmaking_rpc.h"
#include "meta_engine/model/game_config.h"
#include "meta_engine/model/public_profile.h"
#include "meta_engine/model/snapshots.h"
#include "meta_engine/server/commands.h"
#include "meta_model/namespaces.h"

namespace Qel::Lumo::Client {

/// What this player may know of others.
class IOtherPlayersApi {
public:
    virtual ~IOtherPlayersApi() = default;
    virtual Task<bool> GetOnlinePlayerStatus(Engine::PlayerId playerId) = 0;
    /// Ids that the server does not know are left out.
    virtual Task<OrderedMap<Engine::PlayerId, Engine::PlayerPublicState>>
    GetPlayers(std::vector<Engine::PlayerId> playerIds) = 0;
};

class IMatchMakingApi {
public:
    virtual ~IMatchMakingApi() = default;
    virtual Task<Engine::MatchPlayerRpc::Response> Join(Engine::MatchPlayerRpc::Request request) = 0;
    virtual Task<Engine::MatchPlayerRpc::Response> Service(Engine::MatchPlayerServiceRpc::Request request) = 0;
    virtual Task<> Cancel(Engine::CancelMatchingRpc::Request request) = 0;
};

/// The client's one entry to the meta server. Call it on the main thread, where its tasks also go on.
class IMetaApi {
public:
    virtual ~IMetaApi() = default;

    virtual bool HasConnection() const = 0;
    virtual GameEvent<GameEventSimpleArg<bool>>& OnChangeConnectionState() = 0;
    virtual IOtherPlayersApi& OtherPlayers() = 0;
    virtual IMatchMakingApi& MatchMaking() = 0;

    virtual Task<Engine::PlayerSnapshot> Auth(Engine::AuthFactors authFactors) = 0;
    virtual Task<bool> Bind(Engine::AuthFactors authFactors) = 0;
    virtual Task<Engine::PlayerSnapshot> Get(bool forceSync) = 0;
    /// A blank id stands for a new one. Every retry of the call carries the same.
    virtual Task<Engine::PlayerSnapshot> ExecuteCommand(Engine::AnyCommand command, std::string transactionId = {}) = 0;
    virtual Engine::Versioned<Engine::GameConfig> GetGameConfig() const = 0;
    /// Catches up with a transaction made elsewhere, and waits a while for the server to learn of it.
    virtual Task<Engine::PlayerSnapshot> Apply(Engine::TransactionId transaction) = 0;
    virtual Task<Engine::GetGameServersRpc::Response> GetGameServers() = 0;
};

} // namespace Qel::Lumo::Client
