#include <gtest/gtest.h>

#include "base/fields.h"
#include "platform/animation/clip_player.h"
#include "platform/behaviour/behaviour_tree.h"
#include "platform/navigation/nav_mesh.h"
#include "platform/navigation/navigation.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/physics_world.h"
#include "platform/support/test_world.h"

namespace Qel::Platform {
namespace {

/// Walks its object along the agent's path.
struct WalkTo final : TreeTask {
    Vector3 goal;

    void Describe(Fields& fields) override { fields("goal", goal); }
    void OnStart() override { Object().Get<PathAgent>().SetDestination(goal); }
    TaskStatus OnUpdate() override {
        auto& agent = Object().Get<PathAgent>();
        if (agent.Status() != PathStatus::Complete || agent.RemainingDistance() < 0.5F) {
            return SuccessIf(agent.Status() == PathStatus::Complete);
        }
        const Vector3 heading = Normalized((agent.Corners().at(1) - Object().Position()).WithY(0));
        Object().Get<CharacterController>().Move((heading * 8 + Vector3::Down * 5) * Tree().Time().delta);
        return TaskStatus::Running;
    }
};

/// Drives its object at one velocity for a while, pressed to the ground.
struct Dash final : TreeTask {
    Vector3 velocity;
    float seconds = 0;
    float left = 0;

