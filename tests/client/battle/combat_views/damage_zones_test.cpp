#include "client/battle/combat_views/damage_zones/damage_zone_elements.h"
#include "client/battle/combat_views/damage_zones/hex_damage_zone_generator.h"
#include "client/support/duel.h"
#include "shared/damage/damage_zone_components.h"
#include "shared/damage/health_components.h"
#include "shared/physics/transform_components.h"
#include "shared/simulation/core_components.h"
#include "shared/simulation/view_components.h"
#include "shared/simulation/view_controller.h"

namespace Qel::Lumo::Client {
namespace {

constexpr std::uint32_t AcidDamage = 250; // a second, by the mortar's table

struct DamageZones : Duel {
    /// Fires at the target until its first pool is down.
    ClientEntity& LeavePool() {
        HoldTrigger();
        EXPECT_TRUE(RunUntil([&] { return Count(ClientMatcher::DamageZoneDescription) > 0; }, 30));
        HoldTrigger(false);
        return *Ecs().client().GetGroup(ClientMatcher::DamageZoneDescription).begin();
    }

    std::uint32_t LossOver(float seconds) {
        const std::uint32_t before = target->health().value;
        RunFor(seconds);
        return before - target->health().value;
    }

    void SetUp() override {
        Drop("Spitfire", "Weapon1: Hermits_AcidMortar");
        target = AddDummy({0, 0, 28});
    }

    Ref<ServerEntity> target;
};

TEST_F(DamageZones, AShellLeavesAFieldOfTilesThatHurtsWhoeverStandsInItOnceASecondUntilHeLeaves) {
    ClientEntity& pool = LeavePool();
    RunFor(2.5F);
    auto* field = ViewControllerCompanion::FindViewAs<HexDamageZoneGenerator>(pool);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->Elements().size(), 19U) << "a field of radius 4 on flat ground";
    for (const auto& tile : field->Elements()) {
        EXPECT_NEAR(tile->Position().y, 0, 0.1F) << "laid on the ground below the hit";
    }

    const std::uint32_t loss = LossOver(3);
    EXPECT_EQ(loss % AcidDamage, 0U) << loss;
    EXPECT_GE(loss, 2 * AcidDamage);

    Place(*Ecs().client().FindEntity(target->entityIdentity().value), Stand + Vector3{40, 0, 28});
    RunFor(1);
    EXPECT_EQ(LossOver(3), 0U);
    RunFor(8);
    EXPECT_EQ(Count(ClientMatcher::DamageZoneDescription), 0) << "a pool lasts 8 seconds";
}

TEST_F(DamageZones, APoolThatEndsLeavesTheTargetInAnotherPoolOfTheSameWeaponReported) {
    LeavePool();
    RunFor(1);
    const int first = Count(ClientMatcher::DamageZoneDescription);
    RunFor(3);
    HoldTrigger();
    ASSERT_TRUE(RunUntil([&] { return Count(ClientMatcher::DamageZoneDescription) > first; }, 10));
    HoldTrigger(false);
    RunFor(1);
    const int both = Count(ClientMatcher::DamageZoneDescription);
    ASSERT_TRUE(RunUntil([&] { return Count(ClientMatcher::DamageZoneDescription) == both - first; }, 10));
    RunFor(0.5F);
    EXPECT_GE(LossOver(2), AcidDamage) << "the later pools still hold the target";
}

struct ProjectileDamageZones : Duel {
    void SetUp() override {
        Drop("Spitfire", "Weapon1: Hermits_RocketBurst");
        target = AddDummy({0, 0, 28});
    }

    Ref<ServerEntity> target;
};

TEST_F(ProjectileDamageZones, ARocketLeavesTheFireOfItsProjectileAndTheRoomKnowsItsGroup) {
    const ServerEntity& gun = *Ecs().server().FindEntity(FirstWeapon().entityIdentity().value);
    ASSERT_TRUE(gun.hasDamageZoneGroupsMap());
    EXPECT_EQ(gun.damageZoneGroupsMap().zones.at(0).first, "rocketburst");

    HoldTrigger();
    ASSERT_TRUE(RunUntil([&] { return Count(ClientMatcher::DamageZoneDescription) > 0; }, 30));
    HoldTrigger(false);
    const ClientEntity& fire = *Ecs().client().GetGroup(ClientMatcher::DamageZoneDescription).begin();
    EXPECT_EQ(fire.damageZoneGenerator().asset, "BurningFuel");
    RunFor(1.5F);
    const std::uint32_t before = target->health().value;
    RunFor(1);
    EXPECT_EQ((before - target->health().value) % 150, 0U);
    EXPECT_GT(before, target->health().value);
}

} // namespace
} // namespace Qel::Lumo::Client
