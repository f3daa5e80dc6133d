/*
 * Shows model components through the views that present them and checks what a player would see:
 * alpha, colour, fill, size, position or text. A test registers components in the fixture's model,
 * shows a view that names them by id, then sets values or raises events and lets time or frames
 * run before reading back. Many expected numbers depend on that elapsed time, so changing the
 * length of a Run shifts them. The countdown test runs on a manual clock, while the animation skip
 * switch is shared between tests and has to be reset.
 */
#include "base/clock.h"
#include "client/core/locked_content.h"
#include "client/core/routines/animation_skip.h"
#include "client/gui/binding/animator_model.h"
#include "client/gui/binding/model_components.h"
#include "client/gui/widgets/kit_widgets.h"
#include "client/support/gui_stage.h"
#include "platform/graphics/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"

namespace Qel::Lumo::Client {
namespace {

class Components : public GuiStage {
protected:
    // The skip switch is static, so it would otherwise stay on for later tests if one stopped
    // before its own reset.
    ~Components() override { AnimationSkipController::Reset(); }

    float AlphaOf(std::string_view path) const { return Part(path).Get<CanvasGroup>().Alpha(); }
    RectTransform& Element(std::string_view path) const { return Part(path).Get<RectTransform>(); }

    /// The fill of each shown segment of a row, in per cent.
    std::vector<int> Fills(std::string_view row) const {
        std::vector<int> fills;
        // Disabled images are left out, but an enabled one with no fill is listed as 0, so the
        // length of the result counts the shown segments. Rounding to whole per cent allows exact
        // comparison.
        for (const Image* segment : Part(row).FindAllInChildren<Image>()) {
            if (segment->IsEnabled()) {
                fills.push_back(RoundToInt(segment->FillAmount() * 100));
            }
        }
        return fills;
    }

    SharedModels model = std::make_shared<ModelsComponentContainer>();
};

TEST_F(Components, AnAbsentTextDoesNotMatchTheEmptyOne) {
    auto& text = model->Text("state");
    Show(R"(
GuiViewComponentObjectsToggleOnTextMatch: {id: state, targetValue: "", whenActive: ["@On"], whenDisabled: ["@Off"]}
children: [{name: "On"}, {name: "Off"}]
)",
         model);
    EXPECT_TRUE(Part("Off").IsActive() && !Part("On").IsActive());
    text.Text.Set("");
    EXPECT_TRUE(Part("On").IsActive() && !Part("Off").IsActive());
}

TEST_F(Components, ConditionsHaveTheirOwnValueOnTheLeft) {
    auto& count = model->Int("count");
    Show(R"(
GuiViewComponentSceneObjectActivateWithIntCondition:
  id: count
  groupConfigs: [{condition: "@Either", targets: ["@Mark"], activeValue: true}]
children:
  - {name: Mark}
  - {name: Either, OrCondition: {conditions: ["@Few", "@Seven"]}}
  - {name: Few, ComparisonCondition: {comparisionType: Greater, value: 3}}
  - {name: Seven, ComparisonCondition: {comparisionType: Equal, value: 7}}
)",
         model);
    // The condition's own value stands on the left: Greater with 3 means 3 > count. So 2 passes, 3
    // fails, 7 passes through the Equal condition alone, and 8 fails both.
    for (const auto& [value, shown] : {std::pair{2, true}, {3, false}, {7, true}, {8, false}}) {
        count.Value.Set(value);
        EXPECT_EQ(Part("Mark").IsActive(), shown) << value;
    }
}

