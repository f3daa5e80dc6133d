/*
 * Checks the contest zone's HUD at two levels, and the arithmetic that keeps markers apart. The
 * ContestZoneHud fixture opens the panel alone and calls its Update methods directly, so a test
 * there picks the numbers and reads the texts, slider, sounds and sheltered areas that follow. The
 * ContestZoneHudFeed fixture writes components instead and lets ContestZoneHudSystem open the
 * panel and work those numbers out. Views are read after Run has let frames pass. SpreadMarkers is
 * called as a plain function, with no stage.
 */
#include "client/app/game_content.h"
#include "client/battle/hud/bars/marker_shelters.h"
#include "client/battle/hud/score/contest_zone_hud.h"
#include "client/core/resources/loading_operation.h"
#include "client/gui/registry/gui_map.h"
#include "client/support/gui_stage.h"
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/meta_context.h"
#include "ecs_world/server_context.h"
#include "platform/animation/animator.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"
#include "shared/entities/core_components.h"
#include "shared/rules/zone_components.h"
#include "shared/services/sound_service.h"
#include "shared/services/time_components.h"

namespace Qel::Lumo::Client {
namespace {

struct ContestZoneHud : GuiStage {
    ContestZoneHud() : GuiStage(GameContent()) {
        container.BindReference<SceneWorld>(world);
        // The panel is one of the battle's screens, so their context is asked for and given a
        // moment before the panel is opened.
        const auto download =
            container.Resolve<IResourceContextManager>().DownloadContext(ResourcesContextsMap::Battle);
        Run(0.1F);
        panel = Open<GuiControllerContestZoneHud>(GuiMap::ContestZoneHudPanel, ShowDialogOptions::DefaultScreenOption);
    }

    float Slider() const { return Part("Panel").Get<Animator>().GetFloat("slider"); }

