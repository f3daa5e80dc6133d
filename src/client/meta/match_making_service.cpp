/*
 * Finds a battle for the player through the meta API. MatchPlayer creates one Matching object,
 * which joins until it gets a ticket and then polls with that ticket until a game is found, going
 * back to joining when polling fails. A stop token ends the search with an exception. The fake
 * service answers with a preset game after a wait, and the switchable service passes each call to
 * one of the two.
 */
#include "client/meta/match_making_service.h"

#include "base/random.h"
#include "client/meta/meta_api.h"
#include "meta_engine/model/wire/converters.h"
#include "shared/foundation/log.h"

namespace Qel::Lumo::Client {

using Engine::MatchPlayerRpc;

namespace {

const Logger Log("Qel.Lumo.Client.Meta.MatchMaking.MatchMakingService");

constexpr TimeSpan PollPeriod = TimeSpan::FromSeconds(1);

MatchedGame ToMatchedGame(const MatchPlayerRpc::PlayerMatchedResult& matched) {
    const GameData data = GameData::Readonly(Engine::DtoToModelConverter::CreateBundleSnapshot(matched.GameData));
    return {GameId(matched.GameId), {matched.ServerAddress, matched.ServerPort}, data.Mode(), data, data.Map()};
}

} // namespace

// Describes a game that no matchmaker assigned. Its game data stays empty, so mode and map are
// passed in instead of being read from the data as in ToMatchedGame.
MatchedGame MatchedGame::Local(std::string gameId, std::string_view host, Model::GameMode mode, std::string map) {
    constexpr int BattlePort = 9050;
    return {Shared::GameId(std::move(gameId)), {host, BattlePort}, mode, GameData::Readonly({}), std::move(map)};
}

/// One search, from its first join to a game or a stop.
class MatchMakingService::Matching {
public:
    Matching(const MatchMakingService& service, MatchRequest request, std::stop_token stop)
        : _service(service), _request(std::move(request)), _stop(std::move(stop)) {}

    // A failed join or poll costs one pause and then leads to a new join, whose ticket replaces
    // the old one. The stop is looked at between requests, so a game that arrives in the last
    // answer is still returned after a stop.
    Task<MatchedGame> Run() {
        while (!_stop.stop_requested()) {
            if (co_await Join()) {
                if (const auto matched = co_await Poll()) {
                    co_return ToMatchedGame(*matched);
                }
            }
            co_await Pause(PollPeriod);
        }
        if (_ticket) {
            // Not awaited, so the caller learns of the cancellation without waiting for the
            // server. Before the first successful join there is no ticket to give back.
            _service._api.Cancel(TicketRequest());
        }
        throw OperationCanceledException("Matchmaking was cancelled");
    }

private:
    Task<bool> Join() {
        const MatchPlayerRpc::Request request = CreateMatchMakingJoinRequest();
        _requestTime.Restart();
        try {
            if (const auto joined = (co_await _service._api.Join(request)).Joined) {
                _ticket = joined->Ticket;
                co_return true;
            }
            Log.Error("Unknown match making join response {0}", Details());
        } catch (...) {
            Log.Error(std::current_exception(), "Unexpected error on join match making {0}", Details());
        }
        co_return false;
    }

    /// None after a failure or a stop.
    Task<Maybe<MatchPlayerRpc::PlayerMatchedResult>> Poll() {
        try {
            while (!_stop.stop_requested()) {
                _requestTime.Restart();
                const MatchPlayerRpc::Response response = co_await _service._api.Service(TicketRequest());
                // An answer without Waiting ends the polling. If Matched is missing as well, the
                // empty value returned here sends Run back to joining.
                if (!response.Waiting) {
                    if (!response.Matched) {
                        Log.Error("Unknown match making service response {0}", Details());
                    }
                    co_return response.Matched;
                }
                Log.Debug("Player waits to match making {0}",
                          Details(Format("players_in_room={0},", response.Waiting->PlayersInRoom)));
                // The request's own time is taken off the period: after an answer in 300 ms, 700
                // ms remain. After 1.2 s the span is negative and Pause returns at once.
                co_await Pause(PollPeriod - _requestTime.Elapsed());
            }
        } catch (...) {
            Log.Error(std::current_exception(), "Unexpected error on service match making {0}", Details());
        }
        co_return std::nullopt;
    }

