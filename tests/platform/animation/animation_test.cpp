/*
 * Plays clips, animators and tweens for measured times and lets the leg solver reach for targets,
 * then compares the poses with values worked out beforehand. The fixture adds the test world,
 * which supplies Spawn, Pass and world. Animators are spawned disabled and moved by Advance, so a
 * test sets each step's length itself; clip players and tweens run as Pass lets time go by. The
 * solver is called directly through SolveFor.
 */
#include <gtest/gtest.h>

#include "platform/animation/animator.h"
#include "platform/animation/clip_player.h"
#include "platform/animation/inverse_kinematics.h"
#include "platform/animation/tweens.h"
#include "platform/support/test_world.h"

namespace Qel::Platform {
namespace {

constexpr float Near = 0.01F;

struct Animation : testing::Test, Testing::TestWorld {};

struct Listener final : SceneComponent, IAnimationEventReceiver {
    int heard = 0;
    void OnAnimationEvent(std::string_view, std::string_view) override { ++heard; }
};

TEST_F(Animation, AClipWrapsAsItIsToldAndRaisesItsEventOnEachPass) {
    // After 2.25 seconds of a clip one second long, once and hold rest at the last key, 4, but
    // hold still counts as playing. The loop is 0.25 into its third pass, at x = 1, and its event
    // has fired at 0.1, 1.1 and 2.1.
    const std::tuple<const char*, float, bool, int> modes[] = {
        {"once", 4, false, 1}, {"hold", 4, true, 1}, {"loop", 1, true, 3}};
    for (const auto& [wrap, x, isPlaying, events] : modes) {
        SceneObject& door = Spawn(Format(
            "ClipPlayer: {{autoPlay: Slide, clips: [{{name: Slide, wrap: {0}, events: [{{time: 0.1, name: creak}}],"
            " tracks: [{{property: position.x, keys: [[0, 0], [1, 4]]}}]}}]}}",
            wrap));
        const Listener& listener = door.Add<Listener>();
        Pass(2.25F);
        EXPECT_NEAR(door.Position().x, x, Near) << wrap;
        EXPECT_EQ(door.Get<ClipPlayer>().IsPlaying(), isPlaying) << wrap;
        EXPECT_EQ(listener.heard, events) << wrap;
    }
}

TEST_F(Animation, ARotationThatHoldsStillAndThenTurnsIsFollowedOnEveryPass) {
    SceneObject& door = Spawn("ClipPlayer: {autoPlay: Swing, clips: [{name: Swing, length: 2, wrap: loop,"
                              " tracks: [{property: rotation.y, keys: [[0, 0], [1, 0], [2, 90]]}]}]}");
    // The steps reach 0.5, 1.5, 2.25, 2.75 and 3.5 seconds, which the two-second loop turns into
    // 0.5, 1.5, 0.25, 0.75 and 1.5. Only 1.5 lies in the turning half, at 45 degrees.
    for (const auto& [seconds, yaw] :
         {std::pair{0.5F, 0.0F}, {1.0F, 45.0F}, {0.75F, 0.0F}, {0.5F, 0.0F}, {0.75F, 45.0F}}) {
        Pass(seconds);
        EXPECT_NEAR(door.LocalEulerAngles().y, yaw, 5);
    }
}

TEST_F(Animation, AnAnimatorBlendsFadesAndUsesATriggerOnce) {
    SceneObject& robot = Spawn(R"(
Animator:
  enabled: false
  graph:
    parameters: {Speed: 0, Jump: trigger}
    layers:
      - states:
          - name: Move
            blendBy: Speed
            blend:
              - {at: 0, clip: {length: 1, wrap: loop, tracks: [{property: position.y, keys: [[0, 0]]}]}}
              - {at: 10, clip: {length: 1, wrap: loop, tracks: [{property: position.y, keys: [[0, 2]]}]}}
            transitions: [{to: Fly, when: [Jump, Speed > 1], fade: 0.2}]
          - name: Fly
            clip: {length: 1, tracks: [{property: position.y, keys: [[0, 9]]}]}
            transitions: [{to: Move}]
)");
    auto& animator = robot.Get<Animator>();
    const auto heightAfter = [&](float seconds) {
        animator.Advance(seconds);
        return robot.Position().y;
    };
    // Fly needs both the trigger and a Speed above 1. The trigger stays set while Speed is 0, and
    // is used up when the move to Fly begins.
    animator.SetTrigger("Jump");
    EXPECT_NEAR(heightAfter(0.5F), 0, Near) << "too slow to jump";
    animator.SetFloat("Speed", 5);
    // Speed 5 lies midway between the blend's clips at 0 and 10, so Move gives (0 + 2) / 2 = 1;
    // half of the 0.2 second fade then gives (1 + 9) / 2 = 5.
    EXPECT_NEAR(heightAfter(0.1F), 5, Near) << "half way through the fade";
    EXPECT_NEAR(heightAfter(0.5F), 9, Near);
    // Fly's clip has run out and its transition without conditions led back to Move. Speed is
    // still above 1, so it is the spent trigger that keeps the robot down at 1.
    EXPECT_NEAR(heightAfter(100), 1, Near);
    EXPECT_EQ(animator.CurrentState().nameHash, AnimatorHash("Move"));
}

TEST_F(Animation, AClipPosesAgainWhatItGaveAtAMomentAndHoldsWhatHoldsStill) {
    // y holds still throughout; x and the turn stop at the clip's end.
    SceneObject& arm = Spawn(R"(
Animator:
  enabled: false
  graph:
    layers:
      - states:
          - name: Raise
            clip:
              length: 1
              tracks:
                - {property: position.x, keys: [[0, 1], [1, 2]]}
                - {property: position.y, keys: [[0, 3], [0.5, 3], [1, 3]]}
                - {property: rotation.y, keys: [[0, 0], [1, 90]]}
)");
    auto& animator = arm.Get<Animator>();
    // The clip's time goes 0.5, 0.5, 0.75, 1, 1: a step of 0 must still write the pose, and steps
    // past the end stay at the last keys.
    const std::tuple<float, float, float> steps[] = {
        {0.5F, 1.5F, 45}, {0, 1.5F, 45}, {0.25F, 1.75F, 67.5F}, {1, 2, 90}, {1, 2, 90}};
    for (const auto& [seconds, x, yaw] : steps) {
        // Whatever moved the arm since, the animator poses it afresh.
        arm.SetLocalPose({});
        animator.Advance(seconds);
        EXPECT_NEAR(arm.LocalPosition().x, x, Near) << seconds;
        EXPECT_EQ(arm.LocalPosition().y, 3) << seconds;
        EXPECT_NEAR(arm.LocalEulerAngles().y, yaw, 0.5F) << seconds;
    }
}

TEST_F(Animation, ASequenceRunsInOrderAndEndsExactly) {
    auto& tweens = world.Get<Tweens>();
    SceneObject& box = world.Create("Box");
    int completions = 0;
    const Ref<Tween> sequence = tweens.Sequence(&box)
                                    .Append(tweens.Move(box, {4, 0, 0}, 1).SetEase(Ease::Linear))
                                    .AppendInterval(1)
                                    .Append(tweens.Move(box, {4, 2, 0}, 1).SetEase(Ease::OutElastic))
                                    .OnComplete([&] { ++completions; });
    Pass(0.5F);
    EXPECT_NEAR(box.Position().x, 2, Near);
    // At 1.75 seconds the sequence is inside its pause, which runs from 1 to 2, with the first
    // move at its exact end.
    Pass(1.25F);
    EXPECT_EQ(box.Position(), (Vector3{4, 0, 0}));
    // 3.75 seconds exceed the sequence's 3. The elastic ease swings past its goal on the way, so
    // the end value has to be reached outright, not left where the last frame put it.
    Pass(2);
    EXPECT_TRUE(Identical(box.Position(), {4, 2, 0}));
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(sequence);
}

// Each form of a family is mirrored from its "in" curve.
TEST(Ease, TheQuarticFormsFollowTheFourthPower) {
    // The in form is the fourth power, 0.5 giving 0.0625, and the out form is 1 minus that. The
    // in-out form squeezes each into half the range: at 0.25 it is 0.0625 / 2, and at 0.75 it is 1
    // minus 0.03125.
    const std::tuple<Ease, float, float> cases[] = {{Ease::InQuart, 0.5F, 0.0625F},
                                                    {Ease::OutQuart, 0.5F, 0.9375F},
                                                    {Ease::InOutQuart, 0.25F, 0.03125F},
                                                    {Ease::InOutQuart, 0.75F, 0.96875F}};
    for (const auto& [ease, t, eased] : cases) {
        EXPECT_FLOAT_EQ(Eased(ease, t), eased) << EnumName(ease) << " " << t;
    }
    EXPECT_EQ(TryParseEnum<Ease>("OutQuart"), Ease::OutQuart);
}

TEST_F(Animation, ATweenMayDestroyItsTargetAndDiesWithIt) {
    auto& tweens = world.Get<Tweens>();
    SceneObject& box = world.Create("Box");
    // The call is bound to the box that it destroys, so the target vanishes while its own tween is
    // running its callback.
    tweens.DelayedCall(&box, 0.1F, [&] { box.DestroyNow(); });
    const Ref<Tween> shake = tweens.ShakePosition(box, 1, {}).OnComplete([] { ADD_FAILURE(); });
    Pass(2);
    EXPECT_FALSE(shake);
}

TEST_F(Animation, ALegReachesItsTargetWithoutBendingItsKneeBackwards) {
    // The second leg hangs from a turned and scaled hip, and its tip sits below a joint that the solver does not bend.
    for (const auto& [leg, unit] : {std::pair{R"(
name: Hip
CcdSolver: {bones: ["@Hip", "@Knee", "@Foot"], maxIterations: 40}
children:
  - {name: Knee, position: [0, -2, 0], HingeLimit: {axis: [1, 0, 0], min: 5, max: 150}, children: [{name: Foot, position: [0, -2, 0]}]}
)",
                                              1.0F},
                                    {R"(
rotation: [0, 30, 0]
scale: 0.5
children:
  - name: Hip
    position: [0, 4, 0]
    CcdSolver: {bones: ["@Hip", "@Knee", "@Foot"], maxIterations: 40}
    children:
      - name: Knee
        position: [0, -4, 0]
        HingeLimit: {axis: [1, 0, 0], min: 5, max: 150}
        children: [{name: Ankle, position: [0, -3, 0], children: [{name: Foot, position: [0, -1, 0]}]}]
)",
                                     2.0F}}) {
        SCOPED_TRACE(leg);
        const SceneObject& root = Spawn(leg);
        const SceneObject& hip = root.Find<CcdSolver>() != nullptr ? root : *root.FindDescendant("Hip");
        const SceneObject& knee = *hip.FindDescendant("Knee");
        // Taken before solving, because the solver turns the hip and the offsets are meant in its
        // first pose.
        const Pose start = hip.WorldPose();
        for (const Vector3 offset : {Vector3{0, -3, 1}, Vector3{0, -2, -1}}) {
            // The second leg's bones span 4 in its own units against 2 in the first, so its
            // offsets are doubled; its scale of 0.5 makes both tasks the same size in the world.
            const Vector3 target = start.TransformPoint(offset * unit);
            hip.Get<CcdSolver>().SolveFor(target);
            EXPECT_LT(Distance(hip.FindDescendant("Foot")->Position(), target), 0.05F);
            // The bend about the x axis, positive in the allowed direction. The hinge starts at 5
            // degrees, and 0.1 is left for rounding; a knee bent backwards would give a negative
            // angle.
            EXPECT_GT(SignedAngle(Vector3::Down, knee.LocalRotation() * Vector3::Down, Vector3::Right), 4.9F);
        }
    }
}

