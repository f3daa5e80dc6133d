/*
 * Plays robot abilities from key press to effect in a battle that runs both the client and its
 * hosted room. A test may first edit a table, then drops a robot, feeds keys and lets time run; it
 * reads the outcome from the room's entities, the client's entities and the parts of the robot's
 * view. The client's and the room's versions of an entity are matched by their identity. Many
 * checks hang on how long after an earlier press the next one comes, so the waits are part of what
 * is tested.
 */
#include "client/battle/combat_views/abilities/ability_guidelines.h"
#include "client/battle/combat_views/abilities/energy_shield_controller.h"
#include "client/support/running_battle.h"
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/server_context.h"
#include "platform/animation/animator.h"
#include "platform/graphics/camera.h"
#include "platform/input/input.h"
#include "shared/abilities/abilities.h"
#include "shared/abilities/ability_components.h"
#include "shared/abilities/activation_components.h"
#include "shared/abilities/cooldown_components.h"
#include "shared/abilities/jump_ability.h"
#include "shared/abilities/movement_ability_components.h"
#include "shared/bots/ai_components.h"
#include "shared/camera/camera.h"
#include "shared/damage/health_components.h"
#include "shared/entities/core_components.h"
#include "shared/entities/twins.h"
#include "shared/input/input_components.h"
#include "shared/physics/transform_components.h"
#include "shared/players/player_components.h"
#include "shared/simulation/room.h"
#include "shared/views/view_components.h"
#include "shared/weapons/aim_components.h"
#include "shared/weapons/weapon_components.h"

namespace Qel::Lumo::Client {
namespace {

/// The whole game in a battle, with the player's finger on the ability key.
class AbilitiesInBattle : public RunningBattle {
protected:
    /// Drops a robot of a predefined drop team.
    void Drop(const std::string& dropTeam, int slot) {
        // The order matters: the battle must run before a robot can be spawned, and the ability is
        // looked up on the robot just spawned. Tests that edit tables do so before calling this.
        Enter({.map = "Suburb_TDM", .mode = "tdm", .dropTeam = dropTeam});
        StartBattle();
        robot = Spawn(slot);
        ability = CharacterAbilityIndexCompanion::GetAbility(*robot, Ecs().client(), 1);
    }

    ServerContext& Server() { return HostedRoom().World().server(); }
    // The client and the room keep separate entities that share an identity value, so this finds
    // what the room holds for one the client shows.
    ServerEntity& InRoom(const Ref<ClientEntity>& entity) {
        return *Ref<ServerEntity>(Server().FindEntity(entity->entityIdentity().value));
    }
    std::uint32_t Activations() {
        // An ability that has not been used yet has no activation component, which counts as zero.
        return InRoom(ability).hasActivation() ? InRoom(ability).activation().activationNumber : 0;
    }
    SceneObject& Part(std::string_view name) {
        return *Ref<SceneObject>(robot->view().Controller->Transform().FindDescendant(name));
    }
    float FieldOfView() { return CameraComponentHelper::GetCamera(Ecs().client())->lens.fieldOfView; }

    ClientEntity& AbilityWeapon() {
        // The weapon of an ability is the robot's child that is marked as activated by it. Having
        // none ends the test with a clear message.
        for (ClientEntity& child : Ecs().client().GetEntitiesWithParent(robot->entityIdentity().value)) {
            if (child.hasActivateByAbility()) {
                return child;
            }
        }
        throw std::runtime_error("The robot has no ability weapon");
    }

    std::uint32_t AbilityShots() { return AbilityWeapon().hasShotsCount() ? AbilityWeapon().shotsCount().value : 0; }

    void Hold(KeyCode key, bool isDown = true) { Devices().FeedKey(key, isDown); }

    /// Taps the ability key and waits.
    void Tap(float seconds = 0.3F) {
        // The key stays down for 0.05 s so that frames pass in which the press can be seen. The
        // wait counts from the release: Tap(1.1F) takes 1.15 s in all.
        Hold(KeyCode::Space);
        RunFor(0.05F);
        Hold(KeyCode::Space, false);
        RunFor(seconds);
    }

