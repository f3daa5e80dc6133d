/*
 * Lets the battle side ask the meta server for configs, players and commands without touching its
 * state from another thread. Each public call here wraps its work in a lambda, queues it on the
 * meta server's thread and returns a task, through which results and exceptions come back.
 * AnnounceGameServer also installs the answers that lead clients to this battle server, and shares
 * the matched teams with the matchmaker.
 */
#include "backend/host/battle_meta_client.h"

#include "backend/host/battle_rooms.h"
#include "backend/host/meta_host.h"
#include "meta_engine/gateway_client/protocol/matchmaking_rpc.h"
#include "meta_engine/model/wire/converters.h"
#include "meta_model/economy/lumo_player.h"
#include "shared/matchmaking/describe_player.h"
#include "shared/matchmaking/game_data.h"
#include "shared/matchmaking/game_room_info.h"

namespace Qel::Lumo::Backend {
namespace {

using Engine::OperationSource;

constexpr std::string_view RegionName = "local";

// Rebuilds a read-only player from the session's snapshot, so describing it does not change the
// stored one. The current faction selects the drop team and is also passed on with it.
Shared::MatchedPlayerData DescribeStoredPlayer(Engine::PlayerSession& session,
                                               const Engine::Versioned<Engine::GameConfig>& config) {
    const Engine::PlayerSnapshot snapshot = session.GetPlayer(OperationSource::GameServer).Value;
    const Model::LumoPlayer player(Engine::Player::ReadOnly(snapshot, config),
                                   Model::PlayerUtils::GetGameConfig(config));
    const Model::Faction faction = player.CurrentFaction();
    return Shared::DescribePlayer(
        Shared::StartDropTeam::Create(Model::MatchedPlayerDropTeam::From(player, player.DropTeams.GetDropTeam(faction)),
                                      faction),
        player);
}

// The cache object lives only for this call. The config is returned by value, so it does not
// depend on that object.
Engine::Versioned<Engine::GameConfig> NewestConfig(MetaHost& host) {
    return Engine::RepositoryGameConfigCache(*host.Server().Repositories().GameConfigs).GetCachedConfig();
}

} // namespace

Task<Model::VersionedGameConfig> BattleMetaClient::GetGameConfig() {
    // The capture refers to the host itself and not to this client, so the queued work needs only
    // the host to be alive.
    return _hostThread.Execute([&host = _host] { return Model::PlayerUtils::GetGameConfig(NewestConfig(host)); });
}

Task<Maybe<Shared::MatchedPlayerData>> BattleMetaClient::FindPlayer(const Shared::PlayerId& playerId,
                                                                    const Engine::AuthTokenEncrypted& token) {
    // The id and token are copied because the lambda can run after the caller's arguments are
    // gone. FinishJoin, for one, is reached frames after the request came in.
    return _hostThread.Execute([&host = _host, id = playerId.Value, token] {
        // The token is checked before the player is looked up, so without proof the answer is the
        // same whether or not the player exists.
        if (!host.IsSessionOf(Engine::PlayerId(id), token)) {
            throw JoinRefusedException("the join does not prove its player");
        }
        // Stays empty unless WithPlayer runs the callback, which is how a stranger comes out as
        // none. The value is returned right after, so the callback must have run by the time
        // WithPlayer returns.
        Maybe<Shared::MatchedPlayerData> found;
        host.WithPlayer(Engine::PlayerId(id), [&](Engine::PlayerSession& session) {
            found = DescribeStoredPlayer(session, NewestConfig(host));
        });
        return found;
    });
}

Task<> BattleMetaClient::ExecutePlayerCommand(std::vector<Engine::PlayerId> playerIds,
                                              Engine::TransactionId transactionId, Engine::AnyCommand command) {
    // Failures are collected and thrown together at the end. For players a, b and c with b
    // failing, a and c still get the command, and the task fails with one inner exception. All
    // players share the same transaction id, and an empty list succeeds without doing anything.
    return _hostThread.Execute([=, &host = _host] {
        std::vector<std::exception_ptr> failures;
        for (const Engine::PlayerId& playerId : playerIds) {
            try {
                host.WithPlayer(playerId, [&](Engine::PlayerSession& session) {
                    session.ExecuteCommand(OperationSource::GameServer, transactionId, command);
                });
            } catch (...) {
                failures.push_back(std::current_exception());
            }
        }
        if (!failures.empty()) {
            throw AggregateException(std::move(failures));
        }
    });
}

Task<> BattleMetaClient::AnnounceGameServer(const std::string& address, int pingPort) {
    Engine::Bundle data;
    data.Set(Shared::Constants::GameServerRegion, std::string(RegionName));
    data.Set(Shared::Constants::GameServerPingPort, pingPort);
    // Built once and captured by value below, so later requests get this same answer, with the
    // address and port given here.
    const Engine::GetGameServersRpc::Response servers{
        {{address, Engine::ModelToDtoConverter::CreateBundleSnapshotDto(data.CreateSnapshot())}}};
    // `teams` is a copy of the shared pointer: the matchmaker writes to the same object that
    // Teams() shows to the rooms, and keeps it alive.
    return _hostThread.Execute([&host = _host, servers, address, pingPort, teams = _teams] {
        host.Server().Router().On<Engine::GetGameServersRpc>(
            [servers](const Engine::GatewayPeer&, const auto&) { return servers; });
        // The config is passed as a function, so the matchmaker can fetch the current one when it
        // needs it instead of holding the one from startup.
        const auto matchmaker = std::make_shared<Matchmaker>(
            [&host] { return Model::PlayerUtils::GetGameConfig(NewestConfig(host)); },
            MatchmakerOptions{.serverAddress = address,
                              .serverPort = pingPort,
                              .isSquadMember =
                                  [&host](const std::string& squadId, const Engine::PlayerId& playerId) {
                                      return host.IsLobbyMember(squadId, playerId);
                                  },
                              .teams = teams});
        Matchmaker::AddAnswersTo(host.Server().Router(), matchmaker);
    });
}

} // namespace Qel::Lumo::Backend