TEST_F(Animation, ASolverFollowsAChainThatChangedSinceItLastSolved) {
    SceneObject& hip = Spawn(R"(
name: Hip
CcdSolver: {bones: ["@Hip", "@Knee", "@Foot"], maxIterations: 40}
children:
  - {name: Knee, position: [0, -2, 0], children: [{name: Foot, position: [0, -2, 0]}, {name: Ankle, position: [0, -1, 0]}]}
)");
    SceneObject& knee = *hip.FindDescendant("Knee");
    SceneObject& foot = *hip.FindDescendant("Foot");
    auto& solver = hip.Get<CcdSolver>();
    solver.SolveFor({0, -3, 1});
    ASSERT_LT(Distance(foot.Position(), {0, -3, 1}), 0.05F);

    // A joint put between the knee and the foot lengthens the shin.
    foot.SetParent(hip.FindDescendant("Ankle"), Keep::LocalPose);
    // The foot now hangs 1 + 2 = 3 below the knee. The target is about 4.12 away, beyond the old
    // reach of 4 and within the new one of 5.
    solver.SolveFor({0, -4, 1});
    EXPECT_LT(Distance(foot.Position(), {0, -4, 1}), 0.05F);

    // And a limit added to the knee binds it from then on.
    knee.SetLocalRotation(Quaternion::Identity);
    knee.Add<HingeLimit>().Configure(Vector3::Right, 5, 150);
    for (const Vector3 target : {Vector3{0, -3, -1}, Vector3{0, -2.5F, 1.5F}}) {
        solver.SolveFor(target);
        EXPECT_LT(Distance(foot.Position(), target), 0.05F);
        EXPECT_GT(SignedAngle(Vector3::Down, knee.LocalRotation() * Vector3::Down, Vector3::Right), 4.9F);
    }
}

