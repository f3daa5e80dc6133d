/*
 * Drives the battle camera, and in one test the lobby's, over small scenes built from text and
 * checks where the eye ends up and what it sees. Start makes the camera manager, Watch spawns a
 * robot and lets the camera settle on it, and Play runs the camera systems each frame in a fixed
 * order. Expected places come from the robot's own camera settings or from the measures of the
 * obstacle, so they follow when the settings change. Most tests therefore record the resting place
 * first, then change one thing and play on until the camera has settled again.
 */
#include "client/battle/camera_render/camera_systems.h"
#include "client/battle/camera_render/rig_lighting.h"
#include "client/scene/camera_influences.h"
#include "client/scene/camera_manager.h"
#include "client/support/robot_yard.h"
#include "ecs_world/events_context.h"
#include "ecs_world/input_context.h"
#include "platform/graphics/camera.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/renderable.h"
#include "platform/input/input.h"
#include "platform/physics/physics_world.h"
#include "shared/bots/ai_components.h"
#include "shared/camera/camera.h"
#include "shared/input/input_components.h"
#include "shared/physics/transform_components.h"

namespace Qel::Lumo::Client {
namespace {

// Five centimetres, the tolerance for a camera that eases towards its place.
constexpr float Near = 0.05F;

class CameraTest : public Testing::RobotYard {
protected:
    // The box is 2 m thick with its centre 1 m down, so its top is at y = 0, the height on which
    // robots stand.
    CameraTest() { Build("- {name: Ground, BoxCollider: {size: [400, 2, 400], center: [0, -1, 0]}}"); }

    // Has to come before Watch and Play, which use the manager. A sensitivity of 1 on both axes
    // lets the tests give look values that nothing scales.
    ICamera& Start() {
        manager.emplace(world, contexts, InputConfig{});
        manager->Camera().SetSensitivity(1, 1);
        return manager->Camera();
    }

    // Three seconds are enough for the camera to come to rest, so the tests may take the eye's
    // position right afterwards as the resting one.
    ClientEntity& Watch() {
        ClientEntity& robot = Spawn("jumper", {});
        robot.isAttachCamera(true);
        Play(3);
        return robot;
    }

    // The look holds for the whole call and is replaced by the next one, so a plain Play also
    // stops the turning. Within a frame the robot is attached first, then the manager moves the
    // camera, then impulses are taken up; the events are cleared last, or the systems would miss
    // those of the same frame.
    void Play(float seconds, Vector2 look = {}) {
        input.ReplaceUpdatePlayerInputEvent({.Look = look});
        Run(seconds, [this] {
            attach.Execute();
            manager->Execute(FrameSeconds);
            impulses.Execute();
            contexts.events().DestroyAllEntities();
        });
    }

    // The component is found by its interface, so the text may name whichever kind of influence a
    // test needs.
    const ICameraInfluenceDescription& Influence(const std::string& component) {
        return *Build("- {name: Influence, " + component + "}").FindInChildren<ICameraInfluenceDescription>();
    }

    SceneObject& Eye() { return manager->Camera().Camera().Object(); }
    float FieldOfView() { return manager->Camera().Camera().lens.fieldOfView; }
    static Vector3 PivotOf(const ClientEntity& robot) { return robot.cameraTarget().view->CameraPivot().Position(); }
    static const auto& SettingsOf(const ClientEntity& robot) { return robot.cameraTarget().view->WatchSettings(); }

