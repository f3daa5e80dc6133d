#include <gtest/gtest.h>

#include "base/fields.h"
#include "platform/animation/clip_player.h"
#include "platform/behaviour/behaviour_tree.h"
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
)");
        assets.LoadScene("Yard");
    }
};

TEST_F(Courtyard, ATreeWalksRoundTheWallUpTheRampAndClosesTheGate) {
    const SceneObject& walker = *world.FindObject("Walker");
    float detour = 0;
    for (int frame = 0; frame < 900 && walker.Get<BehaviourTree>().Status() == TaskStatus::Running; ++frame) {
        Pass(FrameSeconds);
        detour = std::max(detour, std::abs(walker.Position().x));
    }
    EXPECT_EQ(walker.Get<BehaviourTree>().Status(), TaskStatus::Success);
    EXPECT_GT(detour, 10);
    EXPECT_LT(Distance(walker.Position(), {0, 2.25F, 17}), 0.7F);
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

} // namespace
} // namespace Qel::Platform
