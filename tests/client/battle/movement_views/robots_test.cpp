/*
 * Spawns robots in a yard built from a few lines of YAML, steers them with a stick and measures
 * how bodies, feet, wheels and tracks move. The usual order is to build the ground, spawn, push
 * and run, with a callback sampling the state as the frames pass. Tests over EveryRobot repeat for
 * the robots in its table and take their expected speed and foot parts from there; the later ones
 * pick robots by the way they move. Tests that loop over several cases remove the robot at the end
 * of a pass, so that the next one starts on an empty yard.
 */
#include "client/battle/movement_views/hybrid_leg_ik.h"
#include "client/battle/movement_views/legs_controller.h"
#include "client/battle/movement_views/vehicles/wheels.h"
#include "client/support/robot_yard.h"
#include "shared/bots/ai_components.h"
#include "shared/motion/physics_utils.h"
#include "shared/physics/transform_components.h"

namespace Qel::Lumo::Client {
namespace {

using Testing::RobotYard;

// Ends in a line break so that further list items can be appended to it directly.
const std::string Ground = "- {use: Kit/Map/Floor, with: {size: [400, 400]}}\n";

// One row of the robot table. The feet are paths of parts below the body, and footHeight is how
// high those parts sit above the ground when the robot stands: 0 for toes and claws, 1 for the
// Scout, whose parts are wheels measured at their centres.
struct Robot {
    std::string id;
    float topSpeed;
    std::vector<std::string> feet;
    float footHeight = 0;

