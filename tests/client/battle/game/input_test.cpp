/*
 * Checks how keys, mouse and touches become the one input event a robot gets per frame. Behaviours
 * registered with an InputManager read the devices, and the fixture's Frame gathers their result,
 * cleans up and moves the world on. The cursor system decides whether the player is aiming or
 * using the GUI, and so whether that input reaches the robot; it has to run before the frame it
 * should affect. The last test follows the press states of an ability button on their own.
 */
#include "base/files.h"
#include "client/app/game_content.h"
#include "client/battle/game/input_behaviours.h"
#include "client/battle/game/utility_systems.h"
#include "client/core/settings/player_settings.h"
#include "client/gui/core/gui_manager.h"
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/input_context.h"
#include "platform/assets/assets.h"
#include "platform/input/input.h"
#include "platform/input/screen.h"
#include "platform/services/preferences.h"
#include "shared/entities/core_components.h"
#include "shared/players/player_components.h"
#include "shared/weapons/weapon_components.h"

namespace Qel::Lumo::Client {
namespace {

struct TouchScreen final : IMobileInputScreen, IWeaponGroupControls {
    void ProcessTouches() override {}
    Vector2 MoveInput() const override { return stick; }
    Vector2 RotationInput() const override { return drag; }
    bool IsRotationTouched() const override { return isLookTouched; }
    // A drag is used up by reading: once cleared it turns nothing until the finger moves again.
    void ClearRotationInput() override { drag = {}; }
    WeaponGroupButtons HeldButtons() const override { return buttons; }
    // Reports a click once and forgets it, whichever weapon is asked about.
    bool TakeWeaponClick(const ClientEntity&) override { return std::exchange(isWeaponClicked, false); }

    Vector2 stick;
    Vector2 drag;
    bool isLookTouched = false;
    bool isWeaponClicked = false;
    WeaponGroupButtons buttons;
};

/// Opens nothing; the test says whether a blocking dialog is up.
struct DialogsOnScreen final : IGuiManager {
    void OpenDialog(const std::shared_ptr<IGuiViewController>&, const ViewDescription&, const ShowDialogOptions&,
                    const std::string&, DialogArguments) override {}
    void CloseCurrentDialog() override {}
    void CloseAll() override {}
    void SetOverrideContainer(DiContainer&) override {}
    void ClearOverrideContainer() override {}
    void SetVisibleLayer(UILayers, bool) override {}
    bool IsBlockingDialogOpen() const override { return isBlocking; }
    void PrepareView(const ViewDescription&, const std::string&) override {}
    int PreparedViewsCount(const ViewDescription&, const std::string&) override { return 0; }
    void DropPreparedViews() override {}

    bool isBlocking = false;

private:
    // Throws so that a test which reaches widget creation fails visibly.
    SceneObject& SpawnWidget(const ViewDescription&, const std::string&) override {
        throw InvalidOperationException("no widgets here");
    }
};

class BattleInput : public testing::Test {
protected:
    BattleInput() {
        Assets::Install(world, Files::ContentFolder(), GameContent());
        // Weapon switching by number keys depends on this setting, so it is turned on for each
        // test; one test turns it off midway.
        settings.SetWeaponsSwitch(true);
    }

    // Plays one input frame. The event is copied before the cleanup, which destroys the entity
    // that holds it, and the weapon choice is left in "switched" as a second result. The tick
    // comes last: it ends the frame for the devices, so presses do not count as new again, and
    // lets a quarter of a second pass.
    UpdatePlayerInputEvent Frame() {
        manager.Execute();
        const InputEntity& input = *contexts.input().GetGroup(InputMatcher::UpdatePlayerInputEvent).GetSingleEntity();
        const UpdatePlayerInputEvent event = input.updatePlayerInputEvent();
        switched = input.updatePlayerPetalsInputEvent().SwitchedWeapons;
        manager.Cleanup();
        ClientDestroyInputEventsSystem(contexts).Cleanup();
        world.Tick(0.25F);
        return event;
    }