TEST_F(Animation, AHingeKeepsTheTwistAboutItsAxisWithinItsRangeAndSendsTheRestToTheNearerEnd) {
    // Ranges narrow and wide, off the middle, below zero and once round; rotations with every twist and some swing.
    const std::tuple<Vector3, float, float> hinges[] = {{{1, 0, 0}, 5, 150},     {{0, 2, 0}, -30, 30},
                                                        {{1, 1, 0}, -170, -160}, {{0, 0, 1}, 90, 300},
                                                        {{1, 0, 0}, -180, 180},  {{0, 1, 1}, 0, 0}};
    for (const auto& [axis, min, max] : hinges) {
        SceneObject& joint = Spawn("{}");
        joint.SetLocalRotation(Quaternion::Euler({10, 20, 30}));
        auto& hinge = joint.Add<HingeLimit>();
        hinge.Configure(axis, min, max);
        const Quaternion rest = joint.LocalRotation();
        for (float twist = -350; twist <= 350; twist += 12.5F) {
            for (const Vector3 swing : {Vector3::Zero, Vector3{0, 0, 25}, Vector3{40, 0, -10}}) {
                const Quaternion local = rest * Quaternion::AngleAxis(twist, axis) * Quaternion::Euler(swing);
                // The allowed twist, as the wanted one is seen from the middle of the range.
                const float middle = (min + max) / 2;
                // The twist part of a rotation: twice the arctangent of the vector part along the
                // axis over w. A pure turn of 90 degrees gives 2 * atan2(0.707, 0.707), or 90. The
                // swing can alter the twist, so the loop's own number will not do.
                const float wanted = 2 *
                                     std::atan2(Dot(Vector3{(Inverse(rest) * local).x, (Inverse(rest) * local).y,
                                                            (Inverse(rest) * local).z},
                                                    Normalized(axis)),
                                                (Inverse(rest) * local).w) *
                                     DegreesPerRadian;
                // Between 90 and 300 the middle is 195. A wanted 0 is seen from there as 360 and
                // is clamped to 300, which is 60 degrees away, against 90 to the other end.
                const float allowed = Clamp(middle + DeltaAngle(middle, wanted), min, max);
                const Quaternion limited = hinge.Limited(local);
                SCOPED_TRACE(Format("{0} {1}..{2} twist {3} swing {4}", axis, min, max, twist, swing));
                // The swing is dropped altogether: what remains is the rest turned about the axis
                // by the allowed twist.
                EXPECT_LT(Angle(limited, rest * Quaternion::AngleAxis(allowed, axis)), 0.01F);
                // The same quaternion, not only the same rotation, since callers blend it.
                EXPECT_GT(Dot(limited, rest * Quaternion::AngleAxis(allowed, axis)), 0);
            }
        }
    }
}

