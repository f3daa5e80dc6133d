/*
 * Adds to the battle's statistics and describes their wire form. The components by robot and by
 * damage source share the same pair of a total and a map, so templated helpers serve both.
 */
#include "shared/rules/statistic_components.h"

#include "ecs_world/server_entity.h"
#include "shared/players/player_components.h"
#include "shared/wire/wire_layout.h"

namespace Qel::Lumo::Shared {

namespace {

// The total grows even before the first spawn, so it can exceed the sum of the map: 1 counted
// before a spawn and 2 after it give a total of 3 and a robot's count of 2.
void CountForLastRobot(auto& statistic, const ServerEntity& actor, auto value) {
    if (actor.hasLastSpawnedCharacter()) {
        statistic.statistics[actor.lastSpawnedCharacter().characterMetaId] += value;
    }
    statistic.total += value;
}

void DescribeStatistic(auto& statistic, WireLayout& wire) {
    wire("total", statistic.total);
    wire("statistics", statistic.statistics);
}

} // namespace

void BaseCharacterStatisticComponent::Increment(const ServerEntity& actor, std::uint32_t value) {
    CountForLastRobot(*this, actor, value);
}

void BaseCharacterStatisticComponent::DescribeWire(WireLayout& wire) {
    DescribeStatistic(*this, wire);
}

void BaseDamageSourceStatisticComponent::Increment(const DamageSourceInfo& source, std::uint32_t amount) {
    // The map creates a missing source at zero, and both numbers grow by the same amount.
    statistics[source] += amount;
    total += amount;
}

void BaseDamageSourceStatisticComponent::DescribeWire(WireLayout& wire) {
    DescribeStatistic(*this, wire);
}

void AbilityTimeStatisticsComponent::Increment(const ServerEntity& actor, float seconds) {
    CountForLastRobot(*this, actor, seconds);
}

} // namespace Qel::Lumo::Shared
