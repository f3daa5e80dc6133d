/*
 * Checks how a room behaves from opening to stopping: which systems its mode runs, when it asks
 * for more players, which division it publishes, and when it gives up. The fixture plays both the
 * registry of games and the meta server, so a room made by `Open` reports back to the test itself.
 * `Open` leaves the names of the room's systems in `order`, and the registry callbacks append to
 * `calls`. A test prepares `config` and `players` before `Open`, then drives the room with
 * `Service` and, where time matters, with the manual clock.
 */
#include <gtest/gtest.h>

#include "ecs_world/component_type.h"
#include "meta_model/config/lumo_game_config.h"
#include "shared/matchmaking/game_data.h"
#include "shared/simulation/server_execution_pipeline.h"
#include "shared/support/test_room.h"

namespace Qel::Lumo::Shared {
namespace {

using Model::GameMode;

/// What a host lends a room of three, and the calls that the room makes on its registry of games.
class Rooms : public testing::Test, IGameServerStateManager, IGameServerClient {
protected:
    // Sets the cheat switch before the room is made, because the frame is created from `services`
    // while the room opens.
    Room Open(GameMode mode, bool allowsCheats = false) {
        services.settings.AllowCheats = allowsCheats;
        const RoomOptions options{.gameId = GameId("game"),
                                  .gameMode = mode,
                                  .gameMap = "Suburb",
                                  .gameConfig = {.Value = config},
                                  .maxPlayersInRoom = 3,
                                  .ttl = TimeSpan::FromHours(1)};
        return Room(options, players, *this, time, [this](Room& room, Contexts& contexts) {
            auto frame = GameModesFactory::CreateGameMode(room, contexts, services);
            // Copies the names out before the frame goes to the room. Each opening replaces the
            // list, so `CountSystems` speaks for the latest room.
            order = frame->ExecuteOrder();
            return frame;
        });
    }

    // Returns a list of one player in team "a", ready for either `ExtendWith` or `ExtendRoom`.
    // Without a division the index stays empty.
    static std::vector<MatchedPlayer> Newcomer(const std::string& name, Maybe<int> division = {}) {
        MatchedPlayerData data{Engine::Bundle()};
        data.SetPlayerTeam("a");
        data.SetDivisionIndex(division);
        data.SetDropTeam(Qel::Testing::ShippedConfig()->PredefinedDropTeams.at("empyreal_assault").DropTeam);
        return {{PlayerId(name), data}};
    }

    // Matches a part of the name, so one call can count a family: "FinishGameBy" counts each
    // finish rule whatever its ending.
    int CountSystems(std::string_view namePart) const {
        return static_cast<int>(std::ranges::count_if(
            order, [&](Symbol name) { return name.Value().find(namePart) != std::string_view::npos; }));
    }

