/*
 * Plays short battles in a test room against a boss described on the map, and checks its waking,
 * segment rewards, regeneration, death and targeting. The fixture describes the boss before the
 * players join and the battle starts, since the room spawns it from that description. Tests then
 * set its health by hand, deal damage through a player's weapon and step the room so that its
 * systems react. Rewards are read back from the boss's ownership list, the game's team points and
 * the messages a player received. A last test asks for the boss's balance entry directly.
 */
#include <gtest/gtest.h>

#include "base/text.h"
#include "ecs_world/client_context.h"
#include "ecs_world/meta_context.h"
#include "meta_model/config/lumo_game_config.h"
#include "shared/combat/damage_utils.h"
#include "shared/damage/boss_components.h"
#include "shared/damage/health_components.h"
#include "shared/entities/core_components.h"
#include "shared/netcode/gameplay_messages.h"
#include "shared/physics/transform_components.h"
#include "shared/players/lifecycle_components.h"
#include "shared/players/meta_components.h"
#include "shared/rules/beacon_components.h"
#include "shared/rules/game_components.h"
#include "shared/rules/turret_boss.h"
#include "shared/services/time_components.h"
#include "shared/support/test_room.h"
#include "shared/weapons/aim_components.h"

namespace Qel::Lumo::Shared {
namespace {

// Copies the shipped config before emptying its boss table, as the shipped one is shared and
// const. With no entry to resolve, the boss takes the health, segments and scores the fixture puts
// on the map, so the numbers below don't move with the shipped balance.
std::shared_ptr<const Model::LumoGameConfig> WithoutBossTable() {
    auto config = std::make_shared<Model::LumoGameConfig>(*Qel::Testing::ShippedConfig());
    config->VezavidBoss = {};
    return config;
}

/// A boss of 100,000 in four segments that wakes at 5 s of battle, by the map's values, with Ann of team A and Bob
/// of team B.
struct TurretBoss : testing::Test {
    // The default argument lets TEST_F build the fixture without arguments, while a derived
    // fixture can pass another mode.
    explicit TurretBoss(Model::GameMode mode = Model::GameMode::BeaconRush)
        : match({.mode = mode, .maxPlayers = 2, .config = WithoutBossTable()}) {
        MetaEntity& boss = match.Describe();
        // Four segments of 100,000 make 25,000 each, so the borders the tests cross lie at 75,000,
        // 50,000 and 25,000.
        boss.AddBigTurretBoss({.initialPosition = {0, 0, 40},
                               .initialDirection = {0, 0, -1},
                               .hitPoints = 100'000,
                               .hitPointsRegenerateTickTime = 1,
                               .hitPointsRegeneratePerTick = 2'000,
                               .regenerationSegments = 4,
                               .scoreForDamage = 10,
                               .scoreForKill = 50,
                               .name = "Sentinel"});
        boss.AddBossActivationSettings({5});
        boss.AddBossDeathSequenceSettings({.id = "BossRoot"});
        if (mode == Model::GameMode::BeaconRush) {
            match.contexts.client().CreateEntity().AddBeaconRushGameSettings({1000, {1, 1.5F}});
        }
        ann.emplace(match.Join("ann", "a"));
        bob.emplace(match.Join("bob", "b"));
        // The emptied table costs exactly one logged error, which is taken here so that it doesn't
        // count against the test itself.
        EXPECT_EQ(match.log.TakeErrors("Boss balance not resolved"), 1);
        match.StartBattle();
        match.Spawn(*ann);
        match.Spawn(*bob);
    }

    // Throws when the group is empty, because dereferencing begin() of an empty group would be
    // undefined; the exception fails the test with a readable reason.
    ServerEntity& Boss() {
        auto& bosses = match.server.GetGroup(ServerMatcher::BigTurretBoss);
        if (bosses.IsEmpty()) {
            throw std::runtime_error("The boss has not spawned");
        }
        return *bosses.begin();
    }

    // Deals the damage and then steps once, so the reward and death systems have already handled
    // the hit when this returns.
    void Hit(const TestPlayer& attacker, std::uint32_t amount) {
        HitInThisFrame(attacker, amount);
        match.Step();
    }

    // Deals damage without stepping, so a test can put several hits or a heal into one frame. The
    // attacker must have spawned with a weapon among the robot's children, since the search result
    // is dereferenced unchecked.
    void HitInThisFrame(const TestPlayer& attacker, std::uint32_t amount) {
        const ServerEntity& robot = *attacker.actor.GetSpawnedCharacter();
        auto parts = match.server.GetEntitiesWithParent(robot.entityIdentity().value);
        const ServerEntity& weapon = *std::ranges::find_if(parts, &ServerEntity::hasWeapon);
        DamageUtils::DoDamage(match.contexts, {.sourceActorId = attacker.actor.GetActorId(),
                                               .sourceId = weapon.entityIdentity().value,
                                               .targetId = Boss().entityIdentity().value,
                                               .hitsCount = 1,
                                               .damageAmount = amount});
    }

