/*
 * Checks how much health the robot regains from the damage its weapons deal. Each weapon must have
 * its own life steal entity in the room; after that, hits of chosen sizes are compared with the
 * robot's health there. The cases share one running health value, so their order matters.
 */
#include "client/support/ability_duel.h"
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/server_context.h"
#include "shared/abilities/perk_components.h"
#include "shared/combat/damage_utils.h"
#include "shared/damage/health_components.h"
#include "shared/damage/health_info_aggregates.h"
#include "shared/entities/core_components.h"
#include "shared/simulation/room.h"
#include "shared/weapons/weapon_components.h"

namespace Qel::Lumo::Client {
namespace {

/// The Leaper of the shipped tables at level 1 steals a tenth of what its weapons deal.
class LifeStealInBattle : public AbilityDuel {
protected:
    void SetUp() override { Drop("Leaper", "Weapon1: Hermits_ARMG, Weapon2: Hermits_ARMG"); }
};

TEST_F(LifeStealInBattle, EachWeaponOfTheRobotStealsItsShareOfTheDamageDealtButNotOfEffects) {
    ServerContext& room = HostedRoom().World().server();
    for (const Handle<ClientEntity>& weapon : Robot()->weaponsCollection().weapons) {
        EXPECT_EQ(room.GetEntitiesWithLifeSteal(weapon->entityIdentity().value).Count(), 1);
    }
    ServerEntity& enemy = AddDummy({0, 0, 20});
    ServerEntity& robot = InRoom(*Robot());
    // Well below full, so the first heals are not cut off by the maximum.
    robot.ReplaceHealth({10000});

    Hit(enemy, 1000);
    RunFor(0.1F);
    EXPECT_EQ(robot.health().value, 10100U);
    const RukEntityId id = robot.entityIdentity().value;
    EXPECT_EQ(HealthInfoAggregateComponentCompanion::FindHealthInfoAggregateValue(
                  room, {id, id, HealthInfoAggregateKind::LifeSteal}),
              Some(100U));
    Hit(enemy, 9);
    RunFor(0.1F);
    EXPECT_EQ(robot.health().value, 10100U) << "a tenth of 9 truncates to nothing";
    // The kind is still kinetic, as in the hit that healed; the last argument alone makes this one
    // steal nothing.
    Hit(enemy, 1000, DamageKind::Kinetic, true);
    RunFor(0.1F);
    EXPECT_EQ(robot.health().value, 10100U) << "poison and delayed hits steal nothing";

    // A tenth of 1000 would be 100, but only 30 are missing, so the heal stops at the maximum.
    robot.ReplaceHealth({robot.maxHealth().value - 30});
    Hit(enemy, 1000);
    RunFor(0.1F);
    EXPECT_EQ(robot.health().value, robot.maxHealth().value) << "never beyond full without the survival perk";
}

} // namespace
} // namespace Qel::Lumo::Client