    Qel::Testing::LogGuard log;
    ManualClock clock;
    ScopedClock scopedClock{clock};
    // A copy of the shipped config, so that a test can change a setting without touching the one
    // that others share.
    const std::shared_ptr<Model::LumoGameConfig> config =
        std::make_shared<Model::LumoGameConfig>(*Qel::Testing::ShippedConfig());
    TimeService time;
    MatchedPlayersCollection players = MatchedPlayersCollection::Unlimited(GameId("game"));
    SrvNetworkService network{RukMessageMapResolver::CollectFrom()};
    // Declared after `players`, `time` and `network`, since members are built in order of
    // declaration and this one is made from them.
    RoomServices services{players, time, network, *this, {}};
    std::vector<Symbol> order;
    std::vector<std::string> calls;

private:
    void GameRequestExtension(const GameId&, const GameExtensionRequestData& request) override {
        calls.push_back(Format("has {0}", request.PlayersCount()));
    }
    void GameExtended(const GameId&) override { calls.emplace_back("took"); }
    void GameRemoveExtensionRequest(const GameId&) override { calls.emplace_back("enough"); }
    Task<> ExecutePlayerCommand(std::vector<Engine::PlayerId>, Engine::TransactionId, Engine::AnyCommand) override {
        return Task<>::FromResult();
    }
};

TEST_F(Rooms, RunTheirModesRulesAndNoCheatUnlessAllowed) {
    // The number of finish rules and the presence of beacons for each mode. The tutorial has
    // beacons but no rule that finishes the game.
    const std::tuple<GameMode, int, bool> modes[] = {{GameMode::FreeForAll, 2, false},
                                                     {GameMode::TeamDeathMatch, 2, false},
                                                     {GameMode::BeaconRush, 3, true},
                                                     {GameMode::Tutorial, 0, true}};
    for (const auto& [mode, finishRules, hasBeacons] : modes) {
        SCOPED_TRACE(mode.Code());
        for (const bool allowsCheats : {false, true}) {
            const Room room = Open(mode, allowsCheats);
            // Compares two booleans, so it fails both when a cheat system slips in unasked and
            // when none appears although cheats are allowed.
            EXPECT_EQ(CountSystems("Cheat") > 0, allowsCheats);
            EXPECT_EQ(CountSystems("FinishGameBy"), finishRules);
            EXPECT_EQ(CountSystems("BeaconsSystem") > 0, hasBeacons);
        }
    }
}

TEST_F(Rooms, AskForPlayersOnceForEachCountUntilTheyAreFull) {
    config->MatchmakingSettings.ExtendMatchedGames = true;
    // One of the three places is taken before the room opens, so the first request reports 1.
    players.ExtendWith(Newcomer("ann"), false);
    Room room = Open(GameMode::TeamDeathMatch);
    for (const char* name : {"bob", "cat"}) {
        room.Service();
        // The second service at the same count must add no call; otherwise "has 1" would appear
        // twice in the list.
        room.Service();
        room.ExtendRoom(Newcomer(name));
    }
    room.Service();
    room.Service();
    // Ann alone gives "has 1", Bob's arrival "took" and then "has 2", Cat's arrival "took". With
    // three of three the request is withdrawn, once for two services.
    EXPECT_EQ(calls, (std::vector<std::string>{"has 1", "took", "has 2", "took", "enough"}));
}

TEST_F(Rooms, TellTheirMirrorsTheHighestKnownDivisionOfTheirPlayers) {
    // 9999 stands for a division that the config does not know. A plain maximum would yield it,
    // while the room has to answer 3.
    for (const int division : {1, 3, 9999}) {
        players.ExtendWith(Newcomer(ToText(division), division), false);
    }
    const Room room = Open(GameMode::BeaconRush);
    GameComponent mirrored;
    // Reads the value from a copy, so the test also fails if the field is left out when the
    // component is copied.
    ComponentType::Of<GameComponent>().CopyTo(&room.World().server().game(), &mirrored);
    EXPECT_EQ(mirrored.roomLeaguesDivisionIndex, 3);
}

TEST_F(Rooms, GiveUpAfterTwoMinutesWithoutAnUploadAndLeaveACleanWorldToTheNext) {
    Room room = Open(GameMode::TeamDeathMatch);
    room.StartRoomTimer();
    int seconds = 0;
    // Each pass is one service and one second, so the counter equals the time that has passed on
    // the clock.
    for (; room.IsAlive(); ++seconds) {
        room.Service();
        clock.Advance(TimeSpan::FromSeconds(1));
    }
    EXPECT_EQ(seconds, 120 + Room::GameFinishedStab.TotalSeconds());

    // Taken while the first room still runs, to compare the address and the number of entities
    // with those of the next room.
    const Contexts* world = &room.World();
    const int entities = world->server().Count();
    room.Stop();
    Room next = Open(GameMode::BeaconRush);
    // Lets the second room run a frame before the count, so that leftovers of the first would show
    // as extra entities.
    next.Service();
    EXPECT_EQ(&next.World(), world);
    EXPECT_EQ(world->server().Count(), entities);
    // The first room played team deathmatch and the second does not, so such a state could only be
    // a remnant.
    EXPECT_FALSE(world->server().gameEntity()->hasTdmGameState());
}

} // namespace
} // namespace Qel::Lumo::Shared
