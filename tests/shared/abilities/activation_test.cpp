/*
 * Follows one ability's activation from button to server and back without a network. The client
 * systems run in a world of their own, a test room plays the server, and after each client frame
 * the fixture copies the request to the server's ability and the outcome back to a mirror of it.
 * What a test reads is the string of callbacks the client made, beside the server's own count of
 * activations. The forged requests skip the client and go straight onto the server's ability, to
 * show that the server judges by its own state. The last test needs no room and checks the
 * behaviour that passes an ability's use on to a weapon.
 */
#include "shared/abilities/abilities.h"
#include "shared/abilities/ability_components.h"
#include "shared/abilities/client_activation.h"
#include "shared/abilities/cooldown_components.h"
#include "shared/abilities/drop_item_components.h"
#include "shared/abilities/server_activation.h"
#include "shared/abilities/weapon_like_ability.h"
#include "shared/bots/ai_components.h"
#include "shared/entities/entity_utils.h"
#include "shared/input/input_components.h"
#include "shared/loadout/ability_description.h"
#include "shared/loadout/cooldown.h"
#include "shared/netcode/replication_components.h"
#include "shared/simulation/client_execution_pipeline.h"
#include "shared/support/test_room.h"
#include "shared/weapons/aim_components.h"
#include "shared/weapons/weapon_components.h"
#include "support/log_guard.h"

namespace Qel::Lumo::Shared {
namespace {

/// Notes the callbacks: '+' for a use and '-' for its end.
struct NotingAbility final : IAbilityDescription,
                             IAbilityBehaviour,
                             IAbilityUseOnClientCallback,
                             IAbilityStopOnClientCallback {
    const AbilityId& Id() const override { return Abilities::Dummy; }
    // The description is its own behaviour, so a call made through either interface ends up in the
    // same string.
    IAbilityBehaviour& Behaviour() const override { return const_cast<NotingAbility&>(*this); }
    const Sprite& BattleHutIcon() const override { return icon; }
    IAbilityUIDescription* UIDescription() const override { return nullptr; }
    void Use(Contexts&, ClientEntity&, ClientEntity&) override { calls += '+'; }
    void StopUse(Contexts&, ClientEntity&, ClientEntity&) override { calls += '-'; }

    Sprite icon;
    std::string calls;
};

// Stands for any rule of the server that the client can't foresee: the client sends its request
// and has to notice by itself that nothing comes of it.
struct Veto final : IActivationRestriction {
    bool IsRestricted(Contexts&, const ServerEntity&) const override { return true; }
};

// Carries absence over as well as values: a component that is gone from the source is removed from
// the target. Without this a finished request would stay on the server's ability, and an ended
// cooldown on the mirror.
template <class... Records>
void Copy(const Entity& from, Entity& to) {
    ((from.Find<Records>() != nullptr ? to.Replace(*from.Find<Records>())
                                      : void(EntityUtils::SafeRemoveComponent<Records>(to))),
     ...);
}

/// An ability of a robot in a room, and the activation systems of the client that drives the robot.
class Activation : public testing::Test {
protected:
    // The server's ability, its mirror and the client's button share this one number, which ties
    // the three together.
    static constexpr RukEntityId Id{9000};

    // Builds the client's world by hand. The mirror plays the replicated ability, and the button
    // hangs on the character through the robot's identity. The one noting object is given to the
    // button three times, as description, use callback and stop callback.
    Activation() {
        ability.AddAbility({Abilities::Dummy, robot.character().id, {}});
        ability.ReplaceReplicationId({9000});
        mirror.AddEntityIdentity({Id});
        mirror.AddAbility(ability.ability());

        character.AddEntityIdentity(robot.entityIdentity());
        character.AddCharacterAbilityIndex({{Id}});
        character.AddInput({});
        button.AddEntityIdentity({Id});
        button.AddParent({robot.entityIdentity().value});
        button.AddAbilityDescription({noted});
        button.AddAbilityUseOnClientCallback({noted});
        button.AddAbilityStopOnClientCallback({noted});
        world.client().isServerStateReceived(true);

        // The systems stand in the order in which a press travels: input, activation,
        // deactivation, callbacks. The cleanup of the flag comes last, so that the systems before
        // it can still see the flag within the frame.
        frame.Add<ClientAbilityInputSystem>(world);
        frame.Add<ClientActivateWithConfirmationSystem>(world, test.time);
        frame.Add<ClientDeactivateViaStateSwitchSystem>(world);
        frame.Add<ClientCallbacksAbilityActivationSystem>(world);
        frame.Add<ClientCleanupJustActivatedFlagSystem>(world);
    }

