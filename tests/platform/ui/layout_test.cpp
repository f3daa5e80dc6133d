/*
 * Checks where rectangles end up, by comparing ScreenRect and corner positions with numbers worked
 * out by hand. The tests start on a screen of 1920 by 1080 with y pointing up, and then change the
 * screen, the tree or the content. After such a change the layout is brought up to date by running
 * frames, by an explicit rebuild, or simply by asking for the rectangle.
 */
#include "platform/ui/label.h"
#include "platform/ui/ui_stage.h"

namespace Qel::Platform {
namespace {

using Layout = UiStage;

TEST_F(Layout, AnchorsFollowTheScreen) {
    Show(R"(
- {name: Centred, Rect: [400, 200]}
- {name: Bar, Rect: {anchor: Top, size: [0, 80], margin: [20, 10]}}
- name: Plain
  children: [{name: Corner, Rect: {anchor: BottomRight, size: 100, margin: 30, at: [-5, 0]}}]
- {name: Half, Rect: {span: [0.5, 0, 1, 1], margin: 10}})");
    // Centred lies at (1920 - 400) / 2 and (1080 - 200) / 2. Corner lies at 1920 - 30 - 100 - 5 =
    // 1785, where the margin and the offset add up.
    EXPECT_EQ(RectOf("Centred"), (Rect{760, 440, 400, 200}));
    EXPECT_EQ(RectOf("Bar"), (Rect{20, 990, 1880, 80}));
    EXPECT_EQ(RectOf("Corner"), (Rect{1785, 30, 100, 100}));
    EXPECT_EQ(RectOf("Half"), (Rect{970, 10, 940, 1060}));

    world.Get<Screen>().SetMode({5120, 2160});
    player.Frames();
    // The scale is 2 and follows the height, 2160 / 1080, not the width, which would give 2.67.
    // The bar is therefore 5120 - 2 * 40 = 5040 wide.
    EXPECT_EQ(RectOf("Bar"), (Rect{40, 1980, 5040, 160}));
    EXPECT_EQ(ElementOf("Corner").WorldCorners()[3], (Vector3{5050, 60, 0}));
}

TEST_F(Layout, MovingTheObjectMovesTheRectangle) {
    Show(R"(
- {name: Marker, Rect: {anchor: TopRight, size: 10}}
- {name: Box, Rect: {anchor: BottomLeft, size: 200}})");
    Named("Marker").SetPosition({1900, 1000, 0});
    // The position is taken from the anchor in the top right corner: 1900 - 1920 and 1000 - 1080.
    EXPECT_EQ(ElementOf("Marker").AnchoredPosition(), (Vector2{-20, -80}));

    world.Get<Screen>().SetMode({2000, 1080});
    player.Frames();
    EXPECT_EQ(RectOf("Marker").Max(), (Vector2{1980, 1000})) << "it stays with its anchor";
    Named("Marker").SetParent(&Named("Box"), Keep::WorldPose);
    EXPECT_EQ(RectOf("Marker").Max(), (Vector2{1980, 1000}));

    ElementOf("Marker").SetAnchoredPosition({-1, -2});
    Named("Marker").SetParent(root, Keep::LocalPose);
    // Keeping the local pose carries the offset of (-1, -2) over to the new parent's corner at
    // (2000, 1080).
    EXPECT_EQ(RectOf("Marker").Max(), (Vector2{1999, 1078}));
}

TEST_F(Layout, ARowSharesItsRoomAndClosesUpBehindHiddenMembers) {
    Show(R"(
- name: Row
  Rect: {anchor: BottomLeft, size: [1000, 100]}
  Row: {gap: 10, padding: 20}
  children:
    - {name: Fixed, Rect: [100, 40]}
    - {name: One, Rect: {grow: 1}}
    - {name: Three, Rect: {grow: 3}}
    - {name: Free, Rect: {free: true, size: 10}})");
    EXPECT_EQ(RectOf("Fixed"), (Rect{20, 30, 100, 40}));
    // Of 1000 units, 40 go to padding, 20 to two gaps and 100 to Fixed. The remaining 840 are
    // shared one to three, as 210 and 630, and Free takes no part.
    EXPECT_EQ(RectOf("One"), (Rect{130, 20, 210, 60}));
    EXPECT_EQ(RectOf("Three"), (Rect{350, 20, 630, 60}));
    EXPECT_EQ(CenterOf("Free"), (Vector2{500, 50}));

    Named("One").SetActive(false);
    Named("Three").SetSiblingIndex(0);
    ElementOf("Row").RebuildLayoutNow();
    // With One hidden, only one gap is left, so Three gets 960 - 100 - 10 = 850.
    EXPECT_EQ(RectOf("Three"), (Rect{20, 20, 850, 60}));
}

TEST_F(Layout, AGridWrapsAndGrowsToItsContent) {
    Show(R"(
- name: Grid
  Rect: {anchor: TopLeft, size: [320, 0], fit: Height}
  Grid: {cell: [100, 50], gap: 10}
  children: [{name: A, Rect: {}}, {name: B, Rect: {}}, {name: C, Rect: {}}, {name: D, Rect: {}}])");
    // Three cells and two gaps fill the 320 units exactly, so D starts a second row and the height
    // becomes 2 * 50 + 10.
    EXPECT_EQ(RectOf("C"), (Rect{220, 1030, 100, 50}));
    EXPECT_EQ(RectOf("D"), (Rect{0, 970, 100, 50}));
    EXPECT_EQ(RectOf("Grid").height, 110);
}

TEST_F(Layout, ADialogGrowsWithItsWrappedTextAndThenRests) {
    Show(R"(
- use: UI/Kit/Dialog
  children:
    - {name: Message, Label: {text: Short, wrap: true, size: 40}}
    - {use: UI/Kit/Button, name: Ok})");
    const float before = RectOf("Window").height;

    Named("Message").Get<Label>().SetText("A text that is far too long for one line of this dialog, but not for two.");
    player.Frames();
    EXPECT_FLOAT_EQ(RectOf("Window").height - before, 40 * TextBlock::LineHeight);
    EXPECT_LT(RectOf("Ok").Max().y, RectOf("Message").y);

    ElementOf("Window").SetAnchoredPosition({5, 5});
    Named("Message").Get<Label>().SetColor(Color::Red);
    // Moving the window and recolouring its text change no size, so there must be nothing left to
    // lay out.
    EXPECT_EQ(ui.UpdateLayout(), 0);
}

} // namespace
} // namespace Qel::Platform
