/*
 * Plays the game in a real window on a virtual X display, with xdotool sending the mouse and key
 * events. The frames run in the test itself, so an event takes effect only in the frames run after
 * the command. One fixture goes from the consent dialog straight into battle and checks walking,
 * turning and firing on the robot's entity. The other reuses the whole Road and replaces only its
 * click.
 */
#include "client/support/road.h"
#include "client/support/running_game.h"
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/events_context.h"
#include "platform/input/screen.h"
#include "platform/support/virtual_desktop.h"
#include "platform/window/display.h"
#include "shared/entities/core_components.h"
#include "shared/motion/character_utils.h"
#include "shared/physics/transform_components.h"
#include "shared/targeting/sight.h"
#include "shared/teams/game_utils.h"
#include "shared/weapons/weapon_components.h"

namespace Qel::Lumo::Client {
namespace {

// Blocks until xdotool ends, and a non-zero exit status, as when the window is not found, fails
// the test with the command as its message.
void Do(const std::string& command) {
    ASSERT_EQ(std::system(("xdotool " + command).c_str()), 0) << command;
}

/// The game in a real window, played with the key and mouse events of a real X server.
class OnTheDesktop : private Testing::VirtualDesktop, public RunningGame {
protected:
    // VirtualDesktop is the first base, so the display exists before the game is constructed and
    // outlives it. The options are set here because Launch() comes later.
    OnTheDesktop() {
        options.window = WindowOptions{"Lumo", 1280, 720};
        // Leaves the consent dialog to appear, which the test then accepts with a click.
        options.acceptsTerms = false;
        options.goesToBattle = true;
        waitsForPeers = true;
    }

    /// Waits until the view shows its object of that name, draws it, and clicks it.
    void Press(std::string_view view, std::string_view name) {
        // A view can exist while the object is still hidden, so both are awaited.
        ASSERT_TRUE(RunUntil(
            [&] { return View(view) != nullptr && View(view)->FindDescendant(name)->IsActiveInHierarchy(); }, 60))
            << view;
        RunFor(1);
        game->Frame(FrameSeconds);
        const Vector2 point = Testing::UiDriver::CenterOf(*View(view)->FindDescendant(name));
        // The game measures y from the bottom and X from the top: in a window 720 high, y = 100
        // becomes 620. The coordinates are relative to %1, the first window that the search finds.
        Do(Format("search --name Lumo windowfocus --sync mousemove --window %1 {0} {1} click 1", RoundToInt(point.x),
                  World().Get<Screen>().Height() - RoundToInt(point.y)));
    }
};

TEST_F(OnTheDesktop, ANewPlayerConsentsDropsARobotWalksTurnsAndFires) {
    Launch();
    // A fatal failure inside Press would only leave Press, so the macro is what stops the test.
    ASSERT_NO_FATAL_FAILURE(Press("UI/GDRPDialog/GuiGdprDialog", "Accept"));
    ASSERT_NO_FATAL_FAILURE(Press("UI/Battle/SpawnScreen/GuiSpawnScreen_Mobile", "Spawn"));

    auto& contexts = Service<Contexts>();
    Ref<ClientEntity> robot;
    // The condition also stores the robot for the rest of the test, and asks for its sight because
    // the view angle is read later.
    ASSERT_TRUE(
        RunUntil([&] { return (robot = CharacterUtils::GetLocalPlayerClientEntity(contexts)) && robot->hasSight(); }));
    RunFor(1);

    const Vector3 start = robot->position().value;
    // The key stays down while the frames run and is released only after the robot has moved more
    // than 5 units, so it does not walk on through the next checks.
    Do("keydown w");
    EXPECT_TRUE(RunUntil([&] { return Distance(robot->position().value, start) > 5; }));
    Do("keyup w");

    const float heading = SightComponentHelper::GetViewAngle(*robot);
    // A relative move works wherever the last click left the pointer.
    Do("mousemove_relative 150 0");
    EXPECT_TRUE(RunUntil([&] { return DeltaAngle(heading, SightComponentHelper::GetViewAngle(*robot)) > 10; }));

    int shots = 0;
    // Counts for as long as this object lives.
    const Subscription counting =
        contexts.events()
            .GetGroup(EventsMatcher::WeaponShootEvent)
            .OnEntityAdded()
            .Subscribe([&](const EventsEntity& shot) {
                // Adds 1 for the player's own robot and 0 for another's, so the bots' shots do not
                // count.
                shots += CharacterUtils::IsLocalCharacter(
                    contexts, *contexts.client().FindEntity(shot.weaponShootEvent().weaponId));
            });
    RunFor(1);
    // A second without a shot shows that the ones counted later come from the mouse button.
    ASSERT_EQ(shots, 0);
    Do("mousedown 1");
    EXPECT_TRUE(RunUntil([&] { return shots > 0; }));
    EXPECT_TRUE(game->Frame(FrameSeconds));
}

/// The road through a real window: each click is the X server's, at the place where the window shows the object.
class RoadOnTheDesktop : private Testing::VirtualDesktop, public Road {
protected:
    RoadOnTheDesktop() {
        options.window = WindowOptions{"Lumo", 1280, 720};
        waitsForPeers = true;
    }

    using Road::Press;
    // Road's own calls for an object arrive here, because the function is virtual. Declaring it
    // would hide Road's other overloads, which the using declaration keeps visible.
    void Press(SceneObject& object) override {
        game->Frame(FrameSeconds);
        const Vector2 point = Testing::UiDriver::CenterOf(object);
        Do(Format("search --name Lumo windowfocus --sync mousemove --window %1 {0} {1} click 1", RoundToInt(point.x),
                  World().Get<Screen>().Height() - RoundToInt(point.y)));
        // Gives the game frames in which to receive the click and act on it before Road goes on.
        RunFor(0.3F);
    }
};

TEST_F(RoadOnTheDesktop, ANewPlayerConsentsFightsABotsBattleAndComesBackToTheHangarChangedAsTheResultsSaid) {
    Travel();
}

} // namespace
} // namespace Qel::Lumo::Client
