/*
 * Plays battles through the client and checks the spawn panel, both minimaps, the HUD and the
 * dialogs for leaving against the room that hosts the battle. Tests act by clicks and keys, or
 * change the room directly, and then let time pass before looking at the screen. The fixture finds
 * markers by their letter and turns map positions into world positions, so that what is drawn can
 * be compared with where things stand in the room. The last test checks the marker's heading as
 * plain arithmetic.
 */
#include "client/battle/hud/minimap/minimap_manager.h"
#include "client/battle/hud/minimap/minimap_processors.h"
#include "client/support/battle_screens.h"
#include "ecs_world/meta_context.h"
#include "platform/assets/assets.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"
#include "shared/camera/camera_components.h"
#include "shared/entities/core_components.h"
#include "shared/physics/transform_components.h"
#include "shared/players/drop_team_components.h"
#include "shared/players/player_components.h"
#include "shared/rules/beacon_components.h"
#include "shared/rules/game_results.h"
#include "shared/simulation/room.h"
#include "shared/teams/team_utils.h"

namespace Qel::Lumo::Client {
namespace {

using testing::ElementsAre;

constexpr const char* Panel = GuiMap::SpawnScreen;
constexpr const char* Corner = GuiMap::MiniMapScreen;
constexpr const char* FullMap = GuiMap::MiniMapFullScreen;

class Screens : public BattleScreens {
protected:
    // The result of the search is dereferenced unchecked, so ask only for a letter that has a
    // marker in this view. On the spawn panel "X" is also one: the choice of no beacon.
    SceneObject& BeaconOn(const char* view, const std::string& letter) {
        const auto& markers = Part(view, "Beacons").Children();
        return **std::ranges::find(markers, letter,
                                   [](const SceneObject* marker) { return TextIn(*marker, "Letter"); });
    }

    /// The corner minimap's pointer to a beacon beyond its window.
    SceneObject& PointerTo(const std::string& letter) {
        const auto& pointers = Part(Corner, "Pointers").Children();
        return **std::ranges::find(pointers, letter,
                                   [](const SceneObject* pointer) { return TextIn(*pointer, "Letter"); });
    }

    bool IsChosen(const std::string& letter) { return BeaconOn(Panel, letter).FindDescendant("Chosen")->IsActive(); }

    /// The room's beacon 1, which is A.
    void GiveBeacon(Team team) {
        // The sign of the points tells the side: full capacity for A, its negative for B. Anything
        // but A is written as negative, so pass one of the two teams.
        const float capacity = Ecs().meta().GetEntityWithBeacon(1)->beaconDescription().pointsCapacity;
        RoomState().GetEntityWithBeacon(1)->ReplaceBeaconState({team == Team::A ? capacity : -capacity, team, {}});
        // The state is replaced in the room, and this short run lets the client show it.
        RunFor(0.2F);
    }

    /// Where a marker stands in the world, by the picture's scale.
    static Vector2 PlaceOf(const SceneObject& marker) { return marker.Get<RectTransform>().AnchoredPosition() / 4; }

    // Looks the client's robot up in the room by its identity, so that tests compare the screen
    // with the room's position and not with the client's own copy. The robot still has to exist
    // there.
    Vector2 PlaceInRoom(const ClientEntity& robot) {
        return MinimapManager::OnGround(RoomState().FindEntity(robot.entityIdentity().value)->position().value);
    }