    SceneWorld world;
    Input& keys = world.Get<Input>();
    Contexts contexts;
    Preferences preferences;
    ManagerPlayerSettings settings{preferences, world.Get<Screen>(), 60};
    InputManager manager{{}, contexts};
    SwitchedWeaponsInputsEvent switched{};
    DialogsOnScreen dialogs;
};

TEST_F(BattleInput, ATapBetweenTwoFramesCountsForOne) {
    manager.RegisterInputService(std::make_shared<WeaponGroupPCInputBehaviour>(contexts, world, settings));
    // Button and key go down and up before any frame is taken. By then both are up, so the event
    // can only come from the remembered press.
    for (const bool isDown : {true, false}) {
        keys.FeedButton(MouseButton::Left, isDown);
        keys.FeedKey(KeyCode::R, isDown);
    }
    const UpdatePlayerInputEvent tapped = Frame();
    const UpdatePlayerInputEvent next = Frame();
    EXPECT_TRUE(tapped.Fire && tapped.Reload);
    EXPECT_FALSE(next.Fire || next.Reload);
}

TEST_F(BattleInput, KeysAreHeldOrPressedOnceUntilTheirBehaviourIsRemoved) {
    const int id =
        manager.RegisterInputService(std::make_shared<WeaponGroupPCInputBehaviour>(contexts, world, settings));
    keys.FeedButton(MouseButton::Left, true);
    for (const KeyCode key : {KeyCode::Tab, KeyCode::Q, KeyCode::Digit3}) {
        keys.FeedKey(key, true);
    }
    const UpdatePlayerInputEvent first = Frame();
    EXPECT_TRUE(first.Fire && first.SwitchTargetLockMode && first.PreviousTarget && !first.NextTarget);
    EXPECT_EQ(switched, SwitchedWeaponsInputsEvent::Weapon3);

    settings.SetWeaponsSwitch(false);
    keys.FeedKey(KeyCode::Digit1, true);
    // All keys are still down, yet only fire repeats: Tab and Q act on the press alone. Digit1 is
    // newly pressed but selects nothing, as switching is now off.
    const UpdatePlayerInputEvent second = Frame();
    EXPECT_TRUE(second.Fire && !second.SwitchTargetLockMode && !second.PreviousTarget);
    EXPECT_EQ(switched, SwitchedWeaponsInputsEvent::None);

    manager.RemoveInputService(id);
    // The mouse button is still held; with its behaviour gone nobody reads it.
    EXPECT_FALSE(Frame().Fire);
}

TEST_F(BattleInput, WhileThePlayerTakesTheCursorForTheGuiTheRobotNeitherWalksTurnsNorFires) {
    manager.RegisterInputService(std::make_shared<MoveAndRotationPCInputBehaviour>(contexts, world));
    manager.RegisterInputService(std::make_shared<WeaponGroupPCInputBehaviour>(contexts, world, settings));
    CursorSystem cursor(contexts, keys, manager, dialogs);
    // The cursor is locked only while there is a robot under control, so the test needs this
    // entity.
    contexts.client().CreateEntity().isControlledCharacterStateRole(true);
    // One frame of play. K is down only while the cursor system runs, and the motion and the click
    // come after it, so they fall under the cursor state just decided.
    const auto play = [&](bool pressesK, bool clicks = true) {
        keys.FeedKey(KeyCode::K, pressesK);
        cursor.Execute();
        keys.FeedKey(KeyCode::K, false);
        keys.FeedMouseMotion({40, 0});
        keys.FeedButton(MouseButton::Left, clicks);
        keys.FeedButton(MouseButton::Left, false);
        return Frame();
    };
    keys.FeedKey(KeyCode::W, true);
    const UpdatePlayerInputEvent playing = play(false);
    EXPECT_TRUE(playing.Fire && playing.Move.y > 0 && playing.Look.x > 0);
    EXPECT_EQ(keys.CursorLock(), CursorLockMode::Locked);

    // K is pressed in the first pass only; in the second the cursor must stay free by itself.
    for (const bool pressesK : {true, false}) {
        const UpdatePlayerInputEvent onGui = play(pressesK);
        EXPECT_FALSE(onGui.Fire || onGui.Move.y != 0 || onGui.Look.x != 0);
    }
    EXPECT_EQ(keys.CursorLock(), CursorLockMode::None);

    // K gives the cursor back in a frame without a click. It must not fire, so the clicks made on
    // the GUI are not made up for later.
    const UpdatePlayerInputEvent resumed = play(true, false);
    EXPECT_TRUE(!resumed.Fire && resumed.Move.y > 0 && resumed.Look.x > 0);
    EXPECT_TRUE(play(false).Fire);
    EXPECT_EQ(keys.CursorLock(), CursorLockMode::Locked);
}

TEST_F(BattleInput, ARobotLostWithTheCursorFreeLeavesItFreeAndTheNextRobotAimsAtOnce) {
    CursorSystem cursor(contexts, keys, manager, dialogs);
    ClientEntity& robot = contexts.client().CreateEntity();
    robot.isControlledCharacterStateRole(true);
    keys.FeedKey(KeyCode::K, true);
    cursor.Execute();
    keys.FeedKey(KeyCode::K, false);
    // Ends the frame, so the K press is over before the cursor system runs again; a second look at
    // it would toggle the cursor back.
    Frame();
    EXPECT_TRUE(cursor.IsCursorFree());
    EXPECT_EQ(keys.CursorLock(), CursorLockMode::None);

    robot.isControlledCharacterStateRole(false);
    cursor.Execute();
    EXPECT_EQ(keys.CursorLock(), CursorLockMode::None) << "without a robot the cursor is the player's";
    EXPECT_TRUE(keys.CursorVisible());
    // This tells whether the player has taken the cursor with K, not whether it is locked. Losing
    // the robot clears that choice, though the cursor itself remains unlocked.
    EXPECT_FALSE(cursor.IsCursorFree());

    contexts.client().CreateEntity().isControlledCharacterStateRole(true);
    cursor.Execute();
    EXPECT_EQ(keys.CursorLock(), CursorLockMode::Locked) << "the next robot aims at once";
    EXPECT_FALSE(keys.CursorVisible());
}

TEST_F(BattleInput, ABlockingDialogKeepsTheCursorFreeAndTheRobotStillWhateverKSays) {
    manager.RegisterInputService(std::make_shared<MoveAndRotationPCInputBehaviour>(contexts, world));
    manager.RegisterInputService(std::make_shared<WeaponGroupPCInputBehaviour>(contexts, world, settings));
    CursorSystem cursor(contexts, keys, manager, dialogs);
    contexts.client().CreateEntity().isControlledCharacterStateRole(true);
    // W stays down throughout, so whether the robot walks depends on the cursor state alone.
    keys.FeedKey(KeyCode::W, true);
    // Whether the robot walked, and the cursor after the frame.
    const auto play = [&](bool pressesK) {
        keys.FeedKey(KeyCode::K, pressesK);
        cursor.Execute();
        keys.FeedKey(KeyCode::K, false);
        const bool walks = Frame().Move.y > 0;
        // Runs again once the tick has ended the K press, to show that the state holds beyond the
        // frame in which it was chosen.
        cursor.Execute();
        return std::pair(walks, keys.CursorLock());
    };
    using enum CursorLockMode;
    const auto walksLocked = std::pair(true, Locked);
    const auto standsFree = std::pair(false, None);

    // One that opens during play frees the cursor, and gives the robot back once it closes.
    dialogs.isBlocking = true;
    EXPECT_EQ(play(false), standsFree);
    EXPECT_EQ(play(true), standsFree);
    dialogs.isBlocking = false;
    // K was pressed while the dialog was up. Had that press been remembered, the cursor would now
    // be free.
    EXPECT_EQ(play(false), walksLocked);

    // The player takes the cursor with K and opens one: K cannot take the cursor back while it shows.
    EXPECT_EQ(play(true), standsFree);
    dialogs.isBlocking = true;
    EXPECT_EQ(play(true), standsFree);
    EXPECT_EQ(play(false), standsFree);
    dialogs.isBlocking = false;
    // The choice made before the dialog outlives it: the K pressed meanwhile did not undo it, and
    // one more press is needed to walk again.
    EXPECT_EQ(play(false), standsFree);
    EXPECT_EQ(play(true), walksLocked);
}

TEST_F(BattleInput, ATouchScreenGoesOnFiringWhileTheFingerLooksAround) {
    const auto screen = std::make_shared<TouchScreen>();
    const RukEntityId robot(7);
    manager.RegisterInputService(std::make_shared<MoveAndRotationMobileInputBehaviour>(contexts, world, screen));
    manager.RegisterInputService(
        std::make_shared<WeaponGroupMobileInputBehaviour>(contexts, world, settings, screen, robot));
    ClientEntity& weapon = contexts.client().CreateEntity();
    // The weapon belongs to the robot through its parent and sits in slot 2, which is how a click
    // on the screen becomes Weapon2 below.
    weapon.AddWeapon({});
    weapon.AddParent({robot});
    weapon.AddCharacterSlotNumber({2});

    screen->drag = {0.1F, 0};
    screen->isWeaponClicked = screen->buttons.fire = screen->buttons.lockTarget = true;
    // The stick is left at rest, so the forward movement expected below comes from the key: the
    // touch behaviour listens to the keyboard as well.
    keys.FeedKey(KeyCode::W, true);
    const UpdatePlayerInputEvent first = Frame();
    EXPECT_TRUE(first.Fire && first.SwitchTargetLockMode && first.Move.y > 0 && first.Look.x > 0);
    EXPECT_EQ(switched, SwitchedWeaponsInputsEvent::Weapon2);

    screen->buttons.fire = false;
    // The lock button is still held but counts only when pressed, and the drag was used up by the
    // first frame.
    const UpdatePlayerInputEvent second = Frame();
    EXPECT_TRUE(!second.Fire && !second.SwitchTargetLockMode && second.Look.x == 0);
    // The fire button is up throughout. A finger that starts looking one frame after its release
    // keeps the robot firing for all 8 frames, 2 seconds. After 8 frames without a touch the
    // firing has lapsed, and a new touch does not revive it.
    for (const auto& [isTouched, frames, fires] : {std::tuple(true, 8, true), {false, 8, false}, {true, 1, false}}) {
        screen->isLookTouched = isTouched;
        for (int i = 0; i < frames; ++i) {
            EXPECT_EQ(Frame().Fire, fires);
        }
    }
}

TEST(AbilityButton, ACancelledPressStaysCancelledUntilTheNext) {
    using enum AbilityInputEvent;
    ActivationInputTrigger trigger;
    // The rows are successive frames of one trigger, so each result depends on those before it. An
    // ordinary press goes Down, Up, None. After a cancel the button may still be held or be let go
    // and the answer remains Cancel, without an Up, until a new press gives Down. A trigger that
    // has not been pressed yet also answers Cancel.
    const std::tuple<bool, bool, AbilityInputEvent> frames[] = {
        {false, false, Cancel}, {true, false, Down}, {true, false, Down},  {false, false, Up},
        {false, false, None},   {true, false, Down}, {true, true, Cancel}, {true, false, Cancel},
        {false, false, Cancel}, {true, false, Down}};
    for (const auto& [isHeld, isCancelHeld, expected] : frames) {
        EXPECT_EQ(trigger.UpdateState(isHeld, isCancelHeld), expected);
    }
}

} // namespace
} // namespace Qel::Lumo::Client
