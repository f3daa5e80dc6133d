#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/fields.h"
#include "base/ordered_map.h"
#include "meta_model/namespaces.h"

namespace Qel::Lumo::Meta::Model {

/// A player who leaves with no robots left is reported at once, and again when the battle ends.
enum class GameResultKind : std::int32_t { BattleFinished, EarlyResult, BattleFinishedWithEarlyResult };
QEL_ENUM_NAMES(GameResultKind, BattleFinished, EarlyResult, BattleFinishedWithEarlyResult);

/// Kills or damage of one robot with one weapon or ability.
struct DamageSource {
    std::string character;
    Maybe<std::string> weaponId = {};
    Maybe<std::string> abilityId = {};
    std::uint32_t value = 0;

    void Describe(Fields& fields);
};

/// One player's statistics of one battle.
struct QuestStatisticModel {
    /// By blueprint id.
    using Tally = OrderedMap<std::string, std::uint32_t>;

    /// Tells the faction that the player fought for.
    std::string characterIdFromPlayerDropTeam;
    std::string playerId;
    std::vector<DamageSource> kills = {};
    Tally deaths = {};
    Tally assists = {};
    std::vector<DamageSource> damage = {};
    Tally beaconCaptured = {};
    Tally beaconNeutralized = {};
    std::vector<DamageSource> beaconDefended = {};
    OrderedMap<std::string, float> abilityTime = {};
    Tally abilityActivation = {};
    int scores = 0;
    std::uint32_t healthRegen = 0;
    float gamePoints = 0;
    bool isMvp = false;
    bool isWinner = false;
    bool isDraw = false;
    GameResultKind gameResultKind = GameResultKind::BattleFinished;

    void Describe(Fields& fields);
};

/// Sums over a player's statistics. Filters ignore case, and an absent one matches everything.
namespace QuestStatisticsUtils {

using Filter = Maybe<std::string>;

int Kills(const QuestStatisticModel& statistic, const Filter& character = {}, const Filter& weapon = {},
          const Filter& ability = {});
int Damage(const QuestStatisticModel& statistic, const Filter& character = {}, const Filter& weapon = {},
           const Filter& ability = {});
int KillAssists(const QuestStatisticModel& statistic, const Filter& character = {});
int Deaths(const QuestStatisticModel& statistic, const Filter& character = {});
int CapturedBeacons(const QuestStatisticModel& statistic, const Filter& character = {});
int NeutralizedBeacons(const QuestStatisticModel& statistic, const Filter& character = {});

bool Matches(const Filter& filter, const Maybe<std::string>& value);

} // namespace QuestStatisticsUtils

} // namespace Qel::Lumo::Meta::Model
