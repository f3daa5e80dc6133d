/*
 * Exercises the geometry behind the aiming guides and the drawing of their results, in a bare
 * world with no battle running. The arc builders sweep their paths against the physics world, so
 * the tests place box walls and compare end points, lengths and step counts. The drawing views are
 * spawned from small YAML objects, fed points by hand, and read back through the line or decal
 * they write to. The remaining checks need no scene geometry: the source of a shell's speed and
 * the clamping of a leap's landing point.
 */
#include "client/battle/combat_views/abilities/trajectory_guidelines.h"
#include "client/battle/combat_views/combat_content.h"
#include "client/battle/combat_views/weapons/projectile_descriptions.h"
#include "platform/content/platform_content.h"
#include "platform/physics/colliders.h"
#include "platform/support/test_world.h"
#include "shared/abilities/movement_ability_components.h"

namespace Qel::Lumo::Client {
namespace {

/// A bare world that knows the combat views.
struct Guides : ::testing::Test {
    static ContentTypes Types() {
        ContentTypes types = PlatformContent();
        AddCombatContent(types);
        return types;
    }

    // Goes through a real asset file because the views get their settings and references from
    // YAML. The counter gives each spawn its own path, so a second call in one test cannot pick up
    // the first one's file.
    SceneObject& Spawn(const std::string& yaml) {
        const std::string path = Format("Spawned{0}", ++spawned);
        Files::WriteAtomically(folder.Path() / (path + ".yaml"), yaml);
        return assets.Instantiate(path);
    }

    SceneObject& Wall(Vector3 position, Vector3 size) {
        SceneObject& wall = world.Create("Wall");
        wall.SetPosition(position);
        wall.Add<BoxCollider>().SetSize(size);
        return wall;
    }

