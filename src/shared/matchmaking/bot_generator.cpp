/*
 * Builds a bot from the predefined drop teams: those that suit the players are gathered, one is
 * picked at random, cut to a drawn size, and its robots and weapons get levels drawn from the
 * players' ranges. The caller's generator passes through all these steps, so the order of the
 * draws is part of the result for a given seed. The bot's name and id do not come from that
 * generator.
 */
#include "shared/matchmaking/bot_generator.h"

#include "base/random.h"
#include "meta_model/config/lumo_game_config.h"
#include "meta_model/economy/keys.h"
#include "shared/matchmaking/bot_name_generator.h"

namespace Qel::Lumo::Shared {
namespace {

int Draw(Random& random, const Model::Interval<int>& interval) {
    return Model::Rnd(interval, random, 0, std::numeric_limits<int>::max());
}

} // namespace

Model::MatchedPlayerDropTeamMember BotGenerator::CreateMember(Random& random,
                                                              const Model::MatchedPlayerDropTeamMember& member,
                                                              const MatchedPlayersSummary& summary, float lerp) {
    Model::PerkLevelsByBranch perks;
    // A total of 0 leaves the perks empty. Any other goes whole to one random branch: 5 gives that
    // branch 5 and is not split.
    if (const int perkTotal = Draw(random, summary.PerksCounts); perkTotal != 0) {
        perks[random.Next(1, 3)] = perkTotal;
    }
    const int level = Draw(random, GetTunedLevel(summary.CharactersLevels, lerp));
    const auto character =
        Model::MatchedPlayerDropTeamCharacter::Create(member.Character.Id(), Model::Keys::Items::None, level, perks);

    // The range is worked out once, but each weapon draws its own level from it, so the weapons of
    // one robot may differ.
    const auto weaponLevels = GetTunedLevel(summary.WeaponLevels, lerp);
    Model::MatchedPlayerDropTeamMember::WeaponsBySlot weapons;
    for (const auto& [slot, weapon] : member.Weapons) {
        weapons.Add(slot, Model::MatchedPlayerDropTeamWeapon::Create(weapon.Id(), Draw(random, weaponLevels)));
    }
    return Model::MatchedPlayerDropTeamMember::Create(character, std::move(weapons));
}

Maybe<MatchedPlayer> BotGenerator::TryCreateBot(Random& random, const Model::LumoGameConfig& gameConfig,
                                                const std::string& teamName, const MatchedPlayersSummary& summary) {
    // This refers to the thread's shared list, so no other search may run on this thread until the
    // drop team is made.
    const Candidates& candidates =
        ResolveBotDropTeams(gameConfig, summary.FactionLevelsCondition, summary.BattlesCountCondition);
    // CreateDropTeam picks by index and needs at least one candidate.
    if (candidates.empty()) {
        return {};
    }
    const auto [selected, dropTeam] = CreateDropTeam(random, gameConfig.MatchmakingSettings, candidates, summary);
    MatchedPlayerData data{Engine::Bundle()};
    data.SetPlayerName(BotNameGenerator::GenerateName());
    data.SetPlayerTeam(teamName);
    data.SetDropTeamName(selected->Name);
    data.SetDropTeam(dropTeam);
    data.SetIsBot(true);
    return MatchedPlayer{PlayerId(Guid::NewGuid().ToString("N")), data};
}

const BotGenerator::Candidates& BotGenerator::ResolveBotDropTeams(const Model::LumoGameConfig& gameConfig,
                                                                  const Model::Interval<int>& factionLevelsCondition,
                                                                  const Model::Interval<int>& battlesCountCondition) {
    thread_local Candidates candidates;
    // Clearing drops the last search's results. The pointers added below lead into `gameConfig`,
    // which must outlive their use.
    candidates.clear();
    for (const auto& team : gameConfig.BotsDropTeams.PredefinedDropTeams) {
        // Both ranges must overlap, not match: a team for faction levels 3 to 6 suits players at 5
        // to 8, but not at 8 to 10.
        if (team.FactionLevelCondition.Intersects(factionLevelsCondition) &&
            team.BattleNumberCondition.Intersects(battlesCountCondition)) {
            candidates.push_back(&team);
        }
    }
    return candidates;
}

std::pair<const Model::PredefinedDropTeam*, Model::MatchedPlayerDropTeam>
BotGenerator::CreateDropTeam(Random& random, const Model::MatchmakingSettings& settings, const Candidates& candidates,
                             const MatchedPlayersSummary& summary) {
    const Model::PredefinedDropTeam* selected = At(candidates, random.Next(static_cast<int>(candidates.size())));
    const int size = GetRandomValue(random, summary.DropTeamSize);
    Model::MatchedPlayerDropTeam::MembersBySlot members;
    for (const auto& [slot, member] : selected->DropTeam.Members) {
        // Takes members in the template's order until the size is reached: of five members and a
        // size of 3, the first three. A smaller template gives a smaller team.
        if (std::ssize(members) < size) {
            members.Add(slot, CreateMember(random, member, summary, settings.BotLevelsLerp));
        }
    }
    return {selected, Model::MatchedPlayerDropTeam::Create(std::move(members))};
}

int BotGenerator::GetRandomValue(Random& random, const Model::Interval<int>& interval) {
    return Draw(random, {Model::MaybeExtensions::Get(interval.Left), Model::MaybeExtensions::Get(interval.Right)});
}

// With levels 10 to 20 and a `lerp` of 0.5 the range becomes 15 to 20; 0 leaves it whole and 1
// leaves only the top. A missing lower end counts as 1, and a missing upper end as the lower, so 7
// without an upper end gives 7 to 7.
Model::Interval<int> BotGenerator::GetTunedLevel(const Model::Interval<int>& levels, float lerp) {
    const int lower = levels.Left.GetOrElse(1);
    const int upper = levels.Right.GetOrElse(lower);
    // The difference is taken in floats, where it cannot overflow as an int could. The cast
    // saturates because the largest int rounds up as a float and would no longer fit.
    return {
        SaturatingCast<int>((static_cast<float>(upper) - static_cast<float>(lower)) * lerp + static_cast<float>(lower)),
        upper};
}

} // namespace Qel::Lumo::Shared
