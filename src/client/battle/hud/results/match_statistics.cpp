/*
 * Turns the raw outcome of a battle into display models. GatherMatchInformation reads mode, map,
 * time, team and scores from the client and server contexts, and GatherInformation takes that
 * summary to make one line per player, marking allies against the team found there. With a single
 * MVP it then names the MVP's robot and hands out highlights greedily: in every round the
 * strongest remaining claim wins, and its player and category leave the contest. Titles go onto
 * copies, so the lines in PlayersStats stay untitled.
 */
#include "client/battle/hud/results/match_statistics.h"

#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/server_context.h"
#include "shared/entities/core_components.h"
#include "shared/foundation/drop_team_name.h"
#include "shared/foundation/log.h"
#include "shared/services/time_components.h"
#include "shared/teams/game_utils.h"
#include "shared/teams/team_utils.h"

namespace Qel::Lumo::Client {
namespace {

const Logger Log("Qel.Lumo.Client.MatchInfoModel");

using GameResultScoreSettingsExtensions::GetStatisticsCoefficient;

/// A player's claim to a highlight.
struct HighlightCandidateModel {
    const ModelPlayerStatistics* Statistics;
    StatisticType BestCategory = StatisticType::Kill;
    // Below zero, so that a category scoring 0 is still taken and a player who achieved nothing
    // can hold a claim.
    int CategoryScore = -1;

    /// Of equal categories the later one counts.
    static HighlightCandidateModel BuildCandidate(const ModelPlayerStatistics& statistics,
                                                  const std::set<StatisticType>& availableCategories,
                                                  const Model::GameResultScoresSettings& settings) {
        HighlightCandidateModel candidate{&statistics};
        for (const StatisticType category : availableCategories) {
            const auto total = static_cast<float>(statistics.GameResults.Stats.at(category).Total);
            // The set runs in the order of the enum values, which settles what is later: 10 * 3
            // gives 30, and a category further on with 2 * 15, also 30, takes its place.
            if (const int score = SaturatingCast(GetStatisticsCoefficient(settings, category) * total);
                score >= candidate.CategoryScore) {
                candidate = {&statistics, category, score};
            }
        }
        return candidate;
    }