    void LoseEveryRobot() {
        // The number of cards is read once at the start and each round spends one robot, so call
        // this before any has been lost.
        for (int left = Part(Panel, "Cards").ChildCount(); left > 0; --left) {
            Deploy();
            Kill(*Robot());
        }
    }
};

TEST_F(Screens, TheSpawnPanelDropsTheChosenRobotAtTheChosenBeacon) {
    Enter({.map = "VezavidTerminal"});
    RunFor(1);
    ExpectFinishedLook();
    EXPECT_TRUE(Shows(Panel, "Waiting"));
    // Pressed while the panel still waits for the start. The check a second into the battle shows
    // that the press was not kept for later.
    Press(KeyCode::Return);
    StartBattle();
    RunFor(1);
    EXPECT_EQ(Robot(), nullptr) << "a click during the countdown is dropped";

    const auto shows = [this](const char* side) { return BeaconOn(Panel, "A").FindDescendant(side)->IsActive(); };
    ClickOn(BeaconOn(Panel, "A"));
    EXPECT_TRUE(IsChosen("X")) << "the team does not hold it";
    EXPECT_FALSE(shows("Ours") || shows("Theirs"));
    GiveBeacon(Team::A);
    ClickOn(BeaconOn(Panel, "A"));
    EXPECT_TRUE(IsChosen("A"));
    EXPECT_TRUE(shows("Ours") && !shows("Theirs"));
    GiveBeacon(Team::B);
    EXPECT_TRUE(IsChosen("X")) << "a lost beacon gives the choice back";
    EXPECT_TRUE(shows("Theirs") && !shows("Ours")) << "and shows its owner as it changes";
    GiveBeacon(Team::A);
    EXPECT_TRUE(shows("Ours") && !shows("Theirs"));
    // The choice went back to X when the beacon was lost, so A is clicked again before the drop.
    ClickOn(BeaconOn(Panel, "A"));

    // The last card is the one selected beforehand. Picking card 0 below therefore shows that the
    // click, and not the default, decides which robot drops.
    const int last = Part(Panel, "Cards").ChildCount() - 1;
    const auto isSelected = [this](int card) {
        return Part(Panel, "Cards").Child(card).FindDescendant("Selected")->IsActive();
    };
    EXPECT_TRUE(isSelected(last));
    ClickOn(Part(Panel, "Cards").Child(0));
    Deploy();
    const ServerEntity& robot = *RoomState().FindEntity(Robot()->entityIdentity().value);
    // Slots count from 1 and cards from 0, so the first card is slot 1.
    EXPECT_EQ(robot.characterDropTeamSlotNumber().slotNumber, 1U);
    EXPECT_LT(Distance(robot.position().value, Ecs().meta().GetEntityWithBeacon(1)->position().value), 20);

    Kill(*Robot());
    RunFor(1);
    EXPECT_FALSE(Shows(Panel)) << "the death is shown first";
    ASSERT_TRUE(RunUntil([this] { return Shows(Panel, "Spawn"); }));
    RunFor(0.5F);
    ClickOn(Part(Panel, "Cards").Child(0));
    // The selection has gone back to the last card, and a click on the lost robot's card leaves it
    // there.
    EXPECT_TRUE(isSelected(last)) << "a lost robot cannot be chosen";
    EXPECT_TRUE(Shows(Panel, "Cards/Lost"));
    // One life has ended, so exactly one result is reported.
    EXPECT_EQ(analytics->Values("mech_spawn_result", "kills").size(), 1U);
}

TEST_F(Screens, TheMinimapAgreesWithTheRoom) {
    Enter();
    StartBattle();
    Deploy();
    const Vector2 start = PlaceInRoom(*Robot());
    // The key is held down for three seconds and then let go, which a single Press would not do.
    Devices().FeedKey(KeyCode::W, true);
    RunFor(3);
    Devices().FeedKey(KeyCode::W, false);
    EXPECT_GT(Distance(start, PlaceInRoom(*Robot())), 10) << "the keys walk the robot";

    int enemiesShown = 0;
    int pointersShown = 0;
    // Looks once a second for up to 25 seconds and stops early if the robot dies, since there is
    // then no position to compare with.
    for (int second = 0; second < 25 && Robot(); ++second, RunFor(1)) {
        EXPECT_LT(Distance(PlaceOf(Part(Corner, "Me")), PlaceInRoom(*Robot())), 3);
        // The window follows the robot as far as the map's edges, and never shows what lies beyond them.
        const Rect window = Part(Corner, "Window").Get<RectTransform>().ScreenRect();
        const Rect picture = Part(Corner, "Ground").Child(0).Get<RectTransform>().ScreenRect();
        // One unit of slack on each side allows for rounding.
        EXPECT_TRUE(window.x >= picture.x - 1 && window.y >= picture.y - 1 && window.Max().x <= picture.Max().x + 1 &&
                    window.Max().y <= picture.Max().y + 1)
            << "the window lies inside the map";
        EXPECT_TRUE(window.Contains(Testing::UiDriver::CenterOf(Part(Corner, "Me"))));
        for (const auto& [layer, team] : {std::pair{"Allies", Team::A}, {"Enemies", Team::B}}) {
            for (const SceneObject* marker : Part(Corner, layer).Children()) {
                // Each marker needs a robot of its team within 6 of it in the room. The reverse is
                // not asked: a robot without a marker is no failure here.
                EXPECT_TRUE(std::ranges::any_of(RoomState().GetGroup(ServerMatcher::Character),
                                                [&](const ServerEntity& robot) {
                                                    return TeamUtils::GetTeam(robot, HostedRoom().World()) == team &&
                                                           Distance(MinimapManager::OnGround(robot.position().value),
                                                                    PlaceOf(*marker)) < 6;
                                                }))
                    << layer << " at second " << second;
            }
        }
        // Summed over all the seconds, because the loop over markers also passes when a layer is
        // empty. The checks after the loop make sure that enemies and pointers did appear.
        enemiesShown += Part(Corner, "Enemies").ChildCount();
        for (const ServerEntity& beacon : Ecs().server().GetGroup(ServerMatcher::BeaconState)) {
            const SceneObject& marker = BeaconOn(Corner, beacon.name().name);
            EXPECT_LT(
                Distance(PlaceOf(marker), MinimapManager::OnGround(
                                              Ecs().meta().GetEntityWithBeacon(beacon.beacon().id)->position().value)),
                0.1F);
            const bool isPointedAt = PointerTo(beacon.name().name).FindChild("Badge")->IsActive();
            // Exactly one of the two badges may be active, so a beacon that shows twice fails as
            // well as one that shows nowhere.
            EXPECT_NE(marker.FindChild("Badge")->IsActive(), isPointedAt)
                << beacon.name().name << " shows once, in the window or at its edge";
            pointersShown += isPointedAt ? 1 : 0;
            // A beacon that neither team owns must show neither mark.
            EXPECT_EQ(marker.FindDescendant("Ours")->IsActive(), beacon.beaconState().owner == Team::A);
            EXPECT_EQ(marker.FindDescendant("Theirs")->IsActive(), beacon.beaconState().owner == Team::B);
        }
    }
    EXPECT_GT(enemiesShown, 0);
    EXPECT_GT(pointersShown, 0);
    ExpectFinishedLook();
}

TEST_F(Screens, TheMapKeySwapsTheMinimapsAlsoAfterADeathWithTheLargeOneOpen) {
    Enter();
    StartBattle();
    Deploy();
    Press(KeyCode::M);
    RunFor(0.5F);
    ExpectFinishedLook();
    // The corner map is faded out, not closed, while the large one is open.
    EXPECT_EQ(Part(Corner, "Frame").Get<CanvasGroup>().Alpha(), 0);
    // The first press starts hiding the large map and the second asks for it back at once. Waiting
    // 1.5 seconds would expose a hiding that still ran to its end.
    Press(KeyCode::M);
    Press(KeyCode::M);
    RunFor(1.5F);
    EXPECT_TRUE(Shows(FullMap)) << "it was shown again while it hid";

    Kill(*Robot());
    EXPECT_FALSE(Shows(FullMap) || Shows(Corner));
    Deploy();
    // One press opens the large map, so the death has also reset which of the two is up; otherwise
    // this press would close it.
    Press(KeyCode::M);
    EXPECT_TRUE(Shows(FullMap));
    Press(KeyCode::M);
    RunFor(1.5F);
    EXPECT_FALSE(Shows(FullMap));
    EXPECT_EQ(Part(Corner, "Frame").Get<CanvasGroup>().Alpha(), 1);
}

TEST_F(Screens, TheHudWaitsHiddenThroughADeathAndKeepsTheMarkersOfTheRobotsStillThere) {
    Enter({.map = "VezavidTerminal_TDM", .mode = "tdm"});
    StartBattle();
    Deploy();
    ASSERT_TRUE(RunUntil([this] { return Part(GuiMap::CommonBattleHud, "Markers").ChildCount() == 9; }, 5));
    // The bots' robots are made invulnerable, because one that died during the wait would take its
    // marker along and the two lists could not match.
    for (const ServerEntity& actor : RoomState().GetGroup(ServerMatcher::Bot)) {
        if (actor.hasSpawnedCharacter()) {
            RoomState().FindEntity(actor.spawnedCharacter().CharacterId)->isInvulnerable(true);
        }
    }
    std::vector<Ref<SceneObject>> markers;
    for (SceneObject* marker : Part(GuiMap::CommonBattleHud, "Markers").Children()) {
        markers.emplace_back(*marker);
    }

    Kill(*Robot());
    RunFor(1);
    const auto hudShown = [this] {
        return std::vector{Shows(GuiMap::CommonBattleHud), Shows(GuiMap::HpBarsPanelScreen), Shows(Corner)};
    };
    EXPECT_THAT(hudShown(), ElementsAre(false, false, false)) << "nothing of the HUD lies over the death";
    Deploy();
    EXPECT_THAT(hudShown(), ElementsAre(true, true, true));
    std::vector<Ref<SceneObject>> after;
    for (SceneObject* marker : Part(GuiMap::CommonBattleHud, "Markers").Children()) {
        after.emplace_back(*marker);
    }
    // The lists are compared in order, so the markers must also keep their places.
    EXPECT_EQ(after, markers) << "the markers of the robots that lived are the same ones";
}

TEST_F(Screens, TheHudOfTheNextRobotShowsAsTheFirstOnesDid) {
    Enter({.map = "VezavidTerminal_TDM", .mode = "tdm"});
    StartBattle();
    // What moves as the HUD opens: the aim frame, and the health bar's loss, which lingers over a new bar.
    const auto opening = [this] {
        std::vector<std::string> frames;
        // Plays 40 frames from the click on Spawn and notes what the HUD shows in each. Frames
        // before the HUD opens are left out but still use up the count, so a HUD that opens later
        // gives a shorter list and fails the comparison too.
        ClickOn(Part(Panel, "Spawn"));
        for (int frame = 0; frame < 40; ++frame, RunFor(FrameSeconds)) {
            if (!Shows(GuiMap::CommonBattleHud)) {
                continue;
            }
            const SceneObject& aim = Part(GuiMap::CommonBattleHud, "AimFrame");
            const auto& lost =
                Part(GuiMap::HpBarsPanelScreen, "HealthBar").FindDescendant("Lost")->Child(0).Get<Image>();
            // Three decimals are enough to tell the animations apart without failing on tiny
            // differences between floats.
            frames.push_back(Format("{0:F3} {1:F3} {2:F3} {3:F3}", aim.Get<CanvasGroup>().Alpha(),
                                    aim.FindDescendant("Corners")->LocalScale().x, lost.GetColor().a,
                                    lost.FillAmount()));
        }
        return frames;
    };
    ASSERT_TRUE(RunUntil([this] { return Shows(Panel, "Spawn"); }));
    const std::vector<std::string> first = opening();
    // The first HUD gets time to settle before the kill, so the second opening has to start its
    // animations over from a finished state.
    RunFor(2);
    Kill(*Robot());
    ASSERT_TRUE(RunUntil([this] { return Shows(Panel, "Spawn"); }));
    EXPECT_EQ(opening(), first);
}

TEST_F(Screens, LosingTheLastRobotLeadsToSpectatingAndOffersOnceToLeave) {
    Enter();
    StartBattle();
    LoseEveryRobot();
    // The offer does not come together with the last death, but within the 4 seconds that follow.
    EXPECT_FALSE(Shows(GuiMap::LeaveBattleNormalDialog));
    ASSERT_TRUE(RunUntil([this] { return Shows(GuiMap::LeaveBattleNormalDialog); }, 4));
    RunFor(0.5F);
    ExpectFinishedLook();
    Click(GuiMap::LeaveBattleNormalDialog, "Stay");
    // Longer than the wait that brought the first offer, so a second one would have appeared by
    // now.
    RunFor(5);
    EXPECT_FALSE(Shows(GuiMap::LeaveBattleNormalDialog) || Shows(Panel));
    EXPECT_TRUE(Shows(GuiMap::SpectatorScreen));
    const RukEntityId watched = Ecs().client().localPlayerEntity()->spectatorWatchTarget().watchTarget;
    // With no robot of its own, the player's marker stands for the robot being watched.
    EXPECT_LT(Distance(PlaceOf(Part(Corner, "Me")), PlaceInRoom(*Ecs().client().FindEntity(watched))), 3);

    // Alone among bots, the player gets the results without a title, and is paid.
    Click(GuiMap::BattleCommonControlPanelScreen, "Leave");
    // With no robots left this is the ordinary dialog, and the analytics below note the leaving as
    // no escape. With robots left it is the warning, and an escape.
    Click(GuiMap::LeaveBattleNormalDialog, "Leave");
    ASSERT_TRUE(RunUntil([this] { return Shows(GuiMap::MatchResultsScreen); }, 2));
    RunFor(1);
    ExpectFinishedLook();
    EXPECT_TRUE(Shows(GuiMap::MatchResultsScreen, "Left/Large") && Shows(GuiMap::MatchResultsScreen, "ClaimAll"));
    EXPECT_FALSE(Shows(GuiMap::MatchResultsScreen, "Tabs") || Shows(GuiMap::MatchResultsScreen, "Tables") ||
                 Shows(GuiMap::SpectatorScreen));
    EXPECT_THAT(analytics->Values("player_leave_battle", "escape"), ElementsAre("False"));
}

TEST_F(Screens, LeavingWithRobotsLeftIsWarnedOfAndEndsTheBattleAtOnce) {
    Enter();
    Click(GuiMap::BattleCommonControlPanelScreen, "Leave");
    Click(GuiMap::LeaveBattleWarningDialog, "Close");
    // Closing the warning must leave the battle running, so the same button can bring the warning
    // up again.
    EXPECT_FALSE(Service<IFinishGameService>().Finished());

    Click(GuiMap::BattleCommonControlPanelScreen, "Leave");
    ExpectFinishedLook();
    Click(GuiMap::LeaveBattleWarningDialog, "Leave");
    // This way out goes to the lobby within 5 seconds, without a click on any results page.
    EXPECT_TRUE(RunToLobby(5));
    EXPECT_THAT(analytics->Values("player_leave_battle", "escape"), ElementsAre("True"));
}

TEST_F(Screens, TheLeaveDialogStaysAboveTheSpawnPanelThatOpensUnderItAndTheHintTellsTheCursorsState) {
    constexpr const char* Controls = GuiMap::BattleCommonControlPanelScreen;
    Enter();
    StartBattle();
    Deploy();
    EXPECT_TRUE(Shows(Controls, "Hint/Does") && !Shows(Controls, "Hint/Free"));
    Press(KeyCode::K);
    RunFor(0.1F);
    EXPECT_TRUE(Shows(Controls, "Hint/Free") && !Shows(Controls, "Hint/Does")) << "K frees the cursor";
    for (const char* hint : {"Hint/Free", "Hint/Does"}) {
        // A label shown smaller than its font size has been shrunk because its text did not fit.
        Label& label = Part(Controls, hint).Get<Label>();
        EXPECT_EQ(label.ShownSize(), label.FontSize()) << hint << " is shrunk to fit";
    }
    Click(Controls, "Leave");
    ASSERT_TRUE(Shows(GuiMap::LeaveBattleWarningDialog));

    // The robot dies while the warning is open, which makes the spawn panel appear beneath a
    // dialog that is already up.
    Kill(*Robot());
    ASSERT_TRUE(RunUntil([this] { return Shows(Panel, "Spawn"); }));
    EXPECT_TRUE(Shows(GuiMap::LeaveBattleWarningDialog));
    EXPECT_TRUE(Shows(Controls, "Hint/Free")) << "without a robot the cursor stays free";
    Click(GuiMap::LeaveBattleWarningDialog, "Leave");
    EXPECT_TRUE(RunToLobby(5)) << "the dialog, not the panel under it, takes the click";
}

TEST_F(Screens, TheRobotsAndTheBotsBehaviourAreLoadedBeforeTheFirstSpawn) {
    Enter({.map = "VezavidTerminal"});
    RunFor(1);
    Assets& assets = World().Get<Assets>();
    for (const std::string path : {"Characters/scout", "Characters/brawler", "Ai/AiDefaultController"}) {
        // The asset cache holds one reference, and this load another.
        EXPECT_GT(assets.Load<SceneObject>(path).use_count(), 2) << path << " is still to load at the first spawn";
    }
}

TEST(MinimapHeading, TurnsTheOwnMarkerLeftPositiveAndRightNegativeWithHalfATurnBehind) {
    // Only x and z matter, so looking straight down has no direction and gives 0, and (1, 0, 1)
    // lies halfway between 0 and -90. Straight back is listed with both signs of zero, because a
    // plain arctangent would give -180 for one of them, while 180 is expected for both.
    const std::vector<std::pair<Vector3, float>> cases{{{0, 0, 1}, 0},    {{1, 0, 0}, -90},      {{-1, 0, 0}, 90},
                                                       {{0, 0, -1}, 180}, {{-0.0F, 0, -1}, 180}, {{0, -1, 0}, 0},
                                                       {{1, 0, 1}, -45}};
    for (const auto& [forward, heading] : cases) {
        EXPECT_NEAR(MinimapHeading(forward), heading, 1e-3) << forward.x << " " << forward.z;
    }
}

} // namespace
} // namespace Qel::Lumo::Client
