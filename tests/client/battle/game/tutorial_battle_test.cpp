#include <set>

#include <gmock/gmock.h>

#include "client/battle/game/simulation_maps.h"
#include "client/battle/hud/tutorial/tutorial_screens.h"
#include "client/core/settings/player_settings.h"
#include "client/gui/registry/gui_map.h"
#include "client/meta/core_tutorial_controller.h"
#include "client/support/offline_player.h"
#include "client/support/running_battle.h"
#include "ecs_world/input_context.h"
#include "ecs_world/input_entity.h"
#include "ecs_world/service_locator_context.h"
#include "meta_model/economy/lumo_player.h"
#include "meta_model/support/shipped_config.h"
#include "platform/input/screen.h"
#include "platform/services/preferences.h"
#include "shared/bots/scenario_components.h"
#include "shared/damage/health_components.h"
#include "shared/entities/core_components.h"
#include "shared/matchmaking/game_room_info.h"
#include "shared/matchmaking/game_settings.h"
#include "shared/physics/transform_components.h"
#include "shared/players/player_components.h"
#include "shared/rules/game_components.h"
#include "shared/rules/game_results.h"
#include "shared/simulation/room.h"
#include "shared/targeting/sight.h"
#include "shared/weapons/weapon_components.h"

namespace Qel::Lumo::Client {
namespace {

/// A new player, as the shipped settings have it: the game starts in the tutorial battle, whose script waits for the
/// player.
struct TutorialBattle : RunningBattle {
    void SetUp() override {
        options.skipsTutorials = false;
        options.goesToBattle = true;
        LaunchWithKeyboard();
        ASSERT_TRUE(RunUntil([this] { return game->StateName() == "GameState" && Robot() != nullptr; }, 60))
            << game->StateName();
    }

    /// The player plays with keys and a mouse, whichever device the game takes itself to be on.
    void LaunchWithKeyboard() {
        Launch();
        ASSERT_TRUE(RunToState("LoadingState"));
        World().Get<GameRoomInfo>().PcControls = true;
    }

    bool HasReported(const std::string& step) const {
        return std::ranges::count(analytics->Values("tutorial_core", "step"), step) > 0;
    }

    bool IsOver() { return Service<IFinishGameService>().GameResult().GameResult != MatchResult::InProgress; }