    // Compared from left to right: the category's score first, then the player's whole score, then
    // a place in the winning team, where true beats false.
    auto Rank() const { return std::tuple(CategoryScore, Statistics->GameResults.Score, Statistics->IsWinnerTeam); }
};

/// The robot that earned the most. Of equals, the one that got there first.
Engine::BlueprintId FindMvpBestCharacter(const PlayerGameResults& mvp,
                                         const Model::GameResultScoresSettings& settings) {
    std::unordered_map<Engine::BlueprintId, float> weights;
    Maybe<Engine::BlueprintId> best;
    for (const auto& [category, statistic] : mvp.Stats) {
        for (const auto& [robot, amount] : statistic.CharacterStats) {
            // Sums grow across categories, so the lead can change midway: a robot with 50 leads
            // one with 30 until the second adds 30 in a later category and stands at 60.
            weights[robot] += GetStatisticsCoefficient(settings, category) * static_cast<float>(amount);
            if (!best || weights[robot] > weights[*best]) {
                best = robot;
            }
        }
    }
    return best.GetOrElse(CharacterConsts::Brawler);
}

// A round closes one category and removes one player, so there are at most four rounds, fewer when
// players run out. Claims are built anew each time, because the category behind a player's best
// claim may have just been closed. Claims of equal rank go to the player listed first.
std::vector<ModelPlayerStatistics> FindBestPlayers(const std::vector<ModelPlayerStatistics>& players,
                                                   const Model::GameResultScoresSettings& settings) {
    std::vector<const ModelPlayerStatistics*> remaining;
    for (const ModelPlayerStatistics& player : players) {
        if (!player.GameResults.IsMvp) {
            remaining.push_back(&player);
        }
    }
    std::vector<ModelPlayerStatistics> bestPlayers;
    std::set openCategories{StatisticType::Kill, StatisticType::Assist, StatisticType::Damage, StatisticType::Capture};
    while (!openCategories.empty() && !remaining.empty()) {
        std::vector<HighlightCandidateModel> candidates;
        for (const ModelPlayerStatistics* player : remaining) {
            candidates.push_back(HighlightCandidateModel::BuildCandidate(*player, openCategories, settings));
        }
        const HighlightCandidateModel& winner =
            *std::ranges::max_element(candidates, {}, &HighlightCandidateModel::Rank);
        ModelPlayerStatistics& best = bestPlayers.emplace_back(*winner.Statistics);
        best.TitleCategory = winner.BestCategory;
        best.FindBestCharacterInTitleCategory();
        openCategories.erase(winner.BestCategory);
        std::erase(remaining, winner.Statistics);
    }
    return bestPlayers;
}

} // namespace

MatchInfoModel MatchInfoModel::GatherMatchInformation(const Contexts& contexts, const EndGameResult& gameResult,
                                                      bool isLeave) {
    ClientContext& client = contexts.client();
    ServerContext& server = contexts.server();
    // Either entity may be missing. Without the game or its time the duration is 0; without the
    // player or their team the team is None.
    const ServerEntity* game = server.gameEntity();
    const ServerEntity* player = server.FindActor(client.localPlayer().Id);
    MatchInfoModel info{
        .Mode = Model::GameMode::Parse(client.game().gameMode),
        .Map = client.game().map,
        .GameResult = gameResult,
        .Duration = TimeSpan::FromSeconds(game && game->hasGameTime() ? game->gameTime().timeFromStart : 0),
        .PlayerTeam = player && player->hasTeam() ? player->team().value : Team::None,
    };
    if (isLeave) {
        // Only the verdict in this copy changes. WinnerTeam and the players' statistics remain, so
        // GatherInformation still marks the winning team's lines.
        info.GameResult.GameResult = MatchResult::InProgress;
    }
    if (TeamUtils::IsPlayerTeam(info.PlayerTeam)) {
        info.AllyScore = GameStateServerContextExtensions::GetTeamScore(server, info.PlayerTeam);
        info.EnemyScore =
            GameStateServerContextExtensions::GetTeamScore(server, TeamUtils::GetEnemyTeam(info.PlayerTeam));
    } else {
        Log.Error("Can't find ally and enemy score for team {0}", info.PlayerTeam);
    }
    return info;
}

// Starts from LastCharacter, which stays if the category lists no robot. The first listed robot is
// taken even with 0, and a later one needs strictly more: of 4, 4 and 5 the third is chosen.
void ModelPlayerStatistics::FindBestCharacterInTitleCategory() {
    TitleCharacter = GameResults.LastCharacter;
    Maybe<std::uint32_t> most;
    for (const auto& [robot, amount] : GameResults.Stats.at(ShownCategory()).CharacterStats) {
        if (!most || amount > *most) {
            most = amount;
            TitleCharacter = robot;
        }
    }
}

// A robot absent from the category counts as 0, so a title that rests on LastCharacter alone gives
// false. The MVP passes without a look at the figures.
bool ModelPlayerStatistics::HasStat() const {
    return GameResults.IsMvp ||
           FindBy(GameResults.Stats.at(ShownCategory()).CharacterStats, TitleCharacter).GetOrElse(0U) != 0;
}

PlayersMatchStatisticModel
PlayersMatchStatisticModel::GatherInformation(RukActorId localPlayer, const MatchInfoModel& matchInfo,
                                              const Model::GameResultScoresSettings& settings) {
    PlayersMatchStatisticModel model;
    for (const PlayerGameResults& results : matchInfo.GameResult.PlayerStatistics) {
        model.PlayersStats.push_back({.GameResults = results,
                                      .IsMe = results.ActorId == localPlayer,
                                      .IsAlly = results.Team == matchInfo.PlayerTeam,
                                      .IsWinnerTeam = results.Team == matchInfo.GameResult.WinnerTeam});
    }
    const auto isMvp = [](const ModelPlayerStatistics& player) { return player.GameResults.IsMvp; };
    if (std::ranges::count_if(model.PlayersStats, isMvp) == 1) {
        // A copy, so the robot is set on the highlight alone. FindBestPlayers skips the MVP's
        // original line by its IsMvp mark.
        ModelPlayerStatistics mvp = *std::ranges::find_if(model.PlayersStats, isMvp);
        mvp.TitleCharacter = FindMvpBestCharacter(mvp.GameResults, settings);
        model.Mvp = std::move(mvp);
        model.BestPlayers = FindBestPlayers(model.PlayersStats, settings);
    }
    return model;
}

} // namespace Qel::Lumo::Client