    Ref<ClientEntity> robot;
    Ref<ClientEntity> ability;
};

TEST_F(AbilitiesInBattle, TheDefaultJumpLeavesAtTenAndTwentyAllowsOneMoreLeapAndEndsOnLanding) {
    // The row gives nothing but its level, so the jump runs on the defaults, and the numbers below
    // do not depend on the shipped table.
    Edit("Tables/Abilities/jumper_jump.yaml",
         [](auto) { return "{id: jumper_jump, tags: [Jump], rows: [{level: 1}]}"; });
    Drop("empyreal_assault", 1);
    // Both are noted before the jump, to be compared once it is over.
    const float gravity = robot->gravity().Value;
    const float fieldOfView = FieldOfView();

    Hold(KeyCode::W);
    Hold(KeyCode::Space);
    ASSERT_TRUE(RunUntil([&] { return IsLeaping(*robot); }, 1));
    Hold(KeyCode::Space, false);
    // Read as soon as the leap is seen, while gravity has hardly slowed it; the upward speed gets
    // the wider tolerance for that reason.
    const Vector3 launch = robot->velocity().value;
    // The sight is flattened first, so its pitch takes nothing from the forward speed.
    EXPECT_NEAR(Dot(launch, Normalized(robot->sight().transform->Forward().WithY(0))), 10, 0.1);
    EXPECT_NEAR(launch.y, 20, 0.3);

    // This press comes too early, but the 1.1 s that follow it outlast the delay, so the next one
    // is accepted and counts as the second activation.
    Tap(1.1F);
    EXPECT_EQ(Activations(), 1U) << "the second press came during the delay between charges";
    EXPECT_TRUE(InRoom(ability).isActive());
    EXPECT_TRUE(Part("Exhaust").Get<ParticleSystem>().IsEmitting());
    EXPECT_GT(FieldOfView(), fieldOfView + 5);
    Tap();
    EXPECT_EQ(Activations(), 2U);
    EXPECT_GT(robot->velocity().value.y, 15);

    Hold(KeyCode::W, false);
    ASSERT_TRUE(RunUntil([&] { return !InRoom(ability).isActive(); }, 10));
    EXPECT_TRUE(robot->hasGrounded());
    EXPECT_EQ(robot->gravity().Value, gravity);
    // The exhaust and the camera need time to settle after the landing, so they are checked later
    // than the gravity, which is back at once.
    RunFor(2);
    EXPECT_FALSE(Part("Exhaust").Get<ParticleSystem>().IsEmitting());
    EXPECT_NEAR(FieldOfView(), fieldOfView, 0.1);
}

TEST_F(AbilitiesInBattle, ABotJumpsAlongItsOwnSightAndItsLandingEndsTheJump) {
    // Of the shipped robots only the Jumper jumps, by its table's defaults here, and the Vezavid bots drive it.
    Edit("Tables/Abilities/jumper_jump.yaml",
         [](auto) { return "{id: jumper_jump, tags: [Jump], rows: [{level: 1}]}"; });
    Edit("Tables/DropTeams/bots_vezavid.yaml",
         [](const std::string& table) { return Text::Replace(table, "Character: Spitfire", "Character: Jumper"); });
    Drop("empyreal_assault", 1);
    Ref<ClientEntity> jump;
    // Looks for a jump that belongs to another robot and is not under way already, since the test
    // has to see this one start.
    for (ClientEntity& candidate : Ecs().client().GetGroup(ClientMatcher::JumpAbility)) {
        if (&candidate != ability.Get() && !InRoom(candidate).isActive()) {
            jump = candidate;
        }
    }
    ASSERT_TRUE(jump);
    ClientEntity& bot = *Ecs().client().FindEntity(jump->parent().Value);

    // The bot is turned to the player's right. Had the jump followed the player's sight instead,
    // the cosine checked below would be near 0 and not 1.
    const Vector3 side = robot->sight().transform->Right();
    bot.sight().transform->SetRotation(Quaternion::LookRotation(side));
    bot.ReplaceInput({.MoveDirection = {0, 1}});
    // The request is put on the room's entity, which the waits below watch, while Use is called
    // directly on the client's, whose velocity can be checked at once.
    InRoom(jump).ReplaceActivationRequest({1000, 0});
    JumpAbilityBehavior::Instance().Use(Ecs(), bot, *jump);
    EXPECT_NEAR(Dot(Normalized(bot.velocity().value.WithY(0)), side), 1, 0.001);

    ASSERT_TRUE(RunUntil([&] { return InRoom(jump).isActive(); }, 1));
    EXPECT_TRUE(RunUntil([&] { return !InRoom(jump).isActive(); }, 8));
}

TEST_F(AbilitiesInBattle, TheEnergyShieldIsAToggleWithTwoCooldowns) {
    Drop("vezavid_assault", 2);
    const auto isShown = [&] { return Part("Bubble").Get<Renderable>().IsEnabled(); };
    EXPECT_FALSE(isShown());

    Tap();
    // This press comes 0.35 s after the first and is ignored. The next comes 1.2 s after the first
    // and switches the shield off.
    Tap(0.8F);
    EXPECT_TRUE(InRoom(ability).isActive()) << "the second press came too soon";
    EXPECT_TRUE(isShown());

    Tap(1);
    EXPECT_FALSE(InRoom(ability).isActive());
    EXPECT_FALSE(isShown());
    EXPECT_GT(Angle(Part("Projector").LocalRotation(), Quaternion::Identity), 60) << "it folds for the cooldown";
    // Pressed about a second after the shield went off, which is within the longer cooldown, so
    // nothing is activated. The 9 s that follow let the cooldown run out for the last press.
    Tap(9);
    EXPECT_EQ(Activations(), 1U);
    Tap();
    EXPECT_EQ(Activations(), 2U);
}

TEST_F(AbilitiesInBattle, TheEnergyShieldTakesEnemyFireUntilItIsEmpty) {
    Drop("hermit_assault", 2);
    // The robot must outlive the fire, so that the shield ends by being empty and not by its
    // bearer's death.
    InRoom(robot).isImmortal(true);
    Tap();
    // Puts the robot 20 in front of a living enemy, along the way that one faces, and 3 above it.
    // It is run until it succeeds, as there may be no such enemy yet. The position component and
    // the view are both moved so that they agree.
    const auto moveBeforeAnEnemy = [&] {
        for (const ServerEntity& other : Server().GetGroup(ServerMatcher::Character)) {
            if (other.team().value != InRoom(robot).team().value && !other.hasDead()) {
                const Vector3 place = other.position().value + other.direction().value * 20 + Vector3::Up * 3;
                robot->ReplacePosition({place});
                robot->view().Controller->Transform().SetPosition(place);
                return true;
            }
        }
        return false;
    };
    ASSERT_TRUE(RunUntil(moveBeforeAnEnemy));

    const auto& projector = Part("Projector").Get<Animator>();
    // Half the health is awaited first to show that the shield loses it by degrees and stays up
    // meanwhile.
    ASSERT_TRUE(RunUntil([&] { return InRoom(ability).health().value < InRoom(ability).maxHealth().value / 2; }, 60));
    EXPECT_TRUE(InRoom(ability).isActive());
    ASSERT_TRUE(RunUntil([&] { return !InRoom(ability).isActive(); }, 60));
    EXPECT_EQ(InRoom(ability).health().value, 0U);
    RunFor(0.2F);
    EXPECT_EQ(Part("Bubble").Parent()->Get<EnergyShieldController>().GetActiveCurveToUse(), CurveToUse::Destruct);
    RunFor(0.5F);
    EXPECT_EQ(projector.GetFloat("Ready"), 0);
}

TEST_F(AbilitiesInBattle, TheUltraShieldHoldsForItsDurationThenFiresOnceAndCoolsDown) {
    Drop("empyreal_assault", 2);
    EXPECT_TRUE(FindTwin(*robot, Ecs())->hasSelfEnergyShieldRef());

    Tap();
    // The second press comes 0.35 s after the first, while the shield is up. Its request is still
    // there 0.1 s after the release but must be gone later without a second activation.
    Tap(0.1F);
    EXPECT_TRUE(ability->hasActivationRequest());
    // This ends 2.7 s after the first press with the shield still up; the next wait ends at 3.3 s
    // with it down, so the duration lies between the two.
    RunFor(2.2F);
    EXPECT_FALSE(ability->hasActivationRequest()) << "a refused request disappears";
    EXPECT_EQ(Activations(), 1U);
    EXPECT_TRUE(InRoom(robot).isInvulnerable());
    EXPECT_TRUE(Part("Aegis").IsActive());
    // The cooldown does not exist while the shield holds; it begins when the shield ends.
    EXPECT_FALSE(InRoom(ability).hasSimpleCooldown());

    RunFor(0.6F);
    EXPECT_FALSE(InRoom(robot).isInvulnerable());
    EXPECT_GT(InRoom(ability).simpleCooldown().currentTime, 21);
    EXPECT_EQ(AbilityShots(), 0U);
    // The press falls in the cooldown, so the number of activations stays at one, while the single
    // shot has gone out by the end of the wait.
    Tap(3);
    EXPECT_EQ(AbilityShots(), 1U);
    EXPECT_EQ(Activations(), 1U);
    EXPECT_FALSE(Part("Aegis").IsActive());
}

TEST_F(AbilitiesInBattle, AWeaponLikeAbilityFiresOneShotAPress) {
    // Turns the same ability into one that works like a weapon by changing one word in the robot's
    // table.
    Edit("Tables/Robots/brawler.yaml",
         [](const std::string& table) { return Text::Replace(table, "AbilityActivation", "WeaponLike"); });
    Drop("empyreal_assault", 2);
    // One press and a wait of three seconds, so a weapon that went on firing by itself would show
    // more than one shot.
    Tap(3);
    EXPECT_EQ(AbilityShots(), 1U);
    EXPECT_FALSE(InRoom(robot).isInvulnerable());
}

TEST_F(AbilitiesInBattle, AHoverRisesOnTheSpotAndGlidesDownFasterThanItWalks) {
    Drop("empyreal_assault", 1);
    const Vector3 start = robot->position().value;
    const auto& wings = Part("Wings").Get<Animator>();
    Tap(0.4F);
    EXPECT_TRUE(wings.GetBool("Rising"));
    // The top is where the upward speed turns negative; the height there is measured against the
    // start.
    ASSERT_TRUE(RunUntil([&] { return robot->velocity().value.y < 0; }, 2));
    EXPECT_NEAR(robot->position().value.y - start.y, 14, 1);

    Hold(KeyCode::W);
    RunFor(0.8F);
    EXPECT_TRUE(wings.GetBool("Gliding"));
    // The glide is told from a plain fall by both speeds: above 15 along the ground, yet sinking
    // at less than 5.
    EXPECT_GT(Length(robot->velocity().value.WithY(0)), 15);
    EXPECT_GT(robot->velocity().value.y, -5);
    EXPECT_TRUE(RunUntil([&] { return !InRoom(ability).isActive(); }, 5));
}

/// Agrees to the use of its ability as the test says.
struct TestGuideline final : SceneComponent, IAbilityGuideline {
    bool IsActive() const override { return isShown; }
    void Show(const GuidelineEnvironment&) override { isShown = true; }
    void Execute(float) override {}
    // The exchange runs first, so the guideline is hidden in either case. The answer is yes just
    // when it was shown and the test agrees; hiding one that is not shown refuses the use.
    bool Hide() override { return std::exchange(isShown, false) && agrees; }

