#include "platform/physics/colliders.h"
#include "platform/physics/physics_world.h"
#include "platform/support/test_world.h"
#include "shared/physics/hit_scans_service.h"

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
    const HitScanHandle near = ray(5);
    EXPECT_NEAR(far.GetHit().distance, 9.5, 0.001);
    EXPECT_FALSE(near.GetHit().collider);

    const HitScanHandle sphere = scans.ScheduleSpherecast({}, 1, Vector3::Forward, 20, LayerMask::All);
    scans.ExecuteScheduledCastsAsync();
    EXPECT_NEAR(sphere.GetHit().distance, 8.5, 0.01);

    far.Release();
    near.Release();
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(ray(5).IsReleased());
    }
    EXPECT_TRUE(far.IsReleased()) << "though its batch is in use again";
}

} // namespace
} // namespace Qel::Lumo::Shared
