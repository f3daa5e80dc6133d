/*
 * Decides when a battle is over and who has won it, in team and free-for-all modes. Each finishing
 * system looks up a battle without a result, tests its own condition and hands the winner to
 * FinishWith, which stores it on the game entity and ends the battle. Rules by time or points
 * compare scores at once, while rules by kills run a countdown in _checkDelay and look at the
 * field when it runs out. A separate event system keeps the kill score of the teams.
 */
#include "shared/rules/finish_rules.h"

#include "ecs_world/server_context.h"
#include "shared/entities/core_components.h"
#include "shared/foundation/log.h"
#include "shared/players/lifecycle_components.h"
#include "shared/rules/beacons.h"
#include "shared/rules/statistic_components.h"
#include "shared/services/time_components.h"
#include "shared/services/time_service.h"
#include "shared/teams/game_utils.h"
#include "shared/teams/team_utils.h"

namespace Qel::Lumo::Shared {
namespace {

const Logger Log("Qel.Lumo.Shared.CoreGameplay.Ecs.Features.Game.FinishGame");

/// Seconds at the start of a team battle in which an empty field decides nothing.
constexpr float GracePeriod = 30;
/// Seconds from a kill to the end of a free-for-all in which nobody else can drop a robot.
constexpr float FfaLastRobotDelay = 2;

/// The game entity, while the battle runs and has no result.
ServerEntity* FindUndecidedBattle(const Contexts& contexts) {
    // The state is tested before the pointer is followed. A result of either kind hides the game
    // from the rules, even if the state still reads as battle.
    ServerEntity* game = contexts.server().gameEntity();
    return GameUtils::IsBattleState(contexts) && !game->hasTeamsGameFinish() && !game->hasFfaGameFinished() ? game
                                                                                                            : nullptr;
}

// Takes null, so the result of FindUndecidedBattle can be passed straight in. A game without a
// time component never runs out.
bool IsOutOfTime(const ServerEntity* game) {
    return game && game->hasGameTime() && game->gameTime().timeFromStart >= game->gameTime().gameDuration;
}

// The result is stored before the state changes, so code that runs on the change can already read
// the winner.
void FinishWith(Contexts& contexts, auto result) {
    contexts.server().gameEntity()->Replace(result);
    GameUtils::ChangeGameState(contexts, GameStates::EndBattle);
}

/// Counts a pending delay down; true in the frame in which it runs out.
bool RunsOut(Maybe<float>& delay, const ITimeService& time) {
    // A delay of 0 runs out in the same call. Clearing it afterwards makes the true result come
    // once for each countdown.
    if (!delay || (*delay -= time.TimeSinceLastFrameSeconds()) > 0) {
        return false;
    }
    delay = {};
    return true;
}

// Doesn't compare sizes: it asks whether team A has a robot left. 2 and 0 give A, 0 and 3 give B,
// and equal counts, 0 and 0 among them, are a draw.
Team GetWinnerByKills(int teamACharacters, int teamBCharacters) {
    if (teamACharacters == teamBCharacters) {
        return Team::None;
    }
    return teamACharacters > 0 ? Team::A : Team::B;
}

// The lead is A's score minus B's. A lead equal to the tolerance already wins: with a tolerance of
// 1, a lead of 1 gives A and 0 is a draw.
Team LeaderBy(double lead, double tolerance) {
    if (std::abs(lead) < tolerance) {
        return Team::None;
    }
    return lead > 0 ? Team::A : Team::B;
}

Group<ServerEntity>& ActorsWith(const Contexts& contexts, ServerMatcher::One component) {
    return contexts.server().GetGroup(ServerMatcher::AllOf(ServerMatcher::Actor, component));
}

} // namespace

void FinishGameByTimeoutSystem::Execute() {
    // FindWinner is reached only with a game that exists, is undecided and is out of time, so the
    // modes needn't check this again.
    if (const ServerEntity* game = FindUndecidedBattle(_contexts); IsOutOfTime(game)) {
        Log.Info("Game finished by timout (game_id={0})", game->game().id);
        FinishWith(_contexts, TeamsGameFinishComponent{FindWinner(*game)});
    }
}

Team TdmFinishGameByTimeoutSystem::FindWinner(const ServerEntity&) const {
    double lead = 0;
    for (const ServerEntity& actor : ActorsWith(_contexts, ServerMatcher::Kills)) {
        // Needed because the next line counts every team other than A as B. With 5 and 3 kills in
        // A and 6 in B the lead is 2, and A wins.
        if (actor.hasTeam() && TeamUtils::IsPlayerTeam(actor.team().value)) {
            lead += (actor.team().value == Team::A ? 1.0 : -1.0) * actor.kills().total;
        }
    }
    return LeaderBy(lead, 1);
}

Team BeaconRushFinishGameByTimeoutSystem::FindWinner(const ServerEntity& game) const {
    // Points are fractions, so a gap below 0.01 is a draw: 50.005 against 50 has no winner.
    return LeaderBy(game.beaconRushGameState().teamAPoints - game.beaconRushGameState().teamBPoints, 0.01);
}

TdmFinishGameByKillsSystem::TdmFinishGameByKillsSystem(Contexts& contexts, const ITimeService& time, float killDelay,
                                                       float finishGameDelay)
    : _contexts(contexts), _time(time), _killDelay(killDelay), _finishGameDelay(finishGameDelay),
      _actors(contexts.server().GetGroup(ServerMatcher::Actor)),
      _kills(contexts.events().GetGroup(EventsMatcher::KillEvent)) {}

void TdmFinishGameByKillsSystem::Execute() {
    const ServerEntity* game = FindUndecidedBattle(_contexts);
    // The clock advances inside the condition, after the other two tests, so only frames of a
    // running battle with a game time count towards the grace period. Kills during it start no
    // countdown.
    if (!game || !game->hasGameTime() || (_timeSinceStart += _time.TimeSinceLastFrameSeconds()) <= GracePeriod) {
        return;
    }

    const auto [a, b] = GameUtils::GetLivePlayersCount(_contexts, _actors);
    // The first case that fits decides. With nobody online the battle ends in this frame, whatever
    // is on the field. An unavailable team is tested before the kill events, so a kill in that
    // frame can't set the kill delay instead. If no case fits, a pending countdown simply runs on.
    if (a.online + b.online == 0) {
        InitiateGameFinishWithDelay(0);
    } else if (a.spawned > 0 && b.spawned > 0) {
        // Both teams are on the field, so a pending countdown is dropped before RunsOut can see
        // it.
        _checkDelay = {};
    } else if (a.available == 0 || b.available == 0) {
        InitiateGameFinishWithDelay(_finishGameDelay);
    } else if (!_kills.IsEmpty()) {
        // Each further kill starts the delay afresh: with a delay of 10 and 4 seconds left, it is
        // 10 again.
        _checkDelay = _killDelay;
    }

    if (RunsOut(_checkDelay, _time)) {
        // The winner comes from this frame's counts, not from those at the time of the kill.
        const Team winner = GetWinnerByKills(a.spawned, b.spawned);
        FinishWith(_contexts, TeamsGameFinishComponent{winner});
        OnFinished(a.spawned, b.spawned, winner);
    }
}

void TdmFinishGameByKillsSystem::InitiateGameFinishWithDelay(float delay) {
    // Called in every frame while the condition lasts, so it may shorten a countdown but never
    // restart it: a delay of 3 leaves 1.2 as it is and cuts 8 down to 3.
    _checkDelay = std::min(delay, _checkDelay.GetOrElse(delay));
}

void BeaconRushFinishGameByKillsSystem::Execute() {
    // Until the settings exist the base rule doesn't run at all, so its grace period doesn't
    // advance either.
    if (BeaconsUtils::GetBeaconRushGameSettings(_contexts)) {
        TdmFinishGameByKillsSystem::Execute();
    }
}

void BeaconRushFinishGameByKillsSystem::OnFinished(int teamACharacters, int teamBCharacters, Team winner) {
    Log.Info("Game finished by kills (game_id={0},team_a_characters={1},team_b_characters={2},winner={3})",
             _contexts.server().game().id, teamACharacters, teamBCharacters, winner.Id());
}

void BeaconRushFinishGameByWinPointsSystem::Execute() {
    const ServerEntity* game = FindUndecidedBattle(_contexts);
    const auto* settings = BeaconsUtils::GetBeaconRushGameSettings(_contexts);
    if (!game || !settings) {
        return;
    }
    const auto& state = game->beaconRushGameState();
    // Taking the larger score ensures that at least one team has the win points, as GetWinnerTeam
    // requires.
    if (std::max(state.teamAPoints, state.teamBPoints) >= settings->winPoints) {
        const Team winner = BeaconRushWinTeamResolver::GetWinnerTeam(state, *settings);
        FinishWith(_contexts, TeamsGameFinishComponent{winner});
        Log.Info("Game finished by beacon points (game_id={0},team_a_points={1},team_b_points={2},winner={3})",
                 game->game().id, state.teamAPoints, state.teamBPoints, winner.Id());
    }
}

Team BeaconRushWinTeamResolver::GetWinnerTeam(const BeaconRushGameStateComponent& state,
                                              const BeaconRushGameSettingsComponent& settings) {
    // If A is short, B must be the one that got there. With 100 to win, 100 and 80 give A, 80 and
    // 100 give B, and 103 and 101 give a draw, since the larger score doesn't matter once both are
    // there.
    if (state.teamAPoints < settings.winPoints) {
        return Team::B;
    }
    return state.teamBPoints < settings.winPoints ? Team::A : Team::None;
}

FfaFinishGameByKillsSystem::FfaFinishGameByKillsSystem(Contexts& contexts, const ITimeService& time, float killDelay)
    : _contexts(contexts), _time(time), _killDelay(killDelay),
      _kills(contexts.events().GetGroup(EventsMatcher::KillEvent)) {}

void FfaFinishGameByKillsSystem::Execute() {
    if (const ServerEntity* game = FindUndecidedBattle(_contexts); !game || !game->hasGameTime()) {
        return;
    }
    if (!_kills.IsEmpty()) {
        // The choice is made at the kill and kept until the next one, which starts the countdown
        // again.
        _checkDelay = IsEnemyCanSpawnCharacter() ? _killDelay : FfaLastRobotDelay;
    }
    if (!RunsOut(_checkDelay, _time)) {
        return;
    }
    // With two or more players still on the field nothing is decided, and the rule waits for
    // another kill to start a new countdown. An empty field gives the system actor.
    if (const auto& standing = ActorsWith(_contexts, ServerMatcher::SpawnedCharacter); standing.Count() <= 1) {
        FinishWith(_contexts, FfaGameFinishedComponent{standing.IsEmpty() ? RukActorId::System
                                                                          : standing.First()->actor().ActorId});
    }
}

bool FfaFinishGameByKillsSystem::IsEnemyCanSpawnCharacter() const {
    ServerContext& server = _contexts.server();
    const auto hasReserve = [&](const ServerEntity& actor) {
        const RukActorId id = actor.actor().ActorId;
        return id != RukActorId::System &&
               std::ranges::any_of(server.GetEntitiesWithOwnerId(id), [](const ServerEntity& owned) {
                   return owned.hasDropTeamSlot() && !owned.isDropTeamSlotBlocked();
               });
    };
    // Counts players with at least one unblocked slot, however many slots each has. It takes two,
    // because a single one may be the survivor, who is no enemy to himself.
    return std::ranges::count_if(server.GetGroup(ServerMatcher::Actor), hasReserve) > 1;
}

void FfaFinishGameByTimeoutSystem::Execute() {
    if (!IsOutOfTime(FindUndecidedBattle(_contexts))) {
        return;
    }
    RukActorId winner = RukActorId::System;
    std::uint32_t best = 0;
    for (const ServerEntity& actor : ActorsWith(_contexts, ServerMatcher::Kills)) {
        // Starting from 0 with a strict comparison means that a player without kills can't win; if
        // nobody has any, the system actor stays.
        if (actor.kills().total > best) {
            best = actor.kills().total;
            winner = actor.actor().ActorId;
        }
    }
    FinishWith(_contexts, FfaGameFinishedComponent{winner});
}

// Kills outside the battle phase or by the system actor give no point. This score is separate from
// the actors' own kill totals, which decide the winner on timeout.
void TdmUpdateKillStatisticsSystem::OnEvent(const KillEventComponent& kill) {
    if (!GameUtils::IsBattleState(_contexts) || kill.killerActor == RukActorId::System) {
        return;
    }
    const ServerEntity* killer = _contexts.server().FindActor(kill.killerActor);
    if (!killer) {
        Log.Error("Killer not found (killer_id={0})", kill.killerActor);
    } else if (!killer->hasTeam()) {
        Log.Error("Killer team not found (killer_id={0})", kill.killerActor);
    } else {
        auto& score = _contexts.server().gameEntity()->tdmGameState();
        ++(killer->team().value == Team::A ? score.teamAPoints : score.teamBPoints);
    }
}

} // namespace Qel::Lumo::Shared
