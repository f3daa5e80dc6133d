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

    void DropLeaper(const std::string& instantDamage) {
        Edit("Characters/leaper.yaml", [&](const std::string& text) {
            return Text::Replace(text, "HermitDotCharacterDescription: {instantDamageAmount: 800}",
                                 "HermitDotCharacterDescription: {instantDamageAmount: " + instantDamage + "}");
        });
        Drop("Leaper", "Weapon1: Hermits_ARMG");
    }
};

TEST_F(HermitPoisonInBattle, AStackBurstsForItsAmountAfterTheDelayThenBurnsInTenTicksOneASecond) {
    DropLeaper("100");
    ServerEntity& enemy = AddDummy({0, 0, 20});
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
    for (int tick = 1; tick <= 10; ++tick) {
        RunFor(tick == 1 ? 0.9F : 1);
        EXPECT_EQ(Loss(enemy), burst + Threshold + 5 * tick) << "tick " << tick;
    }
    RunFor(2);
    EXPECT_EQ(Loss(enemy), burst + Threshold + 50) << "and then no more";
}

TEST_F(HermitPoisonInBattle, APendingHitWithoutStacksEndsQuietly) {
    DropLeaper("0");
    ServerEntity& enemy = AddDummy({0, 0, 20});
    HostedRoom().World().server().FindEntity(Robot()->entityIdentity().value)->RemoveHermitDotCharacterSettings();
    Hit(enemy, Threshold);
    RunFor(1);
    EXPECT_EQ(log.TakeErrors("does not have hermit dot settings"), 1);
    EXPECT_EQ(Loss(enemy), Threshold);
}

} // namespace
} // namespace Qel::Lumo::Client
