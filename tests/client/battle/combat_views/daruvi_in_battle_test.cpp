/*
 * Checks the Daruvi's pulsing zone from its damage rounding up to a running duel. The fixture
 * changes the ability's table and then drops the robot, so each battle test starts with the
 * ability ready to be tapped. The tests press on the client, let simulated time run and read loss,
 * health and zone radius from the room's entities, which makes the order of taps and waits part of
 * each check.
 */
#include "base/text.h"
#include "client/support/ability_duel.h"
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/server_context.h"
#include "platform/input/input.h"
#include "shared/abilities/abilities.h"
#include "shared/abilities/activation_components.h"
#include "shared/abilities/combat_ability_components.h"
#include "shared/abilities/daruvi.h"
#include "shared/damage/health_components.h"
#include "shared/entities/core_components.h"
#include "shared/physics/movement_components.h"
#include "shared/rules/game_components.h"
#include "shared/simulation/room.h"

namespace Qel::Lumo::Client {
namespace {

TEST(DaruviPulse, RoundsHalvesToEvenAndTakesAnInfiniteDamageForTheLeastInteger) {
    EXPECT_EQ(DaruviAbilityUtils::PulseDamage(2.5F), 2);
    EXPECT_EQ(DaruviAbilityUtils::PulseDamage(3.5F), 4);
    EXPECT_EQ(DaruviAbilityUtils::PulseDamage(7500), 7500);
    EXPECT_EQ(DaruviAbilityUtils::PulseDamage(std::numeric_limits<float>::infinity()),
              std::numeric_limits<std::int32_t>::min());
}

/// The Daruvi of the shipped tables at level 1, without its cost: six seconds of a zone of 24 m that hurts for 600 a
/// second and heals 1 % of 22000 for each victim.
class DaruviInBattle : public AbilityDuel {
protected:
    // These two repeat what the tables yield at level 1, so a change of the tables' balance has to
    // be followed here.
    static constexpr std::uint32_t PulseDamage = 600;
    static constexpr std::uint32_t HealPerVictim = 220;

    void SetUp() override {
        Edit("Tables/Abilities/daruvi_daruvi.yaml", [](const std::string& table) {
            return Text::Replace(table, "1,                     100,", "1,                     0,  ");
        });
        DropWithAbility("Daruvi", "Weapon1: Empyreals_AutoCannon");
    }
};

TEST_F(DaruviInBattle, ItHurtsAVisibleEnemyOnceASecondNotOneBehindAWallAndHealsItsShareForEach) {
    ServerEntity& seen = AddDummy({0, 0, 12});
    ServerEntity& hidden = AddDummy({12, 0, 0});
    // The wall stands halfway to the hidden dummy. Both dummies are 12 m away, well inside the 24
    // m zone, so cover alone accounts for the difference between them.
    AddWall({6, 3, 0}, {1, 8, 8});
    ServerEntity& robot = InRoom(*Robot());
    // Starting below the maximum leaves room for the heals: 10000 becomes 10220 after one pulse
    // and 10440 after two.
    robot.ReplaceHealth({10000});

    Tap();
    ASSERT_TRUE(RunUntil([&] { return InRoom(*ability).isActive(); }, 0.5F));
    ASSERT_TRUE(RunUntil([&] { return Loss(seen) > 0; }, 3));
    EXPECT_EQ(Loss(seen), PulseDamage);
    EXPECT_EQ(robot.health().value, 10000 + HealPerVictim);
    // Counted from the first pulse, 0.95 s is still short of the second one, and the next 0.1 s
    // carries the time past it.
    RunFor(0.95F);
    EXPECT_EQ(Loss(seen), PulseDamage) << "one pulse a second";
    RunFor(0.1F);
    EXPECT_EQ(Loss(seen), 2 * PulseDamage);
    EXPECT_EQ(robot.health().value, 10000 + 2 * HealPerVictim);
    EXPECT_EQ(Loss(hidden), 0U) << "behind the wall";

    ASSERT_TRUE(RunUntil([&] { return !InRoom(*ability).isActive(); }, 5));
    EXPECT_EQ(InRoom(*ability).daruviAbility().actualZoneRadius, 0);
    const std::uint32_t after = Loss(seen);
    // Longer than one pulse interval, so a zone that still ran would show a further loss.
    RunFor(1.5F);
    EXPECT_EQ(Loss(seen), after) << "an ended zone hurts nobody";
}

TEST_F(DaruviInBattle, AZoneStartedInTheWarmUpEndsByItsTime) {
    ServerEntity& game = *HostedRoom().World().server().gameEntity();
    const auto state = game.gameState();
    game.ReplaceGameState({GameStates::WarmUp});
    Tap();
    ASSERT_TRUE(RunUntil([&] { return InRoom(*ability).isActive(); }, 0.5F));
    // The saved state returns once the zone is active, so the zone starts in one state and has to
    // end in another. The seven seconds allow for its six.
    game.ReplaceGameState(state);
    EXPECT_TRUE(RunUntil([&] { return !InRoom(*ability).isActive(); }, 7));
}

} // namespace
} // namespace Qel::Lumo::Client