    /// Returns the callbacks of that time.
    std::string Run(float seconds) {
        // Rounded, not cut off: a quotient of floats may fall just below a whole number, and a
        // frame would be lost.
        for (long frames = std::lround(seconds / TestRoom::FrameSeconds); frames > 0; --frames) {
            frame.Execute();
            // A press lasts one client frame. Left on, it would ask again as soon as the cooldown
            // ended, and the tests count single presses.
            character.input().Ability1Pressed = false;
            // The request must reach the server before its step, and the results are copied after
            // it, so the client sees the outcome in its next frame at the earliest.
            Copy<ActivationRequestComponent>(button, ability);
            test.Step();
            Copy<ActivationComponent, CooldownDescriptionComponent, SimpleCooldownComponent, MultipleCooldownComponent,
                 LastDeactivationReason>(ability, mirror);
            // Being active is a flag without a value, which the copy above can't carry.
            mirror.isActive(ability.isActive());
        }
        // Takes the notes and empties them, so each run reports what happened in its own time and
        // nothing earlier.
        return std::exchange(noted->calls, {});
    }

    /// Presses the button and waits.
    std::string Press(float seconds = 0.2F) {
        character.input().Ability1Pressed = true;
        return Run(seconds);
    }

    /// A request that no honest client would make. Returns how often the ability has been activated.
    std::uint32_t Forge(std::uint32_t number, int parameters = 0) {
        // Written over whatever request is there, past the client systems and their own checks.
        // The result is the server's count, which differs from the request's number: a first
        // activation asked for with 7 gives 1. It is 0 when there has been none.
        ability.ReplaceActivationRequest({number, static_cast<std::uint32_t>(parameters)});
        test.Run(0.1F);
        return ability.hasActivation() ? ability.activation().activationNumber : 0;
    }

    // The order of these members matters, since each is built from those above it: Ann from the
    // room, the robot from Ann, the ability from the robot, and the pipeline from the world.
    TestRoom test;
    const TestPlayer ann = test.Join("ann");
    ServerEntity& robot = test.Spawn(ann);
    ServerEntity& ability = ContextCompanion::CreateWithParent(test.server, Id, robot, {});

