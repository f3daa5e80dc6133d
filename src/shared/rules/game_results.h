#pragma once

#include "base/enum_names.h"
#include "base/ordered_map.h"
#include "meta_engine/model/keys.h"
#include "shared/foundation/identities.h"
#include "shared/foundation/team.h"
#include "shared/namespaces.h"

namespace Qel::Lumo::Meta::Model {
struct GameResultScoresSettings;
struct LumoGameConfig;
} // namespace Qel::Lumo::Meta::Model

namespace Qel::Lumo::Shared {

struct BaseCharacterStatisticComponent;
struct BaseDamageSourceStatisticComponent;

enum class MatchResult { Win, Defeat, Draw, InProgress };
QEL_ENUM_NAMES(MatchResult, Win, Defeat, Draw, InProgress);

enum class FinishMatchReason { GameEnd, ExitRequest };
QEL_ENUM_NAMES(FinishMatchReason, GameEnd, ExitRequest);

/// The columns of a player's results.
enum class StatisticType { Kill, Death, Assist, Damage, Capture };
QEL_ENUM_NAMES(StatisticType, Kill, Death, Assist, Damage, Capture);

/// One statistic in all and by robot. The total may hold more than the robots add up to.
struct StatsValue {
    std::uint32_t Total = 0;
    OrderedMap<Engine::BlueprintId, std::uint32_t> CharacterStats;

    static StatsValue FromStatisticComponent(const BaseCharacterStatisticComponent& statistic);
    static StatsValue FromStatisticComponent(const BaseDamageSourceStatisticComponent& statistic);
};

/// One player's line on the results screens.
struct PlayerGameResults {
    std::shared_ptr<const Model::LumoGameConfig> GameConfig;
    RukActorId ActorId;
    std::string PlayerName;
    Shared::Team Team;
    std::uint32_t TotalTakenDamage = 0;
    std::uint32_t TotalBlockedDamage = 0;
    Engine::BlueprintId LastCharacter;
    bool IsMvp = false;
    int Score = 0;
    OrderedMap<StatisticType, StatsValue> Stats;

    std::uint32_t KillsCount() const { return Stats.at(StatisticType::Kill).Total; }
    std::uint32_t DeathsCount() const { return Stats.at(StatisticType::Death).Total; }
    std::uint32_t AssistsCount() const { return Stats.at(StatisticType::Assist).Total; }
    std::uint32_t TotalDamage() const { return Stats.at(StatisticType::Damage).Total; }
    std::uint32_t Beacons() const { return Stats.at(StatisticType::Capture).Total; }
};

/// How a match ended for the local player.
struct EndGameResult {
    MatchResult GameResult = MatchResult::InProgress;
    /// `Team::None` when nobody won.
    Team WinnerTeam;
    FinishMatchReason Reason = FinishMatchReason::GameEnd;
    std::vector<PlayerGameResults> PlayerStatistics;
};

/// Where a client's battle leaves its outcome for the application.
class IFinishGameService {
public:
    virtual ~IFinishGameService() = default;

    virtual const EndGameResult& GameResult() const = 0;
    virtual bool Finished() const = 0;
    /// Whether the player has asked to leave.
    virtual bool ExistRequest() const = 0;
    virtual bool OneMoreGameRequested() const = 0;
    virtual void SetOneMoreGameRequested(bool requested) = 0;
    /// Only the first result is kept.
    virtual void MatchComplete(EndGameResult result) = 0;
    /// The player leaves, which is a defeat unless a result is kept already.
    virtual void Exit() = 0;
};

namespace GameResultScoreSettingsExtensions {

/// What one unit of a statistic adds to a player's score.
float GetStatisticsCoefficient(const Model::GameResultScoresSettings& settings, StatisticType statisticType);

} // namespace GameResultScoreSettingsExtensions

} // namespace Qel::Lumo::Shared
