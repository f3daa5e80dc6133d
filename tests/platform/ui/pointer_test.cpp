/*
 * Drives the UI with clicks, drags, touches, scrolling and keys, and checks what the controls
 * report. Input goes in through the player or is fed directly to Input, after which frames are run
 * to deliver it. Handlers add to a counter or a list, so that events that should not have come are
 * noticed as well as missing ones. Later siblings lie on top of earlier ones, and several tests
 * build on that.
 */
#include "platform/ui/canvas.h"
#include "platform/ui/controls/dropdown.h"
#include "platform/ui/controls/input_field.h"
#include "platform/ui/controls/joystick.h"
#include "platform/ui/controls/scroll_view.h"
#include "platform/ui/ui_stage.h"

namespace Qel::Platform {
namespace {

using testing::ElementsAre;

class Pointer : public UiStage {
protected:
    // Every call adds another handler to the same counter, so with two buttons a count of 0 clears
    // both of them.
    void CountClicksOf(std::string_view name) {
        Named(name).Get<Button>().Clicked.Add([this] { ++clicks; });
    }

    int clicks = 0;
    // The world is a member of the base class, so it already exists when this reference is bound.
    Input& input = world.Get<Input>();
};

TEST_F(Pointer, AClickNeedsAPressAndAReleaseOnAUsableButtonThatNothingCovers) {
    Show(R"(
- {name: Group, CanvasGroup: {}, children: [{use: UI/Kit/Button, name: Ok, with: {text: OK}}]}
- {name: Hint, Label: "words let the pointer through"}
- {name: Cover, active: false, Image: clear, CanvasGroup: {}})");
    CountClicksOf("Ok");
    const auto clicksOnce = [this] {
        // Starting from 0 each time keeps one attempt from affecting the next.
        clicks = 0;
        player.Click(Named("Ok"));
        return clicks == 1;
    };
    EXPECT_TRUE(clicksOnce());

    // The cover is clear and cannot be seen, yet it takes the pointer until its group is told not
    // to block.
    Named("Cover").SetActive(true);
    EXPECT_FALSE(clicksOnce());
    Named("Cover").Get<CanvasGroup>().SetBlocksPointer(false);
    EXPECT_TRUE(clicksOnce());

    Named("Group").Get<CanvasGroup>().SetInteractable(false);
    EXPECT_FALSE(clicksOnce());
    Named("Group").Get<CanvasGroup>().SetInteractable(true);
    input.SetCursorLock(CursorLockMode::Locked);
    EXPECT_FALSE(clicksOnce());
    input.SetCursorLock(CursorLockMode::None);

    // First the press is on the button and the release elsewhere, then the other way round. The
    // counter is still 0 from the attempt with the locked cursor.
    player.Drag(CenterOf("Ok"), {5, 5});
    player.Drag({5, 5}, CenterOf("Ok"));
    EXPECT_EQ(clicks, 0);
}

TEST_F(Pointer, ATapGivesEveryEventInOrderAndMayDestroyItsTarget) {
    Show("- {name: Area, Rect: 100, children: [{name: Inner, Image: white}]}");
    // The relay sits on the parent while the image that is touched belongs to the child, so events
    // must travel up the tree.
    auto& relay = Named("Area").Add<PointerRelay>();
    std::vector<std::string> events;
    const auto note = [&](const char* what) {
        return [&events, what](const PointerEvent&) { events.emplace_back(what); };
    };
    relay.Entered.Add(note("enter"));
    relay.Pressed.Add(note("down"));
    relay.Released.Add(note("up"));
    relay.Clicked.Add(note("click"));
    // Destroying the object in its own click handler must not keep the exit event from arriving.
    relay.Clicked.Add([&](const PointerEvent&) { relay.Object().Destroy(); });
    relay.Exited.Add(note("exit"));

    // Both phases are fed before any frame runs, so a tap shorter than a frame must not lose its
    // press or its release.
    input.FeedTouch(0, TouchPhase::Began, CenterOf("Area"));
    input.FeedTouch(0, TouchPhase::Ended, CenterOf("Area"));
    player.Frames(3);
    EXPECT_THAT(events, ElementsAre("enter", "down", "up", "click", "exit"));
    EXPECT_EQ(ui.HitTest({960, 540}), nullptr);
}

TEST_F(Pointer, DraggingAListScrollsItInsteadOfClickingAndItsMaskHidesRows) {
    Show(R"(
- use: UI/Kit/List
  name: List
  Rect: [400, 200]
  with: {gap: 0}
  children:
    - {use: UI/Kit/Button, name: First, Rect: [0, 150]}
    - {use: UI/Kit/Button, name: Second, Rect: [0, 150]}
    - {use: UI/Kit/Button, name: Third, Rect: [0, 100]})");
    auto& list = Named("List").Get<ScrollView>();
    CountClicksOf("First");
    CountClicksOf("Third");
    // The rows are 150 + 150 + 100 = 400 units tall in a view of 200. Third begins 300 below the
    // top, where the mask hides it, so this click must not reach it.
    player.Click(Named("Third"));
    player.Drag(CenterOf("First"), CenterOf("First") + Vector2{0, 50});
    EXPECT_EQ(clicks, 0);
    EXPECT_GT(list.Content().AnchoredPosition().y, 50) << "the fling carries on";

    player.MoveTo(CenterOf("List"));
    input.FeedScroll({0, -100});
    player.Frames();
    // A vertical position of 0 is the end of the list and 1 its beginning.
    EXPECT_EQ(list.NormalizedPosition().y, 0);
    // The bar shows how much of the content is in view, 200 of 400.
    EXPECT_EQ(list.Bar()->Size(), 0.5f);
    player.Click(Named("Third"));
    EXPECT_EQ(clicks, 1);

    player.Drag(CenterOf("Scrollbar"), CenterOf("Scrollbar") + Vector2{0, 300});
    EXPECT_EQ(list.NormalizedPosition().y, 1);
}

TEST_F(Pointer, ControlsReportThePlayerButNotTheirQuietSetters) {
    Show(R"(
- {use: UI/Kit/Toggle, name: Toggle, Rect: {anchor: Top}}
- {use: UI/Kit/Slider, name: Slider, Rect: [400, 40], Slider: {max: 8, whole: true}})");
    auto& toggle = Named("Toggle").Get<Toggle>();
    auto& slider = Named("Slider").Get<Slider>();
    std::vector<float> reported;
    toggle.ValueChanged.Add([&](bool on) { reported.push_back(on ? 1 : 0); });
    slider.ValueChanged.Add([&](float value) { reported.push_back(value); });

    toggle.SetOnWithoutNotify(true);
    slider.SetValueWithoutNotify(2);
    // A value of 2 out of 8 fills a quarter of the 400 units, although nothing was reported.
    EXPECT_EQ(RectOf("Fill").width, 100);
    player.Click(Named("Toggle"));
    // The drag ends 90 units past the slider's right end and far above it, so the slider must hold
    // on to the pointer and stop at its maximum.
    player.Drag(CenterOf("Slider"), CenterOf("Slider") + Vector2{290, 300});
    // The 0 is the toggle going off. Pressing the slider's middle gives 4, a step on the way gives
    // 7 and the end gives 8.
    EXPECT_THAT(reported, ElementsAre(0, 4, 7, 8));
    EXPECT_FALSE(Named("On").IsActive());
}

TEST_F(Pointer, ADropdownOpensAboveLaterElementsAndClosesOnAPressElsewhere) {
    Show(R"(
- {use: UI/Kit/Dropdown, name: Choice, with: {options: [Low, Medium, High]}}
- {name: Below, Rect: {anchor: Bottom, size: [0, 500]}, Image: white})");
    auto& dropdown = Named("Choice").Get<Dropdown>();
    player.Click(Named("Choice"));
    // The last option opens over Below, a later sibling that would otherwise take the click.
    player.Click(*Named("Items").Children().back());
    EXPECT_EQ(dropdown.Value(), 2);
    EXPECT_FALSE(dropdown.IsOpen());

    player.Click(Named("Choice"));
    EXPECT_EQ(Named("Items").ChildCount(), 4) << "the hidden item and one copy an option";
    // This presses and releases on the spot in the screen's corner, which belongs to Below.
    player.Drag({5, 5}, {5, 5});
    EXPECT_FALSE(dropdown.IsOpen());
}

TEST_F(Pointer, AnOverlayTakesThePointerWhileItIsShownWhereverItsTreeChanges) {
    Show(R"(
- {name: Base, Image: white}
- {name: Holder, Rect: 100, children: [{name: Top, Rect: {size: 50, overlay: true}, Image: white, active: false}]}
- {name: Elsewhere, Rect: 100, active: false})");
    // Holder and Elsewhere are both centred and equally large, so the same point stays on Top
    // after it changes parents.
    const Vector2 point = CenterOf("Holder");
    // No frames run between the changes, so the hit test has to see each of them at once.
    const auto hit = [&] {
        RectTransform* element = ui.HitTest(point);
        return element ? element->Object().Name() : "nothing";
    };
    EXPECT_EQ(hit(), "Base");
    Named("Top").SetActive(true);
    EXPECT_EQ(hit(), "Top");
    Named("Top").SetActive(false);
    EXPECT_EQ(hit(), "Base");
    Named("Top").SetActive(true);
    // The new parent is inactive, which hides Top although it is active itself.
    Named("Top").SetParent(&Named("Elsewhere"));
    EXPECT_EQ(hit(), "Base");
    Named("Elsewhere").SetActive(true);
    EXPECT_EQ(hit(), "Top");
    Named("Elsewhere").DestroyNow();
    EXPECT_EQ(hit(), "Base");
}

TEST_F(Pointer, AFieldEditsCharactersOnlyWhileItHasTheKeyboard) {
    Show("- {use: UI/Kit/InputField, name: Name, InputField: {limit: 5}}");
    auto& field = Named("Name").Get<InputField>();
    // Returning the null character refuses what was typed.
    field.SetValidator([](std::u32string&, int&, char32_t typed) { return typed == U'!' ? U'\0' : typed; });
    std::string submitted;
    field.Submitted.Add([&](const std::string& text) { submitted = text; });

    // Without focus these letters must go nowhere; if they were taken, they would use up the limit
    // of 5.
    player.Type("ignored");
    player.Click(Named("Name"));
    player.Type("Ёж!<b>ик");
    // The limit counts characters and not bytes: the two Cyrillic letters and "<b>" make 5, so the
    // last two letters are dropped.
    EXPECT_EQ(field.Text(), "Ёж<b>");
    player.Stroke(KeyCode::Home);
    player.Stroke(KeyCode::RightArrow);
    // The caret stands behind the first letter, so that letter is removed and the next one typed
    // takes its place.
    player.Stroke(KeyCode::Backspace);
    player.Type("У");
    player.Stroke(KeyCode::Return);
    // Return has ended the editing; otherwise this would delete the second letter.
    player.Stroke(KeyCode::Delete);
    EXPECT_EQ(submitted, "Уж<b>");
    EXPECT_EQ(field.Text(), submitted);
}

TEST_F(Pointer, AJoystickFollowsOnlyItsFirstFinger) {
    Show("- {use: UI/Kit/Joystick, name: Area, with: {floating: true}}");
    const auto& joystick = Named("Area").Get<Joystick>();
    const Vector2 start = CenterOf("Area") + Vector2{20, 0};
    input.FeedTouch(1, TouchPhase::Began, start);
    // The second finger lands on the other side of the centre and lifts later, and neither may
    // disturb the first.
    input.FeedTouch(2, TouchPhase::Began, start - Vector2{60, 0});
    player.Frames();
    input.FeedTouch(1, TouchPhase::Moved, start + Vector2{0, 500});
    input.FeedTouch(2, TouchPhase::Ended, start);
    player.Frames();
    // The stick is centred where the finger landed, so the 20 units beside the middle do not tilt
    // the direction, and a move of 500 still gives length 1.
    EXPECT_EQ(joystick.Direction(), Vector2::Up);

    input.FeedTouch(1, TouchPhase::Canceled, start);
    player.Frames();
    EXPECT_EQ(joystick.Direction(), Vector2::Zero);
    EXPECT_FALSE(Named("Stick").IsActive());
}

} // namespace
} // namespace Qel::Platform
