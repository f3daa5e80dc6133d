/*
 * Checks batched hit scans against a single wall, and then a cheap bounds test against a
 * collider's true nearest point. A scan returns a handle at once; its hit can be read after the
 * batch has filled up or been dispatched, and a released handle has to stay released when its
 * batch is used again.
 */
#include "base/random.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics_world.h"
#include "platform/support/test_world.h"
#include "shared/motion/physics_utils.h"
#include "shared/targeting/hit_scans_service.h"

namespace Qel::Lumo::Shared {
namespace {

TEST(HitScans, AreAnsweredWhenTheirBatchIsFullOrDispatchedAndOutliveNoRelease) {
    Qel::Testing::TestWorld scene;
    SceneObject& wall = scene.world.Create("Wall");
    wall.SetPosition({0, 0, 10});
    wall.Add<BoxCollider>();
    HitScansService scans(scene.world.Get<PhysicsWorld>(), 2, 2);
    const auto ray = [&](float distance) {
        return scans.ScheduleRaycast({}, Vector3::Forward, distance, LayerMask::All);
    };

    const HitScanHandle far = ray(20);
    EXPECT_FALSE(far.IsCompleted());
    EXPECT_ANY_THROW(far.GetHit());
    // The second ray fills the batch, which answers both handles. The wall's near face is at 10 -
    // 0.5 = 9.5, so the ray of length 20 hits it and the one of length 5 does not.
    const HitScanHandle near = ray(5);
    EXPECT_NEAR(far.GetHit().distance, 9.5, 0.001);
    EXPECT_FALSE(near.GetHit().collider);

    const HitScanHandle sphere = scans.ScheduleSpherecast({}, 1, Vector3::Forward, 20, LayerMask::All);
    // One cast does not fill a batch of two, so it has to be dispatched by hand. The sphere's
    // centre stops its radius short of the wall, at 9.5 - 1 = 8.5.
    scans.ExecuteScheduledCastsAsync();
    EXPECT_NEAR(sphere.GetHit().distance, 8.5, 0.01);

    far.Release();
    near.Release();
    // Four casts fill two batches, enough to take up the released one again.
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(ray(5).IsReleased());
    }
    EXPECT_TRUE(far.IsReleased()) << "though its batch is in use again";
}

/// A point that is not near the box around a collider is no nearer to the collider's nearest point on some axis, so
/// the test of the nearest point may be spared.
TEST(PhysicsUtils, APointFarFromTheBoundsIsFarFromTheNearestPoint) {
    Qel::Testing::TestWorld scene;
    SceneObject& ramp = scene.world.Create("Ramp");
    // The tilt makes the box around the ramp larger than the ramp, so points can be near the
    // bounds and still far from the collider.
    ramp.SetPositionAndRotation({3, 1, -2}, Quaternion::Euler(20, 35, 10));
    ramp.Add<BoxCollider>().SetSize({4, 0.5F, 6});
    const Collider& collider = ramp.Get<BoxCollider>();
    const Vector3 reach{0.02F, 0.2F, 0.02F};
    Random random(3);
    int near = 0;
    for (int i = 0; i < 2000; ++i) {
        const Vector3 point = collider.WorldBounds().center +
                              Vector3{random.NextFloat(-6, 6), random.NextFloat(-4, 4), random.NextFloat(-6, 6)};
        const Vector3 apart = Abs(collider.ClosestPoint(point) - point);
        if (!PhysicsUtils::IsNearBounds(collider, point, reach)) {
            // One axis beyond half the reach is enough, for example more than 0.1 in height.
            EXPECT_TRUE(apart.x > reach.x / 2 || apart.y > reach.y / 2 || apart.z > reach.z / 2) << i;
        } else {
            ++near;
        }
    }
    // Makes sure that the sample holds points of both kinds; a test that called every point far
    // would fail here.
    EXPECT_GT(near, 100);
}

} // namespace
} // namespace Qel::Lumo::Shared
