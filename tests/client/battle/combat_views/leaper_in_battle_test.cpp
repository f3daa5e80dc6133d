/*
 * Follows the leap through its phases, aim, jump and landing, as the robot's movement behaviour
 * shows them on the client. The player's leap takes its target from a point the tests set, since
 * the guide that would write it is removed. Bots have no such point and leap by their sight and
 * aim point, so helpers supply those and place the activation request in the room. Damage is read
 * from the room, and positions come mostly from the client.
 */
#include "base/text.h"
#include "client/support/ability_duel.h"
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/server_context.h"
#include "platform/input/input.h"
#include "platform/scene/scene_object.h"
#include "shared/abilities/abilities.h"
#include "shared/abilities/ability_components.h"
#include "shared/abilities/activation_components.h"
#include "shared/abilities/leaper.h"
#include "shared/abilities/movement_ability_components.h"
#include "shared/bots/ai_components.h"
#include "shared/damage/health_components.h"
#include "shared/entities/core_components.h"
#include "shared/physics/movement_components.h"
#include "shared/physics/transform_components.h"
#include "shared/simulation/room.h"
#include "shared/views/view_components.h"
#include "shared/views/view_controller.h"
#include "shared/weapons/aim_components.h"
#include "shared/weapons/weapon_components.h"

namespace Qel::Lumo::Client {
namespace {

// A robot without the component is reported as Unknown, which lets the tests wait for the end of a
// leap without asking for a component that has been removed.
PhysicsMoveBehaviourKind KindOf(const ClientEntity& robot) {
    return robot.hasPhysicsMoveBehaviour() ? robot.physicsMoveBehaviour().behaviourKind
                                           : PhysicsMoveBehaviourKind::Unknown;
}

/// The Leaper of the shipped tables at level 1: 0.6 s of aim, then a leap that touches for 1500 and lands for 2500.
class LeaperInBattle : public AbilityDuel {
protected:
    static constexpr float AimingDelay = 0.6F;
    static constexpr std::uint32_t CollisionDamage = 1500;
    static constexpr std::uint32_t AoeDamage = 2500;

    void DropLeaper() {
        DropWithAbility("Leaper", "Weapon1: Hermits_ARMG");
        // These tests give the point that the guide would leave.
        Robot()->RemoveAbilityGuideline();
    }

    // The entity must already have reached the client: the result of the lookup is dereferenced
    // without a test.
    ClientEntity& OnClient(const ServerEntity& entity) {
        return *Ref<ClientEntity>(Ecs().client().FindEntity(entity.entityIdentity().value));
    }

    /// A bot's sight stands above its robot.
    SceneObject& GiveSight(ClientEntity& bot, Vector3 aimPoint) {
        // The sight object is returned so that a caller can turn it or measure from it; left alone
        // it keeps its default rotation.
        SceneObject& sight = World().Create("Sight");
        sight.SetPosition(bot.position().value + Vector3{0, 6, 0});
        bot.ReplaceSight({.transform = sight, .ai = true});
        bot.ReplaceAimPoint({aimPoint});
        return sight;
    }

