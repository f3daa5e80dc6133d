/*
 * Feeds raw key, mouse and touch events into an Input by hand and checks what it reports within a
 * frame and after the end of one. Passing the EndOfFrame phase is what separates frames: it drops
 * presses and mouse motion, keeps held keys, and moves touches on to their next phase.
 */
#include <gtest/gtest.h>

#include "base/exceptions.h"
#include "platform/input/input.h"

namespace Qel::Platform {
namespace {

TEST(Input, KeepsHeldKeysAndForgetsTheRestAtTheEndOfTheFrame) {
    Input input;
    input.FeedKey(KeyCode::W, true);
    input.FeedKey(KeyCode::LeftArrow, true);
    input.FeedKey(KeyCode::Tab, true);
    input.FeedKey(KeyCode::Tab, false);
    input.FeedMouseMotion({10, 0});
    input.FeedMouseMotion({20, -5});

    EXPECT_TRUE(input.WasKeyPressed(KeyCode::Tab)) << "a tap within one frame is not lost";
    EXPECT_FALSE(input.IsKeyHeld(KeyCode::Tab));
    EXPECT_EQ(input.Axis("Horizontal"), -1);
    // Motions within a frame add up, and the axis gives a tenth of them: (10 + 20) * 0.1 = 3.
    EXPECT_FLOAT_EQ(input.Axis("Mouse X"), 3);
    EXPECT_THROW(input.Axis("Sideways"), ArgumentException);

    input.OnPhase(FramePhase::EndOfFrame);
    input.FeedKey(KeyCode::W, true);
    EXPECT_FALSE(input.WasKeyPressed(KeyCode::W)) << "auto-repeat is not a press";
    EXPECT_EQ(input.KeyStrokes(), std::vector{KeyCode::W});
    EXPECT_EQ(input.Axis("Vertical"), 1);
    EXPECT_EQ(input.Axis("Mouse X"), 0);

    input.ReleaseAll();
    EXPECT_TRUE(input.WasKeyReleased(KeyCode::W));
    EXPECT_EQ(input.Axis("Vertical"), 0);
}

TEST(Input, ShowsEveryPhaseOfATouchEvenOfAVeryShortTap) {
    Input input;
    input.FeedTouch(1, TouchPhase::Began, {10, 10});
    input.FeedTouch(2, TouchPhase::Began, {50, 50});
    input.FeedTouch(2, TouchPhase::Ended, {50, 50});
    // The second touch has already ended, but its end is held back a frame so that its beginning
    // can be seen.
    EXPECT_EQ(input.Touches().at(1).phase, TouchPhase::Began);

    input.OnPhase(FramePhase::EndOfFrame);
    input.FeedTouch(1, TouchPhase::Moved, {14, 10});
    input.FeedTouch(1, TouchPhase::Moved, {16, 13});
    // The movement is summed over the frame, from (10, 10) to (16, 13), and is not just the last
    // step.
    EXPECT_EQ(input.Touches().at(0).deltaPosition, (Vector2{6, 3}));
    EXPECT_EQ(input.Touches().at(1).phase, TouchPhase::Ended);

    input.OnPhase(FramePhase::EndOfFrame);
    ASSERT_EQ(input.Touches().size(), 1u);
    EXPECT_EQ(input.Touches().at(0).phase, TouchPhase::Stationary);
}

} // namespace
} // namespace Qel::Platform