    std::shared_ptr<NotingAbility> noted = std::make_shared<NotingAbility>();
    Contexts world;
    ServerEntity& mirror = world.server().CreateEntity();
    ClientEntity& character = world.client().CreateEntity();
    ClientEntity& button = world.client().CreateEntity();
    ClientExecutionPipeline frame{"game", world};
};

TEST_F(Activation, APressActivatesOnceAndDoesNothingDuringTheCooldown) {
    // The cooldown is 2 s. The press at 1 s falls within it, and the wait after that ends at 2.2
    // s, where the next press works.
    ability.AddCooldownDescription({SimpleCooldownDescription{2}});
    EXPECT_EQ(Press(1), "+");
    EXPECT_FALSE(button.hasActivationRequest());
    EXPECT_EQ(Press(1.2F), "");
    EXPECT_EQ(Press(), "+");
    // The third press came at 2.2 s, so the cooldown lasts until about 4.2 s and this request at
    // 2.4 s is refused.
    EXPECT_EQ(Forge(50), 2U) << "the server keeps the cooldown itself";
    test.Run(3);
    // The cooldown is over by now, but the number is still 50. A request is judged once by its
    // number, so a refused one can't come true later.
    EXPECT_EQ(Forge(50), 2U) << "a refused request is not judged again";
}

TEST_F(Activation, ARefusedRequestDisappearsAndFreesTheButton) {
    ability.AddActivationRestriction({std::make_shared<Veto>()});
    EXPECT_EQ(Press(0.4F), "");
    // The client waits for an answer: the request is still there after 0.4 s and given up by 0.6
    // s. Until then the button is taken.
    EXPECT_TRUE(button.hasActivationRequest());
    EXPECT_EQ(Run(0.2F), "");
    EXPECT_FALSE(button.hasActivationRequest());

    ability.RemoveActivationRestriction();
    EXPECT_EQ(Press(), "+");
}

TEST_F(Activation, ChargesAreSpentWithADelayAndReturnTogetherOrInTurn) {
    for (const bool isSequential : {false, true}) {
        // Two charges of 3 s each, with 0.4 s between uses. The presses at 0 s and 0.6 s spend
        // both charges; the one at 0.2 s comes too early and the one at 1.6 s finds nothing.
        ability.ReplaceCooldownDescription({MultipleCooldownDescription{3, 2, 0.4F, isSequential}});
        EXPECT_EQ(Press(), "+");
        EXPECT_EQ(Press(0.4F), "") << "within the delay";
        EXPECT_EQ(Press(1), "+");
        EXPECT_EQ(Press(2.2F), "") << "no charge is left";
        // It is 3.8 s now. Charges that recover side by side are both back, while in turn the
        // second starts at 3 s and needs until 6 s. One charge is enough to lift the restriction,
        // so that holds for both kinds.
        EXPECT_EQ(Cooldown::HasCooldown(ability), isSequential);
        EXPECT_FALSE(Cooldown::IsRestrictedWithCooldown(ability));
        // This leads to 6.3 s, past the last charge in either mode, so the next round of the loop
        // starts with full charges.
        Run(2.5F);
        EXPECT_FALSE(Cooldown::HasCooldown(ability));
    }
}

TEST_F(Activation, AToggleTakesItsTwoCooldownsInTurn) {
    // Switching on blocks the button for 1 s, and switching off for 3 s. The press at 0.2 s is
    // lost, the one at 1.2 s ends the ability, the one at 3.2 s is lost again and the one at 4.4 s
    // starts it anew.
    ability.AddCooldownDescription({ToggleCooldownDescription{1, 3}});
    EXPECT_EQ(Press(), "+");
    EXPECT_TRUE(ability.isActive());
    EXPECT_EQ(Press(1), "");
    EXPECT_EQ(Press(2), "-");
    EXPECT_EQ(mirror.lastDeactivationReason().value, DeactivationReason::Manual);
    EXPECT_EQ(Press(1.2F), "");
    EXPECT_EQ(Press(), "+");
}

TEST_F(Activation, AnAbilityThatRunsOutEndsOnceItsCooldownAllowsAndTheClientIsTold) {
    ability.AddCooldownDescription({ToggleCooldownDescription{1, 3}});
    Press();
    // Added at 0.2 s, this runs out at about 0.4 s, but the cooldown of switching on holds until 1
    // s. So nothing ends by 0.8 s, and the end is seen by 1.3 s.
    ability.AddAutoDeactivate({0.2F, 0.2F});
    EXPECT_EQ(Run(0.6F), "");
    EXPECT_EQ(Run(0.5F), "-");
    EXPECT_EQ(mirror.lastDeactivationReason().value, DeactivationReason::Auto);
    // Running out starts the same 3 s cooldown as a press would; most of it is still ahead here.
    EXPECT_GT(Cooldown::GetFullExpireTime(ability), 2);
    Run(3);
    EXPECT_EQ(Press(), "+");
}

TEST_F(Activation, OnlyTheParametersOfTheAbilitysKindAreTakenFromTheUpload) {
    ability.ability().abilityId = Abilities::DropItemTurret;
    ClientEntity& upload = test.contexts.client().CreateEntity();
    // The upload is found by the replication id it shares with the ability, and lives among the
    // client entities of the server's own contexts.
    upload.AddReplicationId(ability.replicationId());
    upload.AddDropItemWallShieldAbilityActivationParameters({});

    // The ability is now a turret, so wall shield parameters are turned down although they were
    // uploaded. The request numbers rise from call to call because a number already judged would
    // be passed over.
    EXPECT_EQ(Forge(1, ClientComponentsLookup::DropItemWallShieldAbilityActivationParameters), 0U);
    EXPECT_FALSE(ability.hasDropItemWallShieldAbilityActivationParameters());
    EXPECT_EQ(Forge(2, 60000), 0U);
    EXPECT_EQ(Forge(3, ClientComponentsLookup::DropItemTurretAbilityActivationParameters), 0U) << "it was not uploaded";

    upload.AddDropItemTurretAbilityActivationParameters({.position = {1, 2, 3}});
    EXPECT_EQ(Forge(4, ClientComponentsLookup::DropItemTurretAbilityActivationParameters), 1U);
    EXPECT_EQ(ability.dropItemTurretAbilityActivationParameters().position, Vector3(1, 2, 3));
}

TEST_F(Activation, TheClientThatTakesARobotOverCountsItsRequestsAfresh) {
    const TestPlayer bob = test.Join("bob", "b");
    // Ann's robot gets a brain that belongs to Bob, so Bob's client is the one whose requests
    // count.
    robot.AddAiBrain({bob.actor.GetActorId()});
    test.Step();
    EXPECT_EQ(Forge(7), 1U);

    bob.peer->Disconnect("gone");
    test.Run(0.2F);
    EXPECT_EQ(robot.aiBrain().ownerId, ann.actor.GetActorId());
    EXPECT_EQ(ability.activation().activationNumber, 1U) << "the old request is not taken again";
    // The button's own count is far behind Bob's 7. The press works because the numbering begins
    // again with the new owner; otherwise the robot would ignore Ann's first requests.
    EXPECT_EQ(Press(), "+");
    EXPECT_EQ(ability.activation().activationNumber, 2U);
}

TEST(WeaponLikeAbility, AsksItsWeaponForOneShotOnlyOnTheClientThatDrivesTheRobot) {
    Testing::LogGuard log;
    Contexts world;
    ClientEntity& character = world.client().CreateEntity();
    character.AddEntityIdentity({RukEntityId(7)});
    ClientEntity& ability = world.client().CreateEntity();
    // The slot number 1 links the ability to the weapon below, whose parent is the character.
    ability.AddCharacterSlotNumber({1});
    ClientEntity& weapon = world.client().CreateEntity();
    weapon.AddParent({character.entityIdentity().value});
    weapon.AddWeapon({});
    weapon.AddActivateByAbility({.abilitySlot = 1});
    weapon.AddAimPoint({Vector3{1, 2, 3}});
    WeaponLikeBehavior& mortar = WeaponLikeBehavior::Instance();
    // Reads the target as a point; std::get throws if the request was aimed at an entity instead.
    const auto aimedPoint = [&] { return std::get<ShootRequestedToPoint>(weapon.shootRequested().target).Point; };

    // Seen on a client that watches another drive the robot: no input of its own would ever take the request.
    mortar.Use(world, character, ability);
    EXPECT_FALSE(weapon.hasShootRequested());

    // Having input is what marks the robot as driven from here.
    character.AddInput({});
    mortar.EnrichActivationParameters(world, character, ability);
    mortar.Use(world, character, ability);
    ASSERT_TRUE(weapon.hasShootRequested());
    EXPECT_EQ(aimedPoint(), (Vector3{1, 2, 3}));

    weapon.ReplaceAimPoint({Vector3{4, 5, 6}});
    mortar.EnrichActivationParameters(world, character, ability);
    mortar.Use(world, character, ability);
    EXPECT_EQ(aimedPoint(), (Vector3{1, 2, 3})) << "the pending request is left alone";
    EXPECT_EQ(log.Count("Weapon already has ShootRequestedComponent"), 1);

    // The request has to be cleared by hand, as no weapon system runs here to take it. The aim
    // point is still set, so this also shows that an aim target goes before a point.
    weapon.RemoveShootRequested();
    weapon.AddAimTarget({RukEntityId(12), AimZoneKind::Predictive, 3});
    mortar.EnrichActivationParameters(world, character, ability);
    mortar.Use(world, character, ability);
    const auto& target = std::get<ShootRequestedToEntity>(weapon.shootRequested().target);
    EXPECT_EQ(target.Id, RukEntityId(12));
    EXPECT_EQ(target.AimPointIndex, 3);
    EXPECT_EQ(target.AimZone, AimZoneKind::Predictive);
}

} // namespace
} // namespace Qel::Lumo::Shared
