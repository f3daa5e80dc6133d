/*
 * Checks the records that wrap matchmaking data as a bundle of keys and values. What one class
 * writes another reads under the same keys, an empty value removes its key, and a record made with
 * Readonly throws on a write. The last test covers how a drop team's name comes from a reference
 * or from the player's id. The tests share no state.
 */
#include <gtest/gtest.h>

#include "shared/foundation/drop_team_name.h"
#include "shared/matchmaking/game_data.h"
#include "shared/matchmaking/matched_player.h"
#include "shared/matchmaking/player_match_making_data.h"
#include "support/throws.h"

namespace Qel::Lumo::Shared {
namespace {

using Testing::ThrownMessage;

TEST(MatchmakingTicket, IsReadAsAMatchedPlayerUnderTheSameKeys) {
    auto ticket = PlayerMatchMakingData::Mutable({});
    ticket.SetPlayerName("Ada");
    ticket.SetFactionLevel(7);
    ticket.SetBattlesCount(12);

    const MatchedPlayerData player(ticket.AsBundleSnapshot());
    EXPECT_EQ(player.PlayerName(), "Ada");
    EXPECT_EQ(player.PlayerFactionLevel(), 7);
    EXPECT_EQ(player.PlayerBattlesCount(), 12);
    EXPECT_FALSE(player.IsBot());
    // The ticket holds no team, and reading one throws, whereas the missing bot flag above reads
    // as false.
    EXPECT_THROW(player.PlayerTeam(), KeyNotFoundException);
}

TEST(MatchmakingTicket, RanksRegionsByPingAndKeepsTiesInOrder) {
    auto ticket = PlayerMatchMakingData::Mutable({});
    ticket.SetRttInfo({{"eu", 80}, {"us", 40}, {"asia", 80}});

    std::vector<RegionRtt> regions;
    // The limit is inclusive, so 80 keeps all three regions. The sort must be stable: eu and asia
    // tie at 80 and stay in the order set.
    ticket.GetRttInfoTo(regions, 80);
    EXPECT_EQ(regions, (std::vector<RegionRtt>{{"us", 40}, {"eu", 80}, {"asia", 80}}));
    // The vector still holds three regions from the call before; they are replaced, not added to.
    ticket.GetRttInfoTo(regions, 79);
    EXPECT_EQ(regions, (std::vector<RegionRtt>{{"us", 40}}));
}

TEST(MatchmakingTicket, AbsentValuesRemoveTheirKeys) {
    auto ticket = PlayerMatchMakingData::Mutable({});
    ticket.SetSquadData(SquadData{"squad", 3});
    ticket.SetMap("Foundry");
    ticket.SetRttInfo({{"eu", 80}});
    EXPECT_EQ(ticket.SquadData(), (SquadData{"squad", 3}));

    ticket.SetSquadData({});
    ticket.SetMap({});
    ticket.SetRttInfo({});
    EXPECT_EQ(ticket.AsBundleSnapshot().Size(), 0);
}

TEST(MatchmakingRecords, RefuseWritesOverASnapshot) {
    EXPECT_EQ(ThrownMessage([] { GameData::Readonly({}).SetSquadMatchMakingLeagueRating({}); }),
              "GameData is readonly");
    EXPECT_EQ(ThrownMessage([] { GameExtensionRequestData::Readonly({}).SetMap("Foundry"); }),
              "GameExtensionRequestData is readonly");
}

TEST(DropTeamNames, ComeFromTheReferenceOrThePlayer) {
    using Choice = Either<std::string, Model::Faction>;
    const PlayerId player("p1");
    EXPECT_EQ(DropTeamName::GetDropTeamName(player, Choice(std::string("DropTeams/raiders"))), "raiders");
    EXPECT_EQ(DropTeamName::GetDropTeamName(player, Choice(std::string("raiders"))), "raiders");
    EXPECT_EQ(DropTeamName::GetDropTeamName(player, Choice(Model::Faction::Hermit)), "p1");
}

} // namespace
} // namespace Qel::Lumo::Shared
