/*
 * Writes YAML templates and scenes into the test world's assets, then builds, checks or loads
 * them. The tests cover how a template is filled in where it is used, how faults are reported, and
 * what stays when a load fails.
 */
#include <gmock/gmock.h>

#include "platform/animation/inverse_kinematics.h"
#include "platform/physics/colliders.h"
#include "platform/support/test_world.h"
#include "support/throws.h"

namespace Qel::Platform {
namespace {

struct Templates : testing::Test, Testing::TestWorld {};

TEST_F(Templates, NestedOnesTakeParametersEditsAndChildren) {
    Write("Kit/Leg", R"(
params: {length: 2, armoured: false}
CcdSolver: {target: "@Foot"}
children:
  - {name: Foot, position: [0, "= 1 - $length * 2", 0], slot: true, SphereCollider: {radius: 3, isTrigger: true}}
  - {name: Plate, if: $armoured}
)");
    // The robot uses the same leg twice. Left keeps the defaults, puts its child into the part
    // marked as slot and adds a second collider; Right passes its own parameters and changes the
    // radius of the collider already there, which stays a trigger.
    const SceneObject& robot = Spawn(R"(
layer: 8
children:
  - {use: Kit/Leg, name: Left, children: [{name: Spur}], edit: {Foot: {add: [SphereCollider]}}}
  - {use: Kit/Leg, name: Right, with: {length: 3, armoured: true}, edit: {Foot: {SphereCollider: {radius: 1}}}}
)");
    const SceneObject& foot = *robot.FindChild("Right/Foot");
    // This is 1 - 3 * 2, with the length given by Right; the default of 2 would give -3.
    EXPECT_EQ(foot.LocalPosition().y, -5);
    EXPECT_EQ(foot.Layer(), 8);
    EXPECT_EQ(foot.Get<SphereCollider>().Radius(), 1);
    EXPECT_TRUE(foot.Get<SphereCollider>().IsTrigger());
    EXPECT_NE(robot.FindChild("Right/Plate"), nullptr);
    EXPECT_EQ(robot.FindChild("Left/Plate"), nullptr);
    EXPECT_NE(robot.FindChild("Left/Foot/Spur"), nullptr);
    EXPECT_EQ(robot.FindChild("Left/Foot")->FindAll<SphereCollider>().size(), 2U);
    EXPECT_EQ(foot.Parent()->Get<CcdSolver>().Target().Get(), &foot) << "each copy refers to its own objects";
}

TEST_F(Templates, EachFaultNamesItsFileAndLine) {
    Write("Loop", "name: Loop\nchildren:\n  - use: Faulty3\n");
    Write("Leg", "params: {length: 1}\n");
    // An entry's position decides its file name, and both Loop and the Faulty2 entry refer to
    // files by that number, so new cases belong at the end.
    const std::tuple<const char*, const char*, const char*> faults[] = {
        {"name: A\nSphereCollider:\n  radios: 1\n", "Faulty0.yaml:3", "radios"},
        {"name: A\n\nCcdSolver: {target: '@Nobody'}\n", "Faulty1.yaml:3", "Nobody"},
        {"children:\n  - use: Faulty2\n", "Faulty2.yaml:2", "includes itself"},
        {"children:\n  - use: Loop\n", "Loop.yaml:3", "includes itself"},
        {"name: A\nSpereCollider: {}\n", "Faulty4.yaml:2", "SpereCollider"},
        {"use: Leg\nwith: {lenght: 2}\n", "Faulty5.yaml:2", "lenght"},
        {"name: A\nposition: [1, two, 3]\n", "Faulty6.yaml:2", "number"},
        {"name: A\nchildren: [{name: B}\n", "Faulty7.yaml:", ""},
        {"name: A\nuse: Nowhere\n", "Faulty8.yaml:2", "Nowhere"},
    };
    for (int number = 0; const auto& [yaml, place, culprit] : faults) {
        const std::string path = Format("Faulty{0}", number++);
        Write(path, yaml);
        EXPECT_THAT(Testing::ThrownMessage([&] { assets.Check(path); }),
                    testing::AllOf(testing::HasSubstr(place), testing::HasSubstr(culprit)));
    }
}

TEST_F(Templates, AFailedSceneLoadKeepsTheOldScene) {
    Write("Scenes/Good", "children: [{name: Tower}]");
    Write("Scenes/Bad", "children: [{Nonsense: 1}]");
    const auto good = assets.RequestScene("Good");
    // Requested before a frame has passed, so both loads end in the one Pass below, the bad one
    // without removing the good one's Tower.
    const auto bad = assets.RequestScene("Bad");
    EXPECT_FALSE(good->isDone);
    Pass(FrameSeconds);
    EXPECT_TRUE(good->Succeeded());
    EXPECT_TRUE(bad->error);
    EXPECT_NE(world.FindObject("Tower"), nullptr);
}

} // namespace
} // namespace Qel::Platform