    /// What the room confirms, as if the bot's client had asked.
    void Activate(ClientEntity& bot) {
        ClientEntity& botAbility = *CharacterAbilityIndexCompanion::GetAbility(bot, Ecs().client(), 1);
        InRoom(botAbility).ReplaceActivationRequest({1000, 0});
    }
};

TEST_F(LeaperInBattle, ItAimsForItsDelayAndLandsWhereTheGuideShowed) {
    // A fatal assertion inside a helper only leaves that helper, so this wrapper is needed to stop
    // the test itself.
    ASSERT_NO_FATAL_FAILURE(DropLeaper());
    const Vector3 target = Stand + Vector3{4, 0, 25};
    Robot()->ReplaceLeaperGuidelineTarget({target});
    Tap();
    ASSERT_TRUE(RunUntil([&] { return KindOf(*Robot()) == PhysicsMoveBehaviourKind::LeaperAim; }, 0.3F));
    const Vector3 start = Robot()->position().value;
    // Ends at about 0.45 s of the 0.6 s aim; the wait for the jump below then allows up to 0.3 s
    // more.
    RunFor(AimingDelay - 0.15F);
    EXPECT_EQ(KindOf(*Robot()), PhysicsMoveBehaviourKind::LeaperAim);
    EXPECT_TRUE(Robot()->hasLeaperGuidelineTarget()) << "the guide's point is kept until the take-off";
    EXPECT_LT(Length(Robot()->position().value - start), 0.2F);

    ASSERT_TRUE(RunUntil([&] { return KindOf(*Robot()) == PhysicsMoveBehaviourKind::LeaperJump; }, 0.3F));
    EXPECT_FALSE(Robot()->hasLeaperGuidelineTarget());
    ASSERT_TRUE(RunUntil([&] { return ability->hasLeaperAbilityStopped(); }, 4));
    // Height is left out, so only the horizontal miss counts.
    EXPECT_LT(Length((Robot()->position().value - target).WithY(0)), 1.5F);
    EXPECT_EQ(KindOf(*Robot()), PhysicsMoveBehaviourKind::Unknown);
}

TEST_F(LeaperInBattle, ATouchHurtsByTheCollisionAndTheLandingByTheAreaAsTheRoomCountsThem) {
    ASSERT_NO_FATAL_FAILURE(DropLeaper());
    ServerEntity& enemy = AddDummy({0, 0, 22});
    Robot()->ReplaceLeaperGuidelineTarget({enemy.position().value});
    Tap();
    ASSERT_TRUE(RunUntil([&] { return ability->hasLeaperAbilityStopped(); }, 4));
    EXPECT_LT(Length(Robot()->position().value - enemy.position().value), 8) << "stopped at the touch";
    // Waits for at least 1500 + 2500 = 4000, then runs on for half a second so that the exact
    // comparison would expose a touch or landing counted twice.
    ASSERT_TRUE(RunUntil([&] { return Loss(enemy) >= CollisionDamage + AoeDamage; }, 2));
    RunFor(0.5F);
    EXPECT_EQ(Loss(enemy), CollisionDamage + AoeDamage);
    EXPECT_EQ(Loss(InRoom(*Robot())), 0U) << "neither hurts its own robot";
}

TEST_F(LeaperInBattle, ABotLeapsItsDistanceAlongItsOwnSight) {
    ASSERT_NO_FATAL_FAILURE(DropLeaper());
    ClientEntity& bot = OnClient(AddDummy({30, 0, 0}, true));
    // A unit vector at 45 degrees between the axes. A leap along either axis would give a dot
    // product of only about 0.71 and fail the 0.95 asked for below.
    const Vector3 ahead = Vector3{1, 0, 1} * (1 / std::sqrt(2.0F));
    GiveSight(bot, bot.position().value + ahead * 50).SetRotation(Quaternion::LookRotation(ahead));
    const Vector3 start = bot.position().value;
    Activate(bot);
    ASSERT_TRUE(RunUntil([&] { return KindOf(bot) == PhysicsMoveBehaviourKind::LeaperJump; }, 2));
    ASSERT_TRUE(RunUntil([&] { return KindOf(bot) == PhysicsMoveBehaviourKind::Unknown; }, 5));
    const Vector3 leap = (bot.position().value - start).WithY(0);
    EXPECT_NEAR(Length(leap), 38, 2);
    EXPECT_GT(Dot(Normalized(leap), ahead), 0.95F);
}

TEST_F(LeaperInBattle, ABotThatAimsPastItsHostsRobotLeapsAtThatRobot) {
    Edit("Tables/Abilities/leaper_jump.yaml",
         [](const std::string& table) { return Text::Replace(table, "true,        0.3", "false,       0.3"); });
    ASSERT_NO_FATAL_FAILURE(DropLeaper());
    ClientEntity& bot = OnClient(AddDummy({0, 0, 24}));
    const Vector3 chest = Robot()->position().value + Vector3{0, 3.2F, 0};
    // Continues the line from the sight through the chest by the same length again. On level
    // ground the sight is 6 up and the chest 3.2, so the point lies 0.4 up and twice as far away;
    // a leap to it would carry the bot past the robot.
    const Vector3 beyond = chest + (chest - GiveSight(bot, chest).Position());
    const std::uint32_t health = InRoom(*Robot()).health().value;
    Activate(bot);
    ASSERT_TRUE(RunUntil(
        [&] {
            // Written again at every check, so that the aim still lies beyond the robot when the
            // bot takes off.
            bot.ReplaceAimPoint({beyond});
            return KindOf(bot) == PhysicsMoveBehaviourKind::LeaperJump;
        },
        2));
    ASSERT_TRUE(RunUntil([&] { return KindOf(bot) == PhysicsMoveBehaviourKind::Unknown; }, 5));
    RunFor(0.5F);
    // At least the touch is required; the landing's area damage may come on top.
    EXPECT_GE(health - InRoom(*Robot()).health().value, CollisionDamage) << "it came down on the robot, not past it";
}

} // namespace
} // namespace Qel::Lumo::Client