TEST_F(Components, CountdownsShowTheTimeLeftAndFinishOnce) {
    ManualClock clock;
    const ScopedClock scope(clock);
    auto& timer = model->Timer("left");
    timer.Value.Set(TimeSpan::FromDays(9));
    int finished = 0;
    timer.OnCountdownFinished.AddSubscription([&] { ++finished; });
    Show(R"(
components:
  - GuiViewComponentTimerText: {id: left, text: "@Long"}
  - GuiViewComponentSimpleTimerText: {id: left, text: "@Short"}
children: [{name: Long, Label: ""}, {name: Short, Label: ""}]
)",
         model);
    // The long text cuts to whole minutes and the short one rounds its largest unit up. 93,900
    // seconds are 1 day, 2 hours and 5 minutes, giving "01:02:05" but "2d"; 121 seconds give "02"
    // but "3m"; 59.2 seconds give "00" but "60s".
    const std::tuple<double, const char*, const char*> cases[] = {
        {93'900, "01:02:05", "2d"}, {11'220, "03:07", "4h"}, {121, "02", "3m"}, {59.2, "00", "60s"}};
    for (const auto& [seconds, longText, shortText] : cases) {
        timer.Value.Set(TimeSpan::FromSeconds(seconds));
        player.Frames();
        EXPECT_EQ(TextOf("Long"), longText);
        EXPECT_EQ(TextOf("Short"), shortText);
    }
    EXPECT_EQ(finished, 0);
    // One minute passes the 59.2 seconds left from the last case. Several frames then run, to show
    // that a finished countdown is not reported again on each of them.
    clock.Advance(TimeSpan::FromMinutes(1));
    player.Frames(3);
    EXPECT_EQ(finished, 2) << "once for each of the two labels";
}

TEST_F(Components, TheHealthBarFillsSegmentsFadesHitsAndWorksWhenBoundAgain) {
    const auto bar = std::make_shared<ModelComponentSegmentedHpBar>();
    bar->Segments.Set(4);
    bar->AvailableSegments.Set(2);
    bar->HealthProgress.Set(0.8F);
    model->RegistryComponent("hp", bar);
    Show(R"(
GuiViewComponentSegmentedHpBar:
  {id: hp, barsRect: "@Bar", sourceSegment: "@Health/S", bgSourceSegment: "@Back/S", hitSourceSegment: "@Hit/S", visualizeHit: true}
children:
  - name: Bar
    Rect: {size: [0, 20], margin: [760, 0]}
    children:
      - {name: Back, Rect: {}, children: [{name: S, Rect: {size: 20, pivot: [0, 0.5]}, Image: black}]}
      - {name: Hit, Rect: {}, children: [{name: S, Rect: {size: 20, pivot: [0, 0.5]}, Image: white}]}
      - {name: Health, Rect: {}, children: [{name: S, Rect: {size: 20, pivot: [0, 0.5]}, Image: good}]}
)",
         model);
    Run(0.5F);
    // The numbers fit a bar 400 wide with gaps of 4: four segments of 97 and three gaps make 388 +
    // 12. The third starts at 2 * (97 + 4) = 202, which is 2 to the right of the middle.
    const auto& third = Part("Health").Child(2).Get<RectTransform>();
    EXPECT_EQ(third.AnchoredPosition(), (Vector2{2, 0}));
    EXPECT_EQ(third.Size(), (Vector2{97, 20}));
    EXPECT_EQ(Fills("Back").size(), 2U);

    // Health of 0.55 over 4 segments is 2.2, so two are full and the third is at 20. The hit row
    // still shows the earlier 0.8, or 3.2 segments, and then empties. Its segments stay enabled,
    // so they read 0 and do not drop out of the list.
    bar->HealthProgress.Set(0.55F);
    Run(0.1F);
    EXPECT_EQ(Fills("Health"), (std::vector{100, 100, 20, 0}));
    EXPECT_EQ(Fills("Hit"), (std::vector{100, 100, 100, 20}));
    Run(0.3F);
    EXPECT_EQ(Fills("Hit"), (std::vector{0, 0, 0, 0}));

    // The same component is bound a second time with fewer segments. Those left from the first
    // binding must not show: 0.25 of 2 segments is half of the first, and just two entries remain.
    model->ComponentsModels.Remove("hp");
    model->RegistryComponent("hp", bar);
    bar->ResetView();
    bar->Segments.Set(2);
    bar->HealthProgress.Set(0.25F);
    player.Frames();
    EXPECT_EQ(Fills("Health"), (std::vector{50, 0}));
}