    InputEntity& input = contexts.input().CreateEntity();
    AttachCameraSystem attach{contexts};
    WatchImpulseCameraSystem impulses{contexts};
    std::optional<CameraManager> manager;
};

TEST_F(CameraTest, RestsBehindTheRobotAndIsItsSight) {
    Start();
    const ClientEntity& robot = Watch();
    const WatchCharacterCameraSettings& settings = SettingsOf(robot);

    // Maps the setting from 0..1 to -1..1: 0.5 gives 0, the middle of the height range, and 1
    // gives 1, its top.
    const float level = 2 * settings.defaultVerticalPosition - 1;
    const Vector3 place{0, settings.verticalOffset + level * settings.verticalHeight, settings.cameraDistance};
    const Vector3 lookAt{0, settings.lookAtAdditionalYHigh + level * settings.lookAtHighScrolling,
                         settings.lookAtAdditionalDistance};
    EXPECT_LT(Distance(Eye().Position(), PivotOf(robot) + place), Near);
    // Both points are offsets from the pivot, so their difference is the direction of sight
    // wherever the robot stands.
    EXPECT_LT(Angle(Eye().Forward(), lookAt - place), 0.2F);
    EXPECT_EQ(FieldOfView(), settings.fov);
    EXPECT_EQ(robot.sight().transform.Get(), &Eye());
}

TEST_F(CameraTest, LookingTurnsTheRigAndStaysInItsHeightRange) {
    Start();
    const ClientEntity& robot = Watch();
    const WatchCharacterCameraSettings& settings = SettingsOf(robot);

    // At 1.5 for one second the view turns by 90 degrees. The -5 is far more than the height range
    // needs, so the camera has to stop at its top.
    Play(1, {1.5F, -5});
    Play(2);
    EXPECT_NEAR(YawOf(Eye().Forward()), 90, 2);
    EXPECT_NEAR(Eye().Position().y - PivotOf(robot).y, settings.verticalOffset + settings.verticalHeight, Near);

    // The opposite look takes the camera down until it looks upwards; the ground and not the range
    // is then its limit.
    Play(1, {0, 5});
    EXPECT_GT(Eye().Forward().y, 0.1F);
    EXPECT_GT(Eye().Position().y, 0.3F) << "the ground keeps it up";
}

TEST_F(CameraTest, AWallPullsItInUntilItIsGone) {
    Start();
    const ClientEntity& robot = Watch();

    // The wall is 2 m thick around z = -7, so its near face is at -6. The camera has to stop in
    // front of that, but within a metre of it.
    SceneObject& wall = Build("- {name: Wall, position: [0, 0, -7], BoxCollider: {size: [40, 80, 2]}}");
    Play(2);
    EXPECT_GT(Eye().Position().z, -6);
    EXPECT_LT(Eye().Position().z, -5);

    wall.DestroyNow();
    Play(2);
    EXPECT_NEAR(Eye().Position().z, SettingsOf(robot).cameraDistance, Near);
}

// However near a wall behind it brings the camera in, the top of the robot stays in the picture, well clear of its
// bottom edge, and the camera on the robot's side of the wall.
TEST_F(CameraTest, AWallBehindTheRobotKeepsItInThePicture) {
    Start();
    const ClientEntity& robot = Watch();
    const Camera& lens = manager->Camera().Camera();
    const auto top = [&] { // the middle of the robot's top
        // Starts as a point at the body's position and grows by both corners of each piece, so the
        // box holds the robot as it is drawn at that moment.
        Bounds box{BodyOf(robot).Position(), {}};
        for (const Renderable* piece : BodyOf(robot).FindAllInChildren<Renderable>()) {
            box.Encapsulate(piece->WorldBounds().Min());
            box.Encapsulate(piece->WorldBounds().Max());
        }
        return box.center.WithY(box.Max().y);
    };
    constexpr float Radius = 1.6F; // of the robot
    for (const float gap : {0.0F, 0.5F, 1.0F, 2.0F, 3.0F, 5.0F, 8.0F, 12.0F}) {
        // For a gap of 0.5 the face is at -2.1, and the wall, 2 m thick, gets its centre 1 m
        // further back, at -3.1.
        const float face = -Radius - gap;
        SceneObject& wall =
            Build(Format("- {{name: Wall, position: [0, 0, {0}], BoxCollider: {{size: [40, 80, 2]}}}}", face - 1));
        Play(3);
        const Vector3 seen = lens.WorldToViewport(top());
        // A point behind the lens could still have a plausible height in the picture, so its depth
        // is checked first. Heights run from 0 at the bottom to 1 at the top.
        EXPECT_GT(seen.z, lens.lens.nearClip) << gap << " m behind the robot";
        EXPECT_GT(seen.y, 0.2F) << gap << " m behind the robot";
        EXPECT_LT(seen.y, 1) << gap << " m behind the robot";
        EXPECT_GT(Eye().Position().z, face) << gap << " m behind the robot";
        // The camera goes back to rest before the next wall is built, so that the gaps do not
        // affect one another.
        wall.DestroyNow();
        Play(3);
    }
}

// A roof behind the robot whose edge is lower than the line of sight where that passes the robot, but hides the
// robot from the resting camera: the camera comes in until it sees the robot again.
TEST_F(CameraTest, ARoofBelowTheLineOfSightDoesNotHideTheRobot) {
    Start();
    const ClientEntity& robot = Watch();
    const Vector3 pivot = PivotOf(robot);
    const Vector3 rest = Eye().Position();
    const float behind = 2.5F; // metres from the pivot to the roof's near edge
    const float depth = 20;
    const float edge = pivot.y + (rest.y - pivot.y) * (behind + 1) / std::abs(rest.z - pivot.z);
    // The box is as high as the edge and centred at half of that, so it stands on the ground; half
    // its depth is added to put its near side, not its middle, 2.5 m back.
    Build(Format("- {{name: Block, position: [0, 0, {0}], BoxCollider: {{size: [30, {1}, {2}], center: [0, {3}, 0]}}}}",
                 pivot.z - behind - depth / 2, edge, depth, edge / 2));
    auto& physics = world.Get<PhysicsWorld>();
    ASSERT_TRUE(physics.Linecast(pivot, rest, LayerMask::All, Triggers::Ignore)) << "the roof hides the robot";
    // A tenth of a second is enough: the robot must be in sight at once, not after a slow glide.
    Play(0.1F);
    EXPECT_FALSE(physics.Linecast(pivot, Eye().Position(), LayerMask::All, Triggers::Ignore)) << Eye().Position();
    Play(2);
    EXPECT_FALSE(physics.Linecast(pivot, Eye().Position(), LayerMask::All, Triggers::Ignore)) << Eye().Position();
    EXPECT_GT(Distance(Eye().Position(), pivot), 0.5F) << "the camera stays out of the robot";
}

TEST_F(CameraTest, ATreesCrownKeepsItOutButNotARobot) {
    Start();
    Watch();
    const Vector3 rest = Eye().Position();

    // A tree whose crown, 4.4 m across at full size, has the resting camera at its heart.
    constexpr float Size = 0.8F;
    // The crown's middle is 12.2 m up at full size, so 9.76 m at 0.8. The trunk is set that much
    // lower than the eye.
    Build(Format("- {{use: Kit/Map/Tree, with: {{size: {0}}}, position: [{1}, {2}, {3}]}}", Size, rest.x,
                 rest.y - 12.2F * Size, rest.z));
    Play(2);
    EXPECT_GT(Distance(Eye().Position(), rest), 4.4F * Size);

    // Dropped 6 m above the crown's middle and 2 m to the side, the robot must reach the ground
    // and not rest on the leaves.
    const ClientEntity& faller = Spawn("spitfire", rest + Vector3{2, 6, 0});
    Play(3);
    EXPECT_NEAR(faller.position().value.y, 0, 0.1F);
}

TEST_F(CameraTest, TheEavesOfAHouseKeepItOut) {
    Start();
    Watch();
    const Vector3 rest = Eye().Position();

    // Its walls pass 0.8 m from the lens, and the eaves of its roof, which overhang them by 0.9 m, around it.
    const Vector3 house{rest.x + 7.3F, 0, rest.z};
    // The house is 13 m wide with its middle 7.3 m to the side, so the wall is 7.3 - 6.5 = 0.8 m
    // from the lens. The eaves reach 7.4 m from the middle and cover the lens by 0.1 m.
    const float walls = rest.y - 0.5F;
    Build(Format("- {{use: Kit/Map/House, with: {{size: [13, {0}, 16]}}, position: [{1}, 0, {2}]}}", walls, house.x,
                 house.z));
    const auto isUnderTheRoof = [&](Vector3 point) {
        return std::abs(point.x - house.x) < 7.4F && std::abs(point.z - house.z) < 8.5F && point.y > walls - 0.1F;
    };
    // Makes sure that the house really was built around the resting place; otherwise the last
    // check would hold without the camera having moved.
    ASSERT_TRUE(isUnderTheRoof(rest));
    Play(2);
    EXPECT_FALSE(isUnderTheRoof(Eye().Position())) << Eye().Position();
}

TEST_F(CameraTest, TheHighestPriorityActsAndTheNextTakesOver) {
    const auto fov = [&](int value, int priority) -> auto& {
        return Influence(Format(
            "FovCameraInfluenceDescription: {{enterBehaviour: 20, exitBehaviour: 20, value: {0}, priority: {1}}}",
            value, priority));
    };
    ICamera& camera = Start();
    const ClientEntity& robot = Watch();

    const int low = camera.AddInfluence(fov(30, 1));
    const int high = camera.AddInfluence(fov(80, 2));
    const int equal = camera.AddInfluence(fov(70, 2));
    // Of the two with priority 2 the one added first acts, so 80 comes before 70. Removing the one
    // that acts hands over to the next, down to 30.
    for (const auto& [id, value] : {std::pair{high, 80}, {equal, 70}, {low, 30}}) {
        Play(2);
        EXPECT_NEAR(FieldOfView(), value, Near);
        camera.RemoveInfluence(id);
    }
    Play(2);
    // Exactly the robot's own value, so the removed influences leave no remainder.
    EXPECT_EQ(FieldOfView(), SettingsOf(robot).fov);
}

TEST_F(CameraTest, AnInfluenceMayComeBeforeTheFirstRobot) {
    ICamera& camera = Start();
    // There is no robot yet whose distance could be changed, so the influence has to be kept and
    // applied when one is watched.
    const int id = camera.AddInfluence(Influence(
        "CurveAttributeAnimatedCameraInfluenceDescription: {enterBehaviour: 20, exitBehaviour: 20, value: -25, "
        "modifyAttributeName: cameraDistance, baseAttributeName: baseCameraDistance}"));
    Play(0.5F);

    const ClientEntity& robot = Watch();
    EXPECT_NEAR(Eye().Position().z, -25, Near);
    camera.RemoveInfluence(id);
    Play(2);
    EXPECT_NEAR(Eye().Position().z, SettingsOf(robot).cameraDistance, Near);
}

TEST_F(CameraTest, ImpulsesInReachShakeItAndLeaveNoTrace) {
    const auto& blast = Influence(
        "CreateImpulseCameraInfluenceDescription: {radius: 30, min: {}, max: {data: {strength: 1, duration: 1}}}");
    ICamera& camera = Start();
    Watch();
    const Vector3 rest = Eye().Position();
    const SceneObject* mount = Eye().Parent();
    // An impulse needs a source to measure its distance from, so adding it without one is refused.
    EXPECT_THROW(camera.AddInfluence(blast), Exception);

    // At 31 m it is just outside the radius of 30, and the eye keeps its parent: an impulse out of
    // reach adds nothing to the rig.
    camera.AddInfluence(blast, {contexts, rest + Vector3{31, 0, 0}});
    Play(0.1F);
    EXPECT_EQ(Eye().Parent(), mount);

    // Each impulse in reach puts a node between the eye and its mount. The one at 29 m is nearly
    // out of reach, so it is short, and being added second it has to be taken out from between the
    // others.
    for (const float distance : {0.0F, 29.0F, 10.0F}) {
        camera.AddInfluence(blast, {contexts, rest + Vector3{distance, 0, 0}});
    }
    Play(0.1F);
    EXPECT_GT(Distance(Eye().Position(), rest), Near);
    Play(0.6F);
    // After 0.7 seconds two nodes are left. Half a second later, past the longest duration of 1,
    // the eye hangs on its mount again.
    EXPECT_EQ(Eye().Parent()->Parent()->Parent(), mount) << "the faint one in the middle is over";
    Play(0.5F);
    EXPECT_EQ(Eye().Parent(), mount);
    EXPECT_LT(Distance(Eye().Position(), rest), 0.001F);
}

TEST_F(CameraTest, FliesOverTheMapUntilThereIsARobot) {
    Build("- use: Kit/Map/Arena");
    ICamera& camera = Start();
    Play(0.1F);
    const Vector3 start = Eye().Position();
    camera.ActivateDolly();
    Play(1);
    EXPECT_GT(start.y, 20);
    // Between 3 and 11 m in a second: the flight must move, but its exact speed is left open.
    EXPECT_NEAR(Distance(Eye().Position(), start), 7, 4);

    const ClientEntity& robot = Watch();
    EXPECT_LT(Distance(Eye().Position(), PivotOf(robot)), 20);

    camera.ToFreeCameraState();
    const Vector3 free = Eye().Position();
    // The key is not released, so the free camera rises for the whole second, by about 10 m.
    world.Get<Input>().FeedKey(KeyCode::E, true);
    Play(1);
    EXPECT_NEAR(Eye().Position().y - free.y, 10, 0.5F);
}

TEST_F(CameraTest, FogAndLightFollowTheBlendAndACutRestoresTheFog) {
    const SceneObject& hangar = Build(R"(
- {name: Sky, Sky: {fogDensity: 0.004}}
- {name: Lamp, Light: {intensity: 1}, VirtualCamReferences: {containerId: hangar, references: {lamp: "@Lamp"}}}
- {name: Plain, active: false, VirtualCamera: {}}
- name: Misty
  active: false
  components:
    - VirtualCamera: {}
    - ChangeLightingSettingsVirtualCamExtenstion: {fogBehaviour: [[0, 0], [1, 0.2]]}
    - VirtualCamSceneReferenceEntityGetter: {containerId: hangar, referenceId: lamp}
    - ChangeLightSettingsVirtualCamExtenstion: {targetLight: "@Misty", lightFrom: {intensity: 1}, lightTo: {intensity: 5, useIntensity: true}}
)");
    const MetaCameraManager lobby(world);
    // With a cut the view takes over at once; without one it blends in from the view before, which
    // is why Plain is shown first.
    const auto show = [&](std::string_view view, bool cut, float seconds) {
        lobby.Camera().ActivateVirtualCamCamera(hangar.FindDescendant(view)->Get<VirtualCamera>(), cut);
        Run(seconds);
    };
    const Atmosphere& air = world.Get<Graphics>().CurrentAtmosphere();

    show("Plain", true, 0.1F);
    show("Misty", false, 0.5F);
    // Halfway through the blend the fog is halfway from 0 to 0.2 and the lamp halfway from 1 to 5.
    EXPECT_NEAR(air.fogDensity, 0.1F, 0.02F);
    EXPECT_NEAR(hangar.FindInChildren<Light>()->intensity, 3, 0.3F);

    show("Plain", true, 0.1F);
    // Compared exactly: after the cut the fog is that of the Sky again, not a value close to it.
    EXPECT_EQ(air.fogDensity, 0.004F);
}

} // namespace
} // namespace Qel::Lumo::Client