    /// A stop cuts it short.
    Task<> Pause(TimeSpan span) {
        // Many minimal waits take the place of one long timer, so that a stop is noticed at the
        // next step.
        for (const Stopwatch paused = Stopwatch::StartNew(); paused.Elapsed() < span && !_stop.stop_requested();) {
            co_await _service._timers.After({});
        }
    }

    MatchPlayerRpc::Request CreateMatchMakingJoinRequest() {
        auto data = PlayerMatchMakingData::Mutable(Engine::Bundle());
        data.SetClientVersion(_service._clientVersion.Value);
        data.SetGameConfigVersion(_request.gameConfigVersion);
        data.SetPlayerName(_request.playerName);
        data.SetBattlesCount(_request.battlesCount);
        data.SetFactionLevel(_request.factionLevel);
        data.SetDropTeam(_request.dropTeam);
        data.SetSquadData(_request.playerSquadOpt);
        data.SetDivisionIndex(_request.divisionIndex);
        // Counted from the start of the search, not from this join, so joining again does not
        // reset the player's waiting time.
        data.SetWaitingTimeSeconds(SaturatingCast(_waitingTime.Elapsed().TotalSeconds()));
        data.SetMap(_request.requestedMap);
        data.SetMode(_request.requestedGameMode);
        data.SetRttInfo(_request.roundTripTimes);
        ++_requestId.RequestNumber;
        return {{}, _requestId, Engine::ModelToDtoConverter::CreateBundleSnapshotDto(data.AsBundleSnapshot())};
    }

    Engine::MatchPlayerServiceRpc::Request TicketRequest() const { return {{}, {}, {}, _ticket}; }

    std::string Details(std::string_view more = {}) const {
        return Format("(player_id={0},request_id={1},{2}waiting_elapsed={3}ms,request_elapsed={4}ms)",
                      _request.playerId, _requestId, more, _waitingTime.ElapsedMilliseconds(),
                      _requestTime.ElapsedMilliseconds());
    }

    const MatchMakingService& _service;
    const MatchRequest _request;
    const std::stop_token _stop;
    // The ticks of the start stay the same for the whole search while the number goes up before
    // each join, so the first request carries 1 and a repeated one can be told apart.
    Engine::MatchMakingRequestIdDto _requestId{Clock::UtcNow().Ticks(), 0};
    Maybe<Engine::MatchMakingTicket> _ticket;
    const Stopwatch _waitingTime = Stopwatch::StartNew();
    Stopwatch _requestTime;
};

void MatchMakingService::SwitchMatchingToConcreteGame(MatchedGame) {
    throw NotImplementedException("Use SwitchableMatchmakingService to switch mm behaviour.");
}

Task<MatchedGame> MatchMakingService::MatchPlayer(MatchRequest request, std::stop_token stop) {
    // The weak pointer expires when the coroutine below lets go of its Matching. A result, a stop
    // and a failure therefore all make room for the next search without a flag to reset.
    if (!_running.expired()) {
        throw InvalidOperationException("Matchmaking already in process");
    }
    const auto matching = std::make_shared<Matching>(*this, std::move(request), std::move(stop));
    _running = matching;
    co_return co_await matching->Run();
}

Task<MatchedGame> FakeMatchMakingService::MatchPlayer(MatchRequest request, std::stop_token) {
    co_await _timers.After(WaitTime);
    // Works on a copy, so the new id and the requested mode and map do not alter the preset game.
    MatchedGame game = *_matchedGame;
    game.GameId = GameId(Guid::NewGuid().ToString());
    // What the request asks for wins, and the preset only fills in what was left open.
    game.GameMode = request.requestedGameMode.Map(&Model::GameMode::Parse).GetOrElse(game.GameMode);
    game.Map = request.requestedMap.GetOrElse(game.Map);
    co_return game;
}

void SwitchableMatchmakingService::SwitchMatchingToConcreteGame(MatchedGame game) {
    _fakeMatchMaking.SwitchMatchingToConcreteGame(std::move(game));
    // Takes effect from the next MatchPlayer call. A search that the real service has already
    // begun goes on.
    _isRealService = false;
}

Task<MatchedGame> SwitchableMatchmakingService::MatchPlayer(MatchRequest request, std::stop_token stop) {
    return (_isRealService ? _realMakingService : _fakeMatchMaking).MatchPlayer(std::move(request), std::move(stop));
}

} // namespace Qel::Lumo::Client
