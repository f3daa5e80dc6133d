/*
 * Turns the statistic components of each player's actor into a QuestStatisticModel and sends the
 * models to the meta server. A player who runs out of robots and leaves gets an early send of
 * their own; the end of the match scores everybody, picks the best and sends the remaining models
 * in one command, after the early sends have ended. The sends are coroutines that own copies of
 * their data and touch neither the system nor the room. The room is told GameFinished once the
 * final send is over, whether or not it succeeded.
 */
#include "shared/rules/quest_send_statistic_system.h"

#include "base/numbers.h"
#include "base/thread_clock.h"
#include "ecs_world/contexts.h"
#include "ecs_world/server_context.h"
#include "meta_model/commands/player_commands.h"
#include "meta_model/config/lumo_game_config.h"
#include "shared/entities/core_components.h"
#include "shared/entities/entity_utils.h"
#include "shared/entities/log_utils.h"
#include "shared/entities/replication_utils.h"
#include "shared/foundation/log.h"
#include "shared/netcode/network_components.h"
#include "shared/netcode/srv_actor.h"
#include "shared/players/drop_team_components.h"
#include "shared/rules/game_result_transaction.h"
#include "shared/rules/statistic_components.h"
#include "shared/services/time_service.h"
#include "shared/simulation/game_server_client.h"
#include "shared/simulation/room.h"
#include "shared/teams/game_utils.h"

