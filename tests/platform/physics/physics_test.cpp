#include <gtest/gtest.h>

#include "platform/physics/character_controller.h"
#include "platform/physics/physics_world.h"
#include "platform/support/test_world.h"

namespace Qel::Platform {
namespace {

constexpr float Near = 0.01F;

struct Physics : testing::Test, Testing::TestWorld {
    PhysicsWorld& physics = world.Get<PhysicsWorld>();
};

TEST_F(Physics, RaysAndSpheresMeetEveryShapeAtItsSurface) {
    const std::tuple<const char*, float, float> shapes[] = {
        {"BoxCollider: {size: 2}", 9, 8.5F},
        {"rotation: [0, 45, 0], BoxCollider: {size: 2}", 8.586F, 8.086F},
        {"scale: 3, SphereCollider: {radius: 1}", 7, 6.5F},
        {"CapsuleCollider: {radius: 2, height: 8}", 8, 7.5F},
        {"MeshCollider: {shape: wedge, size: [4, 4, 4]}", 10, 9.293F},
    };
    for (const auto& [shape, ray, sphere] : shapes) {
        SceneObject& object = Spawn(Format("{{position: [0, 0, 10], {0}}}", shape));
        EXPECT_NEAR(physics.Raycast({}, Vector3::Forward).value().distance, ray, Near) << shape;
        EXPECT_NEAR(physics.SphereCast({}, 0.5F, Vector3::Forward).value().distance, sphere, Near) << shape;
        EXPECT_FALSE(physics.Raycast({}, Vector3::Forward, ray - 0.1F)) << shape;
        object.DestroyNow();
    }
}

TEST_F(Physics, QueriesRespectLayersTriggersAndTheLatestMove) {
    SceneObject& row = Spawn(R"(
children:
  - {name: Far, position: [0, 0, 30], BoxCollider: {}}
  - {name: Robot, position: [0, 0, 20], layer: 8, BoxCollider: {}}
  - {name: Zone, position: [0, 0, 10], BoxCollider: {isTrigger: true}}
)");
    const auto names = [&](LayerMask layers, Triggers triggers) {
        std::array<CastHit, 4> hits;
        std::string text;
        const int count =
            physics.CastAll({.direction = Vector3::Forward, .layers = layers, .triggers = triggers}, hits);
        for (const CastHit& hit : std::span(hits).first(count)) {
            text += hit.body->Name();
        }
        return text;
    };
    EXPECT_EQ(names(LayerMask::All, Triggers::Hit), "ZoneRobotFar");
    EXPECT_EQ(names(LayerMask::Of(0), Triggers::Ignore), "Far");
    // Its move is still pending on the old layer when it gets the new one.
    row.FindChild("Robot")->SetPosition({0, 0, 21});
    row.FindChild("Robot")->SetLayer(0);
    EXPECT_EQ(names(LayerMask::Of(0), Triggers::Ignore), "RobotFar");
    EXPECT_EQ(names(LayerMask::Of(8), Triggers::Ignore), "");
    row.SetEulerAngles({0, 180, 0});
    EXPECT_EQ(names(LayerMask::All, Triggers::Hit), "");
    EXPECT_EQ(physics.OverlapSphere({0, 0, -25}, 5).size(), 2U);
}

TEST_F(Physics, ATriggerReportsEachVisitOnce) {
    struct Gate final : SceneComponent, ITriggerListener {
        std::string heard;
        void OnTriggerEnter(Collider&) override { heard += "in "; }
        void OnTriggerExit(Collider&) override { heard += "out "; }
    };
    const Gate& gate = Spawn("BoxCollider: {size: 4, isTrigger: true}").Add<Gate>();
    SceneObject& visitor = Spawn("{PhysicsBody: {}, SphereCollider: {}}");
    for (const float x : {-5.0F, -1.0F, 1.0F, 5.0F, 6.0F}) {
        visitor.SetPosition({x, 0, 0});
        Pass(FrameSeconds);
    }
    EXPECT_EQ(gate.heard, "in out ");
}

TEST_F(Physics, ACapsuleClimbsSlidesOrStops) {
    const struct {
        const char* name;
        const char* obstacle;
        Vector3 velocity;
        Bounds end;
    } walks[] = {
        {"ramp",
         "position: [0, 5, 12], MeshCollider: {shape: wedge, size: [10, 10, 20]}",
         {0, 0, 5},
         {{0, 3.5F, 9}, {0.01F, 1, 1.5F}}},
        {"step",
         "position: [0, 0, 12], BoxCollider: {size: [10, 0.5, 20]}",
         {0, 0, 5},
         {{0, 0.3F, 10}, {0.01F, 0.05F, 0.2F}}},
        {"ledge",
         "position: [0, 0, 12], BoxCollider: {size: [10, 1.6, 20]}",
         {0, 0, 5},
         {{0, 0, 1.45F}, {0.01F, 0.1F, 0.1F}}},
        {"wall",
         "position: [0, 0, 3], BoxCollider: {size: [90, 9, 2]}",
         {3, 0, 3},
         {{6, 0, 1.45F}, {0.1F, 0.1F, 0.05F}}},
        {"cliff",
         "position: [0, 10, 7], MeshCollider: {shape: wedge, size: [10, 20, 10]}",
         {0, 0, 5},
         {{0, 0.2F, 1.8F}, {0.01F, 0.25F, 0.4F}}},
        {"foil",
         "position: [0, 0, 20], BoxCollider: {size: [90, 9, 0.01]}",
         {0, 0, 100},
         {{0, 0, 19.45F}, {0.01F, 0.1F, 0.05F}}},
    };
    for (const auto& walk : walks) {
        SceneObject& yard = Spawn(Format(R"(
children:
  - {{position: [0, -1, 0], BoxCollider: {{size: [200, 2, 200]}}}}
  - {{{0}}}
  - {{position: [0, 0.1, 0], CharacterController: {{center: [0, 1, 0]}}}}
)",
                                         walk.obstacle));
        auto& walker = *yard.FindInChildren<CharacterController>();
        for (int frame = 0; frame < 120; ++frame) {
            walker.Move((walk.velocity + Vector3::Down * 5) * FrameSeconds);
        }
        EXPECT_TRUE(walk.end.Contains(walker.Object().Position()))
            << walk.name << " ends at " << walker.Object().Position();
        EXPECT_TRUE(walker.IsGrounded()) << walk.name;
        yard.DestroyNow();
    }
}

} // namespace
} // namespace Qel::Platform
