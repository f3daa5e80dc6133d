/*
 * Runs regeneration, shield, pool and agro behaviour inside a whole server match and reads the
 * results back from components. A test builds entities from raw components, sets values by hand,
 * and lets the match advance by single steps or by seconds. Damage enters as an event rather than
 * as a change of health, so a test that needs both has to do both. The expected numbers depend on
 * how many one-second ticks fit into each run, which is why the run lengths fall between whole
 * seconds.
 */
#include <gtest/gtest.h>

#include "shared/abilities/perk_components.h"
#include "shared/damage/agro_components.h"
#include "shared/damage/damage_components.h"
#include "shared/damage/health_components.h"
#include "shared/entities/event_processing.h"
#include "shared/physics/transform_components.h"
#include "shared/services/time_systems.h"
#include "shared/support/test_room.h"

namespace Qel::Lumo::Shared {
namespace {

struct RegenerationTest : testing::Test {
    ServerEntity& Add(std::uint32_t health, std::uint32_t maxHealth) {
        ServerEntity& entity = match.server.CreateEntity();
        // The id is raised before use, so the first entity of a test gets 1001 and each later one
        // the next number.
        entity.AddEntityIdentity({RukEntityId(++lastId)});
        entity.AddHealth({health});
        entity.AddMaxHealth({maxHealth});
        return entity;
    }

    void ReportDamage(const ServerEntity& source, const ServerEntity& victim, std::uint32_t amount) {
        CreateEvent(match.contexts, DamageDoneEvent{.sourceId = source.entityIdentity().value,
                                                    .victimId = victim.entityIdentity().value,
                                                    .damageAmount = amount});
        // The step lets the match handle the event before the caller changes anything else, such
        // as the attacker's position.
        match.Step();
    }

    TestRoom match;
    std::uint32_t lastId = 1000;
};

TEST_F(RegenerationTest, ALostSegmentCapsHealingForGoodAndFiresThePerks) {
    ServerEntity& robot = Add(1200, 1200);
    robot.AddHealthRegeneration({10, 1});
    robot.AddHealthRegenerationSegments({3, 3});
    robot.AddRepairPerkDescription({2.55F, 1.5F});
    robot.AddMobilityPerkDescription({1.3F, 1.5F});
    const auto speedBoosts = [&] {
        return match.server.GetEntitiesWithPhysicsMoveSpeedFactorTarget(robot.entityIdentity().value).Count();
    };

    // A segment is 1200 / 3 = 400, so 700 lies in the second one. The first tick heals 10 * 2.55 =
    // 25.5, cut to 25, while the perks' 1.5 seconds still run; the second heals the plain 10.
    robot.health().value = 700;
    match.Run(1.2F);
    EXPECT_EQ(robot.health().value, 725u);
    EXPECT_EQ(speedBoosts(), 1);
    match.Run(1);
    EXPECT_EQ(robot.health().value, 735u);
    EXPECT_EQ(speedBoosts(), 0);
    // Twenty more ticks of 10 could reach 935, but healing stops at 800, the top of the second
    // segment.
    match.Run(20);
    EXPECT_EQ(robot.health().value, 800u);
}

TEST_F(RegenerationTest, TheCapFollowsTheMaximumHealthThatItIsCutFrom) {
    ServerEntity& robot = Add(1200, 1200);
    robot.AddHealthRegenerationSegments({3, 3});
    match.Step();
    EXPECT_EQ(robot.healthRegenerationRestriction().capacity, 1200u);
    // A second step must give the same cap, as it is worked out from the maximum and not from the
    // previous cap.
    match.Step();
    EXPECT_EQ(robot.healthRegenerationRestriction().capacity, 1200u);

    // Segments become 500 long and the unchanged health of 1200 still lies in the third, so the
    // cap is the new maximum.
    robot.maxHealth().value = 1500;
    match.Step();
    EXPECT_EQ(robot.healthRegenerationRestriction().capacity, 1500u);
}

TEST_F(RegenerationTest, AShieldStartsAtItsBorderAndStaysBrokenUntilItHasRecovered) {
    ServerEntity& shield = Add(301, 1000);
    shield.isImmortal(true);
    shield.AddHealthRegeneration({100, 1});
    shield.AddHealthRegenerationStartBorder({300});
    shield.AddHealthRegenerationActivateBorder({200});
    // With 301 health the shield is just above its start border of 300, so three seconds bring
    // nothing.
    match.Run(3);
    EXPECT_EQ(shield.health().value, 301u);

    shield.health().value = 0;
    ReportDamage(shield, shield, 301);
    // One tick has given 100, short of the activate border of 200; the second tick reaches it and
    // clears the flag.
    match.Run(1.5F);
    EXPECT_TRUE(shield.isUseHealthRegenerationActivateBorder());
    match.Run(1);
    EXPECT_FALSE(shield.isUseHealthRegenerationActivateBorder());
}

TEST_F(RegenerationTest, APoolGivesWhatItHasAndGoesWithItsSource) {
    const ServerEntity& target = Add(100, 2000);
    // Pool and source are destroyed during the run, so they are held by handles that can be tested
    // afterwards; a plain reference would dangle.
    const Handle<ServerEntity> pool = Add(1, 1);
    pool->AddHealthRegenerationPool({100, 100});
    const Handle<ServerEntity> source = match.server.CreateEntity();
    source->AddHealthRegeneration({60, 1});
    source->AddHealthRegenerationTarget({target.entityIdentity().value});
    source->AddHealthRegenerationFromPool({pool->entityIdentity().value});
    TickTimeCompanion::StartTick(*source, 1);
    // The first tick takes 60 from the pool and the second only the 40 left, so 100 grows to 200
    // and no further.
    match.Run(3.5F);
    EXPECT_EQ(target.health().value, 200u);
    EXPECT_FALSE(pool || source);
}

TEST_F(RegenerationTest, AgroGoesToTheRootOfANearAttackerAndFadesWithItsWindow) {
    ServerEntity& holder = Add(1, 1);
    holder.AddPosition({});
    holder.AddAgroDescription({20, 5, 100});
    ServerEntity& robot = Add(1, 1);
    robot.AddPosition({{100, 0, 0}});
    ServerEntity& weapon = Add(1, 1);
    // The weapon has no position of its own; its damage is credited to the robot, its parent, so
    // both attackers share a single agro entry.
    weapon.AddParent({robot.entityIdentity().value});

    ReportDamage(weapon, holder, 300);
    match.Run(12);
    ReportDamage(robot, holder, 50);
    // The earlier hits came from exactly 100 away and counted. From 100.1 the hit of 7 is ignored,
    // which is why the sums below are 350 and 50.
    robot.position().value.x = 100.1F;
    ReportDamage(robot, holder, 7);
    const auto& entries = match.server.GetGroup(ServerMatcher::Agro);
    EXPECT_EQ(entries.GetSingleEntity()->agro().id.sourceId, robot.entityIdentity().value);
    // The hit of 300 is now about 23.5 seconds old and still counts; a second later it has lapsed
    // and only the 50 remains.
    match.Run(11.5F);
    EXPECT_EQ(holder.agroSelf().amount, 350);
    match.Run(1);
    EXPECT_EQ(holder.agroSelf().amount, 50);
    match.Run(12);
    EXPECT_TRUE(entries.IsEmpty());
}

} // namespace
} // namespace Qel::Lumo::Shared
