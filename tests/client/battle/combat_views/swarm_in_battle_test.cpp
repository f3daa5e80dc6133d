/*
 * Checks the Swarm's volley of drones from the tap to the delayed heal that its hits earn. The
 * number of hits is not fixed, so it is worked out from the enemy's loss and then used to predict
 * the heal. Further tests cover the cooldown rule passed from room to client, and a robot that
 * dies while a heal is still due.
 */
#include "client/support/ability_duel.h"
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/server_context.h"
#include "platform/input/input.h"
#include "shared/abilities/abilities.h"
#include "shared/abilities/activation_components.h"
#include "shared/abilities/combat_ability_components.h"
#include "shared/abilities/cooldown_components.h"
#include "shared/bots/visibility_components.h"
#include "shared/combat/kill_utils.h"
#include "shared/damage/health_components.h"
#include "shared/entities/core_components.h"
#include "shared/physics/transform_components.h"
#include "shared/simulation/room.h"
#include "shared/weapons/weapon_components.h"

namespace Qel::Lumo::Client {
namespace {

/// The Swarm of the shipped template: three drones of 900, each hit healing 2 % of 25000 two seconds later.
class SwarmInBattle : public AbilityDuel {
protected:
    static constexpr std::uint32_t DroneDamage = 900;
    static constexpr std::uint32_t HealPerHit = 500;

    void SetUp() override { DropWithAbility("Swarm", "Weapon1: Hermits_RocketBurst"); }
};

TEST_F(SwarmInBattle, TheDronesFindAnEnemyInTheirRadiusHitItAndHealTheRobotLater) {
    ServerEntity& enemy = AddDummy({10, 0, 35});
    ServerEntity& robot = InRoom(*Robot());
    robot.ReplaceHealth({10000});

    Tap();
    ASSERT_TRUE(RunUntil([&] { return InRoom(*ability).isSwarmAbilityBlocked(); }, 0.5F));
    RunFor(0.5F);
    EXPECT_EQ(Loss(enemy), 0U) << "the volley waits for its delay";
    ASSERT_TRUE(RunUntil([&] { return Loss(enemy) >= DroneDamage; }, 4));
    // Gives the other drones time to arrive before the hits are counted.
    RunFor(1);
    const std::uint32_t hits = Loss(enemy) / DroneDamage;
    // The loss must be a whole multiple of 900; any remainder would mean damage from another
    // source and a wrong count of hits.
    EXPECT_EQ(Loss(enemy) % DroneDamage, 0U);
    EXPECT_GE(hits, 1U);
    EXPECT_LE(hits, 3U) << "each drone flies once";
    EXPECT_GE(InRoom(*ability).simpleCooldown().fullTime, 8) << "a fired drone lengthens the cooldown";

    ASSERT_TRUE(RunUntil([&] { return robot.health().value > 10000; }, 3));
    // The drones may hit at different times, so their heals do too; this lets the later ones come
    // in before the sum is compared.
    RunFor(1.5F);
    EXPECT_EQ(robot.health().value, 10000 + hits * HealPerHit);
    EXPECT_FALSE(InRoom(*ability).isSwarmAbilityBlocked());
}

// Its ability comes from its template, which the table only names, and the clients take its rule from the room.
TEST_F(SwarmInBattle, DropsQuietlyWithTheRoomsCooldownRuleOnItsAbility) {
    EXPECT_FALSE(log.Contains("description not found"));
    EXPECT_FALSE(log.Contains("Server cooldown not found"));
    ASSERT_TRUE(InRoom(*ability).hasCooldownDescription());
    ASSERT_TRUE(ability->hasCooldownDescription());
    EXPECT_EQ(ability->cooldownDescription().value, InRoom(*ability).cooldownDescription().value);
}

TEST_F(SwarmInBattle, ARobotThatDiesBeforeItsHealStaysAWreck) {
    ServerEntity& enemy = AddDummy({10, 0, 35});
    ServerEntity& robot = InRoom(*Robot());
    robot.ReplaceHealth({10000});
    Tap();
    // A drone must have hit first, otherwise no heal would be due and the test would prove
    // nothing.
    ASSERT_TRUE(RunUntil([&] { return Loss(enemy) >= DroneDamage; }, 4));
    KillUtils::KillViaSystem(robot);
    RunFor(0.1F);
    ASSERT_TRUE(robot.hasDead());
    const std::uint32_t wreck = robot.health().value;
    // Longer than the two seconds between a hit and its heal, so a heal that was still due would
    // have shown by now.
    RunFor(3);
    EXPECT_EQ(robot.health().value, wreck) << "no heal for the dead";
}

} // namespace
} // namespace Qel::Lumo::Client
