/*
 * Checks how a match gathers its players and how bots are generated to suit them. Members are
 * built by a helper with just a team and a battle count. The bot tests draw from the shipped
 * config with a seeded random source, so their exact results hold for that seed and config.
 */
#include <gtest/gtest.h>

#include "base/random.h"
#include "meta_model/support/shipped_config.h"
#include "shared/matchmaking/bot_generator.h"

namespace Qel::Lumo::Shared {
namespace {

MatchedPlayer Member(const std::string& id, const std::string& team, int battles = 0) {
    MatchedPlayerData data{Engine::Bundle()};
    data.SetPlayerTeam(team);
    data.SetPlayerBattlesCount(battles);
    data.SetDropTeam(Model::MatchedPlayerDropTeam::Create({}));
    return {PlayerId(id), data};
}

TEST(MatchedPlayers, AnExtensionIsTakenWholeOrNotAtAll) {
    MatchedPlayersCollection members(GameId("game"), 3, std::vector{Member("ann", "A", 4), Member("bob", "b", 9)});
    // Two newcomers do not fit the one free place, so neither gets in, even with force.
    EXPECT_FALSE(members.ExtendWith(std::vector{Member("cy", "a"), Member("di", "b")}, true));
    EXPECT_FALSE(members.TryGetPlayer(PlayerId("cy")));

    // Ann is already a member and keeps team A; cy is listed twice and only the first entry, with
    // 2 battles, counts. One place is therefore enough. Teams ignore case, so ann and cy make two
    // in the first team.
    EXPECT_TRUE(members.ExtendWith(std::vector{Member("ann", "b"), Member("cy", "a", 2), Member("cy", "a")}, false));
    EXPECT_TRUE(members.IsMaxMembersCountReached());
    EXPECT_EQ(members.FirstTeamPlayersCount(), 2);
    EXPECT_EQ(members.MinPlayerBattlesCount(), 2);
    EXPECT_EQ(members.MaxPlayerBattlesCount(), 9);
    EXPECT_FALSE(members.MinPlayerDivisionIndex());
}

TEST(MatchedPlayers, OnlyForceGetsPastAClosedCollection) {
    auto members = MatchedPlayersCollection::Unlimited(GameId("game"));
    members.CloseToExtension("test");
    EXPECT_FALSE(members.ExtendWith(std::vector{Member("ann", "a")}, false));
    EXPECT_TRUE(members.ExtendWith(std::vector{Member("ann", "a")}, true));
    EXPECT_EQ(members.PlayersCount(), 1);
}

TEST(GeneratedBots, MatchThePlayersInSizeAndStrength) {
    const auto config = Testing::ShippedConfig();
    const MatchedPlayersSummary players{{3, 3}, {0, 0}, {0, 1}, {2, 10}, {2, 2}, {1, 4}};
    Random random(5);
    std::vector<MatchedPlayerData> bots;
    for (int i = 0; i < 30; ++i) {
        bots.push_back(BotGenerator::TryCreateBot(random, *config, "b", players)->MatchedPlayerData);
        EXPECT_TRUE(bots.back().IsBot());
        EXPECT_EQ(config->PredefinedDropTeams.at(*bots.back().DropTeamName()).BattleNumberCondition.Right, 2)
            << "newcomers meet rookies";
    }
    // Sums up all thirty bots as the players were summed up. The level intervals below are the
    // extremes reached in these draws, so another seed, count or config can move them.
    const auto made = MatchedPlayersSummary::Collect(
        bots, [](const auto&) { return 0; }, &MatchedPlayerData::PlayerBattlesCount, &MatchedPlayerData::DropTeam);
    EXPECT_EQ(made.DropTeamSize, players.DropTeamSize);
    EXPECT_EQ(made.PerksCounts, players.PerksCounts);
    EXPECT_EQ(made.CharactersLevels, (Model::Interval<int>{6, 10}));
    EXPECT_EQ(made.WeaponLevels, (Model::Interval<int>{2, 4}));
}

TEST(GeneratedBots, AreNotMadeWithoutAFittingTeam) {
    Random random(5);
    // An empty config offers no drop team to choose from, so the result is empty and callers must
    // check it.
    EXPECT_FALSE(BotGenerator::TryCreateBot(random, Model::LumoGameConfig{}, "a", {}));
}

} // namespace
} // namespace Qel::Lumo::Shared
