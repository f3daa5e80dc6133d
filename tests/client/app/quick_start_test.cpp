/*
 * Covers the command line switches that take the game straight into a room: first how they are
 * parsed and how mistakes are worded, then what a launched game makes of them. TakeFrom removes
 * the words it uses from the list it is given, so what remains is as much a result as the parsed
 * values. Whether a drop team exists is found out only by the running game.
 */
#include "client/app/quick_start.h"
#include "client/support/running_game.h"
#include "platform/input/screen.h"
#include "shared/matchmaking/game_room_info.h"
#include "shared/netcode/network_peer.h"
#include "support/throws.h"

namespace Qel::Lumo::Client {
namespace {

using Words = std::vector<std::string>;
using Testing::ThrownMessage;

// Takes the words by value, as TakeFrom needs a list that it can change.
QuickStart Parse(Words words) {
    return QuickStart::TakeFrom(words);
}

TEST(QuickStartSwitches, TheLastOfANameHoldsAndOtherArgumentsAreLeft) {
    // A switch takes the next word whatever it looks like, so "--map" becomes the room. Names are
    // matched by case, which leaves "--Room" in place, and the port 8000 replaces 7000.
    Words words{"--port", "7000", "--data", "--room", "--map", "--Room", "--dropteam", "red", "--port", "8000"};
    const QuickStart start = QuickStart::TakeFrom(words);
    EXPECT_EQ(start.port, 8000);
    EXPECT_EQ(start.room, "--map");
    EXPECT_EQ(words, (Words{"--data", "--Room"}));
    // A blank room counts as none, so the drop team is not demanded either.
    EXPECT_FALSE(Parse({"--room", " "}).IsRequested());
}

TEST(QuickStartSwitches, AMalformedOneIsNamed) {
    const std::pair<Words, const char*> cases[] = {
        {{"--port", "http"}, "--port: 'http' is not an integer"},
        {{"--port", "70000"}, "--port: 70000 is not between 1 and 65535"},
        {{"--character", "1.5"}, "--character: '1.5' is not an integer"},
        {{"--frame", "10"}, "--frame: 10 is not between 1 and 9"},
        {{"--map"}, "--map needs a value"},
        {{"--room", "arena"}, "--room needs --dropteam"},
    };
    for (const auto& [words, message] : cases) {
        EXPECT_EQ(ThrownMessage([&] { return Parse(words); }), message);
    }
}

using QuickStartedGame = RunningGame;

TEST_F(QuickStartedGame, GoesStraightToTheRoom) {
    options.quickStart = Parse({"--room", "arena", "--port", "1", "--dropteam", "hermit_rookies", "--character", "2"});
    Launch();
    ASSERT_TRUE(RunToState("GameState"));

    const auto& battle = World().Get<GameRoomInfo>();
    // No host was given, so the port from the switch is joined to the local address.
    EXPECT_EQ(Service<IClientToServerConnection>().Address(), "127.0.0.1:1");
    EXPECT_EQ(battle.RoomId, "arena");
    EXPECT_EQ(battle.SceneName, "VezavidTerminal");
    EXPECT_EQ(battle.GameMode, Model::GameMode::BeaconRush);
    EXPECT_EQ(battle.SpawnCharacter, 2);
    EXPECT_EQ(battle.DropTeam.Faction(), Model::Faction::Hermit);
    EXPECT_THAT(battle.PlayerName, testing::MatchesRegex("Player [A-Z]{5}"));
}

TEST_F(QuickStartedGame, EndsWithOneLineForWhatTheContentLacks) {
    // Parsing accepts "red", since only the form of the switches is checked there.
    options.quickStart = Parse({"--room", "arena", "--dropteam", "red", "--frame", "5"});
    Launch();
    EXPECT_EQ(ThrownMessage([&] { return RunToState("GameState"); }), "--dropteam: there is no drop team 'red'");
    // The window size for frame 5 was requested even though the start failed.
    EXPECT_EQ(World().Get<Screen>().TakeRequest(), (DisplayMode{633, 326, false}));
}

} // namespace
} // namespace Qel::Lumo::Client
