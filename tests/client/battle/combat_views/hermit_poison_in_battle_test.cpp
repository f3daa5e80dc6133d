/*
 * Follows the Leaper's poison from the hits that build a stack, through the delayed burst, to the
 * burning that comes after. Damage dealt to a dummy adds up to a threshold, and the tests then
 * read its loss at chosen moments between the expected events. The shipped burst amount is swapped
 * for a round one so that the perk shares and ticks can be checked exactly. Separate cases cover
 * malformed settings on the wire and a robot that loses its settings while a hit is pending.
 */
#include "base/text.h"
#include "client/support/ability_duel.h"
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/meta_context.h"
#include "ecs_world/server_context.h"
#include "shared/abilities/perk_components.h"
#include "shared/combat/damage_utils.h"
#include "shared/damage/health_components.h"
#include "shared/entities/core_components.h"
#include "shared/simulation/room.h"
#include "shared/weapons/weapon_components.h"
#include "shared/wire/bit_buffer_serializer.h"

namespace Qel::Lumo::Client {
namespace {

// The data holds a single coefficient whatever the count claims. Reading has to fail without first
// sizing the list from that count, hence the limit of one element afterwards.
TEST(HermitDotSettings, ANegativeCountOfCoefficientsOrOneBeyondTheDataIsRefused) {
    for (const std::int32_t count : {-1, 1000}) {
        BitBufferSerializer forged;
        forged.WriteFloat(3);
        forged.WriteFloat(0.5F);
        forged.WriteInt(count);
        forged.WriteFloat(1);
        HermitDotGlobalSettings settings;
        EXPECT_ANY_THROW(ComponentType::Of<HermitDotGlobalSettings>().ReadFrom(forged, &settings)) << count;
        EXPECT_LE(settings.instantDamageCoefficients.size(), 1U);
    }
}

/// A Leaper whose stacks burst for 100: by the shipped settings it is then burnt for half of that over ten seconds.
class HermitPoisonInBattle : public AbilityDuel {
protected:
    static constexpr std::uint32_t Threshold = 1200; ///< of the ARMG

