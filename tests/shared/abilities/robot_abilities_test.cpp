/*
 * Plays out robots' abilities, shields and perks in a server room whose game tables are extended
 * for each test. A test calls Begin first, since the room, both players and the robot don't exist
 * before it; then it presses abilities, deals damage through a process and lets time pass. Results
 * are read from the server's entities: health, activity, cooldowns and the speed factor. Many
 * expected numbers come from the rows and templates given to Begin, but the faction test relies on
 * the shipped tables.
 */
#include <gmock/gmock.h>

#include "ecs_world/client_context.h"
#include "ecs_world/server_context.h"
#include "meta_model/items/attributes.h"
#include "shared/abilities/activation_components.h"
#include "shared/abilities/cooldown_components.h"
#include "shared/abilities/energy_shield.h"
#include "shared/abilities/passive_attributes.h"
#include "shared/abilities/perk_components.h"
#include "shared/abilities/shield_components.h"
#include "shared/combat/damage_utils.h"
#include "shared/damage/damage_components.h"
#include "shared/damage/health_components.h"
#include "shared/entities/core_components.h"
#include "shared/loadout/faction_ability_utils.h"
#include "shared/motion/move_behaviour.h"
#include "shared/motion/speed_factors.h"
#include "shared/netcode/gameplay_messages.h"
#include "shared/physics/transform_components.h"
#include "shared/players/meta_components.h"
#include "shared/players/player_components.h"
#include "shared/simulation/processes.h"
#include "shared/support/test_room.h"
#include "shared/wire/bit_buffer_serializer.h"

namespace Qel::Lumo::Shared {
namespace {

/// A battle in a room whose tables have the robot "subject", of 1000 hit points, which Ann drives.
class RobotAbilities : public testing::Test {
protected:
    /// `values` go into the robot's row, and `tables` beside it. `describe` fills a blueprint of its template.
    void Begin(std::string_view values, std::string_view tables,
               const std::function<void(ClientEntity&)>& describe = {}) {
        // The text is a format string, so doubled braces stand for single ones in the tables. The
        // first argument ends up inside the robot's row, the second after the last table, which is
        // why extra tables bring their own "---".
        test.emplace(TestRoomOptions{.config = Qel::Testing::ShippedConfigWith(fmt::format(R"(
id: Subject
tags: [character, vezavid, hidden]
rows: [{{hp: 1000, speed: 10, slot: [{{weapon: Vezavid_Chaingun, weight: Medium}}], {0}}}]
---
id: subjects
tags: [bot, vezavid]
rows: [{{Slot: 1, Character: Subject, Weapon1: Vezavid_Chaingun}}]
{1})",
                                                                                           values, tables))});
        // The blueprint has to be complete before the robot is spawned further down, since the
        // robot's parts are made from it.
        if (describe) {
            ClientEntity& blueprint = test->contexts.client().CreateEntity();
            blueprint.AddMetaPartOf({"subject"});
            describe(blueprint);
        }
        ann = test->Join("ann", "a", "subjects");
        bob = test->Join("bob", "b");
        test->StartBattle();
        robot = &test->Spawn(*ann);
        // Bob's robot serves as the source of damage, so that a hit comes from a real weapon of
        // the other player.
        _enemyWeapon = PartOf(test->Spawn(*bob), &ServerEntity::hasWeapon).entityIdentity().value;
    }

    // Goes through the robot's direct children and returns the first that passes the test. It
    // throws when there is none, so a part that was never made ends the test with a clear message
    // instead of a bad reference.
    ServerEntity& PartOf(const ServerEntity& parent, bool (ServerEntity::*isIt)() const) const {
        for (ServerEntity& child : test->server.GetEntitiesWithParent(parent.entityIdentity().value)) {
            if ((child.*isIt)()) {
                return child;
            }
        }
        throw std::runtime_error("The robot has no such part");
    }

    void Press(ServerEntity& ability) {
        // The number grows with each press, whichever ability it is for, since a request with an
        // old number would be taken for one already judged.
        ability.ReplaceActivationRequest({++_requests, 0});
        test->Step();
    }

    /// Returns what was taken.
    std::uint32_t Hit(const ServerEntity& target, std::uint32_t amount) {
        // The damage is dealt inside the handler and the amount is left in the object. The caller
        // keeps a pointer of its own, so it can read the amount after the process has ended.
        struct Dealer final : IProcessHandler {
            DamageRequest damage;
            std::uint32_t taken = 0;
            ProcessState Handle(Contexts& contexts, Entity&, float) override {
                taken = DamageUtils::DoDamage(contexts, damage);
                return ProcessState::Terminate;
            }
        };
        // Within a frame, so that its events are delivered.
        const auto dealer = std::make_shared<Dealer>();
        dealer->damage = {.sourceActorId = bob->actor.GetActorId(),
                          .sourceId = _enemyWeapon,
                          .targetId = target.entityIdentity().value,
                          .hitsCount = 1,
                          .damageAmount = amount};
        ProcessUtils::CreateProcess(test->server, Symbol::ValueOf("Process.Dealer"), dealer);
        test->Step();
        return dealer->taken;
    }

