/*
 * Tests how a robot picks, keeps and switches its aim target. The fixture stands in for the zone
 * resolver and the crosshair, and places enemies by their distance in pixels from the crosshair.
 * Target() then advances the time, runs the system once and returns whom the robot aims at.
 */
#include <gtest/gtest.h>

#include "client/support/firing_range.h"
#include "platform/graphics/camera.h"
#include "shared/bots/ai_components.h"
#include "shared/physics/transform_components.h"
#include "shared/players/lifecycle_components.h"
#include "shared/views/view_components.h"
#include "shared/weapons/aim_components.h"
#include "shared/weapons/aiming/aim_resolve_target_system.h"

namespace Qel::Lumo::Client {
namespace {

/// The zones are bands of 50 pixels to each side of the screen's middle.
struct AimingTest : testing::Test, FiringRange, IAimZoneResolver, ICrosshairUI {

    bool IsInZone(AimZone zone, Vector2 point) const override {
        // The higher the zone's number, the narrower it is: zone 0 reaches 150 pixels, zone 1
        // reaches 100 and zone 2 reaches 50, each without its edge.
        return std::abs(point.x - CaptureTargetPosition().x) < 50 * static_cast<float>(3 - static_cast<int>(zone));
    }
    Vector2 CaptureTargetPosition() const override {
        return eye.Get<Platform::Camera>().WorldToScreen({0, 4, 50}).XY();
    }
    void Init() override {}
    void Show() override {}
    void Hide() override {}
    void Hit() override {}
    void Kill() override {}
    void SetPosition(Vector2, bool) override {}
    void SetActiveAim(bool) override {}

    ClientEntity& Show(RukActorId owner, float pixels) {
        ClientEntity& other = Spawn(owner, {});
        other.isVisibleTeam(true);
        Place(other, pixels);
        return other;
    }

    void Place(const ClientEntity& other, float pixels) const {
        // Measures how many pixels one metre covers at a depth of 50. Others are placed at that
        // same depth, so the conversion holds for them.
        const float pixelsPerMetre =
            eye.Get<Platform::Camera>().WorldToScreen({1, 4, 50}).x - CaptureTargetPosition().x;
        other.view().Controller->Transform().SetPosition({pixels / pixelsPerMetre, 0, 50});
    }

    /// After that many seconds of aiming.
    const ClientEntity* Target(float seconds = FrameSeconds) {
        // The time moves before the system runs, so this run already sees the seconds as passed.
        Advance(seconds);
        aiming.Execute();
        return robot.hasAimTarget() ? client.FindEntity(robot.aimTarget().id) : nullptr;
    }

    // The robot is declared before the system, so it exists when that is built.
    ClientEntity& robot = Spawn(Player, {});
    AimResolveTargetSystem aiming{contexts, time, AimSettings(), *this, Player, *this};
};

TEST_F(AimingTest, TakesTheLivingEnemyNearestToTheCrosshair) {
    // The ally stands right at the crosshair and must still be passed over.
    Show(Ally, 0);
    ClientEntity& nearer = Show(Enemy, 30);
    const ClientEntity& farther = Show(Enemy, -80);
    const ClientEntity& weapon = Arm(robot, "Hermits_ARMG");

    EXPECT_EQ(Target(), &nearer);
    EXPECT_EQ(weapon.aimTarget().id, IdOf(nearer));
    nearer.AddDead({});
    EXPECT_EQ(Target(), &farther);
}

TEST_F(AimingTest, TheOuterZoneKeepsATargetButGivesNone) {
    const ClientEntity& enemy = Show(Enemy, 120);
    EXPECT_EQ(Target(), nullptr);
    Place(enemy, 80);
    EXPECT_EQ(Target(), &enemy);
    // At 120 pixels just the widest zone is left: too far to gain a target, as seen above, but
    // enough to keep one.
    Place(enemy, 120);
    EXPECT_EQ(Target(), &enemy);
    EXPECT_EQ(robot.aimTarget().aimZone, AimZoneKind::Normal);
    Place(enemy, 200);
    EXPECT_EQ(Target(), nullptr);
}

TEST_F(AimingTest, AManualLockIsSwitchedByHandAndOutlastsAShortAbsence) {
    const ClientEntity& nearer = Show(Enemy, 10);
    const ClientEntity& farther = Show(Enemy, 70);
    ASSERT_EQ(Target(), &nearer);
    robot.isManualTargetLock(true);
    robot.AddNextTargetRequest({true});
    EXPECT_EQ(Target(), &farther);

    Place(farther, 400);
    // The target is far outside the zones, yet the lock holds for 1.5 s. After one more second,
    // 2.5 in all, it is given up and the nearest enemy is taken.
    EXPECT_EQ(Target(1.5F), &farther);
    EXPECT_EQ(Target(1), &nearer);
    EXPECT_FALSE(robot.isManualTargetLock());
}

} // namespace
} // namespace Qel::Lumo::Client