    // The amount is replaced as text, so the searched line must match the shipped file exactly.
    // The edit comes before the drop so that the robot is made from the changed description.
    void DropLeaper(const std::string& instantDamage, const Model::PerkLevels& perks = {}) {
        Edit("Characters/leaper.yaml", [&](const std::string& text) {
            return Text::Replace(text, "HermitDotCharacterDescription: {instantDamageAmount: 800}",
                                 "HermitDotCharacterDescription: {instantDamageAmount: " + instantDamage + "}");
        });
        Drop("Leaper", "Weapon1: Hermits_ARMG", perks);
    }
};

TEST_F(HermitPoisonInBattle, AStackBurstsForItsAmountAfterTheDelayThenBurnsInTenTicksOneASecond) {
    DropLeaper("100");
    ServerEntity& enemy = AddDummy({0, 0, 20});
    // 800 and then 400 make 1200, so the stack is filled by the sum of the hits and not by one
    // large hit.
    Hit(enemy, Threshold - 400);
    RunFor(0.1F);
    Hit(enemy, 400);
    RunFor(0.1F);
    const std::uint32_t hits = Loss(enemy);
    ASSERT_EQ(hits, Threshold);

    RunFor(0.3F);
    EXPECT_EQ(Loss(enemy), hits) << "the burst waits half a second";
    ASSERT_TRUE(RunUntil([&] { return Loss(enemy) > hits; }, 0.3F));
    EXPECT_EQ(Loss(enemy), hits + 100);

    const std::uint32_t burst = Loss(enemy);
    RunFor(0.5F);
    Hit(enemy, Threshold);
    RunFor(0.1F);
    EXPECT_EQ(Loss(enemy), burst + Threshold) << "a burning victim takes no new stack";
    // The burn is half of 100, so 50 in ten ticks of 5. About 0.6 s have passed since the burst;
    // the first wait of 0.9 brings that to 1.5, and each later check then falls midway between two
    // ticks, where small timing shifts do no harm.
    for (int tick = 1; tick <= 10; ++tick) {
        RunFor(tick == 1 ? 0.9F : 1);
        EXPECT_EQ(Loss(enemy), burst + Threshold + 5 * tick) << "tick " << tick;
    }
    RunFor(2);
    EXPECT_EQ(Loss(enemy), burst + Threshold + 50) << "and then no more";
}

TEST_F(HermitPoisonInBattle, VirulenceMakesEveryStackBurstAndBurnHarder) {
    // The perk raises the burst from 100 to 110, and the burn follows the raised value: half of
    // 110 is 55.
    DropLeaper("100", {{1, 1}});
    ServerEntity& enemy = AddDummy({0, 0, 20});
    Hit(enemy, Threshold);
    const std::uint32_t hits = Loss(enemy);
    ASSERT_TRUE(RunUntil([&] { return Loss(enemy) > hits; }, 1));
    EXPECT_EQ(Loss(enemy), hits + 110) << "a tenth more, by the first level of the perk";
    // The branch also delays a share of every hit of the robot's own, so the poison is read where it burns.
    auto poison = HostedRoom().World().server().GetEntitiesWithHermitDotEffect(enemy.entityIdentity().value);
    ASSERT_EQ(poison.Count(), 1);
    EXPECT_EQ(poison.begin()->hermitDotEffect().damageToDeal, 55U) << "and its poison burns half of that";
}

/// A level of Leech, and the share of its health by which it heals the robot.
class Leech : public HermitPoisonInBattle, public testing::WithParamInterface<std::pair<int, float>> {};

TEST_P(Leech, HealsTheRobotAsItsStacksBurst) {
    const auto [level, share] = GetParam();
    DropLeaper("100", {{0, level}});
    ServerEntity& enemy = AddDummy({0, 0, 20});
    ServerEntity& robot = InRoom(*Robot());
    const std::uint32_t full = robot.maxHealth().value;
    // At half health the heal has room to show in full instead of being cut off at the maximum.
    robot.ReplaceHealth({full / 2});
    Hit(enemy, Threshold);
    // The Leaper's weapons steal life as well, so their heal from the hit has to settle before the
    // health is read; what is gained after that comes from the burst.
    RunFor(0.2F);
    const std::uint32_t before = robot.health().value;
    const std::uint32_t loss = Loss(enemy);
    ASSERT_TRUE(RunUntil([&] { return Loss(enemy) > loss; }, 1));
    EXPECT_EQ(robot.health().value, before + SaturatingCast<std::uint32_t>(share * static_cast<float>(full)))
        << "by its share of the robot's health, at level " << level << " of the perk";
    EXPECT_EQ(Loss(enemy), loss + 100) << "the stack itself is as strong as without the perk";
}

// The first level's 1 % is as small as a share of health gets in the table.
INSTANTIATE_TEST_SUITE_P(Levels, Leech, testing::Values(std::pair{1, 0.01F}, std::pair{2, 0.02F}),
                         [](const auto& info) { return "Level" + std::to_string(info.param.first); });

TEST_F(HermitPoisonInBattle, APendingHitWithoutStacksEndsQuietly) {
    DropLeaper("0");
    ServerEntity& enemy = AddDummy({0, 0, 20});
    // The settings go from the room's copy after the drop, so the hit still counts but finds no
    // settings. It must log one error and cost the victim nothing beyond the hit itself.
    HostedRoom().World().server().FindEntity(Robot()->entityIdentity().value)->RemoveHermitDotCharacterSettings();
    Hit(enemy, Threshold);
    RunFor(1);
    EXPECT_EQ(log.TakeErrors("does not have hermit dot settings"), 1);
    EXPECT_EQ(Loss(enemy), Threshold);
}

} // namespace
} // namespace Qel::Lumo::Client