    TestRoom match;
    // Optional because players can join only in the constructor's body, after the map has been
    // described.
    std::optional<TestPlayer> ann, bob;
};

TEST_F(TurretBoss, SpawnsAsleepAndUntouchableWithItsSegmentsAndWakesByBattleTime) {
    ServerEntity& boss = Boss();
    EXPECT_EQ(boss.health().value, 100'000U);
    EXPECT_EQ(boss.playerName().name, "Sentinel");
    EXPECT_TRUE(boss.isInvulnerable() && boss.isInvisible());
    // One entry per segment, lowest first; -1 marks a segment that no team has knocked off yet.
    EXPECT_EQ(boss.bossDamageRewardState().teamSegmentOwnership, std::vector<int>(4, -1));
    EXPECT_EQ(match.server.GetEntityWithActor(boss.ownerId().Value)->team().value, Team::Evil);
    EXPECT_FALSE(boss.isBossActive());
    // Just past the 5 s of the activation settings.
    match.Run(5.1F);
    EXPECT_TRUE(boss.isBossActive());
}

TEST_F(TurretBoss, AHitAcrossASegmentPaysItsTeamOnceAndRegenerationStopsAtTheSegmentsTop) {
    ServerEntity& boss = Boss();
    // The boss is still asleep and invulnerable here, so the test lifts that by hand instead of
    // waiting for it to wake.
    boss.isInvulnerable(false);
    boss.ReplaceHealth({80'000});
    // 80,000 to 70,000 passes the border at 75,000, so the top segment, index 3, goes to team A
    // for the 10 points of scoreForDamage.
    Hit(*ann, 10'000);
    EXPECT_EQ(match.server.gameEntity()->beaconRushGameState().teamAPoints, 10);
    EXPECT_EQ(boss.bossDamageRewardState().teamSegmentOwnership, (std::vector<int>{-1, -1, -1, 0}));
    // Bob is on the other team, so finding the message at his peer shows that the reward is
    // announced to opponents too. The assertion also guards the dereference below.
    ASSERT_NE(bob->peer->Last<BossDamageRewardRPC>(), nullptr);
    EXPECT_EQ(bob->peer->Last<BossDamageRewardRPC>()->TeamId, Team::A.Id());

    Hit(*bob, 1'000);
    EXPECT_EQ(match.server.gameEntity()->beaconRushGameState().teamBPoints, 0) << "69,000 is in the same segment";
    // At 2,000 a tick, ten seconds would lift 69,000 well past 75,000; the boss stops there
    // because a lost segment doesn't grow back.
    match.Run(10);
    EXPECT_EQ(boss.health().value, 75'000U);

    // The arguments are health before the hit, damage, segment size and segment count. 76,000 less
    // 1,000 lands exactly on 75,000, and a border still belongs to the segment above it, so
    // nothing is lost.
    EXPECT_FALSE(IsSegmentsCountChanged(76'000, 1'000, 25'000, 4));
    EXPECT_TRUE(IsSegmentsCountChanged(80'000, 60'000, 25'000, 4));
    EXPECT_FALSE(IsSegmentsCountChanged(20'000, 20'000, 25'000, 4)) << "a kill inside the last segment";
}

TEST_F(TurretBoss, EachHitOfAFrameMarksTheSegmentItKnockedOffWhateverHealsTheBossLaterInThatFrame) {
    ServerEntity& boss = Boss();
    boss.isInvulnerable(false);
    boss.ReplaceHealth({76'000});
    HitInThisFrame(*ann, 1'500);  // 76,000 to 74,500: segment 4 is off
    // Comparing health between frames would show 76,000 to 75,000 and miss the lost segment, so
    // each hit has to be judged by its own numbers.
    boss.ReplaceHealth({75'000}); // regenerated up to its segment's top in the same frame
    match.Step();
    EXPECT_EQ(boss.bossDamageRewardState().teamSegmentOwnership, (std::vector<int>{-1, -1, -1, Team::A.Id()}));

    HitInThisFrame(*bob, 25'500); // to 49,500: segment 3 is off
    HitInThisFrame(*ann, 25'000); // to 24,500: segment 2 is off
    // The heal again hides the crossing of 25,000 from anyone who looks at the health at the end
    // of the frame. The two hits must also stay apart, as they belong to different teams.
    boss.ReplaceHealth({25'000});
    match.Step();
    EXPECT_EQ(boss.bossDamageRewardState().teamSegmentOwnership,
              (std::vector<int>{-1, Team::A.Id(), Team::B.Id(), Team::A.Id()}));
    // Ten points a segment: Ann took the fourth and the second, Bob the third.
    EXPECT_EQ(match.server.gameEntity()->beaconRushGameState().teamAPoints, 20);
    EXPECT_EQ(match.server.gameEntity()->beaconRushGameState().teamBPoints, 10);
}

TEST_F(TurretBoss, ItsKillerEarnsTheKillAndTheEnemysBeaconsGoNeutral) {
    MetaEntity& beacon = match.Describe();
    beacon.AddBeacon({1});
    ServerEntity& owned = match.server.CreateEntity();
    owned.AddBeacon({1});
    owned.AddBeaconState({30, Team::B, {}});
    ServerEntity& boss = Boss();
    boss.isInvulnerable(false);
    // Starting inside the lowest segment keeps segment rewards out of the score, so the 50 points
    // below are the kill's alone.
    boss.ReplaceHealth({20'000});
    Hit(*ann, 20'000);
    EXPECT_TRUE(boss.hasDead());
    ASSERT_TRUE(boss.hasBossDeathStateServer());
    EXPECT_EQ(boss.bossDeathStateServer().settingsId, "BossRoot");
    // The test had switched invulnerability off, so finding it on shows that the death set it
    // again.
    EXPECT_TRUE(boss.isInvulnerable() && boss.isInvisible());
    EXPECT_EQ(match.server.gameEntity()->beaconRushGameState().teamAPoints, 50);
    EXPECT_EQ(owned.beaconState().owner, std::nullopt);
    EXPECT_NE(bob->peer->Last<BossDefeatedRPC>(), nullptr);
}

TEST_F(TurretBoss, MarksOnlyWhatItsWeaponsAimAtWhileItsTargetingIsOn) {
    ServerEntity& boss = Boss();
    ServerEntity& gun = match.server.CreateEntity();
    // The parent link is what ties the gun to the boss; its aim target then names the robot by
    // entity identity.
    gun.AddParent({boss.entityIdentity().value});
    ServerEntity& robot = *bob->actor.GetSpawnedCharacter();
    gun.AddAimTarget({robot.entityIdentity().value});
    match.Step();
    EXPECT_FALSE(robot.isTargetedByBoss());
    boss.isBossTargetingEnabled(true);
    match.Step();
    EXPECT_TRUE(robot.isTargetedByBoss());
    // With targeting still on, losing the aim target must clear the mark at the next step, not
    // leave it on the robot.
    gun.RemoveAimTarget();
    match.Step();
    EXPECT_FALSE(robot.isTargetedByBoss());
}

// Runs the same setup in a mode for which the fixture adds no beacon rush settings.
struct TurretBossInTeamDeathMatch : TurretBoss {
    TurretBossInTeamDeathMatch() : TurretBoss(Model::GameMode::TeamDeathMatch) {}
};

TEST_F(TurretBossInTeamDeathMatch, DiesAndRewardsNothingWithoutBeaconRushPoints) {
    ServerEntity& boss = Boss();
    boss.isInvulnerable(false);
    boss.ReplaceHealth({30'000});
    Hit(*ann, 30'000);
    EXPECT_TRUE(boss.hasBossDeathStateServer());
    // 30,000 to zero crosses 25,000, so index 1 is marked for team A even though this mode has no
    // beacon rush points to pay.
    EXPECT_EQ(boss.bossDamageRewardState().teamSegmentOwnership[1], Team::A.Id());
}

} // namespace
} // namespace Qel::Lumo::Shared

namespace Qel::Lumo::Shared {
namespace {

// Needs no players or battle: a fresh room has no division, so the first lookup falls back to the
// first entry, and setting the division on the game changes the answer of the second.
TEST(TurretBossBalance, IsTheEntryOfTheRoomsDivisionOrTheFirstForARoomWithoutOne) {
    const auto config = Qel::Testing::ShippedConfig();
    TestRoom match({.mode = Model::GameMode::BeaconRush, .config = config});
    ASSERT_EQ(BigTurretBossUtils::TryGetBossBalanceFromConfig(match.contexts, *config)->Data.Name, "Sentinel");
    const auto& divisions = config->Leagues->Divisions;
    const auto silver = std::ranges::find_if(
        divisions, [](const auto& division) { return Text::EqualsIgnoreCase(division.DivisionId.Value, "SILVER_2"); });
    // Must stop the test here, or the subtraction below would turn end() into an index one past
    // the last division.
    ASSERT_NE(silver, divisions.end());
    // The room stores its division as a position in the config's list, hence the iterator
    // difference.
    match.server.game().roomLeaguesDivisionIndex = static_cast<int>(silver - divisions.begin());
    EXPECT_EQ(BigTurretBossUtils::TryGetBossBalanceFromConfig(match.contexts, *config)->Level, 2);
}

} // namespace
} // namespace Qel::Lumo::Shared