    // PrintToStringParamName builds the test names from this output, so ids must be unique in the
    // table and usable as a name.
    friend void PrintTo(const Robot& robot, std::ostream* out) { *out << robot.id; }
};

const std::vector<std::string> Toes{"LeftLeg/Toe", "RightLeg/Toe"};
const std::vector<std::string> Claws{"FrontLeft/Foot", "FrontRight/Foot", "BackLeft/Foot", "BackRight/Foot"};
const std::vector<std::string> Hubs{"LeftFork/Wheel", "RightFork/Wheel", "LeftArm/Wheel", "RightArm/Wheel"};

class EveryRobot : public RobotYard, public testing::WithParamInterface<Robot> {
protected:
    // Takes the height of the ground, not of the feet. With the Scout on a lift at 7, the body is
    // expected near 7 and the wheels near 8, from which footHeight takes 1 off again.
    void ExpectStandsAt(const ClientEntity& robot, float height) const {
        EXPECT_TRUE(robot.hasGrounded());
        EXPECT_NEAR(robot.position().value.y, height, 0.1F);
        for (const std::string& foot : GetParam().feet) {
            EXPECT_NEAR(PartOf(robot, foot).Position().y - GetParam().footHeight, height, 0.12F) << foot;
        }
    }
};

INSTANTIATE_TEST_SUITE_P(Shipped, EveryRobot,
                         testing::Values(Robot{"Spitfire", 10, Toes}, Robot{"Jumper", 11.5F, Toes},
                                         Robot{"Brawler", 9, Toes}, Robot{"Leaper", 12.5F, Claws},
                                         Robot{"Spitter", 8.5F, Claws}, Robot{"Scout", 13, Hubs, 1}),
                         testing::PrintToStringParamName());

TEST_P(EveryRobot, ReachesItsConfiguredSpeedInTheDirectionOfItsSightAndStopsOnItsFeet) {
    Build(Ground);
    ClientEntity& robot = Spawn(GetParam().id, {});
    // The stick is relative to the sight, so pushing it up with the sight turned by 60 degrees
    // must give a heading of 60, not 0.
    robot.sight().transform->SetEulerAngles({0, 60, 0});
    Push(robot, Vector2::Up);
    Vector3 last = robot.position().value;
    float fastest = 0;
    // The speed comes from the ground distance between two successive samples, divided by the
    // frame time. The exchange leaves the newest position in last, which later serves as the point
    // where braking began.
    Run(3, [&] {
        fastest =
            std::max(fastest, Distance(std::exchange(last, robot.position().value).XZ(), robot.position().value.XZ()) /
                                  FrameSeconds);
    });
    // The window runs from 0.11 below the top speed to 0.01 above it: 9.89 to 10.01 for the
    // Spitfire. Overshooting therefore fails almost at once.
    EXPECT_NEAR(fastest, GetParam().topSpeed - 0.05F, 0.06F);
    EXPECT_NEAR(YawOf(PhysicsUtils::VelocityOf(robot)), 60, 1);
    EXPECT_NEAR(YawOf(PartOf(robot, "Torso").Forward()), 60, 2);

    Push(robot, {});
    Run(2);
    EXPECT_LT(Distance(robot.position().value, last), 3);
    EXPECT_LT(Length(PhysicsUtils::VelocityOf(robot)), 0.11F);
    ExpectStandsAt(robot, 0);
}

TEST_P(EveryRobot, BacksAwayWithoutTurningRound) {
    Build(Ground);
    ClientEntity& robot = Spawn(GetParam().id, {});
    Push(robot, Vector2::Down);
    Run(2);
    EXPECT_LT(robot.position().value.z, -8);
    // A forward z above 0.99 allows the body to turn by about 8 degrees at most, while the robot
    // travels towards negative z.
    EXPECT_GT(BodyOf(robot).Forward().z, 0.99F);
}

TEST_P(EveryRobot, StopsAtAWallAndAtAnotherRobot) {
    // The wall is 2 thick around z 21, so its near face is at 20. The first robot must come to
    // rest 1.5 to 3.1 in front of it, and the second 3 to 9 behind the first.
    Build(Ground + "- {use: Kit/Map/Block, with: {size: [20, 5, 2]}, position: [0, 0, 21]}\n");
    ClientEntity& first = Spawn(GetParam().id, {0, 0, 10});
    ClientEntity& second = Spawn(GetParam().id, {0, 0, -5});
    Push(first, Vector2::Up);
    Push(second, Vector2::Up);
    Run(5);
    EXPECT_NEAR(first.position().value.z, 17.7F, 0.8F);
    EXPECT_NEAR(first.position().value.z - second.position().value.z, 6, 3);
    // Pushing on against the other robot must not make the second one climb it.
    EXPECT_NEAR(second.position().value.y, 0, 0.1F);
}

TEST_P(EveryRobot, ClimbsARampAndFallsOffTheLedgeBehindIt) {
    // The ramp covers z 5 to 25 and rises to 7; the block carries on at that height from 25 to 45,
    // where the ledge is.
    Build(Ground + "- {use: Kit/Map/Ramp, with: {size: [12, 7, 20]}, position: [0, 0, 15]}\n"
                   "- {use: Kit/Map/Block, with: {size: [12, 7, 20]}, position: [0, 0, 35]}\n");
    ClientEntity& robot = Spawn(GetParam().id, {});
    Push(robot, Vector2::Up);
    float highest = 0;
    bool flew = false;
    Run(9, [&] {
        const Vector3 at = robot.position().value;
        highest = std::max(highest, at.y);
        flew |= at.z > 45 && !robot.hasGrounded();
        // Up to z 44 the robot must keep its footing, also over the crest where the ramp meets the
        // block. The last stretch before the ledge at 45 is left open, since the body may lose the
        // ground slightly early.
        EXPECT_TRUE(robot.hasGrounded() || at.z > 44) << "took off at " << at;
    });
    EXPECT_NEAR(highest, 7, 0.3F);
    EXPECT_TRUE(flew);
    Push(robot, {});
    Run(2);
    ExpectStandsAt(robot, 0);
}

TEST_P(EveryRobot, SlipsOffAnothersHead) {
    Build(Ground);
    Spawn("brawler", {});
    // Dropped from 9 above the other robot's place, it must end on the floor itself; resting on
    // the head would fail the height check for 0.
    const ClientEntity& robot = Spawn(GetParam().id, {0, 9, 0});
    Run(3);
    ExpectStandsAt(robot, 0);
}

TEST_P(EveryRobot, RidesTheLiftAndTheConveyorWithItsFeetAtRest) {
    // The conveyor is 120 long around z 50, so it reaches from -10 to 110 and a robot starting at
    // 0 stays on it for the whole test.
    Build(Ground + "- {use: Kit/Map/Lift, with: {height: 7}}\n- {use: Kit/Map/Conveyor, with: {length: 120, speed: 7}, "
                   "position: [30, 0, 50]}\n");
    ClientEntity& lifted = Spawn(GetParam().id, {0, 0.2F, 0});
    ClientEntity& conveyed = Spawn(GetParam().id, {30, 0, 0});
    Run(1);
    // The first second lets the robot settle, so that the stance recorded here is that of a robot
    // at rest. It is kept relative to the body, because the belt carries both along.
    const SceneObject& foot = PartOf(conveyed, GetParam().feet.front());
    const Vector3 stance = foot.Position() - conveyed.position().value;
    const Quaternion turn = foot.Rotation();
    Run(7);
    ExpectStandsAt(lifted, 7);
    // Eight seconds have passed by now, 1 to settle and 7 more, at a belt speed of 7: 56 from the
    // start.
    EXPECT_NEAR(conveyed.position().value.z, 8 * 7, 0.5F);
    EXPECT_LT(Distance(foot.Position() - conveyed.position().value, stance), 0.1F);
    EXPECT_LT(Angle(foot.Rotation(), turn), 8);
    Run(5);
    ExpectStandsAt(lifted, 0.15F);
}

TEST_P(EveryRobot, LeavesNothingBehind) {
    Build(Ground);
    // Both counts are taken after the ground is built and before the robot exists, so whatever
    // they gain by the end was left by the robot.
    const std::size_t roots = world.ActiveScene().Roots().size();
    const int entities = contexts.client().Count();
    ClientEntity& robot = Spawn(GetParam().id, {});
    Run(0.2F);
    Remove(robot);
    EXPECT_EQ(world.ActiveScene().Roots().size(), roots);
    EXPECT_EQ(contexts.client().Count(), entities);
}

using Strafing = RobotYard;

TEST_F(Strafing, AWalkerSidestepsAtOnceAndAHoverDriftsIntoItWhileBothFaceTheirSight) {
    Build(Ground);
    for (const auto& [id, drifts] : {std::pair("Brawler", false), {"Jumper", true}}) {
        SCOPED_TRACE(id);
        ClientEntity& robot = Spawn(id, {});
        Push(robot, Vector2::Up);
        Run(3);
        const float topSpeed = Length(PhysicsUtils::VelocityOf(robot));

        Push(robot, Vector2::Right);
        Run(2 * FrameSeconds);
        // Two frames after the stick swings from forward to right, a hover still carries forward
        // speed while a walker has already dropped it.
        EXPECT_EQ(PhysicsUtils::VelocityOf(robot).z > 1, drifts);
        Run(3);
        EXPECT_NEAR(YawOf(PhysicsUtils::VelocityOf(robot)), 90, 1);
        // Moving sideways has to be slower than moving forward by at least 0.5, with the body
        // still facing ahead.
        EXPECT_LT(Length(PhysicsUtils::VelocityOf(robot)), topSpeed - 0.5F);
        EXPECT_GT(BodyOf(robot).Forward().z, 0.99F);
        Remove(robot);
    }
}

using Legs = RobotYard;

TEST_F(Legs, APlantedFootHoldsItsPlaceWhicheverWayTheRobotRuns) {
    Build(Ground);
    for (const auto& [id, stick] : {std::pair{"Spitfire", Vector2::Up},
                                    {"Spitfire", Vector2::Down},
                                    {"Jumper", Vector2::Right},
                                    {"Brawler", Vector2{-0.7F, -0.7F}}}) {
        SCOPED_TRACE(Format("{0} {1}", id, stick));
        ClientEntity& robot = Spawn(id, {});
        Push(robot, stick);
        Run(1.5F);
        const SceneObject& leg = PartOf(robot, "LeftLeg");
        const SceneObject& toe = PartOf(robot, "LeftLeg/Toe");
        int steps = 0;
        Maybe<Vector3> foothold;
        // The foothold is set when the foot comes down and cleared when it lifts, so slip is
        // measured against the place of the current step and not against an older one.
        const Subscription down = leg.Get<HybridLegIK>().stepOnGround.Subscribe([&](SceneObject&, Vector3 place) {
            foothold = place;
            ++steps;
        });
        const Subscription up =
            leg.Get<HybridLegIK>().stepOffGround.Subscribe([&](SceneObject&, Vector3) { foothold = {}; });
        float slip = 0;
        float lift = 0;
        Run(3, [&] {
            lift = std::max(lift, toe.Position().y);
            // A solver weight of 0.9 or less means the leg is still being blended in or out, and
            // the toe may then be away from its foothold.
            if (foothold && leg.Get<CcdSolver>().Weight() > 0.9F) {
                slip = std::max(slip, Distance(toe.Position(), *foothold));
            }
        });
        // Without steps there would be no foothold and the slip would stay 0, so the step count
        // and the lift prove that the foot really walked.
        EXPECT_GE(steps, 2);
        EXPECT_LT(slip, 0.25F);
        EXPECT_GT(lift, 0.6F);
        Remove(robot);
    }
}

TEST_F(Legs, AFootThatLosesTheGroundStaysWithItsRobot) {
    // The floor is a single block with its top at 0, and the step reaches 0.7 high beside it. Both
    // hang below the yard, so switching the yard off takes all ground away at once.
    SceneObject& yard = Build("- {BoxCollider: {size: [1, 1, 1], center: [100, -0.5, 100]}}\n- {name: Step, "
                              "BoxCollider: {size: [0.5, 1, 0.5], center: [98.95, 0.2, 100.7]}}\n");
    ClientEntity& robot = Spawn("Spitfire", {100, 0, 100});
    // The step swallows the foot, which counts as buried for a few frames after the step has gone.
    auto& leg = PartOf(robot, "LeftLeg").Get<HybridLegIK>();
    // Set by hand, as this test drives the leg through UpdateLeg directly instead of letting the
    // world run.
    BodyOf(robot).Get<Animator>().SetFloat("LeftPlanted", 1);
    leg.UpdateLeg(FrameSeconds, false, 0);
    leg.UpdateLeg(FrameSeconds, true, 0);
    yard.SetActive(false);
    leg.UpdateLeg(FrameSeconds, false, 0);
    // The robot stands at (100, 0, 100) to make a lost target show: one left at the world's origin
    // would be about 141 away, far beyond the 2 allowed.
    EXPECT_LT(Distance(leg.Object().Get<CcdSolver>().Target()->Position(), robot.position().value), 2);
}

TEST_F(Legs, FourLegsTrotInDiagonalPairsAndKeepUpWithTheBody) {
    Build(Ground);
    for (const char* id : {"Leaper", "Spitter"}) {
        SCOPED_TRACE(id);
        ClientEntity& robot = Spawn(id, {});
        const auto steps = [&](const char* leg) { return PartOf(robot, leg).Get<LegMotor>().IsStepping(); };
        Push(robot, Vector2::Up);
        Run(1.5F);
        float miss = 0;
        Run(2, [&] {
            // The diagonal pairs are front left with back right, and front right with back left.
            // Legs of one pair may step together or singly, but no frame may have a leg of both
            // pairs in the air.
            EXPECT_FALSE((steps("FrontLeft") || steps("BackRight")) && (steps("FrontRight") || steps("BackLeft")));
            for (const LegMotor* leg : BodyOf(robot).FindAllInChildren<LegMotor>()) {
                // FootPosition is where the motor wants the foot, and the Foot part is where the
                // solver has put it; the largest gap over all legs and frames counts.
                miss = std::max(miss, Distance(leg->FootPosition(), leg->Object().FindDescendant("Foot")->Position()));
            }
        });
        EXPECT_LT(miss, 0.4F);
        Remove(robot);
    }
}

TEST_F(Legs, FourLegsKeepUpWithTheBodyFarFromTheCameraOnHalfTheirSolversIterations) {
    SceneObject& camera = *Build(Ground + "- {name: Eye, Camera: {}}\n").FindChild("Eye");
    int nearIterations = 0;
    // 25 m behind is the first level of detail, 80 m the second.
    for (const float behind : {25.0F, 80.0F}) {
        SCOPED_TRACE(behind);
        ClientEntity& robot = Spawn("Leaper", {});
        // Called once before the robot moves and then in the frame callbacks, so that the distance
        // to the camera, and with it the level of detail, holds while the robot runs.
        const auto follow = [&] { camera.SetPosition(robot.position().value + Vector3{0, 6, -behind}); };
        follow();
        Push(robot, Vector2::Up);
        Run(1.5F, follow);
        float miss = 0;
        Run(2, [&] {
            follow();
            for (const LegMotor* leg : BodyOf(robot).FindAllInChildren<LegMotor>()) {
                miss = std::max(miss, Distance(leg->FootPosition(), leg->Object().FindDescendant("Foot")->Position()));
            }
        });
        EXPECT_LT(miss, 0.4F);
        for (const CcdSolver* leg : BodyOf(robot).FindAllInChildren<CcdSolver>()) {
            // The near pass comes first and records the iterations of its first solver; the far
            // pass then expects half of that, but at least 2. From 10 it would be 5, from 3 it
            // would be 2. Swapping the two distances would break this.
            nearIterations = nearIterations == 0 ? leg->MaxIterations() : nearIterations;
            EXPECT_EQ(leg->MaxIterations(), behind < 50 ? nearIterations : std::max(nearIterations / 2, 2));
        }
        Remove(robot);
    }
}

TEST_F(Legs, ArePosedInEveryFrameNearTheCameraInEveryOtherFarFromItAndNotAtAllOutOfItsView) {
    Build(Ground + "- {position: [0, 6, -25], Camera: {}}\n");
    // The camera looks along positive z from -25. The places are 25 in front of it, 115 in front
    // of it and 95 behind it, and the second value is how many of 20 frames must pose the legs.
    for (const auto& [place, due] : {std::pair{Vector3{0, 0, 0}, 20}, {{0, 0, 90}, 10}, {{0, 0, -120}, 0}}) {
        SCOPED_TRACE(place);
        ClientEntity& robot = Spawn("Spitfire", place);
        const auto& tracker = BodyOf(robot).Get<LodLevelTrackerControllerPart>();
        Run(0.2F);
        int posed = 0;
        Run(20 * FrameSeconds, [&] { posed += tracker.IsPoseDue() ? 1 : 0; });
        EXPECT_EQ(posed, due);
        Remove(robot);
    }
}

TEST_F(Legs, AreLeftUnbentWhileNoCameraSeesThemWithoutChangingTheWalk) {
    SceneObject& camera = *Build(Ground + "- {name: Eye, Camera: {}}\n").FindChild("Eye");
    // How far the feet are from where their legs want them.
    const auto miss = [&](const ClientEntity& robot) {
        float most = 0;
        for (const CcdSolver* leg : BodyOf(robot).FindAllInChildren<CcdSolver>()) {
            // A leg with less weight is not fully bound to its target, so its distance says
            // nothing about the solver.
            if (leg->Weight() > 0.9F) {
                most = std::max(most, Distance(leg->Bones().back()->Position(), leg->Target()->Position()));
            }
        }
        return most;
    };
    for (const char* id : {"Leaper", "Spitfire"}) {
        SCOPED_TRACE(id);
        // Indexed by seen: 0 holds the walk out of view, 1 the walk in view. Both passes sample
        // the same spans, and the extra run after the camera turns back is not recorded, so the
        // lists can be compared position by position.
        std::vector<Vector3> walks[2];
        for (const bool seen : {true, false}) {
            ClientEntity& robot = Spawn(id, {});
            // The camera follows 25 m behind, looking at the robot or away from it.
            const auto follow = [&] { camera.SetPosition(robot.position().value + Vector3{0, 6, -25}); };
            camera.SetEulerAngles({0, seen ? 0.0F : 180.0F, 0});
            follow();
            Push(robot, Vector2::Up);
            Run(1.5F, [&] {
                follow();
                walks[seen].push_back(robot.position().value);
            });
            float most = 0;
            Run(2, [&] {
                follow();
                most = std::max(most, miss(robot));
                walks[seen].push_back(robot.position().value);
            });
            if (seen) {
                EXPECT_LT(most, 0.4F);
            } else {
                // The gap has to be large here; a small one would mean the legs were solved
                // although no camera saw them.
                EXPECT_GT(most, 0.4F);
                // Once the camera turns to it, its feet find their places again.
                camera.SetEulerAngles({});
                Run(0.5F, follow);
                most = 0;
                Run(1, [&] {
                    follow();
                    most = std::max(most, miss(robot));
                });
                EXPECT_LT(most, 0.4F);
            }
            Remove(robot);
        }
        // The comparison is exact, without tolerance: what the camera sees may not influence the
        // movement at all.
        EXPECT_EQ(walks[0], walks[1]);
    }
}

using Vehicle = RobotYard;

TEST_F(Vehicle, ClimbsFortyDegreesLyingAlongThemAndIsStoppedByFifty) {
    // Over a length of 40, a rise of 33.56 is a slope of 40 degrees and one of 47.67 a slope of
    // 50. Both ramps start at z 10, so the stopped vehicle is expected at 8.5, just before the
    // foot of its ramp.
    Build(Ground + "- {use: Kit/Map/Ramp, with: {size: [12, 33.56, 40]}, position: [0, 0, 30]}\n"
                   "- {use: Kit/Map/Ramp, with: {size: [12, 47.67, 40]}, position: [30, 0, 30]}\n");
    ClientEntity& climber = Spawn("Scout", {});
    ClientEntity& stopped = Spawn("Scout", {30, 0, 0});
    Push(climber, Vector2::Up);
    Push(stopped, Vector2::Up);
    Run(3.5F);
    EXPECT_GT(climber.position().value.y, 10);
    EXPECT_NEAR(Angle(BodyOf(climber).Up(), Vector3::Up), 40, 2);
    EXPECT_LT(stopped.position().value.y, 0.2F);
    EXPECT_NEAR(stopped.position().value.z, 8.5F, 1);
}

TEST_F(Vehicle, WheelsRollByTheDistanceAndRideOverAKerb) {
    // The kerb is 0.3 high and covers x 1.7 to 2.3 along the whole way, so the right wheels run on
    // it and the left ones on the floor.
    Build(Ground + "- {BoxCollider: {size: [0.6, 0.3, 100], center: [2, 0.15, 0]}}\n");
    ClientEntity& robot = Spawn("Scout", {0.1F, 0, 0});
    Run(1);
    EXPECT_NEAR(PartOf(robot, "RightFork/Wheel").Position().y - PartOf(robot, "LeftFork/Wheel").Position().y, 0.3F,
                0.08F);
    EXPECT_NEAR(PartOf(robot, "RightArm/Wheel").Position().y - PartOf(robot, "LeftArm/Wheel").Position().y, 0.3F,
                0.08F);

    Push(robot, Vector2::Up);
    Run(1);
    const SceneObject& wheel = PartOf(robot, "LeftArm/Wheel");
    const Quaternion before = wheel.LocalRotation();
    const float from = robot.position().value.z;
    Run(0.1F);
    // The distance is used directly as an angle in radians, which holds for a wheel of radius 1:
    // rolling 1.3 turns it by 1.3 radians, about 74.5 degrees.
    EXPECT_LT(Angle(wheel.LocalRotation(),
                    before * Quaternion::Euler((robot.position().value.z - from) * DegreesPerRadian, 0, 0)),
              2);
}

TEST_F(Vehicle, TracksAndBogiesFollowTheGround) {
    const std::string tracked = content.Add("Tracked", R"(
use: Characters/scout
VehicleGroundOrientationControllerPart: {enabled: false, rotationSpeed: 0}
CorrectorControllerPart: {correctors: ["@Axle", "@Bogie", "@Arm", "@Belt", "@Roller"]}
children:
  - {name: Axle, RollVehicleSuspension: {axis: [0, 0, -1], targets: ["@Inner", "@Outer"]}}
  - {name: Bogie, RollVehicleSuspensionV2: {axis: [-1, 0, 0], targets: ["@Outer", "@Rear"], maxRotationAngle: 10}}
  - {name: Inner, position: [4, 0, 1]}
  - {name: Outer, position: [6, 0, 1]}
  - {name: Rear, position: [6, 0, -1]}
  - name: Arm
    position: [-3, 1.5, 0]
    components: [{HingeLimit: {enabled: false, min: -40, max: 40}}, {VerticalVehicleSuspension: {target: "@Tip", groundCheckDistance: 3}}]
    children: [{name: Tip, position: [0, 0, 2]}]
  - name: Belt
    Mesh: {material: Map/Belt}
    VehicleTrack: {body: "@Belt", root: "@", uvDirection: [1, 0], speed: 2, onGroundDataSource: ["@Arm"], trackRenderers: ["@Belt"]}
  - {name: Roller, VehicleTrackWheel: {vehicleTrack: "@Belt", radius: 5}}
)");
    // The box has its top at 0.5 and lies under Outer alone; Inner and Rear stay over the bare
    // floor.
    Build(Ground + "- {BoxCollider: {size: [1, 1, 1], center: [6, 0, 1]}}\n");
    ClientEntity& robot = Spawn("Scout", {}, tracked);
    Run(1.5F);
    // Outer's ground is 0.5 higher than Inner's, 2 to the side: a slope of 0.25, or 14 degrees.
    EXPECT_NEAR(PartOf(robot, "Axle").Right().y, std::sin(std::atan(0.25F)), 0.01F);
    // Outer and Rear give the same 14 degrees lengthwise, but maxRotationAngle holds the bogie at
    // 10.
    EXPECT_NEAR(PartOf(robot, "Bogie").Forward().y, std::sin(10 * RadiansPerDegree), 0.01F);
    // The arm's pivot is at 1.5 and its tip 2 ahead, so reaching 1 takes a dip of about 14.5
    // degrees, well within the hinge's 40.
    EXPECT_NEAR(PartOf(robot, "Tip").Position().y, 1, 0.06F);

    Push(robot, Vector2::Up);
    Run(0.7F);
    // The robot started at z 0, so its position is also the distance travelled.
    const float travelled = robot.position().value.z;
    // The belt scrolls by its speed factor of 2 per unit travelled, and the roller turns by
    // distance over radius: 5 travelled would be one radian, about 57.3 degrees.
    EXPECT_NEAR(PartOf(robot, "Belt").Get<Renderable>().OwnMaterial()->GetVector(MaterialProperty::Tiling).z,
                2 * travelled, 0.05F);
    EXPECT_NEAR(PartOf(robot, "Roller").LocalEulerAngles().x, travelled / 5 * DegreesPerRadian, 0.5F);
}

} // namespace
} // namespace Qel::Lumo::Client
