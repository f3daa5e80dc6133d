/*
 * Checks the conventions and edge cases of the rotation, vector, angle and curve functions.
 * Rotations are compared by where they take a vector or by the angle between them, since different
 * numbers can describe the same turn. The random inputs use fixed seeds, so a failure can be
 * repeated.
 */
#include <ranges>

#include <gtest/gtest.h>

#include "base/random.h"
#include "platform/math/curve.h"
#include "platform/math/geometry.h"
#include "platform/math/pose.h"
#include "platform/math/quaternion.h"

namespace Qel::Platform {
namespace {

constexpr float Near = 1e-3F;

TEST(Quaternion, TurnsClockwiseInLeftHandedSpaceAboutZThenXThenY) {
    const std::tuple<Vector3, Vector3, Vector3> cases[] = {
        {{0, 90, 0}, Vector3::Forward, Vector3::Right},
        {{90, 0, 0}, Vector3::Forward, Vector3::Down},
        {{0, 0, 90}, Vector3::Right, Vector3::Up},
        {{90, 90, 90}, Vector3::Right, Vector3::Right},
    };
    for (const auto& [angles, from, to] : cases) {
        EXPECT_LT(Distance(Quaternion::Euler(angles) * from, to), Near) << angles;
    }
}

TEST(Quaternion, ItsConstructionsAgreeEvenAtThePoles) {
    Random random(1);
    // At a pitch of 90 or -90 degrees yaw and roll turn about the same axis, so the angles read
    // back may differ while the turn agrees. The half turn makes FromTo join opposite directions,
    // which have no single axis between them.
    std::vector<Vector3> angles{{90, 30, 0}, {-90, 200, 45}, {0, 180, 0}};
    while (angles.size() < 200) {
        angles.push_back({random.NextFloat(-180, 180), random.NextFloat(-180, 180), random.NextFloat(-180, 180)});
    }
    for (const Vector3 degrees : angles) {
        const Quaternion turn = Quaternion::Euler(degrees);
        const Vector3 ahead = turn * Vector3::Forward;
        EXPECT_LT(Angle(Quaternion::Euler(turn.EulerAngles()), turn), 0.2F) << degrees;
        EXPECT_LT(Angle(Quaternion::LookRotation(ahead, turn * Vector3::Up), turn), 0.2F) << degrees;
        EXPECT_LT(Distance(Quaternion::FromTo(Vector3::Forward, ahead) * Vector3::Forward, ahead), Near) << degrees;
    }
}

TEST(Quaternion, AskedAgainItsAnglesAreTheSame) {
    Random random(2);
    std::vector<std::pair<Quaternion, Vector3>> turns;
    for (int i = 0; i < 1000; ++i) {
        const Quaternion turn =
            Quaternion::Euler({random.NextFloat(-180, 180), random.NextFloat(-180, 180), random.NextFloat(-180, 180)});
        turns.emplace_back(turn, turn.EulerAngles());
    }
    // Asking in reverse, after many other turns, and comparing exactly would expose an answer that
    // depends on earlier questions.
    for (const auto& [turn, angles] : turns | std::views::reverse) {
        EXPECT_EQ(turn.EulerAngles(), angles) << turn;
    }
}

TEST(Vector, DegenerateInputGivesNumbers) {
    EXPECT_EQ(Normalized(Vector3{1e-7F, 0, 0}), Vector3::Zero);
    EXPECT_EQ(Angle(Vector3::Zero, Vector3::Up), 0);
    EXPECT_EQ(Quaternion::LookRotation(Vector3::Zero), Quaternion::Identity);
    EXPECT_NEAR(Length(Slerp(Vector3::Forward, Vector3::Back, 0.5F)), 1, Near);
    EXPECT_TRUE(IsFinite(Quaternion::LookRotation(Vector3::Up) * Vector3::Right));
}

TEST(Scalar, AnglesTakeTheShorterWayRound) {
    EXPECT_NEAR(DeltaAngle(350, 10), 20, Near);
    EXPECT_NEAR(DeltaAngle(0, -180), 180, Near);
    // The short way from 10 to 350 is 20 degrees down, and a step of 15 ends at -5. DeltaAngle
    // lets 355 pass as well.
    EXPECT_NEAR(DeltaAngle(0, MoveTowardsAngle(10, 350, 15)), -5, Near);
}

TEST(Curve, HoldsItsEndsAndStepsAtAnInfiniteTangent) {
    const Curve ease = Curve::EaseInOut(1, 10, 3, 20);
    EXPECT_EQ(ease.Evaluate(0), 10);
    // A quarter of the way in, the easing gives 3 * 0.25² - 2 * 0.25³ = 0.15625, and 10 + 10 *
    // 0.15625 = 11.5625.
    EXPECT_NEAR(ease.Evaluate(1.5F), 11.5625F, Near);
    EXPECT_EQ(ease.Evaluate(9), 20);
    EXPECT_EQ(Curve({{0, 1, 0, Infinity}, {1, 5}}).Evaluate(0.99F), 1);
}

} // namespace
} // namespace Qel::Platform
