/*
 * Checks the small text, list, rectangle and type-name helpers by calling them directly and
 * comparing with fixed values. The pure helpers need no world; the rectangle and scroll tests each
 * build their own TestWorld, so no objects pass from one test to the next. The scroll test also
 * registers the core component types before it spawns its scene from text.
 */
#include <gtest/gtest.h>

#include "client/core/core_content.h"
#include "client/core/state_machine.h"
#include "client/core/utils/client_utils.h"
#include "client/core/utils/scene_utils.h"
#include "platform/support/test_world.h"

namespace Qel::Lumo::Client {
namespace {

TEST(ClientUtils, GroupsDigitsAndEscapesLinks) {
    EXPECT_EQ(TextUtils::ToSpaceStep("1234567", 3, ","), "1,234,567");
    EXPECT_EQ(NumbersFormatter::ToStringWithSpaces(999), "999");
    EXPECT_EQ(NumbersFormatter::ToStringWithSpaces(1002003), "1 002 003");
    EXPECT_EQ(UrlUtils::EscapeURL("a b&c-d"), "a%20b%26c-d");
}

TEST(ClientUtils, TheLastItemFillsTheGapOfARemovedOne) {
    std::vector list{1, 2, 3, 4};
    // Index 1 holds 2, which is returned; the last item, 4, moves into its place, so the order is
    // not kept.
    EXPECT_EQ(ListExtensions::FastRemoveReorder(list, 1), 2);
    EXPECT_EQ(list, (std::vector{1, 4, 3}));
}

TEST(SceneUtils, RectanglesAreInsideWithinHalfAPixelAndDoNotOverlapByTouching) {
    Testing::TestWorld scene;
    const auto square = [&](float x, float side) -> RectTransform& {
        auto& rect = RectTransform::Of(scene.world.Create("Square"));
        rect.SetSize({side, side});
        rect.SetAnchoredPosition({x, 0});
        return rect;
    };
    const RectTransform& outer = square(0, 100);
    // The outer square spans -50 to 50. At 40.4 the inner right edge is 50.4, within the
    // half-pixel allowance; at 40.6 it is 50.6. At -59 the right edge is -49, one unit in, while
    // at -60 it just touches -50.
    const std::tuple<float, bool, bool> cases[] = {
        {40.4F, true, true}, {40.6F, false, true}, {-59, false, true}, {-60, false, false}};
    for (const auto& [x, isInside, overlaps] : cases) {
        EXPECT_EQ(RectExtensions::IsInside(square(x, 20), outer), isInside) << x;
        EXPECT_EQ(RectTransformUtils::Overlap(square(x, 20), outer), overlaps) << x;
    }
}

TEST(SceneUtils, ScrollBordersShowOnlyWhereTheContentDoesNotFit) {
    Testing::TestWorld scene;
    AddCoreContent(scene.assets.Types());
    // Content is as wide as its view but 300 tall against 100, so the side border goes off and the
    // top one, spawned inactive, comes on. The null second entry has to be tolerated.
    const SceneObject& list = scene.Spawn(R"(
name: List
components:
  - Rect: {size: [100, 100]}
  - ScrollView: {content: "@Content"}
  - ScrollBordersController: {rect: "@List", horizontalBorders: ["@Side"], verticalBorders: ["@Top", ~]}
children:
  - {name: Content, components: [{Rect: {size: [100, 300]}}]}
  - {name: Side}
  - {name: Top, active: false}
)");
    scene.Pass(0.05F);
    EXPECT_FALSE(list.FindChild("Side")->IsActive());
    EXPECT_TRUE(list.FindChild("Top")->IsActive());
}

struct LobbyStateForTest {};
struct GameStateForTest {};

// The name of the type asked last is kept, so a change of type must not give the old one.
TEST(StateNames, EachTypeAskedInTurnGetsItsOwnShortName) {
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(ShortNameOf(typeid(LobbyStateForTest)), "LobbyStateForTest");
        EXPECT_EQ(ShortNameOf(typeid(LobbyStateForTest)), "LobbyStateForTest");
        EXPECT_EQ(ShortNameOf(typeid(GameStateForTest)), "GameStateForTest");
        EXPECT_EQ(ShortNameOf(typeid(int)), "int");
    }
}

} // namespace
} // namespace Qel::Lumo::Client
