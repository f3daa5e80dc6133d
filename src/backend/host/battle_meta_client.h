#pragma once

#include "backend/host/matchmaker.h"
#include "base/task.h"
#include "meta_engine/commons/work_queue.h"
#include "meta_engine/gateway_client/protocol/auth.h"
#include "meta_model/config/lumo_game_config.h"
#include "shared/matchmaking/matched_player.h"
#include "shared/simulation/game_server_client.h"

namespace Qel::Lumo::Backend {

class MetaHost;

/// What battles need of the meta server in their own process. The work is done on the meta server's thread.
class BattleMetaClient final : public Shared::IGameServerClient {
public:
    BattleMetaClient(MetaHost& host, Engine::IWorkQueue& hostThread) : _host(host), _hostThread(hostThread) {}

    Task<Model::VersionedGameConfig> GetGameConfig();
    /// With the stored drop team of the player's current faction. None for a stranger. Throws
    /// `JoinRefusedException` unless `token` proves the player (`MetaHost::IsSessionOf`).
    Task<Maybe<Shared::MatchedPlayerData>> FindPlayer(const Shared::PlayerId& playerId,
                                                      const Engine::AuthTokenEncrypted& token);
    /// A player for whom it fails does not keep it from the others.
    Task<> ExecutePlayerCommand(std::vector<Engine::PlayerId> playerIds, Engine::TransactionId transactionId,
                                Engine::AnyCommand command) override;
    /// Names this endpoint to the clients that ask where battles are, so that they can ping it, and matches players
    /// into its games.
    Task<> AnnounceGameServer(const std::string& address, int pingPort);
    /// Of the games that the matchmaker made for this host.
    const MatchedTeams& Teams() const { return *_teams; }

private:
    MetaHost& _host;
    Engine::IWorkQueue& _hostThread;
    const std::shared_ptr<MatchedTeams> _teams = std::make_shared<MatchedTeams>();
};

} // namespace Qel::Lumo::Backend
