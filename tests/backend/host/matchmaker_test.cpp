/*
 * Drives the matchmaker by direct calls, with no socket or host between. A join hands out a
 * ticket, the fixture keeps it under the player's name, and later calls to Service present it
 * until the answer turns from waiting to matched. Cancel gives the ticket up. The table of teams
 * is shared between the matchmaker and the fixture, so a test can look up there which side a
 * matched player was put on.
 */
#include <gmock/gmock.h>

#include "backend/host/game_meta.h"
#include "backend/host/matchmaker.h"
#include "base/files.h"
#include "meta_engine/model/wire/converters.h"
#include "meta_engine/server/meta_server.h"
#include "meta_model/economy/lumo_player.h"
#include "shared/matchmaking/game_data.h"
#include "shared/matchmaking/player_match_making_data.h"
#include "support/log_guard.h"
#include "support/throws.h"

namespace Qel::Lumo::Backend {
namespace {

using Engine::MatchPlayerRpc;
using Engine::PlayerId;

/// The shipped tables' maps, and the first battle of a squad of Ann, Bob and Cid.
class Matchmaking : public testing::Test {
protected:
    Matchmaking() {
        MatchmakerOptions options{.serverAddress = "10.0.0.7", .serverPort = 9050, .teams = teams};
        // Stands in for the lobby: everyone but eve belongs to it. The squad data says lobby_0
        // while this expects lobby, so the matchmaker has to ask with the suffix removed.
        options.isSquadMember = [](const std::string& squadId, const PlayerId& playerId) {
            return squadId == "lobby" && playerId.Value() != "eve";
        };
        // Built in the body, when config is ready. The function reads config through this fixture,
        // which is declared to outlive the matchmaker.
        matchmaker.emplace([this] { return config; }, options);
    }

    // Without a squad the request is that of a player alone. The counter rises with each call, so
    // no two requests of a test share an id.
    MatchPlayerRpc::Request Request(Maybe<Shared::SquadData> squad = {}) {
        auto data = Shared::PlayerMatchMakingData::Mutable(Engine::Bundle());
        data.SetSquadData(squad);
        return {{},
                Engine::MatchMakingRequestIdDto{5, ++requests},
                Engine::ModelToDtoConverter::CreateBundleSnapshotDto(data.AsBundleSnapshot())};
    }

    /// Joins, and keeps the ticket.
    int Join(const std::string& player, Maybe<Shared::SquadData> squad = {}) {
        // Expects the join to be accepted: it reads Joined without a check. Tests of a refused
        // join call the matchmaker directly.
        const MatchPlayerRpc::Response joined = matchmaker->Join(PlayerId(player), Request(std::move(squad)));
        tickets[player] = *joined.Joined->Ticket;
        return joined.Joined->PlayersInRoom;
    }

    MatchPlayerRpc::Response Service(const std::string& player) {
        // The player must have joined through Join before, or at() throws std::out_of_range
        // instead of an engine exception.
        return matchmaker->Service(PlayerId(player), tickets.at(player));
    }

    Testing::LogGuard log;
    const GameMeta game = LoadGameMeta(Files::ContentFolder());
    // Derived from game, so it must stay declared after it.
    const Model::VersionedGameConfig config =
        Model::PlayerUtils::GetGameConfig({game.Config.Config, Engine::Version(1)});
    const std::shared_ptr<MatchedTeams> teams = std::make_shared<MatchedTeams>();
    std::optional<Matchmaker> matchmaker;
    std::map<std::string, Engine::MatchMakingTicket> tickets;
    int requests = 0;
    // The 3 is the squad's size: two members wait, and the third join completes it.
    const Shared::SquadData squad{"lobby_0", 3};
};

TEST_F(Matchmaking, ASquadIsMatchedOnceAllItsMembersHaveAskedAndPlaysOnOneTeam) {
    EXPECT_EQ(Join("ann", squad), 1);
    EXPECT_EQ(Service("ann").Waiting->PlayersInRoom, 1);
    EXPECT_EQ(Join("bob", squad), 2);
    EXPECT_TRUE(Service("bob").Waiting);
    EXPECT_EQ(Join("cid", squad), 3);

    std::set<std::string> games;
    // Asks in another order than they joined, so the match must not depend on who comes first.
    for (const std::string player : {"cid", "ann", "bob"}) {
        const MatchPlayerRpc::Response answer = Service(player);
        ASSERT_TRUE(answer.Matched) << player;
        // A match is the sole part of the answer that is set.
        EXPECT_FALSE(answer.Joined || answer.Waiting);
        EXPECT_EQ(answer.Matched->ServerAddress, "10.0.0.7");
        EXPECT_EQ(answer.Matched->ServerPort, 9050);
        games.insert(answer.Matched->GameId);
        // All three are on team a, which keeps the squad together.
        EXPECT_EQ(teams->TeamOf(answer.Matched->GameId, PlayerId(player)), Maybe<std::string>("a"));

        const auto data =
            Shared::GameData::Readonly(Engine::DtoToModelConverter::CreateBundleSnapshot(*answer.Matched->GameData));
        EXPECT_NE(data.Mode(), Model::GameMode::FreeForAll);
        // The chosen map must be in the shipped tables and offer the chosen mode.
        EXPECT_TRUE(std::ranges::any_of(config.Value->Maps, [&](const Model::Map& map) {
            return map.Name == data.Map() && std::ranges::count(map.AvailableGameModes, data.Mode()) == 1;
        }));
    }
    // One distinct id among three answers means that they share one game.
    EXPECT_EQ(games.size(), 1u);
    EXPECT_FALSE(teams->TeamOf(*games.begin(), PlayerId("eve")));
    // Everyone has heard of the game, so it is gone from the matchmaker.
    EXPECT_THROW(Service("ann"), Engine::MetaEngineException);
}

TEST_F(Matchmaking, APlayerAloneIsMatchedAtOnceAndACancelWithdrawsFromTheSquad) {
    EXPECT_EQ(Join("dan"), 1);
    EXPECT_TRUE(Service("dan").Matched);

    Join("ann", squad);
    matchmaker->Cancel(PlayerId("ann"), tickets.at("ann"));
    EXPECT_THROW(Service("ann"), Engine::MetaEngineException);
    // Bob counts as the first in the room, not the second, because Ann's place went with her
    // cancel.
    EXPECT_EQ(Join("bob", squad), 1);
    EXPECT_EQ(Join("cid", squad), 2);
    // Two of three members are there, so the squad still waits.
    EXPECT_TRUE(Service("cid").Waiting);
}

TEST_F(Matchmaking, NobodyJoinsASquadOfOthersOrUsesAnotherPlayersTicket) {
    // Eve is turned away by the membership check that the fixture supplies.
    EXPECT_THROW(matchmaker->Join(PlayerId("eve"), Request(squad)), Engine::MetaEngineException);
    Join("ann", squad);
    EXPECT_THROW(matchmaker->Service(PlayerId("bob"), tickets.at("ann")), Engine::MetaEngineException);
    EXPECT_THROW(matchmaker->Cancel(PlayerId("bob"), tickets.at("ann")), Engine::MetaEngineException);
    // Bob's attempts with Ann's ticket, the cancel included, left her place untouched.
    EXPECT_TRUE(Service("ann").Waiting);
}

} // namespace
} // namespace Qel::Lumo::Backend
