/*
 * Checks geometry and scene helpers, some as plain calculations and some inside a small test
 * world. In the scene tests objects are created first, then the world is ticked or passed so that
 * destruction and drawing take effect, and only then are results read. Expected values come from
 * figures that can be worked out by hand, such as 3-4-5 triangles, box faces and rings of a
 * hexagon. Order matters in many of the results, so whole lists are compared.
 */
#include "platform/scene/debug_lines.h"
#include "platform/support/test_world.h"
#include "shared/foundation/debug_shapes.h"
#include "shared/foundation/engine_json_converters.h"
#include "shared/foundation/job_raycasts.h"
#include "shared/foundation/math_utils.h"
#include "shared/foundation/scene_geometry.h"
#include "shared/foundation/targets_collection.h"
#include "shared/views/hierarchy.h"
#include "shared/views/view_controller.h"

namespace Qel::Lumo::Shared {
namespace {

// Has no behaviour; it marks the object where another view begins and the search for nodes has to
// stop.
struct NestedView final : ViewControllerBase {};

NodeLocator& AddNode(SceneObject& parent, const std::string& id, HierarchyNodeTag tag) {
    auto& node = parent.AddChild(id).Add<NodeLocator>();
    node.id = id;
    node.tags = {tag};
    return node;
}

TEST(HierarchyLocator, FindsLivingNodesByIdAndTagButNotInsideNestedViews) {
    using enum HierarchyNodeTag;
    Qel::Testing::TestWorld scene;
    SceneObject& robot = scene.world.Create("Robot");
    NodeLocator& mount = AddNode(robot, "1", Weapon);
    // It shares its id with the mount and differs by tag, so the pair is the key. It is also
    // inactive, and must be found all the same.
    NodeLocator& slot = AddNode(robot, "1", Ability);
    slot.Object().SetActive(false);
    // The node lies below an object with its own view, so the robot's locator must not see it.
    AddNode(mount.Object().AddChild("Turret").Add<NestedView>().Object(), "2", Weapon);
    // Added after the nested view, this node shows that skipping that branch does not end the walk
    // through its siblings.
    NodeLocator& afterNestedView = AddNode(mount.Object(), "3", Weapon);

    const auto locator = HierarchyLocator::CreateFrom(robot);
    const HierarchyId first = HierarchyId::ValueOf("1");
    EXPECT_EQ(locator->FindNode(first, Weapon), &mount);
    EXPECT_EQ(locator->FindNode(first, Ability), &slot);
    EXPECT_EQ(locator->FindNode(HierarchyId::ValueOf("3"), Weapon), &afterNestedView);
    EXPECT_EQ(locator->FindNode(HierarchyId::ValueOf("2"), Weapon), nullptr);

    // The locator was built while the mount lived, so it must notice the destruction and not hand
    // out a dead pointer.
    mount.Object().Destroy();
    scene.Pass(0.1F);
    EXPECT_EQ(locator->FindNode(first, Weapon), nullptr);

    // A second living node with the same id and tag makes the lookup ambiguous, so building the
    // locator throws.
    AddNode(robot, "1", Ability);
    EXPECT_ANY_THROW(HierarchyLocator::CreateFrom(robot));
}

TEST(MathExt, AnglesWrapToTheirHalfOpenRanges) {
    // The signed range leaves out -180 and keeps 180; the full range keeps 0 and leaves out 360.
    // So -450 becomes -90 or 270.
    for (const auto [angle, signedAngle, fullAngle] :
         {std::array{190.0F, -170.0F, 190.0F}, {-180, 180, 180}, {720, 0, 0}, {-450, -90, 270}}) {
        EXPECT_FLOAT_EQ(MathExt::ClampAngle180(angle), signedAngle) << angle;
        EXPECT_FLOAT_EQ(MathExt::ClampAngle360(angle), fullAngle) << angle;
    }
}

TEST(MathUtils, AProjectileLeadsItsTargetAsFarAsItMayAndCan) {
    const auto intercept = [](Vector3 velocity, float maxTime) {
        return MathUtils::InterceptDirection({0, 0, 40}, {}, velocity, 50, maxTime);
    };
    // A limit of 0 means none. After one second the target is at (30, 0, 40), exactly 50 away,
    // which the projectile covers in that second.
    EXPECT_LT(Distance(*intercept({30, 0, 0}, 0), Vector3(30, 0, 40)), 0.001F);
    // In half a second the projectile flies 25 of the 40, so the velocity is scaled to 18.75.
    // Flight then takes 40 / sqrt(50² - 18.75²), about 0.863 seconds, and 18.75 * 0.863 gives
    // 16.18.
    EXPECT_LT(Distance(*intercept({30, 0, 0}, 0.5F), Vector3(16.18F, 0, 40)), 0.01F)
        << "as if it moved at 25/40 of its speed";
    EXPECT_FALSE(intercept({60, 0, 0}, 0));
    EXPECT_FALSE(intercept({0, 0, 60}, 0)) << "it flees faster than the projectile flies";
    EXPECT_FALSE(intercept({0, 0, 50}, 0));
    // Moving sideways at the projectile's own speed, the target uses up all of it and nothing is
    // left to close the 40.
    EXPECT_FALSE(intercept({50, 0, 0}, 0));
    EXPECT_LT(Distance(*intercept({0, 0, -50}, 0), Vector3(0, 0, 20)), 0.001F) << "equal speeds meet half way";
    EXPECT_EQ(intercept({}, 0), Vector3(0, 0, 40));
}

TEST(JobRaycasts, EachRequestAppendsABlockOfFixedSize) {
    Qel::Testing::TestWorld scene;
    scene.Spawn("{position: [0, 0, 5], components: [{BoxCollider: {size: [2, 2, 2]}}]}");
    scene.Spawn("{position: [0, 0, 9], components: [{BoxCollider: {size: [2, 2, 2]}}]}");
    // The first query starts at x = 1.2, outside the boxes, whose sides are at x = 1; the second
    // goes straight through both.
    const CastQuery requests[] = {{{1.2F, 0, 0}, Vector3::Forward, 20, 0.5F}, {{}, Vector3::Forward, 20, 0.5F}};

    std::vector<CastHit> hits;
    // Three places are kept for each query and unused ones have no collider, so a caller finds
    // query i at i * 3. The sphere cast adds one place per query behind them without clearing the
    // list.
    JobRaycasts::Raycast(scene.world.Get<PhysicsWorld>(), requests, 3, hits);
    JobRaycasts::Spherecast(scene.world.Get<PhysicsWorld>(), requests, hits);
    std::vector<int> distances;
    for (const CastHit& hit : hits) {
        distances.push_back(hit.collider ? RoundToInt(hit.distance * 10) : -1);
    }
    // The front faces are at z = 4 and 8, hence 40 and 80. A sphere of radius 0.5 stops at 3.5
    // head on; from x = 1.2 it meets the edge at 4 - sqrt(0.25 - 0.04), about 3.54, which also
    // rounds to 35.
    EXPECT_EQ(distances, (std::vector{-1, -1, -1, 40, 80, -1, 35, 35}));
}

struct Placed {
    Vector3 position;
    Matrix4 matrix{1};

