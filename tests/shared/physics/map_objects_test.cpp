/*
 * Checks, in a server room, the clocks of map objects, who may animate what, and how speed factors
 * combine. The tests describe or spawn objects, let players join and send commands, advance the
 * room with Step or Run, and read the outcome from the server's components.
 */
#include "shared/bots/ai_components.h"
#include "shared/motion/move_behaviour.h"
#include "shared/motion/speed_factors.h"
#include "shared/netcode/gameplay_messages.h"
#include "shared/physics/environment_components.h"
#include "shared/support/test_room.h"
#include "shared/views/view_components.h"

namespace Qel::Lumo::Shared {
namespace {

TEST(MapObjects, OnlyAnActiveObjectsClockRunsAndAtItsOwnPace) {
    TestRoom test;
    test.Describe().AddDynamicEnvironment({"Lift", 0.5F, true});
    test.Describe().AddDynamicEnvironment({"Gate", 1, false});
    test.Step();
    test.Run(4);

    std::map<std::string, float> times;
    for (const ServerEntity& object : test.server.GetGroup(ServerMatcher::DynamicEnvironment)) {
        times[object.dynamicEnvironment().id] = object.dynamicEnvironmentObjectTime().time;
    }
    // Four seconds at a pace of 0.5 make 2. The inactive gate has to stay at exactly 0, though its
    // pace is 1.
    EXPECT_NEAR(times.at("Lift"), 2, 0.01);
    EXPECT_EQ(times.at("Gate"), 0);
}

TEST(MapObjects, AnimateOnlyForAClientThatRunsAiAndEntitiesOnlyForTheirController) {
    TestRoom test;
    test.Describe().AddAnimatableObject({"door"});
    const TestPlayer ann = test.Join("ann", "a");
    const TestPlayer bob = test.Join("bob", "b");
    const ServerEntity& door = *test.server.GetEntitiesWithAnimatableObject("door").First();
    ServerEntity& robot = test.Spawn(ann);
    robot.AddAnimatorStateViewController({});
    // Sends one command and tells whether the target took it, by whether its command index moved.
    // Comparing with the index before lets the same target be asked repeatedly. The door is
    // addressed by its object id, the robot by its entity id.
    const auto obeys = [&](const ServerEntity& target, const TestPlayer& sender) {
        const std::uint32_t before = target.animatorStateViewController().commandIdx;
        test.Send(sender, &target == &door
                              ? AnimatableObjectCommand{.State = 5, .ObjectId = "door"}
                              : AnimatableObjectCommand{.State = 5, .EntityId = target.entityIdentity().value.Value()});
        return target.animatorStateViewController().commandIdx != before;
    };

    EXPECT_TRUE(obeys(robot, ann));
    EXPECT_FALSE(obeys(robot, bob));
    EXPECT_FALSE(obeys(door, bob));
    // A brain run by bob's client lets him animate the robot that was spawned for ann, and the
    // door as well, since he now runs AI. Ann runs none, so the door still refuses her.
    robot.AddAiBrain({bob.actor.GetActorId()});
    EXPECT_TRUE(obeys(robot, bob));
    EXPECT_TRUE(obeys(door, bob));
    EXPECT_FALSE(obeys(door, ann));
}

TEST(SpeedFactors, TheStrongestBoostMeetsTheStrongestSlow) {
    TestRoom test;
    const RukEntityId robot(1);
    std::uint32_t source = 10;
    for (const float factor : {0.8F, 0.5F, 1.5F, 1.2F}) {
        // Each factor gets a source of its own, 10 to 13 in the order of the list, so that one can
        // be taken away later.
        PhysicsMoveSpeedFactorComponentHelper::AddSpeedFactor(test.server, robot, RukEntityId(source++), factor);
    }
    // The largest boost times the smallest factor is 1.5 * 0.5 = 0.75; 0.8 and 1.2 play no part.
    EXPECT_FLOAT_EQ(PhysicsUtils::GetSpeedFactor(test.server, robot, PhysicsImmunityKind::None), 0.75F);
    EXPECT_FLOAT_EQ(PhysicsUtils::GetSpeedFactor(test.server, RukEntityId(2), PhysicsImmunityKind::None), 1);

    PhysicsMoveSpeedFactorComponentHelper::RemoveSpeedFactor(test.server, robot, RukEntityId(11));
    test.Step();
    // Source 11 held the 0.5, so 0.8 is now the strongest slow: 1.5 * 0.8 = 1.2.
    EXPECT_FLOAT_EQ(PhysicsUtils::GetSpeedFactor(test.server, robot, PhysicsImmunityKind::None), 1.2F);
}

} // namespace
} // namespace Qel::Lumo::Shared