    float Speed() const {
        return PhysicsUtils::GetSpeedFactor(test->server, robot->entityIdentity().value, PhysicsImmunityKind::None);
    }

    // Empty until Begin, because the room needs its tables at construction and these differ from
    // test to test.
    std::optional<TestRoom> test;
    std::optional<TestPlayer> ann;
    std::optional<TestPlayer> bob;
    ServerEntity* robot = nullptr;

private:
    std::uint32_t _requests = 0;
    RukEntityId _enemyWeapon;
};

TEST_F(RobotAbilities, OnlyItsDriversReportOfTheLastLandingEndsAJump) {
    Begin("Ability: hop", "---\n{id: hop, tags: [Jump], rows: [{level: 1, delay: 0, damage_mod: 0.5}]}");
    ServerEntity& jump = PartOf(*robot, &ServerEntity::hasJumpAbility);
    const auto land = [&](const TestPlayer& sender, std::uint32_t leap) {
        test->Send(sender, StopJumpAbilityRPC{jump.entityIdentity().value.Value(), leap});
        test->Step();
    };
    Press(jump);
    Press(jump);
    // The table's damage_mod of 0.5 halves damage during a jump: 100 becomes 50.
    EXPECT_EQ(Hit(*robot, 100), 50U);

    // The first report names the leap before the current one, the second comes from a player who
    // doesn't drive the robot. Neither may end the jump, or the robot would lose its protection in
    // the air.
    land(*ann, 1);
    land(*bob, 2);
    EXPECT_TRUE(jump.isActive());
    land(*ann, 2);
    EXPECT_FALSE(jump.isActive());
    EXPECT_EQ(Hit(*robot, 100), 100U);
    // One entry for each of the two presses.
    EXPECT_EQ(jump.multipleCooldown().timeToExpire.size(), 2U) << "a landing takes no charge";
}

TEST_F(RobotAbilities, AnEmptiedShieldDropsAndRecoversOnlyWhileItIsOff) {
    Begin("Ability: wall", R"(---
id: wall
tags: [ActiveShield]
rows: [{level: 1, asset: EnergyShield, cd_enable: 1, cd_disable: 7, hp: 500, hp_regen: 100, hp_regen_start_border: 0.5}])");
    ServerEntity& shield = PartOf(*robot, &ServerEntity::hasShield);
    Press(shield);
    EXPECT_EQ(Speed(), 0.5F);
    Hit(shield, 300);
    // The shield is up, so its 200 points stay as they are in spite of the regeneration in its
    // row.
    test->Run(3);
    EXPECT_EQ(shield.health().value, 200U);

    // Only the 200 points left are taken. The shield drops with its long cooldown of 7 s, and the
    // 100 points too many do not pass on to the robot.
    EXPECT_EQ(Hit(shield, 300), 200U);
    EXPECT_FALSE(shield.isActive());
    EXPECT_EQ(Speed(), 1);
    EXPECT_EQ(shield.simpleCooldown().fullTime, 7);
    EXPECT_EQ(robot->health().value, 1000U);

    // The border is half of 500, so 250 points. At 100 a second the shield isn't past it after 2.5
    // s, but is a second later.
    test->Run(2.5F);
    EXPECT_TRUE(shield.isUseHealthRegenerationActivateBorder());
    test->Run(1);
    EXPECT_FALSE(shield.isUseHealthRegenerationActivateBorder());

    // Together 7.5 s have passed since the shield fell, enough for the cooldown of 7 s.
    test->Run(4);
    Press(shield);
    ASSERT_EQ(Speed(), 0.5F);
    // Destroys the robot with its shield still raised, so the slowdown has to be removed by the
    // robot's end and not by the shield's own switching off.
    Hit(*robot, 1000);
    EXPECT_EQ(Speed(), 1) << "a wreck leaves no speed factor behind";
}

TEST_F(RobotAbilities, ATemplateGivesAShieldToARobotWhoseTableNamesNoAbility) {
    Begin("Ability: unlisted", "", [](ClientEntity& blueprint) {
        ShieldAbilitySettings settings;
        settings.hitPoints = 5;
        settings.hitPointRegeneration = 1;
        settings.regenerationStartPercent = 0.5F;
        settings.destroyEmpty = true;
        // The component holds settings in serialised form, so they go through the description's
        // own factory, as the reader will expect them.
        blueprint.AddShieldAbilitySettings({ShieldAbilityDescription().AssetFactory()->SerializeForServer(settings)});
    });
    const ServerEntity& shield = PartOf(*robot, &ServerEntity::hasShield);
    EXPECT_EQ(shield.maxHealth().value, 5U);
    // Half of 5 is 2.5, which becomes 2 and not 3.
    EXPECT_EQ(shield.healthRegenerationStartBorder().value, 2U) << "a half rounds to the even number";
    EXPECT_FALSE(shield.isImmortal());
}

TEST_F(RobotAbilities, TheFactionsPerksAndNumbersComeWithTheRobotsBranches) {
    Begin("Ability: jumper_jump", "");
    // The first number of a pair is the branch, the second its level. They are changed after the
    // spawn, so the perks are attached again by hand.
    robot->character().perksLevels = {{0, 2}, {1, 1}};
    FactionAbilityUtils::AttachFactionAbility(*robot, test->room.GameConfig());
    EXPECT_EQ(robot->repairPerkDescription().regenerationBoost, 2.5F);
    EXPECT_EQ(robot->mobilityPerkDescription().speedBoost, 1.2F);

    robot->character() = {Engine::BlueprintId::ValueOf("brawler"), 1, {{1, 1}}};
    // Starts from 0, so that a lookup that finds nothing can't look like the right answer.
    float pause = 0;
    PassiveAttributes(test->room.GameConfig(), *robot)
        .Read(Model::MetaPredefinedAttributes::EnergyShield.Cooldown, pause);
    EXPECT_EQ(pause, 5) << "the faction's, not the robot's own 6";

    const RukEntityId weaponId = PartOf(*robot, &ServerEntity::hasWeapon).entityIdentity().value;
    // The lookup starts from the weapon and has to arrive at the robot that carries it. It gives
    // null while that robot has no such perk.
    EXPECT_EQ(GetEntityWithSupportPerkDescription(test->server, weaponId), nullptr);
    // Each level of Leech heals by its own share, the first by 1 % alone.
    for (const auto& [level, share] : {std::pair{1, 0.01F}, {2, 0.02F}, {3, 0.03F}}) {
        // The whole character is replaced in each round, so the level of the round before can't
        // linger.
        robot->character() = {Engine::BlueprintId::ValueOf("leaper"), 1, {{0, level}}};
        FactionAbilityUtils::AttachFactionAbility(*robot, test->room.GameConfig());
        EXPECT_EQ(GetEntityWithSupportPerkDescription(test->server, weaponId), robot) << level;
        EXPECT_EQ(robot->supportPerkDescription().regenerationOnStack, share) << level;
        EXPECT_EQ(robot->supportPerkDescription().regeneration, 0) << "the table heals on bursts only";
    }
    EXPECT_EQ(GetEntityWithAnnihilationPerkDescription(test->server, weaponId), nullptr);

    robot->character().perksLevels = {{1, 3}};
    FactionAbilityUtils::AttachFactionAbility(*robot, test->room.GameConfig());
    const AnnihilationPerkDescriptionComponent& annihilation = robot->annihilationPerkDescription();
    EXPECT_EQ(annihilation.stackDamageMod, 1.3F);
    EXPECT_EQ(annihilation.stackActivationThresholdMod, 1) << "a factor that the table leaves out changes nothing";
    EXPECT_EQ(annihilation.stackAdditionalCount, 0);
}

TEST(ShieldSettings, ACountBeyondTheDataIsRefused) {
    BitBufferSerializer forged;
    // Claims the largest possible count with one byte behind it. The capacity checked below shows
    // that no memory was set aside on the strength of the claim.
    forged.WriteInt(std::numeric_limits<std::int32_t>::max());
    forged.WriteByte(1);
    ShieldAbilitySettingsComponent settings;
    EXPECT_ANY_THROW(ComponentType::Of<ShieldAbilitySettingsComponent>().ReadFrom(forged, &settings));
    EXPECT_EQ(settings.settingsBuffer.capacity(), 0U);
}

TEST_F(RobotAbilities, RegenerationStopsAtALostSegmentWhichFiresThePerksOnce) {
    // The template sets a tick of 0.5 s, 1 point a tick and 5 segments, so a segment is 200
    // points. The row's 60 points replace the 1.
    Begin("Ability: jumper_jump, RegenerationHitPointsPerTick: 60", "",
          [](ClientEntity& blueprint) { blueprint.AddHealthRegenerationPassiveAbility({0.5F, 1, 5}); });
    robot->ReplaceRepairPerkDescription({2, 1});
    robot->ReplaceMobilityPerkDescription({1.5F, 1});
    const auto isRepairing = [&] {
        return test->server.GetEntityWithRepairPerkBoost(robot->entityIdentity().value) != nullptr;
    };

    // Leaves exactly 800, on the border of a segment, which does not count as losing it. Four
    // ticks of 60 fill the gap of 200 within 2 s; at 1 point a tick it would hardly change.
    Hit(*robot, 200);
    EXPECT_EQ(Speed(), 1);
    test->Run(2.5F);
    EXPECT_EQ(robot->health().value, 1000U) << "the table's 60 a tick hold over the template's 1";

    // One point more than before leaves 799, so the segment is lost and both perks fire. Healing
    // then stops at 800, the top of the segment that remains.
    Hit(*robot, 201);
    EXPECT_EQ(Speed(), 1.5F);
    EXPECT_TRUE(isRepairing());
    test->Run(3);
    EXPECT_EQ(robot->health().value, 800U);
    // Drops to 799 once more. The same segment was already lost, so the perks stay quiet;
    // otherwise a robot healing at the border could fire them again and again.
    Hit(*robot, 1);
    EXPECT_EQ(Speed(), 1);
    EXPECT_FALSE(isRepairing());

    Hit(*robot, 1000);
    test->Run(2);
    EXPECT_EQ(robot->health().value, 0U) << "a wreck does not heal";
}

TEST_F(RobotAbilities, TheSelfShieldRefillsAfterAPauseAndFiresThePerkAgainOnlyFromItsBarrier) {
    Begin("Ability: jumper_jump, EnergyShieldHitPoints: 100", "",
          [](ClientEntity& blueprint) { blueprint.AddSelfEnergyShield({1, 2, 1, 25}); });
    ServerEntity& shield = PartOf(*robot, &ServerEntity::hasSelfEnergyShield);
    robot->ReplaceMobilityPerkDescription({1.5F, 1});
    shield.ReplaceSelfEnergyShieldFactionPerkTriggerDescription({0.5F});

    // The shield takes 100 of the 110 and the robot the other 10. Emptying a full shield fires the
    // perk.
    Hit(*robot, 110);
    EXPECT_EQ(robot->health().value, 990U);
    EXPECT_EQ(Speed(), 1.5F);

    // After a hit the shield waits 2 s and then gains 25 points a second: 0 at 2.5 s, 25 at 3.5 s
    // and 50 at 4.5 s. The perk's barrier is half of 100, so only the last case fires it.
    for (const auto& [seconds, hitPoints, speed] : {std::tuple{2.5F, 0U, 1.0F}, {3.5F, 25U, 1.0F}, {4.5F, 50U, 1.5F}}) {
        test->Run(seconds);
        EXPECT_EQ(shield.health().value, hitPoints);
        // One point more than the shield holds empties it and restarts the pause, so each round
        // counts its time from zero. For the empty shield the single point goes to the robot and
        // still restarts the pause.
        Hit(*robot, hitPoints + 1);
        EXPECT_EQ(Speed(), speed) << hitPoints;
    }
}

TEST_F(RobotAbilities, ThePassiveShieldIsUpWhileItsRobotStandsStillAndUntilItIsEmpty) {
    Begin("Ability: jumper_jump", "",
          [](ClientEntity& blueprint) { blueprint.AddPassiveShieldActivationSettings({100, 100, 2, 0.5F}); });
    const ServerEntity& shield = PartOf(*robot, &ServerEntity::isPassiveShield);
    // The robot has to stand still for 2 s: the shield is down at 1.5 s and up at 2.5 s.
    test->Run(1.5F);
    EXPECT_FALSE(shield.isActive());
    test->Run(1);
    EXPECT_TRUE(shield.isActive());

    // A small step is enough to bring the shield down. The wait before the hit gives the movement
    // time to be noticed, and the 10 points then reach the robot.
    robot->position().value.x += 0.4F;
    test->Run(0.6F);
    Hit(*robot, 10);
    EXPECT_EQ(robot->health().value, 990U);

    test->Run(2.5F);
    // The shield is up again and takes 100 points, so 10 get through. Empty, it stays down even
    // though the robot stands still for longer than the 2 s.
    Hit(*robot, 110);
    EXPECT_EQ(robot->health().value, 980U);
    test->Run(3);
    EXPECT_FALSE(shield.isActive());
}

} // namespace
} // namespace Qel::Lumo::Shared
