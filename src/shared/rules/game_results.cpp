/*
 * Converts statistic components into totals with a breakdown by robot, and finds the score weight
 * of each kind of statistic.
 */
#include "shared/rules/game_results.h"

#include "meta_model/config/settings.h"
#include "shared/rules/statistic_components.h"

namespace Qel::Lumo::Shared {

StatsValue StatsValue::FromStatisticComponent(const BaseCharacterStatisticComponent& statistic) {
    return {statistic.total, statistic.statistics};
}

// Sources of the same robot are merged, and those without a robot count only in the total: 300 and
// 100 from one robot and 50 from elsewhere give 400 for it out of 450.
StatsValue StatsValue::FromStatisticComponent(const BaseDamageSourceStatisticComponent& statistic) {
    StatsValue value{statistic.total, {}};
    for (const auto& [source, count] : statistic.statistics) {
        if (source.Character) {
            value.CharacterStats[*source.Character] += count;
        }
    }
    return value;
}

float GameResultScoreSettingsExtensions::GetStatisticsCoefficient(const Model::GameResultScoresSettings& settings,
                                                                  StatisticType statisticType) {
    switch (statisticType) {
    case StatisticType::Kill:
        return settings.Kills;
    case StatisticType::Death:
        return settings.Deaths;
    case StatisticType::Assist:
        return settings.Assists;
    case StatisticType::Damage:
        return settings.Damage;
    case StatisticType::Capture:
        return settings.Beacons;
    }
    // Reached only by a value outside the enumeration, as each named one returns above.
    throw ArgumentOutOfRangeException(Format("statisticType: {0}", statisticType));
}

} // namespace Qel::Lumo::Shared
