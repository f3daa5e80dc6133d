#pragma once

#include "base/date_time.h"
#include "ecs_world/fwd.h"
#include "meta_model/config/game_mode.h"
#include "shared/namespaces.h"
#include "shared/rules/game_results.h"

namespace Qel::Lumo::Client {

/// A finished match as a whole, as the local player sees it.
struct MatchInfoModel {
    Model::GameMode Mode;
    std::string Map;
    EndGameResult GameResult;
    TimeSpan Duration;
    Team PlayerTeam;
    int AllyScore = 0;
    int EnemyScore = 0;

    bool HasCaptures() const { return Mode != Model::GameMode::TeamDeathMatch; }

    /// For a player who left early the match is still in progress, whatever the room has decided.
    static MatchInfoModel GatherMatchInformation(const Contexts& contexts, const EndGameResult& gameResult,
                                                 bool isLeave);
};

/// One player's line of the results.
struct ModelPlayerStatistics {
    PlayerGameResults GameResults;
    bool IsMe = false;
    bool IsAlly = false;
    bool IsWinnerTeam = false;
    /// What a highlighted player stood out in, and with which robot. The MVP has no category.
    Maybe<StatisticType> TitleCategory = {};
    Engine::BlueprintId TitleCharacter = {};

    StatisticType ShownCategory() const { return TitleCategory.GetOrElse(StatisticType::Kill); }
    void FindBestCharacterInTitleCategory();
    /// Whether the title's robot has a share in the title's category.
    bool HasStat() const;
};

/// The players of a match, and those who stood out.
struct PlayersMatchStatisticModel {
    std::vector<ModelPlayerStatistics> PlayersStats;
    /// Up to four besides the MVP, each in a category of their own, in the order of their choice.
    std::vector<ModelPlayerStatistics> BestPlayers;
    /// Unless exactly one player is marked there is none, and there are no best players either.
    Maybe<ModelPlayerStatistics> Mvp;

    static PlayersMatchStatisticModel GatherInformation(RukActorId localPlayer, const MatchInfoModel& matchInfo,
                                                        const Model::GameResultScoresSettings& settings);
};

} // namespace Qel::Lumo::Client
