/*
 * Plays the Hank ability through a hosted room and its client, from the key press to the cooldown.
 * The client robot shows the movement, while the ability's state, the shield and the health are
 * read from the room's copies. The shield is a separate entity that the ability refers to by id,
 * and it exists only after the standing phase. One test breaks the shield by damage, the other
 * lets the time run out, and the deactivation reason tells the two endings apart.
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
#include "shared/combat/damage_utils.h"
#include "shared/damage/damage_components.h"
#include "shared/damage/health_components.h"
#include "shared/entities/core_components.h"
#include "shared/physics/movement_components.h"
#include "shared/physics/transform_components.h"
#include "shared/simulation/room.h"

namespace Qel::Lumo::Client {
namespace {

/// The Hank of the shipped tables at level 1: a second and a half of standing, then 8000 hit points for ten seconds.
class HankInBattle : public AbilityDuel {
protected:
    static constexpr float StopTime = 1.5F;
    static constexpr std::uint32_t ShieldHitPoints = 8000;

    void SetUp() override { DropWithAbility("Hank", "Weapon1: Hermits_ARMG"); }

    // Null both before the ability has an absorber and once the absorber's entity is gone, so the
    // tests use it for "no shield yet" and "shield broken" alike.
    ServerEntity* Shield() {
        const Maybe<RukEntityId> id = InRoom(*ability).hankAbility().absorberId;
        return id ? Room().FindEntity(*id) : nullptr;
    }
};

TEST_F(HankInBattle, ItStandsThenAbsorbsUpToItsAmountAndItsCooldownStartsAtTheEnd) {
    // The key is held from before the tap, so standing still must come from the ability and
    // walking resumes without new input.
    Devices().FeedKey(KeyCode::W, true);
    Tap();
    ASSERT_TRUE(RunUntil([&] { return InRoom(*ability).isActive(); }, 0.5F));
    ASSERT_TRUE(RunUntil(
        [&] {
            return Robot()->hasPhysicsMoveBehaviour() &&
                   Robot()->physicsMoveBehaviour().behaviourKind == PhysicsMoveBehaviourKind::HankPrepare;
        },
        0.2F));
    const Vector3 start = Robot()->position().value;
    // Checks at about 1.2 s, still inside the standing time; the next half second carries it past
    // 1.5 s.
    RunFor(StopTime - 0.3F);
    EXPECT_LT(Length(Robot()->position().value - start), 0.3F) << "it stands for its time";
    EXPECT_EQ(Shield(), nullptr);
    EXPECT_FALSE(InRoom(*ability).hasSimpleCooldown());

    RunFor(0.5F);
    ASSERT_NE(Shield(), nullptr);
    EXPECT_EQ(Shield()->health().value, ShieldHitPoints);
    RunFor(1);
    EXPECT_GT(Length(Robot()->position().value - start), 3) << "and then walks on";
    Devices().FeedKey(KeyCode::W, false);

    const std::uint32_t health = InRoom(*Robot()).health().value;
    Hit(InRoom(*Robot()), 5000);
    RunFor(0.1F);
    EXPECT_EQ(Shield()->health().value, ShieldHitPoints - 5000);
    EXPECT_EQ(InRoom(*Robot()).health().value, health);
    // Only 3000 of the shield is left, so it takes 3000 of this hit and the other 2000 reach the
    // robot.
    Hit(InRoom(*Robot()), 5000);
    RunFor(0.2F);
    EXPECT_EQ(InRoom(*Robot()).health().value, health - (10000 - ShieldHitPoints)) << "what the shield lacked";
    EXPECT_EQ(Shield(), nullptr);
    EXPECT_FALSE(InRoom(*ability).isActive());
    EXPECT_EQ(InRoom(*ability).lastDeactivationReason().value, DeactivationReason::Interrupted);
    EXPECT_NEAR(InRoom(*ability).simpleCooldown().currentTime, 22, 0.3);
}

TEST_F(HankInBattle, UntouchedItEndsAfterStandingAndItsDuration) {
    Tap();
    // The whole run is 1.5 + 10 = 11.5 s: this stops at 11.2, and the next half second ends at
    // 11.7.
    RunFor(StopTime + 10 - 0.3F);
    EXPECT_TRUE(InRoom(*ability).isActive());
    EXPECT_FALSE(InRoom(*ability).hasSimpleCooldown());
    RunFor(0.5F);
    EXPECT_FALSE(InRoom(*ability).isActive());
    EXPECT_EQ(InRoom(*ability).lastDeactivationReason().value, DeactivationReason::Auto);
    EXPECT_TRUE(InRoom(*ability).hasSimpleCooldown());
}

} // namespace
} // namespace Qel::Lumo::Client