    bool isShown = false;
    bool agrees = false;
};

TEST_F(AbilitiesInBattle, WithAGuidelineTheAbilityIsUsedOnReleaseIfThatAgrees) {
    Drop("vezavid_assault", 2);
    SceneObject& weaponView = World().Create("Weapon");
    auto& guideline = weaponView.Add<TestGuideline>();
    auto& registrator = weaponView.Add<WeaponAbilityGuidelineRegistrator>();

    // The robot is not known for several frames after its weapon is.
    const RukEntityId id = robot->entityIdentity().value;
    // With the spawned character taken from its actor the registrator cannot find the robot, and
    // its first calls must leave the robot without a guideline.
    ServerEntity& actor = *Ecs().server().FindActor(robot->ownerId().Value);
    actor.RemoveSpawnedCharacter();
    registrator.EmbedToEntity(Ecs(), *ability);
    for (int frame = 0; frame < 3; ++frame) {
        registrator.Handle(Ecs(), *ability, FrameSeconds);
    }
    EXPECT_FALSE(robot->hasAbilityGuideline());
    // The character is given back and the test makes no further call to Handle, so the
    // registration has to complete during the run.
    actor.AddSpawnedCharacter({id});
    RunFor(0.1F);

    // The guideline does not agree yet, so a full press and release uses nothing.
    Tap();
    EXPECT_EQ(Activations(), 0U);
    guideline.agrees = true;
    Hold(KeyCode::Space);
    // Holding the key shows the guideline but must not use the ability; that waits for the
    // release.
    RunFor(0.5F);
    EXPECT_TRUE(guideline.isShown);
    EXPECT_EQ(Activations(), 0U);
    Hold(KeyCode::Space, false);
    RunFor(0.3F);
    EXPECT_EQ(Activations(), 1U);

    Hold(KeyCode::Space);
    RunFor(0.2F);
    EXPECT_FALSE(guideline.isShown) << "not during the cooldown";
    registrator.DetachFromEntity(*ability);
    EXPECT_FALSE(robot->hasAbilityGuideline());
}

} // namespace
} // namespace Qel::Lumo::Client