namespace Qel::Lumo::Shared {
namespace {

using Model::QuestStatisticModel;
namespace Sums = Model::QuestStatisticsUtils;

const Logger Log("Qel.Lumo.Shared.CoreGameplay.Ecs.Features.Quests.QuestSendStatisticSystem");
constexpr std::string_view SendFailed = "Unexpected error occured on send game results to meta server.";

// Copies the counts by robot under plain string keys. An actor without the component yields an
// empty tally, and the value type follows the statistic's total: float for ability time, an
// unsigned integer for the others.
template <class Statistic>
auto ByCharacter(const ServerEntity& actor) {
    OrderedMap<std::string, decltype(Statistic::total)> tally;
    if (const auto* statistic = actor.Find<Statistic>()) {
        for (const auto& [character, count] : statistic->statistics) {
            tally[character.Value()] = count;
        }
    }
    return tally;
}

// Flattens the counts by source into a list in which each entry names either a weapon or an
// ability, depending on which side of Dealer is set.
template <class Statistic>
std::vector<Model::DamageSource> BySource(const ServerEntity& actor, const ServerContext& server) {
    std::vector<Model::DamageSource> sources;
    if (!actor.Has<Statistic>()) {
        return sources;
    }
    for (const auto& [source, count] : actor.Get<Statistic>().statistics) {
        // An entry without a character is logged and left out, so the list can add up to less than
        // the component's total.
        if (!source.Character) {
            Log.Error("Damage source info doesn't have a character! Entity {0}",
                      LogUtils::DumpSignificantEntity(actor, server));
        } else if (source.Dealer.IsLeft()) {
            sources.push_back(
                {.character = source.Character->Value(), .weaponId = source.Dealer.GetLeft().Value(), .value = count});
        } else {
            sources.push_back({.character = source.Character->Value(),
                               .abilityId = source.Dealer.GetRight().Value(),
                               .value = count});
        }
    }
    return sources;
}

/// A send starts on the room's thread and may end on the one that the meta server answers on, whose clock a room in
/// the game's own process does not share: both ends read the process's.
double MillisecondsSince(TimeSpan start) {
    return (Clock::ProcessUptime() - start).TotalMilliseconds();
}

Task<> Save(IGameServerClient& client, Engine::TransactionId transactionId, std::vector<QuestStatisticModel> models) {
    std::vector<Engine::PlayerId> playerIds;
    // The ids must be gathered before the models are moved into the command, which leaves the
    // vector empty.
    for (const QuestStatisticModel& model : models) {
        playerIds.emplace_back(model.playerId);
    }
    Model::SaveGameResultCommand command;
    command.GameStatistics = std::move(models);
    return client.ExecutePlayerCommand(std::move(playerIds), std::move(transactionId), std::move(command));
}

// Parameters are taken by value because the coroutine can outlive its caller. Failures are logged
// and swallowed, so the task ends normally and whoever awaits it need not handle an error.
Task<> SendEarlyResults(IGameServerClient* client, GameId gameId, QuestStatisticModel model) {
    try {
        Log.Info("Send player early game results to meta server (game_id={0},player_id={1})", gameId, model.playerId);
        const TimeSpan start = Clock::ProcessUptime();
        // The model is copied into the call, since its playerId is still needed for the log line
        // after the send.
        co_await Save(*client, GameResultTransaction::Early(gameId), {model});
        Log.Info("Player early game results was send successfully (game_id={0},player_id={1},elapsed_ms={2:F2}ms)",
                 gameId, model.playerId, MillisecondsSince(start));
    } catch (...) {
        Log.Error(std::current_exception(), SendFailed);
    }
}

// Holds its own copies of the early tasks, because the system that started them may be gone before
// they end.
Task<> SendFinalResults(IGameServerClient* client, GameId gameId, std::vector<QuestStatisticModel> models,
                        std::vector<Task<>> earlySends) {
    try {
        for (const Task<>& send : earlySends) {
            // The count covers all early sends and is taken anew on each pass, so once none is
            // pending the rest of the loop runs through without waiting. With three sends of which
            // only the second is pending, the first two passes await and the third finds zero.
            if (const auto pending = std::ranges::count(earlySends, false, &Task<>::IsCompleted); pending > 0) {
                Log.Debug("Wait delayed players results (game_id={0},delayed_results_count={1})", gameId, pending);
                co_await send;
            }
        }
        Log.Info("Send game results to meta server (game_id={0}", gameId);
        const TimeSpan start = Clock::ProcessUptime();
        // Reached only when every early send has ended, so the final results of a player never
        // overtake the early ones. An early send that failed does not hold this one back.
        co_await Save(*client, GameResultTransaction::Finished(gameId), std::move(models));
        Log.Info("Game results was send successfully (game_id={0}, elapsed_ms={1:F2}ms)", gameId,
                 MillisecondsSince(start));
    } catch (...) {
        Log.Error(std::current_exception(), SendFailed);
    }
}

} // namespace

void QuestSendStatisticSystem::OnPlayerFinishGame(RukActorId actorId, bool isEscape) {
    ServerEntity* actor = _contexts.server().FindActor(actorId);
    // An escaped player still had robots, so nothing is sent now; PrepareFinalResults decides
    // about them when the match ends.
    if (isEscape || !actor) {
        return;
    }
    if (auto model = Describe(*actor)) {
        model->gameResultKind = Model::GameResultKind::EarlyResult;
        // Remembered whatever becomes of the send, so that AddOutcome can mark this player's final
        // model as following an early result.
        _playersWithEarlyResults.insert(actorId);
        _delayedPlayerResults.push_back(SendEarlyResults(&_gameServerClient, _room.GameId(), *std::move(model)));
    }
}

// Every path has to lead to GameFinished: directly when the preparation throws, otherwise from the
// continuation of the send. The exception is passed on for the caller to log.
void QuestSendStatisticSystem::OnMatchCompleted() {
    std::vector<QuestStatisticModel> models;
    try {
        models = PrepareFinalResults();
    } catch (...) {
        _room.GameFinished();
        throw;
    }
    // With nothing to send, an already completed task stands in, so the same continuation still
    // finishes the room.
    const Task<> sent =
        models.empty() ? Task<>::FromResult()
                       : SendFinalResults(&_gameServerClient, _room.GameId(), std::move(models), _delayedPlayerResults);
    // Captures a handle instead of this or a reference, and tests it, because the room may be gone
    // by the time the send ends.
    sent.OnCompleted([room = Handle<Room>(_room)](const Task<>&) {
        if (room) {
            room->GameFinished();
        }
    });
}

// Builds the model from the actor's components as they stand now. An actor without a player
// identity also yields none, and a missing statistic becomes an empty tally or zero.
Maybe<QuestStatisticModel> QuestSendStatisticSystem::Describe(ServerEntity& actor) const {
    const auto members = SrvActor(actor, _contexts).GetDropTeamMembers();
    if (members.empty() || !actor.hasSrvPlayerIdentity()) {
        return {};
    }
    const ServerContext& server = _contexts.server();
    QuestStatisticModel model{
        .characterIdFromPlayerDropTeam = members.front()->dropTeamMember().character.id.Value(),
        .playerId = actor.srvPlayerIdentity().Value.Value,
        .kills = BySource<KillsComponent>(actor, server),
        .deaths = ByCharacter<DeathsComponent>(actor),
        .assists = ByCharacter<AssistsStatisticComponent>(actor),
        .damage = BySource<TotalDamageStatisticComponent>(actor, server),
        .beaconCaptured = ByCharacter<BeaconCapturedStatisticComponent>(actor),
        .beaconNeutralized = ByCharacter<BeaconNeutralizedStatisticComponent>(actor),
        .beaconDefended = BySource<BeaconDefendedStatisticComponent>(actor, server),
        .abilityTime = ByCharacter<AbilityTimeStatisticsComponent>(actor),
        .abilityActivation = ByCharacter<AbilityActivationStatisticComponent>(actor),
        .healthRegen = actor.hasHealthRegenStatistic() ? actor.healthRegenStatistic().value : 0,
    };
    // Has to follow the construction of the model, as the score is computed from the counts in it.
    model.scores = CalcPlayerScores(model);
    return model;
}

// Weighs five sums with the settings of the room's game mode. Deaths are added like the rest, so
// only a negative weight makes them a penalty: with 10 for a kill and -5 for a death, 3 kills and
// 2 deaths give 30 - 10 = 20. The cast clamps a sum outside the range of int.
int QuestSendStatisticSystem::CalcPlayerScores(const QuestStatisticModel& model) const {
    const auto& weights = _room.GameConfig().GameResultSettings.GetScoreSettings(_room.GameMode());
    const auto weigh = [](float weight, int count) { return weight * static_cast<float>(count); };
    return SaturatingCast(weigh(weights.Kills, Sums::Kills(model)) + weigh(weights.Assists, Sums::KillAssists(model)) +
                          weigh(weights.Damage, Sums::Damage(model)) + weigh(weights.Deaths, Sums::Deaths(model)) +
                          weigh(weights.Beacons, Sums::CapturedBeacons(model)));
}

// Needs an existing game entity and an actor with a team. ServerMatchCompleteSystem has checked
// the former before it calls the listeners, and the group in PrepareFinalResults ensures the
// latter.
void QuestSendStatisticSystem::AddOutcome(QuestStatisticModel& model, const ServerEntity& actor) const {
    const ServerEntity& game = *_contexts.server().gameEntity();
    const Team team = actor.team().value;
    // Without a finish component the winner is None, which makes the match a draw for everyone.
    const Team winner = game.hasTeamsGameFinish() ? game.teamsGameFinish().winnerTeam : Team::None;
    if (const auto* points = game.Find<BeaconRushGameStateComponent>()) {
        model.gamePoints = team == Team::A ? points->teamAPoints : points->teamBPoints;
    }
    model.isWinner = team == winner;
    model.isDraw = winner == Team::None;
    if (_playersWithEarlyResults.contains(actor.actor().ActorId)) {
        model.gameResultKind = Model::GameResultKind::BattleFinishedWithEarlyResult;
    }
}

// Works in three passes: describe and score all players, choose the best, then drop those who earn
// nothing. As the filter comes last, a player whose results are skipped still gets a
// ScoresComponent and can still be the best.
std::vector<QuestStatisticModel> QuestSendStatisticSystem::PrepareFinalResults() const {
    struct Result {
        ServerEntity* actor;
        QuestStatisticModel model;
    };
    std::vector<Result> results;
    for (ServerEntity& actor :
         _contexts.server().GetGroup(ServerMatcher::AllOf(ServerMatcher::Actor, ServerMatcher::Team))) {
        if (auto model = actor.team().value.IsPlayerTeam() ? Describe(actor) : std::nullopt) {
            AddOutcome(*model, actor);
            // Adding the component while iterating is fine, because the group depends only on
            // Actor and Team.
            EntityUtils::GetOrAdd<ScoresComponent>(actor, ReplicationKind::Public).value = model->scores;
            results.push_back({&actor, *std::move(model)});
        }
    }

    // Pairs compare by score first and by damage only on a tie: (50, 1200) beats both (50, 900)
    // and (40, 3000). On a complete tie the earlier result wins.
    const auto merit = [](const Result& result) { return std::pair(result.model.scores, Sums::Damage(result.model)); };
    // With no results the iterator is the end and nobody is marked. The flag must be set before
    // the models are moved out below.
    if (const auto mvp = std::ranges::max_element(results, {}, merit); mvp != results.end()) {
        mvp->model.isMvp = true;
        EntityUtils::GetOrAdd<MvpComponent>(*mvp->actor, ReplicationKind::Public);
    }

    std::vector<QuestStatisticModel> models;
    for (Result& result : results) {
        if (!IsShouldSkipActorResults(*result.actor)) {
            models.push_back(std::move(result.model));
        }
    }
    return models;
}

// Whoever walks away from a fight that they could still take part in earns nothing from it.
bool QuestSendStatisticSystem::IsShouldSkipActorResults(ServerEntity& entity) const {
    if (entity.hasBot() || entity.isPlayerBanned()) {
        return true;
    }
    const SrvActor actor(entity, _contexts);
    // Either sign is enough: silence beyond the timeout or not counting as an online player.
    const bool isGone =
        actor.IsStale(_time.TimeSinceStart(), RecentOnlineTimeout) || !GameUtils::IsOnlinePlayer(_contexts, entity);
    // A player without robots had nothing left to fight with, so their results are kept even if
    // they are gone. Someone silent for 20 seconds is skipped with two robots left but kept with
    // none.
    if (actor.AvailableMechCount() == 0 || !isGone) {
        return false;
    }
    Log.Info("Skip player results (player_id={0})", entity.srvPlayerIdentity().Value);
    return true;
}

} // namespace Qel::Lumo::Shared
