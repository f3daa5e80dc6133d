#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "base/ordered_map.h"
#include "meta_engine/gateway_client/protocol/matchmaking_rpc.h"
#include "meta_engine/server/rpc_router.h"
#include "meta_model/config/lumo_game_config.h"

namespace Qel::Lumo::Backend {

/// The team that the matchmaker put each player on, by game, for the battle host that plays those games. Any thread.
class MatchedTeams {
public:
    void Set(const std::string& gameName, const Engine::PlayerId& playerId, std::string team);
    /// None for a game that the matchmaker did not make, or a player it did not put there.
    Maybe<std::string> TeamOf(const std::string& gameName, const Engine::PlayerId& playerId) const;

private:
    /// So that the list stays short, only the newest games are remembered.
    static constexpr std::size_t MaxGames = 256;

    mutable std::mutex _mutex;
    OrderedMap<std::string, std::map<std::string, std::string>> _games;
};

struct MatchmakerOptions {
    /// Where the games are played.
    std::string serverAddress;
    int serverPort = 0;
    /// A squad is matched once all its members have asked; without this, each member at once.
    bool waitsForSquads = true;
    /// Whether a player belongs to the squad's lobby that its request names. Without it every claim is believed.
    std::function<bool(const std::string& squadId, const Engine::PlayerId& playerId)> isSquadMember;
    /// Told of each player's team in each game it makes.
    std::shared_ptr<MatchedTeams> teams;
};

/// The least matchmaker that the game's protocol needs: a player alone is matched at once, a squad once its members
/// have all asked, and always into a game of its own, all of it on the first team; the battle host fills the rest of
/// the room with bots. A player waits in one place at a time. One thread at a time.
class Matchmaker {
public:
    /// The configuration is read when the first game is made.
    Matchmaker(std::function<Model::VersionedGameConfig()> config, MatchmakerOptions options)
        : _readConfig(std::move(config)), _options(std::move(options)) {}

    /// The router's answers share the matchmaker.
    static void AddAnswersTo(Engine::RpcRouter& router, const std::shared_ptr<Matchmaker>& matchmaker);

    Engine::MatchPlayerRpc::Response Join(const Engine::PlayerId& playerId,
                                          const Engine::MatchPlayerRpc::Request& request);
    Engine::MatchPlayerRpc::Response Service(const Engine::PlayerId& playerId, const Engine::MatchMakingTicket& ticket);
    void Cancel(const Engine::PlayerId& playerId, const Engine::MatchMakingTicket& ticket);

private:
    /// The players who go into one game, until each of them has learned of it.
    struct Gathering {
        int expectedPlayers = 1;
        Maybe<std::string> map;
        Maybe<std::string> mode;
        OrderedMap<Engine::PlayerId, Engine::MatchMakingRequestIdDto> players;
        /// Set once it is complete.
        Maybe<Engine::MatchPlayerRpc::PlayerMatchedResult> matched;
        std::set<std::string> told;
    };

    Gathering& Find(const Engine::PlayerId& playerId, const Engine::MatchMakingTicket& ticket);
    void Leave(const Engine::PlayerId& playerId);
    void TryMatch(const std::string& name, Gathering& gathering);
    std::pair<Model::GameMode, std::string> ChooseBattle(const Gathering& gathering);
    const Model::VersionedGameConfig& Config();

    const std::function<Model::VersionedGameConfig()> _readConfig;
    Maybe<Model::VersionedGameConfig> _config;
    const MatchmakerOptions _options;
    std::map<std::string, Gathering> _gatherings;
    /// Where each player waits.
    std::map<std::string, std::string> _placeOf;
};

} // namespace Qel::Lumo::Backend
