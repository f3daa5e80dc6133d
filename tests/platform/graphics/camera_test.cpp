/*
 * Checks how cameras map between world and screen, what counts as visible, and how a rig follows
 * virtual cameras. Scenes are built from text, and most results are read after a tick, since
 * visibility and the rig's pose are brought up to date by frames. Changes made between two ticks
 * show which answers wait for the next frame.
 */
#include "platform/graphics/camera.h"
#include "platform/graphics/mesh.h"
#include "platform/graphics/virtual_camera.h"
#include "platform/input/screen.h"
#include "platform/support/stage.h"

namespace Qel::Platform {
namespace {

using Cameras = Testing::Stage;

MATCHER_P(IsNear, expected, "") {
    return Distance(arg, expected) < 0.02F;
}

TEST_F(Cameras, ScreenPointsRunFromTheBottomLeftWithASignedDepth) {
    world.Get<Screen>().SetMode({2000, 1000});
    const auto& camera = Show("{position: [1, 2, 3], rotation: [0, 90, 0], Camera: {fieldOfView: 90}}").Get<Camera>();
    // At 90 degrees the view reaches 10 up and down at depth 10, so one unit is 50 pixels on a
    // screen 1000 high. The third point lies 20 to the left and 10 below the centre: 1000 - 20 *
    // 50 = 0 and 500 - 10 * 50 = 0. The last is 5 behind the camera, so its depth is negative.
    const std::pair<Vector3, Vector3> cases[] = {{{11, 2, 3}, {1000, 500, 10}},
                                                 {{11, 12, 3}, {1000, 1000, 10}},
                                                 {{11, -8, 23}, {0, 0, 10}},
                                                 {{-4, 2, 3}, {1000, 500, -5}}};
    for (const auto& [point, onScreen] : cases) {
        EXPECT_THAT(camera.WorldToScreen(point), IsNear(onScreen));
        EXPECT_THAT(camera.ScreenToWorld(onScreen), IsNear(point));
    }
    EXPECT_THAT(camera.ScreenToRay({1000, 1000}).direction, IsNear(Normalized(Vector3{1, 1, 0})));
}

TEST_F(Cameras, VisibilityFollowsTheLastFrameAndTheCamerasLayers) {
    auto& camera = Show("Camera: {}").Get<Camera>();
    const auto& mesh = Show("{position: [0, 0, 10], Mesh: {}}").Get<Mesh>();
    EXPECT_FALSE(mesh.IsVisible());
    world.Tick(0);
    camera.Object().SetEulerAngles({0, 180, 0});
    // The camera has turned away, but the view of the last frame still counts until the next tick.
    EXPECT_TRUE(mesh.IsVisible());
    world.Tick(0);
    EXPECT_FALSE(mesh.IsVisible());

    mesh.Object().SetPosition({0, 0, -10});
    // No tick is needed here: the mesh's present position is held against the view kept from the
    // last frame.
    EXPECT_TRUE(mesh.IsVisible());
    camera.layers = LayerMask::Of(5);
    world.Tick(0);
    EXPECT_FALSE(mesh.IsVisible());
}

struct Mood : SceneComponent, ICameraExtension {
    // Asks for full weight; the rig scales it by the share this view has in the blend.
    void Amend(CameraState& state) override { state.blendables.push_back({this, 1}); }
};

TEST_F(Cameras, ARigCutsWhenEnabledAndBlendsBetweenViewsWithTheirExtensions) {
    auto& rig = Show("{Camera: {}, CameraRig: {blendTime: 1}}").Get<CameraRig>();
    int cuts = 0;
    // No weight in the test is negative, so -1 would show that none was ever reported.
    float moodWeight = -1;
    world.Get<VirtualCameras>().CameraCut.Add([&](CameraRig&) { ++cuts; });
    world.Get<VirtualCameras>().CameraUpdated.Add([&](CameraRig& updated) {
        for (const auto& blendable : updated.State().blendables) {
            moodWeight = blendable.weight;
        }
    });
    Show("{position: [10, 0, 0], VirtualCamera: {priority: 1, fieldOfView: 40}}");
    Show("{position: [99, 0, 0], VirtualCamera: {priority: 0}}");
    world.Tick(0);
    EXPECT_THAT(rig.Object().Position(), IsNear(Vector3{10, 0, 0}));

    // At equal priority the camera shown later wins. Halfway through the one second blend,
    // position, field of view and weight are midway: 15, 60 and 0.5.
    SceneObject& later = Show("{position: [20, 0, 0], VirtualCamera: {priority: 1, fieldOfView: 80}}");
    later.Add<Mood>();
    Run(0.5F);
    EXPECT_THAT(rig.Object().Position(), IsNear(Vector3{15, 0, 0}));
    EXPECT_NEAR(rig.Object().Get<Camera>().lens.fieldOfView, 60, 0.1);
    EXPECT_NEAR(moodWeight, 0.5, 0.01);

    later.SetActive(false);
    Run(1.1F);
    EXPECT_THAT(rig.Object().Position(), IsNear(Vector3{10, 0, 0}));
    // The weight has to be reported as 0 once; if it merely left the list, the last value above 0
    // would stay here.
    EXPECT_EQ(moodWeight, 0);
    EXPECT_EQ(cuts, 1);

    later.SetActive(true);
    // Enabling the rig again makes it cut, so one tick of no length takes it all the way to 20 and
    // raises the count.
    rig.SetEnabled(false);
    rig.SetEnabled(true);
    world.Tick(0);
    EXPECT_THAT(rig.Object().Position(), IsNear(Vector3{20, 0, 0}));
    EXPECT_EQ(cuts, 2);
}

TEST_F(Cameras, ADollyFollowsItsPathInEveryUnitAndLooksAtItsTarget) {
    Show(R"(children:
  - {name: Eye, Camera: {}, CameraRig: {}}
  - {name: Centre}
  - {name: Track, DollyPath: {points: [[10, 0, 0], [0, 0, 10], [-10, 0, 0], [0, 0, -10]]}}
  - {name: Straight, DollyPath: {points: [[0, 0, 0], [2, 0, 0], [10, 0, 0]], looped: false}}
  - {VirtualCamera: {lookAt: "@Centre"}, TrackedDolly: {path: "@Track", position: 1.25}})");
    world.Tick(0);
    // On the looped track 1.25 wraps to a quarter of the way round, which is the second of its
    // four evenly spaced points.
    EXPECT_THAT(world.FindObject("Eye")->Position(), IsNear(Vector3{0, 0, 10}));
    EXPECT_THAT(world.FindObject("Eye")->Forward(), IsNear(Vector3::Back));
    EXPECT_THAT(Part<DollyPath>("Track").PointAt(-1, PathUnits::Waypoints), IsNear(Vector3{0, 0, -10}));
    // The points are unevenly spaced, so 5 metres must be measured along the path and not taken
    // from the point numbers.
    EXPECT_NEAR(Part<DollyPath>("Straight").PointAt(5, PathUnits::Metres).x, 5, 0.1);
    // An open path does not wrap: a position past 1 stays at its end.
    EXPECT_THAT(Part<DollyPath>("Straight").PointAt(3, PathUnits::Normalized), IsNear(Vector3{10, 0, 0}));
}

} // namespace
} // namespace Qel::Platform