    void Describe(Fields& fields) override {
        fields("velocity", velocity);
        fields("seconds", seconds);
    }
    void OnStart() override { left = seconds; }
    TaskStatus OnUpdate() override {
        Object().Get<CharacterController>().Move((velocity + Vector3::Down * 5) * Tree().Time().delta);
        left -= Tree().Time().delta;
        return left > 0 ? TaskStatus::Running : TaskStatus::Success;
    }
};

struct CloseGate final : TreeTask {
    TaskStatus OnUpdate() override { return SuccessIf(World().FindFirst<ClipPlayer>()->Play()); }
};

struct SeesGate final : TreeCondition {
    TaskStatus OnUpdate() override {
        const auto hit = World().Get<PhysicsWorld>().Raycast(Object().Position() + Vector3::Up, Vector3::Forward);
        return SuccessIf(hit && hit->body->Name() == "Gate");
    }
};

struct Courtyard : testing::Test, Testing::TestWorld {
    Courtyard() {
        assets.Types().Add<WalkTo>("WalkTo");
        assets.Types().Add<Dash>("Dash");
        assets.Types().Add<CloseGate>("CloseGate");
        assets.Types().Add<SeesGate>("SeesGate");
        Write("Kit/Block", "{params: {size: 1}, BoxCollider: {size: $size, center: [0, '= $size.y / 2', 0]}}");
        Write("Kit/Terrace", R"(
children:
  - {position: [0, 1, -8], MeshCollider: {shape: wedge, size: [6, 2, 8]}}
  - {use: Kit/Block, with: {size: [8, 2, 8]}}
  - {use: Kit/Block, position: [0, 0, 2], with: {size: [8, 2.25, 4]}}
)");
        Write("Scenes/Yard", R"(
children:
  - {use: Kit/Block, position: [0, -1, 0], with: {size: [70, 1, 70]}, NavigationSurface: {agentRadius: 1, agentHeight: 2, maxClimb: 0.4}}
  - {use: Kit/Block, name: Wall, position: [0, 0, -10], with: {size: [20, 4, 1]}}
  - {use: Kit/Block, name: Pillar, position: [20, 0, 0], with: {size: [8, 9, 8]}}
  - {use: Kit/Terrace, position: [0, 0, 15]}
  - use: Kit/Block
    name: Gate
    with: {size: [8, 6, 1]}
    position: [0, 20, 25]
    PhysicsBody: {}
    ClipPlayer: {clips: [{name: Close, tracks: [{property: position.y, keys: [[0, 20], [1, 0]]}]}]}
  - name: Walker
    position: [0, 0.1, -20]
    layer: 8
    CharacterController: {center: [0, 1, 0]}
    PathAgent: {}
    BehaviourTree:
      root:
        type: Sequence
        children:
          - {type: WalkTo, goal: [0, 2.25, 17]}
          - {type: Inverter, child: SeesGate}
          - CloseGate
          - {type: Repeater, until: Success, child: SeesGate}
  - {use: Kit/Block, name: Foil, position: [-25, 0, -15], with: {size: [10, 4, 0.01]}}
  - {name: Cliff, position: [-33, 10, -20], rotation: [0, -90, 0], MeshCollider: {shape: wedge, size: [10, 20, 10]}}
  - name: Runner
    position: [-25, 0.1, -25]
    CharacterController: {center: [0, 1, 0]}
    BehaviourTree:
      root:
        type: Sequence
        children:
          - {type: Dash, velocity: [0, 0, 100], seconds: 0.3}
          - {type: Dash, velocity: [3, 0, 3], seconds: 1}
          - {type: Dash, velocity: [-5, 0, 0], seconds: 2}
)");
        assets.LoadScene("Yard");
    }
};

TEST_F(Courtyard, TreesWalkRoundTheWallUpTheRampCloseTheGateAndMeetWhatStopsACapsule) {
    const SceneObject& walker = *world.FindObject("Walker");
    const SceneObject& runner = *world.FindObject("Runner");
    const auto running = [](const SceneObject& object) {
        return object.Get<BehaviourTree>().Status() == TaskStatus::Running;
    };
    float detour = 0;
    Vector3 farthest = runner.Position();
    for (int frame = 0; frame < 900 && (frame == 0 || running(walker) || running(runner)); ++frame) {
        Pass(FrameSeconds);
        detour = std::max(detour, std::abs(walker.Position().x));
        farthest = Max(farthest, runner.Position());
    }
    EXPECT_EQ(walker.Get<BehaviourTree>().Status(), TaskStatus::Success);
    EXPECT_GT(detour, 10);
    EXPECT_LT(Distance(walker.Position(), {0, 2.25F, 17}), 0.7F);

    EXPECT_EQ(runner.Get<BehaviourTree>().Status(), TaskStatus::Success);
    EXPECT_LT(farthest.z, -15) << "at 100 m/s it went through the foil";
    EXPECT_GT(farthest.x, -22.5F) << "it slid along the foil";
    EXPECT_NEAR(runner.Position().x, -28, 0.4F) << "it stopped at the foot of the cliff";
    EXPECT_LT(runner.Position().y, 0.5F);
    EXPECT_NEAR(runner.Position().z, -15.5F, 0.1F);
}

TEST_F(Courtyard, APathEndsAsNearAsItCanOrDoesNotExist) {
    const Navigation& navigation = world.Get<Navigation>();
    const NavPath roof = navigation.FindPath({}, {20, 9, 0});
    EXPECT_EQ(roof.status, PathStatus::Partial);
    EXPECT_LT(Distance(roof.corners.back(), {20, 0, 0}), 8);
    EXPECT_EQ(navigation.FindPath({100, 0, 0}, {}).status, PathStatus::Invalid);

    world.ReplaceScenes("Empty");
    EXPECT_FALSE(navigation.NearestPoint({}, 10));
}

TEST_F(Courtyard, AnAgentAskedTheSameWayAgainPlansFromWhereItNowIs) {
    auto& agent = world.FindObject("Walker")->Get<PathAgent>();
    const Vector3 goal{0, 2.25F, 17};
    ASSERT_TRUE(agent.SetDestination(goal));
    const std::vector<Vector3> first = agent.Corners();
    ASSERT_TRUE(agent.SetDestination(goal));
    EXPECT_EQ(agent.Corners(), first);

    agent.SetPosition({25, 0, -20});
    ASSERT_TRUE(agent.SetDestination(goal));
    EXPECT_LT(Distance(agent.Corners().front(), {25, 0, -20}), 0.5F);
    EXPECT_GT(Distance(agent.Corners().front(), first.front()), 10);
}

// A walker that reads only the first corners of its path gets them as the whole path has them, and one that reads
// the whole path after that gets it whole.
TEST_F(Courtyard, APathCutAfterItsFirstCornersHasTheWholePathsCornersAndGrowsWhenAskedForAll) {
    const Navigation& navigation = world.Get<Navigation>();
    const Vector3 goal{0, 2.25F, 17};
    for (const Vector3 from : {Vector3{0, 0, -20}, Vector3{25, 0, -20}, Vector3{-20, 0, 5}, Vector3{0, 0, 17}}) {
        SCOPED_TRACE(testing::Message() << from.x << " " << from.z);
        const NavPath whole = navigation.FindPath(from, goal);
        for (const std::size_t most : {std::size_t{2}, std::size_t{3}}) {
            const NavPath cut = navigation.FindPath(from, goal, most);
            EXPECT_EQ(cut.status, whole.status);
            ASSERT_EQ(cut.corners.size(), std::min(most, whole.corners.size()));
            for (std::size_t i = 0; i < cut.corners.size(); ++i) {
                EXPECT_TRUE(Identical(cut.corners[i], whole.corners[i])) << i;
            }
        }
    }

    auto& agent = world.FindObject("Walker")->Get<PathAgent>();
    const NavPath whole = navigation.FindPath(agent.Position(), goal);
    ASSERT_GT(whole.corners.size(), 2);
    ASSERT_TRUE(agent.SetDestination(goal, 2));
    EXPECT_EQ(agent.Path(2).corners.size(), 2);
    ASSERT_EQ(agent.Corners().size(), whole.corners.size());
    EXPECT_FLOAT_EQ(agent.RemainingDistance(), whole.Length());
}

TEST(NavMesh, AnswersDoNotDependOnWhatWasAskedBefore) {
    const Shapes::Shape floor = Shapes::Box{{0, -0.5F, 0}, Quaternion::Identity, {30, 0.5F, 30}};
    const Shapes::Shape block = Shapes::Box{{5, 2, 0}, Quaternion::Identity, {3, 2, 6}};
    const std::vector<const Shapes::Shape*> solids{&floor, &block};
    NavMeshSettings settings;
    settings.agentRadius = 1;
    settings.agentHeight = 2;
    const NavMesh asked(solids, settings);
    const NavMesh fresh(solids, settings);

    // More points than a mesh keeps answers for, asked twice and in another order of the fresh mesh.
    std::vector<Vector3> points;
    for (int i = 0; i < 300; ++i) {
        points.push_back({static_cast<float>(i % 17) * 3.5F - 28, static_cast<float>(i % 5) * 2.5F - 3,
                          static_cast<float>(i % 23) * 2.5F - 28});
    }
    // Each point is also asked with another radius in the second round.
    const auto radiusOf = [&](std::size_t k) { return (k / points.size() + k) % 3 == 0 ? 1.5F : 6.0F; };
    std::vector<std::optional<Vector3>> nearest;
    std::vector<NavPath> paths;
    for (int round = 0; round < 2; ++round) {
        for (std::size_t i = 0; i < points.size(); ++i) {
            const float radius = radiusOf(nearest.size());
            nearest.push_back(asked.NearestPoint(points[i], radius));
            paths.push_back(asked.FindPath(points[i], points[(i * 7) % points.size()]));
        }
    }
    for (std::size_t k = nearest.size(); k-- > 0;) {
        const std::size_t i = k % points.size();
        SCOPED_TRACE(k);
        const float radius = radiusOf(k);
        const std::optional<Vector3> expected = fresh.NearestPoint(points[i], radius);
        ASSERT_EQ(nearest[k].has_value(), expected.has_value());
        if (expected) {
            EXPECT_TRUE(Identical(*nearest[k], *expected));
        }
        const NavPath path = fresh.FindPath(points[i], points[(i * 7) % points.size()]);
        EXPECT_EQ(paths[k].status, path.status);
        ASSERT_EQ(paths[k].corners.size(), path.corners.size());
        for (std::size_t c = 0; c < path.corners.size(); ++c) {
            EXPECT_TRUE(Identical(paths[k].corners[c], path.corners[c]));
        }
    }
}

// A walker keeps the polygon it stood on for its next question, and must hear what any other would at each point: as it
// walks on, over edges, up a ramp, off the mesh, under a deck, and as it rises above the ground it stood on.
TEST(NavMesh, AWalkerThatKeepsWhatItStoodOnIsAnsweredAsAnyOther) {
    const Shapes::Shape west = Shapes::Box{{-20, -0.5F, 0}, Quaternion::Identity, {5, 0.5F, 5}};
    const Shapes::Shape middle = Shapes::Box{{-4, -0.5F, 0}, Quaternion::Identity, {10, 0.5F, 5}};
    const Shapes::Shape deck = Shapes::Box{{0, 2, 15}, Quaternion::Identity, {5, 1, 5}};
    const Shapes::Shape ramp = Shapes::Box{{12, 0.5F, 0}, Quaternion::Euler(0, 0, 10), {6, 0.5F, 3}};
    const std::vector<const Shapes::Shape*> solids{&west, &middle, &deck, &ramp};
    NavMeshSettings settings;
    settings.agentRadius = 0.5F;
    settings.agentHeight = 1.5F;
    settings.maxClimb = 0.6F;
    const NavMesh walked(solids, settings);
    const NavMesh fresh(solids, settings);

    struct Leg {
        Vector3 from;
        Vector3 to;
    };
    const std::vector<Leg> legs{
        {{-24, 0.1F, 0}, {18, 0.1F, 0}}, // across the west island, a gap, the middle and up the ramp
        {{-4, 0.2F, -9}, {-4, 0.2F, 9}}, // off the middle's side, across it and off the other
        {{0, 3.2F, 8}, {0, 3.2F, 22}},   // onto the deck from beyond its edge and off again
        {{0, 0.3F, 12}, {0, 0.3F, 18}},  // under the deck, below its floor
        {{-6, 0, 2}, {-6, 4, 2}},        // rising from the middle's floor
        {{1, 3.1F, 15}, {1, 7, 15}},     // and from the deck's
        {{14, 2.5F, 1}, {8, -1.5F, -1}}, // through the ramp and below it
    };
    constexpr int Steps = 60;
    for (const Leg& leg : legs) {
        unsigned underfoot = 0;
        for (int i = 0; i <= Steps; ++i) {
            const Vector3 point = Lerp(leg.from, leg.to, static_cast<float>(i) / Steps);
            SCOPED_TRACE(testing::Message() << point.x << " " << point.y << " " << point.z);
            ASSERT_EQ(walked.Supports(point, underfoot), fresh.Supports(point));
        }
    }
    // What a walker kept may also be no polygon at all.
    for (const unsigned kept : {1U, 12345U, 0xFFFFFFFFU}) {
        unsigned underfoot = kept;
        EXPECT_EQ(walked.Supports({30, 0, 30}, underfoot), fresh.Supports({30, 0, 30})) << kept;
    }
}

// The search passes over polygons whose boxes lie further than the nearest found so far: the nearest must still win
// wherever it lies among them, and a polygon under or over the point counts by height alone.
TEST(NavMesh, TheNearestGroundIsFoundAmongFurtherPolygons) {
    const Shapes::Shape west = Shapes::Box{{-20, -0.5F, 0}, Quaternion::Identity, {5, 0.5F, 5}};
    const Shapes::Shape east = Shapes::Box{{15, -0.5F, 0}, Quaternion::Identity, {5, 0.5F, 5}};
    const Shapes::Shape deck = Shapes::Box{{0, 2, 15}, Quaternion::Identity, {5, 1, 5}};
    const Shapes::Shape ramp = Shapes::Box{{0, 0.5F, -15}, Quaternion::Euler(0, 0, 10), {6, 0.5F, 3}};
    const std::vector<const Shapes::Shape*> solids{&west, &east, &deck, &ramp};
    NavMeshSettings settings;
    settings.agentRadius = 1;
    settings.agentHeight = 2;
    const NavMesh mesh(solids, settings);

    struct Case {
        Vector3 point;
        float radius;
        std::optional<Vector3> nearest;
    };
    const std::vector<Case> cases{
        {{3, 0.5F, 0}, 30, Vector3{11, 0, 0}},     // the east island's edge, with the west one in the box too
        {{-8, 0.5F, 0}, 30, Vector3{-16, 0, 0}},   // and the west one's
        {{0, 9, 15}, 30, Vector3{0, 3, 15}},       // above the deck
        {{0, -6, 15}, 30, Vector3{0, 3, 15}},      // under it
        {{-20, 40, 0}, 60, Vector3{-20, 0, 0}},    // high above the west island, the others nearer sideways
        {{0, 3, 6}, 30, Vector3{0, 3, 11}},        // beside the deck, level with it
        {{4, 6, -15}, 30, Vector3{4, 1.7F, -15}},  // over the ramp, whose surface rises between its corners
        {{3, 0.5F, 0}, 5, std::nullopt},           // nothing so near
        {{0, 3.4F, 15}, 30, Vector3{0, 3, 15}},    // just above the deck, found in a small box around the point
        {{11.5F, 0.5F, 3}, 30, Vector3{11, 0, 3}}, // a step off the east island's edge, level with it
        {{9, 0.5F, 0}, 30, Vector3{11, 0, 0}},     // two metres off, too far to settle in the small box
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x << " " << c.point.y << " " << c.point.z);
        const std::optional<Vector3> nearest = mesh.NearestPoint(c.point, c.radius);
        ASSERT_EQ(nearest.has_value(), c.nearest.has_value());
        if (c.nearest) {
            EXPECT_LT(Distance(*nearest, *c.nearest), 0.6F);
        }
    }
}

// Over the edge of a floor between two ledges, nearer to a ledge in a straight line than to the floor, but the floor
// counts only by how far it lies below beyond a climb.
TEST(NavMesh, APolygonUnderThePointCountsByHeightBeyondAClimb) {
    const Shapes::Shape floor = Shapes::Box{{0, -0.5F, 0}, Quaternion::Identity, {10, 0.5F, 10}};
    const Shapes::Shape east = Shapes::Box{{14, 1.25F, 0}, Quaternion::Identity, {3, 1.25F, 10}};
    const Shapes::Shape west = Shapes::Box{{-14, 1.25F, 0}, Quaternion::Identity, {3, 1.25F, 10}};
    const std::vector<const Shapes::Shape*> solids{&floor, &east, &west};
    NavMeshSettings settings;
    settings.agentRadius = 1;
    settings.agentHeight = 2;
    const NavMesh mesh(solids, settings);
    for (const float x : {-8.5F, 8.5F}) {
        const std::optional<Vector3> nearest = mesh.NearestPoint({x, 4, 0}, 30);
        ASSERT_TRUE(nearest);
        EXPECT_LT(Distance(*nearest, {x, 0, 0}), 0.3F) << x;
    }
}

} // namespace
} // namespace Qel::Platform