    /// The tutorial's first two prompts, followed: the player turns the mouse until it reports the look, then walks.
    void LookAndMove() {
        ASSERT_TRUE(RunUntil([this] {
            Devices().FeedMouseMotion({8, 0});
            return HasReported("look");
        }));
        Devices().FeedKey(KeyCode::W, true);
        ASSERT_TRUE(RunUntil([this] { return HasReported("move"); }));
        Devices().FeedKey(KeyCode::W, false);
    }
};

TEST_F(TutorialBattle, StartsANewPlayerInItAndEndsAsTeamAsWinWhenItsScriptFinishes) {
    EXPECT_EQ(Ecs().client().game().map, "VezavidTutorial");
    EXPECT_LT(Distance(Robot()->position().value, Vector3{0, 0, -86}), 3);
    ASSERT_TRUE(RunUntil([this] { return HasReported("spawned") && View(GuiMap::TutorialTasksScreen) != nullptr; }));
    EXPECT_TRUE(Ecs().serviceLocator().hasTutorialTasksController());
    EXPECT_FALSE(Service<ICoreTutorialController>().IsCoreTutorialCompleted());

    // What the script's last action does.
    Ecs().input().CreateEntity().isTutorialFinishRequest(true);
    ASSERT_TRUE(RunUntil([this] { return IsOver(); }, 30));

    EXPECT_EQ(Service<IFinishGameService>().GameResult().WinnerTeam, Team::A);
    // The meta server learns it too.
    EXPECT_TRUE(RunUntil(
        [this] { return Facade().PlayerState().Tutorial.IsTutorialStepCompleted("core.tutorial_completed"); }));
    EXPECT_TRUE(Service<ICoreTutorialController>().IsCoreTutorialCompleted());
    // From the battle alone: the meta server, storing the step, tells of it no more.
    EXPECT_EQ(
        std::ranges::count(analytics->events, "core_tutorial_completed", &Analytics::Client::AnalyticsEvent::Name), 1);
    // The tasks screen has closed, and its tasks went with it.
    EXPECT_EQ(View(GuiMap::TutorialTasksScreen), nullptr);
    EXPECT_FALSE(Ecs().serviceLocator().hasTutorialTasksController());
}

TEST_F(TutorialBattle, QuittingHalfwayStartsItAgainFromItsBeginning) {
    ASSERT_TRUE(RunUntil([this] { return HasReported("spawned"); }));
    LaunchWithKeyboard();
    ASSERT_TRUE(RunUntil([this] { return game->StateName() == "GameState" && Robot() != nullptr; }, 60));
    EXPECT_EQ(Ecs().client().game().map, "VezavidTutorial");
    EXPECT_LT(Distance(Robot()->position().value, Vector3{0, 0, -86}), 3);
    EXPECT_FALSE(Service<ICoreTutorialController>().IsCoreTutorialCompleted());
}

TEST_F(TutorialBattle, PlaysToTeamAsWinWithThePlayerFollowingItsPrompts) {
    LookAndMove();
    ASSERT_FALSE(HasFatalFailure());
    const auto drone = [this]() -> const ServerEntity* {
        for (const ServerEntity& actor : Ecs().server().GetGroup(ServerMatcher::PlayerName)) {
            if (actor.playerName().name == "Drone" && actor.hasSpawnedCharacter()) {
                return &actor;
            }
        }
        return nullptr;
    };
    ASSERT_TRUE(RunUntil([&] { return drone() != nullptr; }));
    RunFor(1);
    // The player's shot, as the room would take it.
    Kill(*Ecs().client().FindEntity(drone()->spawnedCharacter().CharacterId));

    ASSERT_TRUE(RunUntil([this] { return IsOver(); }, 30));
    EXPECT_EQ(Service<IFinishGameService>().GameResult().WinnerTeam, Team::A);
    EXPECT_THAT(analytics->Values("tutorial_core", "step"), testing::ElementsAre("spawned", "look", "move", "kill"));
}

// The player walks up to the drone until the robots touch, where the chainguns' muzzles reach into it, and fires:
// every shot hits, as from afar.
TEST_F(TutorialBattle, TheDroneTakesEveryShotFromARobotThatTouchesIt) {
    LookAndMove();
    ASSERT_FALSE(HasFatalFailure());
    RukEntityId droneId{};
    ASSERT_TRUE(RunUntil([&] {
        for (const ServerEntity& actor : Ecs().server().GetGroup(ServerMatcher::PlayerName)) {
            if (actor.playerName().name == "Drone" && actor.hasSpawnedCharacter()) {
                droneId = actor.spawnedCharacter().CharacterId;
                return true;
            }
        }
        return false;
    }));
    const ClientEntity& drone = *Ecs().client().FindEntity(droneId);
    // Turns the robot to the drone as the mouse would.
    const auto face = [&] {
        const Vector3 to = drone.position().value - Robot()->position().value;
        const float off =
            DeltaAngle(SightComponentHelper::GetViewAngle(*Robot()), std::atan2(to.x, to.z) * DegreesPerRadian);
        Devices().FeedMouseMotion({std::clamp(off * 2, -20.0F, 20.0F), 0});
        return std::abs(off) < 0.5F;
    };
    const auto gap = [&] { return Distance(Robot()->position().value, drone.position().value); };
    ASSERT_TRUE(RunUntil(face, 20));
    Devices().FeedKey(KeyCode::W, true);
    ASSERT_TRUE(RunUntil(
        [&] {
            face();
            return gap() < 3.6F;
        },
        60))
        << gap();
    Devices().FeedKey(KeyCode::W, false);
    RunFor(0.5F);
    const ServerEntity& target = *HostedRoom().World().server().FindEntity(droneId);
    const std::uint32_t health = target.health().value;
    std::uint32_t fired = 0;
    for (const ClientEntity& weapon : Ecs().client().GetGroup(ClientMatcher::Weapon)) {
        fired -= weapon.parent().Value == Robot()->entityIdentity().value && weapon.hasShotsCount()
                     ? weapon.shotsCount().value
                     : 0;
    }
    Devices().FeedButton(MouseButton::Left, true);
    RunFor(1);
    Devices().FeedButton(MouseButton::Left, false);
    RunFor(0.5F);
    for (const ClientEntity& weapon : Ecs().client().GetGroup(ClientMatcher::Weapon)) {
        fired += weapon.parent().Value == Robot()->entityIdentity().value && weapon.hasShotsCount()
                     ? weapon.shotsCount().value
                     : 0;
    }
    ASSERT_GT(fired, 10U);
    // The last shot or so may still be on its way.
    const std::uint32_t damage = Testing::ShippedConfig()->Weapons.at(Engine::BlueprintId("vezavid_chaingun"))->Damage;
    EXPECT_GT(health - target.health().value, fired * damage * 9 / 10) << "shots have missed at " << gap() << " m";
}

// The device remembers a finished tutorial that the meta server has not stored: it is sent again, but once, however
// often the game asks, and a new player on the device inherits nothing.
TEST(CoreTutorialController, SendsACompletionThatOnlyTheDeviceKnowsOfOncePerPlayer) {
    Testing::MetaGame meta;
    OfflinePlayer player(meta);
    player.refused = {"TutorialStepMarkAsCompletedCommand"};
    const TemporaryFolder folder;
    Preferences preferences(folder.Path() / "preferences.json");
    const Screen screen;
    ManagerPlayerSettings device(preferences, screen, 60);
    device.SetId("first");
    CoreTutorialController tutorial(player, device, preferences);
    EXPECT_FALSE(tutorial.IsCoreTutorialCompleted());
    EXPECT_TRUE(player.sent.empty());

    preferences.SetInt(CoreTutorialController::TutorialCompletedKey, 1);
    for (int call = 0; call < 3; ++call) {
        EXPECT_TRUE(tutorial.IsCoreTutorialCompleted());
    }
    EXPECT_EQ(player.sent["TutorialStepMarkAsCompletedCommand"], 1);

    device.SetId("second");
    EXPECT_FALSE(tutorial.IsCoreTutorialCompleted());
    tutorial.MarkCoreTutorialAsCompleted();
    EXPECT_TRUE(tutorial.IsCoreTutorialCompleted());
    EXPECT_EQ(player.sent["TutorialStepMarkAsCompletedCommand"], 2);
}

// A battle chosen in the lobby picks among the shipped maps, but never the tutorial's.
TEST(SimulationMaps, NeverSendsABattleFromTheLobbyToTheTutorialsMap) {
    const auto config = Testing::ShippedConfig();
    std::set<std::string> chosen;
    for (int i = 0; i < 300; ++i) {
        chosen.insert(SimulationMaps::GetMap(*config, 5, 10));
    }
    EXPECT_GT(chosen.size(), 1U);
    EXPECT_FALSE(chosen.contains("VezavidTutorial"));
}

} // namespace
} // namespace Qel::Lumo::Client
