/*
 * Names the fields of a battle's statistics for serialization and answers questions about them,
 * such as how many kills one robot made with one weapon. Two helpers do the summing: one walks
 * lists of damage sources with up to three filters, the other walks tallies keyed by blueprint id.
 * The public functions only choose which list or tally to pass. Both helpers add in 64 bits and
 * cap the result before it becomes an int.
 */
#include "meta_model/liveops/quests/quest_statistics.h"

#include <algorithm>
#include <limits>

namespace Qel::Lumo::Meta::Model {

// The strings are separate from the member names, so renaming a member leaves the field name as it
// was.
void DamageSource::Describe(Fields& fields) {
    fields("character", character);
    fields("weaponId", weaponId);
    fields("abilityId", abilityId);
    fields("value", value);
}

void QuestStatisticModel::Describe(Fields& fields) {
    fields("characterIdFromPlayerDropTeam", characterIdFromPlayerDropTeam);
    fields("playerId", playerId);
    fields("kills", kills);
    fields("deaths", deaths);
    fields("assists", assists);
    fields("damage", damage);
    fields("beaconCaptured", beaconCaptured);
    fields("beaconNeutralized", beaconNeutralized);
    fields("beaconDefended", beaconDefended);
    fields("abilityTime", abilityTime);
    fields("abilityActivation", abilityActivation);
    fields("scores", scores);
    fields("healthRegen", healthRegen);
    fields("gamePoints", gamePoints);
    fields("isMvp", isMvp);
    fields("isWinner", isWinner);
    fields("isDraw", isDraw);
    fields("gameResultKind", gameResultKind);
}

namespace QuestStatisticsUtils {

namespace {

/// The figures come from a peer, so a sum stops at the largest integer rather than turn negative.
int Capped(std::int64_t sum) {
    // The explicit type is needed because the two arguments differ in type. A sum of 3,000,000,000
    // comes back as 2,147,483,647.
    return static_cast<int>(std::min<std::int64_t>(sum, std::numeric_limits<int>::max()));
}

int CalculateKillsDamage(const std::vector<DamageSource>& source, const Filter& character, const Filter& weapon,
                         const Filter& ability) {
    std::int64_t sum = 0;
    for (const DamageSource& entry : source) {
        // All three filters must hold. An entry without a weapon id passes when no weapon is asked
        // for, and fails against any given weapon.
        if (Matches(character, entry.character) && Matches(weapon, entry.weaponId) &&
            Matches(ability, entry.abilityId)) {
            sum += entry.value;
        }
    }
    return Capped(sum);
}

int Count(const QuestStatisticModel::Tally& tally, const Filter& character) {
    std::int64_t sum = 0;
    for (const auto& [id, value] : tally) {
        // Without a filter every value is added. With one, the first matching id gives the answer
        // and the walk ends.
        if (!character) {
            sum += value;
        } else if (Matches(character, id)) {
            return Capped(value);
        }
    }
    // With a filter, this is reached only when no id matched, and the sum is then still 0.
    return Capped(sum);
}

} // namespace

int Kills(const QuestStatisticModel& statistic, const Filter& character, const Filter& weapon, const Filter& ability) {
    return CalculateKillsDamage(statistic.kills, character, weapon, ability);
}

int Damage(const QuestStatisticModel& statistic, const Filter& character, const Filter& weapon, const Filter& ability) {
    return CalculateKillsDamage(statistic.damage, character, weapon, ability);
}

int KillAssists(const QuestStatisticModel& statistic, const Filter& character) {
    return Count(statistic.assists, character);
}

int Deaths(const QuestStatisticModel& statistic, const Filter& character) {
    return Count(statistic.deaths, character);
}

int CapturedBeacons(const QuestStatisticModel& statistic, const Filter& character) {
    return Count(statistic.beaconCaptured, character);
}

int NeutralizedBeacons(const QuestStatisticModel& statistic, const Filter& character) {
    return Count(statistic.beaconNeutralized, character);
}

// An absent filter accepts even an absent value, while a given filter rejects an absent value.
bool Matches(const Filter& filter, const Maybe<std::string>& value) {
    return !filter || (value && Text::EqualsIgnoreCase(*filter, *value));
}

} // namespace QuestStatisticsUtils

} // namespace Qel::Lumo::Meta::Model