TEST_F(Components, HitsArePointedOutByTheirBearingAndMarkersAreReused) {
    auto& camera = world.Create("Eye").Add<Camera>();
    camera.Object().SetEulerAngles({20, 90, 0});
    auto& ring = model->Registry<ModelComponentAttackVisualizer>("ring");
    auto& edges = model->Registry<ModelComponentHitInfo>("edges");
    ring.camera = edges.camera = camera;
    const auto screen = Show(R"(
GuiViewComponentRoundSelfHitVisualizer: {id: ring, pivot: "@Ring"}
GuiViewComponentRectScreenHitVisualizer:
  id: edges
  alphaBehaviour: [[0, 0], [1, 1]]
  hitSettings: [{alphaSetter: "@Side", angleVector: [1, 0]}, {alphaSetter: "@Front", angleVector: [0, 1]}]
children: [{name: Ring, Rect: {}}, {name: Side, CanvasGroup: 0}, {name: Front, CanvasGroup: 0}]
)",
                             model);

    // A yaw of 90 degrees makes the camera look along +x, so -z lies to its right. The camera's
    // pitch of 20 and the height of 3 must not tilt the marker, which has to land at exactly (100,
    // 0, 0). The straight curve passes the 0.5 of the hit on to Side unchanged.
    const Vector3 toTheRight{0, 3, -10};
    ring.ReceiveDamage(1, toTheRight, {});
    edges.HitDict.Add(1, std::make_shared<HitInfo>(0.5F, 0, toTheRight));
    player.Frames(2);
    EXPECT_LT(Distance(Part("Ring").Child(0).LocalPosition(), {100, 0, 0}), 0.01F);
    EXPECT_FLOAT_EQ(AlphaOf("Side"), 0.5F);
    EXPECT_EQ(AlphaOf("Front"), 0);

    edges.HitDict.Clear();
    Run(0.5F);
    EXPECT_EQ(AlphaOf("Side"), 0);
    EXPECT_FALSE(Part("Ring").Child(0).IsActive());
    // The first marker was switched off but kept as a child, so a second hit has to wake it and
    // not add another.
    ring.ReceiveDamage(2, {}, {});
    EXPECT_EQ(Part("Ring").ChildCount(), 1);
    screen->Close();
    EXPECT_TRUE(heldTemplates.empty());
}

TEST_F(Components, TheCrosshairLimitsHitsButNotKills) {
    auto& hits = model->Registry<ModelComponentHitVisualizer>("hits");
    Show(R"(
GuiComponentHitVisualizer:
  {id: hits, updateMaxFrequency: 1, hitCanvasGroup: "@Hit", hitViewRoot: "@Hit", hitAlphaBehaviour: [[0, 1], [1, 0]], hitSpeedChange: 2,
   killCanvasGroup: "@Kill", killViewRoot: "@Kill", killAlphaBehaviour: [[0, 1], [1, 0]], killSpeedChange: 2}
children: [{name: Hit, CanvasGroup: {}}, {name: Kill, CanvasGroup: {}}]
)",
         model);
    // At speed 2 the falling curve lasts half a second. The second hit comes 0.2 seconds after the
    // first, too soon for the limit, so the first runs on: 1 - 0.4 * 2 = 0.2. The second kill does
    // restart its curve: 1 - 0.2 * 2 = 0.6.
    for (int time = 0; time < 2; ++time) {
        hits.OnHit.Dispatch(nullptr);
        hits.OnKill.Dispatch(nullptr);
        Run(0.2F);
    }
    EXPECT_NEAR(AlphaOf("Hit"), 0.2F, 0.01F);
    EXPECT_NEAR(AlphaOf("Kill"), 0.6F, 0.01F);
}