    // The order of these members matters: the assets are installed into the world and read from
    // the folder, so both must be built before them, and they are destroyed after them.
    Testing::LogGuard log;
    TemporaryFolder folder;
    SceneWorld world;
    Assets& assets = Assets::Install(world, folder.Path(), Types());
    PhysicsWorld& physics = world.Get<PhysicsWorld>();
    int spawned = 0;
};

TEST_F(Guides, AnArcStopsAtTheFirstObstacleAndAnOpenOneAtItsLastStep) {
    ParabolicTrajectoryGuideline arc(physics);
    // The box is 1 deep around z = 15, so its near face stands at 14.5, which is where the arc has
    // to end.
    Wall({0, 0, 15}, {10, 40, 1});
    const ParabolicTrajectoryBuildData blocked = arc.Calc({}, {0, 10, 10}, 10, 0.02F);
    EXPECT_NEAR(blocked.EndPoint.z, 14.5, 0.001);
    EXPECT_EQ(blocked.EndPoint, blocked.Points.back());
    float along = 0;
    for (std::size_t i = 1; i < blocked.Points.size(); ++i) {
        along += Distance(blocked.Points[i - 1], blocked.Points[i]);
    }
    EXPECT_NEAR(blocked.Distance, along, 0.01);

    // Starting at z = 20 puts the same wall behind the arc, so only the step limit can end it.
    const ParabolicTrajectoryBuildData open = arc.Calc({0, 0, 20}, {0, 10, 10}, 10, 0.02F);
    EXPECT_EQ(open.Points.size(), static_cast<std::size_t>(ParabolicTrajectoryGuideline::MaxIteration));
    EXPECT_LT(open.EndPoint.y, -1) << "an arc that meets nothing keeps falling until its last step";
}

TEST_F(Guides, AnArcLeavesOutItsFirstMetresAndWidensWithItsLength) {
    SceneObject& view = Spawn(R"(ViewParabolicTrajectoryGuideline: {lineRenderer: "@", clampStartDistance: 3}
Line: {})");
    auto& drawer = view.Get<ViewParabolicTrajectoryGuideline>();
    // With the clamp at 3 the cut falls between z = 2 and z = 4: a new point is made at 3, and 4
    // and 60 follow it, which gives the three points expected below.
    const std::vector<Vector3> points{{0, 0, 0}, {0, 0, 2}, {0, 0, 4}, {0, 0, 60}};

    drawer.Draw({std::span(points).first(2), points[1], 2});
    EXPECT_EQ(view.Get<Line>().Points().size(), 1U) << "an arc shorter than the clamp draws nothing";

    drawer.Draw({points, points.back(), 60});
    const std::vector<Vector3>& drawn = view.Get<Line>().Points();
    ASSERT_EQ(drawn.size(), 3U);
    EXPECT_EQ(drawn[0], Vector3(0, 0, 3));
    EXPECT_EQ(drawn[2], points.back());
}

TEST_F(Guides, ARingTakesTheLookOfTheNearerOrFartherDistanceBeyondThem) {
    SceneObject& view = Spawn(R"(ViewRadiusGuideline:
  projector: "@"
  minConfig: {distance: 10, thickness: 0.1}
  maxConfig: {distance: 50, thickness: 0.3}
Decal: {})");
    auto& ring = view.Get<ViewRadiusGuideline>();
    ring.Init();
    // Between the two configs the thickness is interpolated by distance: at 30 the share is (30 -
    // 10) / (50 - 10) = 0.5, so 0.1 + 0.5 * 0.2 = 0.2. At 90 it stays at the far config's 0.3
    // instead of growing on.
    const auto thicknessAt = [&](float distance) {
        ring.Draw({}, {0, 0, distance}, 4);
        return view.Get<Decal>().OwnMaterial()->GetFloat(MaterialProperty::Thickness);
    };
    EXPECT_FLOAT_EQ(thicknessAt(10), 0.1F);
    EXPECT_FLOAT_EQ(thicknessAt(30), 0.2F);
    EXPECT_FLOAT_EQ(thicknessAt(90), 0.3F);
    EXPECT_EQ(view.Position(), Vector3(0, 0, 90));
    EXPECT_EQ(view.Get<Decal>().Size(), Vector2(4, 4));
}

TEST_F(Guides, AShellsArcEndsAtTheMapAtItsLengthOrAfterItsLastStepWithoutSpeedOrGravity) {
    // The slab is 1 thick around y = -0.5, so its top, the ground, lies at y = 0.
    Wall({0, -0.5F, 0}, {400, 1, 400});
    SpitfireAbilityGuideline::Trajectory arc;
    SpitfireAbilityGuideline::BuildArc(physics, {0, 2, 0}, {0, 10, 20}, 9.8F, 0.02F, 1000, arc);
    EXPECT_NEAR(arc.LastPoint.y, 0, 0.01) << "it comes down on the ground";
    EXPECT_GT(arc.LastPoint.z, 40);

    // Without gravity the shell stays 2 above the ground and moves 300 * 0.02 = 6 a step. The
    // length is checked by whole steps, so the arc may overshoot 100, but by no more than one
    // step; 17 steps make 102.
    SpitfireAbilityGuideline::BuildArc(physics, {0, 2, 0}, {0, 0, 300}, 0, 0.02F, 100, arc);
    EXPECT_GT(arc.Distance, 100);
    EXPECT_LT(arc.Distance, 107) << "it stops once it has flown its length";

    // A shell that never moves neither hits anything nor uses up its length, so the step limit is
    // what keeps the loop finite. The extra point is the start. The same trajectory object is
    // reused on purpose of the counts: nothing of the previous arc may remain in it.
    SpitfireAbilityGuideline::BuildArc(physics, {0, 2, 0}, {}, 0, 0.02F, 1000, arc);
    EXPECT_EQ(arc.Points.size(), static_cast<std::size_t>(SpitfireAbilityGuideline::MaxShellSteps) + 1);
    EXPECT_EQ(arc.Distance, 0);
}

// The arc of a shell and the balance of its weapon take one speed: the table's, or else the template's.
TEST_F(Guides, AShellsSpeedIsItsTablesOrElseItsTemplates) {
    const auto& shell = Spawn("SimpleProjectileDescription: {speed: 120}").Get<SimpleProjectileDescription>();
    const Model::AttributeValueDefinition<float> speed = shell.SpeedAttr();
    EXPECT_EQ(speed.Key, Model::MetaPredefinedAttributes::Weapon.ProjectileSpeed);
    EXPECT_EQ(speed.DefaultValue, 120);
    EXPECT_EQ(speed.MetaToCoreValueConverter(Engine::BundleValue(80.5)), 80.5F);
}

TEST(LeaperGuide, TheLandingIsPulledIntoReachAndPushedOutToTheShortestLeap) {
    LeaperAbilityComponent leap;
    leap.jumpDistance = 30;
    leap.minJumpDistance = 8;
    leap.maxJumpHeight = 6;
    const Vector3 robot{10, 2, 10};

    // The reach is measured in three dimensions, so the height gained counts towards the 30 as
    // well.
    const Vector3 far = LeaperAbilityGuideline::ClampEndPoint(leap, robot, robot + Vector3(0, 40, 300));
    EXPECT_NEAR(Distance(far, robot), 30, 0.01);
    EXPECT_LE(far.y - robot.y, 6.01F);

    // This offset is only about 1.4 long. It is pushed out to 8 and levelled to the robot's own
    // height, so a point at its feet does not aim the leap into the ground.
    const Vector3 feet = LeaperAbilityGuideline::ClampEndPoint(leap, robot, robot + Vector3(1, -1, 0));
    EXPECT_NEAR(Distance(feet, robot), 8, 0.01);
    EXPECT_EQ(feet.y, robot.y);

    // About 15.3 away and 3 up, this lies within all three limits and must come back exactly as
    // given.
    const Vector3 near = robot + Vector3(0, 3, 15);
    EXPECT_EQ(LeaperAbilityGuideline::ClampEndPoint(leap, robot, near), near);
}

} // namespace
} // namespace Qel::Lumo::Client