    void Describe(Fields& fields) {
        EngineJsonConverters::Describe(fields, "position", position);
        EngineJsonConverters::Describe(fields, "matrix", matrix);
    }
};

TEST(EngineJsonConverters, WriteListsOfNumbersAndReadGapsAsZero) {
    // The matrix is written column by column, so the translation 7, 8, 9 stands in the last group
    // of four.
    const Document written = Json::Parse(ToJson(Placed{{1, 2, 3}, ToMatrix({.position = {7, 8, 9}})}));
    using Lists = std::map<std::string, std::map<std::string, std::vector<float>>>;
    EXPECT_EQ(FromDocument<Lists>(written),
              (Lists{{"position", {{"v", {1, 2, 3}}}},
                     {"matrix", {{"m", {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 7, 8, 9, 1}}}}}));
    EXPECT_EQ(MultiplyPoint(FromDocument<Placed>(written).matrix, {}), Vector3(7, 8, 9));
    // A null and a missing number both read as 0, so a short list is accepted.
    EXPECT_EQ(FromJson<Placed>(R"({"position": {"v": [null, 5]}})").position, Vector3(0, 5, 0));
}

TEST(DebugShapes, AnEllipseOfFourSegmentsIsAClosedRhombusAcrossItsUpAxis) {
    Qel::Testing::TestWorld scene;
    auto& lines = scene.world.Get<DebugLines>();
    // Around a centre at x = 1, the radius of 2 reaches x = -1 and 3, and the radius of 3 along
    // forward reaches z = 3 and -3.
    DebugUtils::DrawEllipseGizmo(lines, {1, 0, 0}, Vector3::Forward, Vector3::Up, 2, 3, 4, Color::Red);
    scene.world.Tick(0.1F);
    // Its x axis is to the left, looking down the up axis with forward at the top.
    const std::vector<Vector3> corners{{1, 0, 3}, {-1, 0, 0}, {1, 0, -3}, {3, 0, 0}};
    ASSERT_EQ(lines.Lines().size(), 4U);
    // The remainder sends the end of the last segment back to the first corner, which checks that
    // the outline closes.
    for (std::size_t i = 0; i < corners.size(); ++i) {
        EXPECT_EQ(lines.Lines()[i].from, corners[i]) << i;
        EXPECT_EQ(lines.Lines()[i].to, corners[(i + 1) % corners.size()]) << i;
    }
}

// A box gizmo and a "capsule", which is a sphere: each a see-through solid of the given alpha inside its wires.
TEST(DebugShapes, FilledGizmosAreSeeThroughSolidsInsideTheirWires) {
    Qel::Testing::TestWorld scene;
    auto& lines = scene.world.Get<DebugLines>();
    DebugUtils::DrawBoxGizmo(lines, {0, 1, 0}, {2, 4, 6}, Color::Red, 0.25F);
    DebugUtils::DrawCapsule(lines, {5, 0, 0}, 1.5F, Color::Blue, 0.5F);
    scene.world.Tick(0.1F);
    ASSERT_EQ(lines.Solids().size(), 2U);
    const DebugLines::Solid& box = lines.Solids()[0];
    EXPECT_EQ(box.shape, DebugLines::SolidShape::Box);
    EXPECT_EQ(box.size, Vector3(2, 4, 6));
    EXPECT_EQ(box.color, Color::Red.WithAlpha(0.25F));
    const DebugLines::Solid& sphere = lines.Solids()[1];
    EXPECT_EQ(sphere.shape, DebugLines::SolidShape::Sphere);
    EXPECT_EQ(sphere.center, Vector3(5, 0, 0));
    // Size is the full extent, so a radius of 1.5 gives 3 on each axis.
    EXPECT_EQ(sphere.size, Vector3(3, 3, 3));
    EXPECT_EQ(sphere.color, Color::Blue.WithAlpha(0.5F));
    // Comparing the whole colour, alpha included, counts only opaque red lines, so the blue rings
    // stay out.
    const auto wires = std::ranges::count_if(lines.Lines(), [](const auto& line) { return line.color == Color::Red; });
    EXPECT_EQ(wires, 12) << "the box's edges, opaque";
    EXPECT_EQ(lines.Lines().size(), 12U + 3 * 16) << "and the sphere's three rings";
    // Nothing is drawn again before this tick, so the solids of the previous frame must be gone.
    scene.world.Tick(0.1F);
    EXPECT_TRUE(lines.Solids().empty()) << "for one frame";
}

TEST(GridUtils, AHexagonOfPointsTwoApartIsNearestFirstAndTheSameEachTimeItsRadiusIsAsked) {
    // Radii asked in turn, as zones of a few sizes are laid one after another.
    const std::map<float, std::size_t> counts{{0.0F, 1}, {2.0F, 7}, {3.0F, 7}, {4.0F, 19}, {6.0F, 37}};
    std::map<float, std::vector<Vector3>> first;
    // The second round repeats all radii after larger and smaller ones were asked, so a result
    // that depended on earlier calls would differ from the first.
    for (int round = 0; round < 2; ++round) {
        for (const auto& [radius, count] : counts) {
            const std::vector<Vector3> points = GridUtils::GetHexagonPoints(radius);
            // With a spacing of 2, ring k adds 6k points: 1, 7, 19, 37. Radius 3 stays at 7
            // because the second ring starts at 2 * sqrt(3), about 3.46. Stopping here on a wrong
            // count also keeps front() from reading an empty list.
            ASSERT_EQ(points.size(), count) << radius;
            EXPECT_EQ(points.front(), Vector3::Zero);
            for (std::size_t i = 1; i < points.size(); ++i) {
                EXPECT_LE(LengthSquared(points[i - 1]), LengthSquared(points[i]));
                EXPECT_LE(Length(points[i]), radius + 0.01F);
                // Each point lies two from one nearer the middle.
                float nearest = Infinity;
                // Looking only at earlier points is enough, because the list is sorted outwards
                // and a neighbour nearer the middle has already come.
                for (std::size_t j = 0; j < i; ++j) {
                    nearest = std::min(nearest, Distance(points[j], points[i]));
                }
                EXPECT_NEAR(nearest, 2, 1e-4F);
            }
            if (round == 0) {
                first[radius] = points;
            } else {
                EXPECT_EQ(points, first[radius]) << radius;
            }
        }
    }
}

TEST(Targets, AreASetWalkedInTheOrderAddedThatForgetsWhatIsGone) {
    Qel::Testing::TestWorld scene;
    SceneObject& first = scene.world.Create("First");
    SceneObject& second = scene.world.Create("Second");
    SceneObject& third = scene.world.Create("Third");
    TargetsCollection targets;
    // Added in another order than created, and once twice: the repeat is ignored and the second
    // object keeps its first place.
    targets.Add(second);
    targets.Add(first);
    targets.Add(second);
    targets.Add(third);
    EXPECT_EQ(targets.Targets(), (std::vector<SceneObject*>{&second, &first, &third}));
    targets.Remove(first);
    // It is destroyed without being removed, and the collection has to drop it by itself once the
    // world has passed.
    third.Destroy();
    scene.Pass(0.1F);
    EXPECT_EQ(targets.Targets(), (std::vector<SceneObject*>{&second}));
    EXPECT_FALSE(targets.Contains(first));
    EXPECT_TRUE(targets.Contains(second));
}

} // namespace
} // namespace Qel::Lumo::Shared