TEST_F(Components, AnEventStartsWavesAndPunchesThatLeaveNoTrace) {
    content.Add("Wave", R"({Rect: 1, CanvasGroup: {}, EmptyView: {}, GuiViewWave: {target: "@", canvasGroup: "@"}})");
    auto& event = model->Registry<ModelComponentEvent<>>("ping").OnEvent;
    Show(R"(
GuiViewAnimationComponentRectWaveEvent: {id: ping, viewName: Test/Wave, firstWaveSourceSizeAndPivot: "@Source"}
GuiViewComponentTweenEventPunchScale: {id: ping, targets: [{target: "@Flash"}]}
GuiViewComponentTweenPunchFade: {id: ping, target: "@Flash", hideState: {alpha: 0}}
children: [{name: Source, Rect: [40, 20]}, {name: Flash, Image: [white, 0]}]
)",
         model);
    event.Dispatch(nullptr);
    Run(0.1F);
    event.Dispatch(nullptr);
    Run(0.8F);
    ASSERT_EQ(Part("Source").ChildCount(), 3);
    // The wave grows by the same amount both ways, 40 + 16 and 20 + 16, and not in proportion to
    // its source.
    EXPECT_EQ(Part("Source").Child(2).Get<RectTransform>().Size(), (Vector2{56, 36}));
    EXPECT_EQ(Part("Flash").Get<Image>().GetColor().a, 1);
    Run(1.2F);
    EXPECT_EQ(Part("Source").ChildCount(), 0);
    EXPECT_EQ(Part("Flash").LocalScale(), Vector3::One);
    EXPECT_EQ(Part("Flash").Get<Image>().GetColor().a, 0);
}

TEST_F(Components, AStateRunsItsBehavioursUntilTheyArrive) {
    auto& state = model->Text("state", "dim");
    Show(R"(
GuiViewStateChangerComponent: {id: state, states: [{stateName: dim, tweenTarget: "@Dim"}, {stateName: lit, tweenTarget: "@Lit"}]}
children:
  - {name: Lamp, CanvasGroup: {}, Image: white}
  - {name: Dim, CanvasGroupTweenBehaviour: [{target: "@Lamp", alpha: 0.2}]}
  - {name: Lit, active: false, ColorTweenBehaviour: [{target: "@Lamp", color: black}]}
)",
         model);
    // Showing the view has already run part of the dim tween: one sixth of the way from 1 to 0.2,
    // or about 0.867. Changing the state must stop it exactly there, while the lit state changes
    // colour alone.
    const float stoppedAt = AlphaOf("Lamp");
    EXPECT_NEAR(stoppedAt, 1 - 0.8F / 6, 1e-4F);
    state.Text.Set("lit");
    Run(2);
    EXPECT_EQ(AlphaOf("Lamp"), stoppedAt);
    EXPECT_LT(Part("Lamp").Get<Image>().GetColor().r, 1e-4F);
}

TEST_F(Components, RichAnimationsCanBeHeldAwaitedAndSkipped) {
    const std::string figure = R"(
children:
  - name: Figure
    CanvasGroup: {}
    SkeletalGraphic: {}
    ClipPlayer: {clips: [{name: appear, tracks: [{property: alpha, keys: [[0, 0], [1, 1]]}]}]}
)";
    for (const char* component :
         {R"(GuiViewComponentRichAnimation: {id: show, animation: "@Figure", clip: appear})",
          R"(GuiViewComponentSkeletalRichAnimation: {id: show, skeletonGraphic: "@Figure", animationName: appear})"}) {
        SCOPED_TRACE(component);
        model = std::make_shared<ModelsComponentContainer>();
        auto& animation = model->RichAnimation("show");
        // No view has bound the component yet, so there is nothing to play and the returned
        // routine is empty.
        EXPECT_FALSE(animation.Play());
        Show(component + figure, model);
        // Preparing holds the figure at the clip's first key, alpha 0, however long the wait
        // before Play.
        animation.PrepareAnimation();
        Run(0.3F);
        EXPECT_EQ(AlphaOf("Figure"), 0);

        RoutineHandle wait = processes->Register(animation.Play());
        Run(0.5F);
        EXPECT_FALSE(wait->IsCompleted());
        Run(0.6F);
        EXPECT_TRUE(wait->IsCompleted());
        EXPECT_EQ(AlphaOf("Figure"), 1);

        wait = processes->Register(animation.Play());
        // Skipping ends a wait already under way within the next frames, though the clip lasts a
        // second. The reset below lets the second component start at normal pace.
        AnimationSkipController::SkipAnimations();
        player.Frames();
        EXPECT_TRUE(wait->IsCompleted());
        AnimationSkipController::Reset();
    }
}

