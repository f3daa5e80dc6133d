#pragma once

#include <stop_token>

#include "base/clock.h"
#include "base/task.h"
#include "meta_engine/commons/host_info.h"
#include "platform/services/retry.h"
#include "shared/foundation/ids.h"
#include "shared/matchmaking/game_data.h"
#include "shared/matchmaking/player_match_making_data.h"
#include "shared/namespaces.h"

namespace Qel::Lumo::Client {

class IMatchMakingApi;

/// A battle that has a place for the player.
struct MatchedGame {
    Shared::GameId GameId;
    Engine::GameServer GameServer;
    Model::GameMode GameMode;
    GameData Data;
    std::string Map;

    /// A game that no matchmaker made.
    static MatchedGame Local(std::string gameId, std::string_view host, Model::GameMode mode, std::string map);
};

/// Who wants a battle, and of what kind.
struct MatchRequest {
    Engine::Version gameConfigVersion;
    PlayerId playerId;
    std::string playerName;
    int battlesCount = 0;
    int factionLevel = 0;
    Maybe<SquadData> playerSquadOpt;
    Maybe<int> divisionIndex;
    Maybe<std::string> requestedMap;
    Maybe<std::string> requestedGameMode;
    /// Milliseconds by region.
    OrderedMap<std::string, int> roundTripTimes;
    Model::MatchedPlayerDropTeam dropTeam{};
};

/// A developer's choice of the next battles, blank for none: `world.Get<MatchMakingServiceCheat>()`.
struct MatchMakingServiceCheat {
    std::string Map;
    std::string GameMode;
    /// A staged battle under `Scenarios/`, placed into the next battle's scene.
    std::string Scenario;

    Model::GameMode GameModeOr(Model::GameMode usual) const {
        return Text::IsBlank(GameMode) ? usual : Model::GameMode::Parse(GameMode);
    }
};

/// Finds the player's next battle.
class IMatchMakingService {
public:
    virtual ~IMatchMakingService() = default;
    virtual void SwitchMatchingToMatchMakingService() = 0;
    virtual void SwitchMatchingToConcreteGame(MatchedGame game) = 0;
    virtual Task<MatchedGame> MatchPlayer(MatchRequest request, std::stop_token stop) = 0;
};

/// Joins the meta server's queue and asks once a second until there is a game. Failures make it join again; only a stop
/// ends it, and that always gives the ticket back.
class MatchMakingService final : public IMatchMakingService {
public:
    MatchMakingService(IMatchMakingApi& api, ClientVersion clientVersion, TaskTimers& timers)
        : _api(api), _clientVersion(std::move(clientVersion)), _timers(timers) {}

    void SwitchMatchingToMatchMakingService() override {}
    /// Throws.
    void SwitchMatchingToConcreteGame(MatchedGame game) override;
    /// One at a time.
    Task<MatchedGame> MatchPlayer(MatchRequest request, std::stop_token stop) override;

private:
    class Matching;

    IMatchMakingApi& _api;
    ClientVersion _clientVersion;
    TaskTimers& _timers;
    std::weak_ptr<Matching> _running;
};

/// Gives a preset game, under a new id, after a fixed wait.
class FakeMatchMakingService final : public IMatchMakingService {
public:
    static constexpr TimeSpan WaitTime = TimeSpan::FromSeconds(5);

    explicit FakeMatchMakingService(TaskTimers& timers) : _timers(timers) {}

    void SwitchMatchingToMatchMakingService() override {}
    void SwitchMatchingToConcreteGame(MatchedGame game) override { _matchedGame = std::move(game); }
    Task<MatchedGame> MatchPlayer(MatchRequest request, std::stop_token stop) override;

private:
    TaskTimers& _timers;
    Maybe<MatchedGame> _matchedGame;
};

/// The real service, but for the time from choosing a concrete game to switching back.
class SwitchableMatchmakingService final : public IMatchMakingService {
public:
    SwitchableMatchmakingService(IMatchMakingService& fake, IMatchMakingService& real)
        : _fakeMatchMaking(fake), _realMakingService(real) {}

    void SwitchMatchingToMatchMakingService() override { _isRealService = true; }
    void SwitchMatchingToConcreteGame(MatchedGame game) override;
    Task<MatchedGame> MatchPlayer(MatchRequest request, std::stop_token stop) override;

private:
    IMatchMakingService& _fakeMatchMaking;
    IMatchMakingService& _realMakingService;
    bool _isRealService = true;
};

} // namespace Qel::Lumo::Client