    std::shared_ptr<GuiControllerContestZoneHud> panel;
};

// The slider's times follow from its speed. From the middle, 0.5, to 0.8 is 0.3, which takes 3 s
// at a tenth a second. After 1.5 s an ease that slows towards its end has done 1 - 0.5 * 0.5 =
// 0.75 of the way, and 0.5 + 0.3 * 0.75 = 0.725. After 3.1 s it rests at 0.8.
TEST_F(ContestZoneHud, CountsDownThenShowsTheCountsAndGlidesTheSliderAtATenthASecond) {
    // Seconds are rounded up, so 4.2 reads 5, while a whole 4.0 stays 4 and does not become 5.
    panel->UpdateActivatingState(4.2F);
    Run(0.1F);
    EXPECT_EQ(TextOf("Seconds"), "5");
    panel->UpdateActivatingState(4.0F);
    Run(0.1F);
    EXPECT_EQ(TextOf("Seconds"), "4");
    EXPECT_TRUE(Part("Opening").IsActive());

    panel->UpdateContestState(0, 2, 0.8F, 0.6F, 1);
    Run(0.1F);
    EXPECT_TRUE(Part("Contest").IsActive());
    EXPECT_EQ(TextOf("OurCount"), "0");
    EXPECT_EQ(TextOf("TheirCount"), "2");
    // The whole list is compared, so the countdown must have been silent and the activation must
    // have sounded once.
    EXPECT_EQ(sound.played, std::vector{UISoundEventTypes::ZoneOfContestActivation});
    Run(1.4F);
    EXPECT_NEAR(Slider(), 0.725F, 0.02F) << "three quarters of the way at half the time, as the default ease goes";
    Run(1.6F);
    EXPECT_NEAR(Slider(), 0.8F, 0.001F);
}

TEST_F(ContestZoneHud, ItsWordsAreShownWholeAtTheirSize) {
    // A label whose text does not fit is shown smaller than its font size, so equal sizes mean
    // that nothing had to give way.
    const auto expectWhole = [this](const char* path) {
        Label& label = Part(path).Get<Label>();
        EXPECT_EQ(label.ShownSize(), label.FontSize()) << '"' << label.Text() << "\" is shrunk";
    };
    panel->UpdateActivatingState(4.2F);
    Run(0.1F);
    expectWhole("Opening/Caption");
    panel->UpdateContestState(2, 1, 0.5F, 0, 0);
    Run(0.3F);
    expectWhole("Hold");
}

TEST_F(ContestZoneHud, EndsInAWinALossOrADrawWithTheirSounds) {
    // The first row fixes the tuple's types and the braced rows convert to them. An empty Maybe
    // stands for an ending without a sound.
    for (const auto& [own, enemy, shown, heard] : {std::tuple(3, 0, "Win", Some(UISoundEventTypes::ZoneOfContestWin)),
                                                   {0, 5, "Lose", Some(UISoundEventTypes::ZoneOfContestLose)},
                                                   {0, 0, "Draw", Maybe<UISoundEventTypes>()}}) {
        SCOPED_TRACE(shown);
        // Going back to the contest makes each ending a fresh change of state, not a second ending
        // on top of the last.
        panel->UpdateContestState(1, 1, 0.5F, 0, 0);
        // Cleared after the contest has been set, because entering it can add the activation
        // sound, and the list is compared as a whole below.
        sound.played.clear();
        panel->UpdateEndingState(own, enemy);
        Run(0.2F);
        EXPECT_TRUE(Part("Result").IsActive());
        EXPECT_TRUE(Part(shown).IsActive());
        EXPECT_EQ(sound.played, heard ? std::vector{*heard} : std::vector<UISoundEventTypes>{});
    }
}

TEST_F(ContestZoneHud, MarkersKeepOutOfWhicheverPartIsShown) {
    // The areas are read anew at each call, since they change with the part that is shown.
    const auto shelters = [this] { return world.Get<MarkerShelters>().Areas(); };
    EXPECT_THAT(shelters(), testing::IsEmpty()) << "nothing shown yet";
    panel->UpdateContestState(2, 1, 0.5F, 0, 0);
    Run(0.3F);
    ASSERT_THAT(shelters(), testing::SizeIs(1));
    const Rect hint = RectTransform::Of(Part("Hold")).ScreenRect();
    const Rect shelter = shelters().front();
    // Y grows upwards here, so Min().y is the lower edge: the shelter ends where the words end,
    // and reaches at least as far as they do on the other sides.
    EXPECT_NEAR(shelter.Min().y, hint.Min().y, 0.5F)
        << "the words under the tug of war, its lowest part, are sheltered";
    EXPECT_GE(shelter.Max().y, hint.Max().y);
    EXPECT_LE(shelter.Min().x, hint.Min().x);
    EXPECT_GE(shelter.Max().x, hint.Max().x);
    EXPECT_LT(shelter.height, 120) << "no more than the panel";
    panel->UpdateEndingState(1, 0);
    Run(0.3F);
    EXPECT_THAT(shelters(), testing::SizeIs(1)) << "the result";
    // No call hides the result. It has to leave by itself, and its shelter with it.
    Run(5);
    EXPECT_THAT(shelters(), testing::IsEmpty()) << "the result has gone";
}

TEST_F(ContestZoneHud, AShelterFollowsTheElementsThatComeMoveAndGoWithinIt) {
    const auto shelter = [this] { return world.Get<MarkerShelters>().Areas().at(0); };
    panel->UpdateContestState(2, 1, 0.5F, 0, 0);
    Run(0.3F);
    // The shelter without the note, kept to measure its growth against and to find it restored at
    // the end.
    const Rect before = shelter();
    SceneObject& note = Part("Hold").AddChild("Note");
    RectTransform& rect = RectTransform::Of(note);
    rect.SetFree(true);
    rect.SetSize({40, 40});
    rect.SetAnchoredPosition({0, -300});
    Run(0.1F);
    const float below = shelter().Min().y;
    EXPECT_LT(below, before.Min().y - 250) << "a new element hangs below the words";
    rect.SetAnchoredPosition({0, -400});
    Run(0.1F);
    // Moving the note from -300 to -400 has to lower the shelter's edge by just those 100, so the
    // area is measured again and not merely widened once.
    EXPECT_NEAR(shelter().Min().y, below - 100, 0.01F) << "and is followed as it moves";
    note.Destroy();
    Run(0.1F);
    EXPECT_NEAR(shelter().Min().y, before.Min().y, 0.01F) << "and is gone with its object";
    EXPECT_NEAR(shelter().Max().y, before.Max().y, 0.01F);
}

TEST(SpreadMarkers, TheNearestKeepsItsPlaceFurtherOnesGoUpAndAShelterSendsThemBelowIt) {
    // A marker at (x, y) covers 75 to either side, 20 below and the remaining 40 of its 60 above.
    // The point at (100, 100) thus spans 80 to 140 in height, and one set on top of it has its
    // point at 140 + 4 + 20 = 164.
    constexpr MarkerLayout Layout{.footprint = {150, 60}, .below = 20, .gap = 4, .width = 1280};
    // A marker sent below has its top at 600 - 4 = 596 and so its point at 556. If another marker
    // already spans 540 to 600 there, the top moves on to 540 - 4 = 536 and the point to 496.
    const Rect shelter = Rect::FromMinMax({500, 600}, {800, 700});
    // One list of places serves every layout, as it does the HUD's from frame to frame.
    std::vector<Vector3> placed;
    const auto spread = [&](std::vector<Vector3> points) {
        SpreadMarkers(points, Layout, {&shelter, 1}, placed);
        return placed;
    };

    // Apart from the shelter, one on another goes up above it.
    EXPECT_THAT(spread({{100, 100, 10}, {120, 110, 20}}),
                testing::ElementsAre(Vector3{100, 100, 10}, Vector3{120, 164, 20}));
    // One whose words would lie on the shelter's goes below it, its top a gap under the shelter's bottom.
    EXPECT_THAT(spread({{650, 640, 10}}), testing::ElementsAre(Vector3{650, 556, 10}));
    // One lifted by a nearer one, just under the shelter, into it goes below both.
    EXPECT_THAT(spread({{650, 560, 10}, {650, 560, 20}}),
                testing::ElementsAre(Vector3{650, 560, 10}, Vector3{650, 496, 20}));
    // Without shelters a crowd only climbs.
    SpreadMarkers(std::vector<Vector3>{{650, 640, 10}, {650, 640, 20}}, Layout, {}, placed);
    // The first spans 620 to 680, so the second's point is at 680 + 4 + 20 = 704, a place where
    // the shelter would have turned it back.
    EXPECT_THAT(placed, testing::ElementsAre(Vector3{650, 640, 10}, Vector3{650, 704, 20}));
}

TEST(SpreadMarkers, OneAtASideOfTheScreenIsMovedInWholeAndOneOffTheScreenStaysOff) {
    constexpr MarkerLayout Layout{.footprint = {150, 60}, .below = 20, .gap = 4, .width = 1280};
    std::vector<Vector3> placed;
    // Half a footprint is 75, so the point at 10 moves in to 75 and the one at 1275 to 1280 - 75 =
    // 1205. The one at -200 is beyond the edge and keeps its place, rather than being drawn in at
    // the side.
    SpreadMarkers(std::vector<Vector3>{{10, 300, 10}, {1275, 300, 20}, {-200, 300, 30}}, Layout, {}, placed);
    EXPECT_THAT(placed, testing::ElementsAre(Vector3{75, 300, 10}, Vector3{1205, 300, 20}, Vector3{-200, 300, 30}));
}

/// The system over a world written by hand: player 1 of team B, and a zone whose events open for 5 s.
struct ContestZoneHudFeed : GuiStage {
    ContestZoneHudFeed() : GuiStage(GameContent()) {
        container.BindReference<SceneWorld>(world);
        const auto download =
            container.Resolve<IResourceContextManager>().DownloadContext(ResourcesContextsMap::Battle);
        Run(0.1F);
        contexts.client().SetLocalPlayer({RukActorId(1)});
        ServerEntity& actor = contexts.server().CreateEntity();
        actor.AddActor({RukActorId(1)});
        actor.AddTeam({Team::B});
        game.AddGame({.id = {}, .gameMode = "br", .map = {}, .roomLeaguesDivisionIndex = {}});
        game.AddGameTime({12, 600});
        contexts.meta().CreateEntity().AddContestZoneSettings({{.activateTime = 5, .maxScore = 10}});
        // The zone gets its score here but no state, which lets a test see that the system opens
        // nothing before the first Feed.
        zone.AddContestZoneScore({});
    }
    // Torn down in the destructor's body, while the contexts and the stage that the system was
    // built with still exist.
    ~ContestZoneHudFeed() override { system.TearDown(); }

