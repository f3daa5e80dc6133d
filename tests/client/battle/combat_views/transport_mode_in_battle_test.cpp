/*
 * Plays a movement ability through a hosted battle and watches both ways it can end: by running
 * out and by meeting a wall. Movement is read from the client's robot, while damage, activity and
 * the reason for the end are read from the room through InRoom. Each test must tap and see the
 * drive begin before its timings mean anything.
 */
#include "client/support/ability_duel.h"
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/server_context.h"
#include "platform/input/input.h"
#include "shared/abilities/abilities.h"
#include "shared/abilities/activation_components.h"
#include "shared/abilities/movement_ability_components.h"
#include "shared/combat/damage_utils.h"
#include "shared/damage/health_components.h"
#include "shared/entities/core_components.h"
#include "shared/physics/movement_components.h"
#include "shared/physics/transform_components.h"
#include "shared/simulation/room.h"

namespace Qel::Lumo::Client {
namespace {

/// The Hoplite of the shipped tables at level 1: four seconds at up to 28 m/s, taking half the damage.
class TransportModeInBattle : public AbilityDuel {
protected:
    // Both tests cut their waits from this number, so it has to agree with the ability's table.
    static constexpr float Duration = 4;

    void SetUp() override { DropWithAbility("Hoplite", "Weapon1: Vezavid_HomingStation"); }

    bool IsDriving() {
        return Robot()->hasPhysicsMoveBehaviour() &&
               Robot()->physicsMoveBehaviour().behaviourKind == PhysicsMoveBehaviourKind::TransportMode;
    }
};

TEST_F(TransportModeInBattle, ItDrivesAheadForItsDurationAtHalfTheDamageAndThenEndsByItself) {
    const Vector3 start = Robot()->position().value;
    Tap();
    ASSERT_TRUE(RunUntil([&] { return IsDriving(); }, 0.3F));
    EXPECT_TRUE(InRoom(*ability).isActive());
    RunFor(1.5F);
    EXPECT_EQ(Hit(InRoom(*Robot()), 1000), 500U);
    EXPECT_GT(Length(Robot()->velocity().value.WithY(0)), 20);
    EXPECT_GT(Robot()->position().value.z - start.z, 15) << "along the body's heading";

    // Runs to about 3.7 of the 4 seconds, where the ability must still be active; the 0.6 s
    // allowed next then spans the end.
    RunFor(Duration - 1.5F - 0.3F);
    EXPECT_TRUE(InRoom(*ability).isActive());
    ASSERT_TRUE(RunUntil([&] { return !InRoom(*ability).isActive(); }, 0.6F));
    EXPECT_EQ(InRoom(*ability).lastDeactivationReason().value, DeactivationReason::Auto);
    RunFor(0.2F);
    EXPECT_FALSE(IsDriving());
    EXPECT_EQ(Hit(InRoom(*Robot()), 1000), 1000U);
}

TEST_F(TransportModeInBattle, AWallAheadEndsItOnceAndEarly) {
    AddWall({0, 3, 30}, {30, 6, 2});
    Tap();
    ASSERT_TRUE(RunUntil([&] { return IsDriving(); }, 0.3F));
    // The limit of 3.5 s lies before the natural end, so running out cannot pass for a hit on the
    // wall.
    ASSERT_TRUE(RunUntil([&] { return !InRoom(*ability).isActive(); }, Duration - 0.5F));
    EXPECT_EQ(InRoom(*ability).lastDeactivationReason().value, DeactivationReason::Interrupted);
    EXPECT_EQ(ability->transportModeAbilityStopped().activationNumber, 1U);
    RunFor(0.2F);
    EXPECT_FALSE(IsDriving());
    EXPECT_LT(Robot()->position().value.z, Stand.z + 30);
}

} // namespace
} // namespace Qel::Lumo::Client