TEST_F(Components, AnAnimatorRunsAtTheSpeedOfItsLatestRequest) {
    auto& animator = model->Registry<GuiModelComponentAnimator>("animator");
    Show(R"(
GuiViewComponentAnimator: {id: animator, animator: "@Lamp"}
children:
  - name: Lamp
    CanvasGroup: 0
    Animator:
      graph:
        parameters: {Light: trigger}
        layers:
          - states:
              - {name: Dark, transitions: [{to: Lit, when: [Light]}]}
              - {name: Lit, clip: {tracks: [{property: alpha, keys: [[0, 0], [1, 1]]}]}}
)",
         model);
    const auto speed = std::make_shared<SpeedProvider>(2);
    const auto request = std::make_shared<AnimateArgs>(speed);
    animator.SetTrigger.Dispatch(nullptr, {request, "Light"});
    EXPECT_TRUE(request->IsAnimate());
    Run(0.25F);
    // The request shares its speed provider, so a later change still takes effect. The first
    // quarter second at speed 2 covers half the clip; at speed 0 the second quarter adds nothing,
    // and alpha stays near 0.5.
    speed->SetSpeed(0);
    Run(0.25F);
    EXPECT_NEAR(AlphaOf("Lamp"), 0.5F, 0.05F);
}

TEST_F(Components, ARichScrollBringsAnElementToEachPlace) {
    auto& scroll = model->Registry<ModelComponentRichScroll>("scroll");
    Show(R"(
GuiViewComponentRichScroll: {id: scroll, scroll: "@List", scrollDuration: 0.2}
children:
  - use: UI/Kit/List
    name: List
    Rect: [400, 300]
    children: [{Rect: [0, 500]}, {name: Row, Rect: [0, 100]}, {Rect: [0, 500]}]
)",
         model);
    using Scroll = ModelComponentRichScroll;
    // The gap is measured from the top of the viewport to the top of the row. With 300 to show and
    // a row of 100, the middle place leaves (300 - 100) / 2 = 100 above it and the last leaves
    // 200.
    for (const auto& [request, gap] :
         {std::pair{&Scroll::MakeFirst, 0}, {&Scroll::MakeCentral, 100}, {&Scroll::MakeLast, 200}}) {
        const RoutineHandle wait = processes->Register((scroll.*request)(Element("Row")));
        player.Frames();
        EXPECT_FALSE(wait->IsCompleted());
        Run(0.3F);
        EXPECT_TRUE(wait->IsCompleted());
        EXPECT_NEAR(Element("Viewport").ScreenRect().Max().y - Element("Row").ScreenRect().Max().y, gap, 0.1);
    }
}

TEST_F(Components, ControlsRaiseIntentsAndLeaveTheModelToTheController) {
    auto& toggle = model->Registry<ModelToggleInputComponent>("sound");
    auto& input = model->Registry<ModelTextInputComponent>("code");
    std::string intents;
    toggle.IntentToggleChanged.AddSubscription(
        [&](const GameEventSimpleArg<bool>& on) { intents += ToText(on.Value); });
    input.IntentTextChange.AddSubscription(
        [&](const GameEventSimpleArg<std::string>& text) { intents += " " + text.Value; });
    Show(R"(
GuiViewComponentToggle: {id: sound, toggle: "@Sound"}
GuiViewComponentRichTextInputField:
  {id: code, inputField: "@Code", validator: {type: LimitCharsInputValidator, availableCharacters: aя, charsMaxCount: 3}}
Column: {}
children: [{use: UI/Kit/Toggle, name: Sound}, {use: UI/Kit/InputField, name: Code}]
)",
         model);
    player.Click(Part("Sound"));
    player.Click(Part("Code"));
    // X is not among the allowed characters, while the capital Я passes although only the small
    // one is listed. The limit of three then drops the last a. The text is reported once, and the
    // model keeps its old values because nobody acts on the intents.
    player.Type("aXЯяa");
    EXPECT_EQ(intents, "True aЯя");
    EXPECT_FALSE(toggle.Value.Value());
    EXPECT_FALSE(input.Text.Value());
}