    // Sets the zone's state, lets the system read it, then runs frames so that the panel's texts
    // catch up.
    void Feed(ContestZoneStateComponent::ZoneState state, float switchTime = 10) {
        zone.ReplaceContestZoneState({.stateSwitchTime = switchTime, .State = state});
        system.Execute();
        Run(0.1F);
    }

    // The order of these members matters: the entities are created from the contexts, and the
    // system takes them too, so the contexts come first.
    Contexts contexts;
    ServerEntity& game = contexts.server().CreateEntity();
    ServerEntity& zone = contexts.server().CreateEntity();
    ContestZoneHudSystem system{contexts, gui};
};

TEST_F(ContestZoneHudFeed, OpensWithTheZoneAndFollowsItsStatesFromThePlayersSide) {
    system.Execute();
    EXPECT_EQ(system.Panel(), nullptr) << "no zone state yet";
    Feed(ContestZoneStateComponent::ZoneState::Activating);
    ASSERT_NE(system.Panel(), nullptr);
    // The switch at 10 s plus the 5 s of activateTime gives 15, and 15 - 12 leaves 3.
    EXPECT_EQ(TextOf("Seconds"), "3") << "opens at 15 s of battle, and the battle is at 12";

    zone.contestZoneScore().score = {{Team::A, 0}, {Team::B, 5}};
    zone.contestZoneScore().playerCount = {{Team::A, 3}, {Team::B, 1}};
    Feed(ContestZoneStateComponent::ZoneState::Contest);
    EXPECT_EQ(TextOf("OurCount"), "1");
    EXPECT_EQ(TextOf("TheirCount"), "3");
    // Our lead of 5 out of a maxScore of 10 is half. Our side is at 0 and the middle at 0.5, so
    // the slider's place is 0.5 - 0.5 * 0.5 = 0.25.
    EXPECT_FLOAT_EQ(system.Panel()->Model().SliderPos.Value(), 0.25F) << "half way to our side";
    EXPECT_FLOAT_EQ(system.Panel()->Model().SliderMoveDir.Value(), 1) << "more of them inside";

    // The score is still 5 to 0 for team B, the player's own, so the ending is a win.
    Feed(ContestZoneStateComponent::ZoneState::Ending);
    EXPECT_EQ(system.Panel()->Model().State.Value(), ContestZoneHudModel::ContestState::Win);
}

} // namespace
} // namespace Qel::Lumo::Client