TEST_F(Animation, ASolverStopsOnceItsChainHoldsStillAndStillReachesAFarTarget) {
    SceneObject& hip = Spawn(R"(
name: Hip
CcdSolver: {bones: ["@Hip", "@Knee", "@Foot"], maxIterations: 12}
children:
  - {name: Knee, position: [0, -2, 0], HingeLimit: {axis: [1, 0, 0], min: 5, max: 150}, children: [{name: Foot, position: [0, -2, 0]}]}
)");
    SceneObject& knee = *hip.FindDescendant("Knee");
    const SceneObject& foot = *hip.FindDescendant("Foot");
    auto& solver = hip.Get<CcdSolver>();

    const auto stretch = [&] {
        hip.SetLocalRotation(Quaternion::Identity);
        knee.SetLocalRotation(Quaternion::AngleAxis(5, Vector3::Right));
    };
    // From a stretched leg the first takes half the iterations, the second, crawling along, ten of them.
    for (const Vector3 target : {Vector3{0, -1.2F, -2.5F}, Vector3{0, -3, -1}}) {
        stretch();
        solver.SolveFor(target);
        EXPECT_LT(Distance(foot.Position(), target), 0.02F) << target;
    }

    // Out of reach straight below a stretched leg, nothing turns.
    stretch();
    // On the line from the hip through the foot and about 12 away, against a reach of 4. The hip
    // already points there and the knee is at the lower end of its hinge, so it cannot open
    // further.
    const Vector3 below = hip.Position() + (foot.Position() - hip.Position()) * 3;
    const Quaternion hipBefore = hip.LocalRotation();
    const Quaternion kneeBefore = knee.LocalRotation();
    solver.SolveFor(below);
    solver.SolveFor(below);
    EXPECT_LT(Angle(hip.LocalRotation(), hipBefore), 0.02F);
    EXPECT_LT(Angle(knee.LocalRotation(), kneeBefore), 0.02F);
}

} // namespace
} // namespace Qel::Platform