TEST_F(Components, OnlyASwipeOfTheRightWayLengthAndPaceCounts) {
    int swipes = 0;
    model->Clicked("next").OnEvent.AddSubscription([&] { ++swipes; });
    Show("SwipeButton: {}\nGuiViewComponentSwiped: {id: next, button: \"@\", threshold: [100, 0]}", model);
    // Sideways drift does no harm in the first case. The others fail in turn for going the wrong
    // way, for travelling exactly the threshold of 100, which must be exceeded, for taking no
    // time, and for taking too long.
    const std::tuple<Vector2, float, int> cases[] = {
        {{150, -40}, 0.3F, 1}, {{-150, 0}, 0.3F, 0}, {{100, 0}, 0.3F, 0}, {{150, 0}, 0, 0}, {{150, 0}, 1.2F, 0}};
    for (const auto& [travel, seconds, expected] : cases) {
        const Vector2 start{900, 500};
        player.MoveTo(start);
        player.Press();
        Run(seconds);
        player.MoveTo(start + travel);
        player.Release();
        EXPECT_EQ(std::exchange(swipes, 0), expected) << travel << " in " << seconds;
    }
}

TEST_F(Components, AnOverlayKeepsItsHoleOverAPublishedElement) {
    model->Registry<ModelComponentReferences>("places");
    Show(R"(
GuiViewComponentRectSelectComponent: {id: places, tiledRectView: "@", idReference: play}
GuiViewComponentReferences: {id: places, references: [{key: play, target: "@Play"}]}
CutTiledRectView: {rectTarget: "@Hole", left: "@Left", right: "@Right", top: "@Top", bottom: "@Bottom"}
children:
  - {name: Play, Rect: {anchor: BottomLeft, size: [200, 100], at: [300, 50]}}
  - {name: Hole, Rect: {}}
  - {name: Left, Rect: {}}
  - {name: Right, Rect: {}}
  - {name: Top, Rect: {}}
  - {name: Bottom, Rect: {}}
)",
         model);
    player.Frames(2);
    // The hole covers 300 to 500 across and 50 to 150 up. On a screen of 1920 by 1080 that leaves
    // 1920 - 500 = 1420 to the right and 1080 - 150 = 930 above. The top and bottom pieces are as
    // wide as the hole.
    EXPECT_NEAR(Element("Left").Size().x, 300, 0.01);
    EXPECT_NEAR(Element("Right").Size().x, 1420, 0.01);
    EXPECT_LT(Distance(Element("Bottom").Size(), {200, 50}), 0.01F);
    EXPECT_LT(Distance(Element("Top").Size(), {200, 930}), 0.01F);
}

TEST_F(Components, ALockedElementAppearsWhenTheTutorialUnlocksIt) {
    struct Locks final : ITutorialLockedContentManager {
        bool IsUnlocked(LockableContent content) const override { return unlocked == content; }
        GameEvent<GameEventSimpleArg<LockableContent>>& OnUnlock() override { return event; }
        // The content is stored before the event goes out, so a listener that asks IsUnlocked from
        // its handler gets the new answer. Just the latest content is remembered: unlocking
        // another locks the one before.
        void Unlock(LockableContent content) override { event.Dispatch(this, *(unlocked = content)); }
        void UnlockAll() override { FAIL(); }

        Maybe<LockableContent> unlocked;
        GameEvent<GameEventSimpleArg<LockableContent>> event;
    };
    auto& locks = container.BindSingle<Locks>().As<ILockedContentManager, ITutorialLockedContentManager>().Get();
    auto& allowed = model->Bool("allowed", true);
    Show(R"(
GuiViewChangeLockingContent: {id: allowed, lockedContentElement: "@Shop"}
GuiViewComponentChangeInteractionByLockedContentElement: {lockedContentElement: "@Shop", interactable: "@Door"}
children: [{name: Shop, LockedContentElement: Shop}, {name: Door, Button: {}}]
)",
         model);
    // Adds the two flags, so 0 means both closed and 2 both open, and a 1 shows that the views
    // disagree. The door is not bound to the allowed flag but to the Shop element, yet it must
    // close along with it.
    const auto isOpen = [&] { return Part("Shop").IsActive() + Part("Door").Get<Button>().Interactable(); };
    locks.Unlock(LockableContent::Quests);
    EXPECT_EQ(isOpen(), 0);
    locks.Unlock(LockableContent::Shop);
    EXPECT_EQ(isOpen(), 2);
    allowed.Value.Set(false);
    EXPECT_EQ(isOpen(), 0);
}

} // namespace
} // namespace Qel::Lumo::Client
