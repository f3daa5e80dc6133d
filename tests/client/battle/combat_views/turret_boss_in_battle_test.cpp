/*
 * Follows one boss fight from waking to the blast, with a hosted room and a client running side by
 * side. Hits are dealt in the room through HostedRoom, and their results are then looked for in
 * the client's own contexts through Ecs, mostly by waiting until the mirrored state arrives. The
 * single test is one long sequence: each stage builds on the health, ownership and references left
 * by the one before, so its steps cannot be reordered.
 */
#include <gmock/gmock.h>

#include "client/support/running_battle.h"
#include "ecs_world/events_context.h"
#include "ecs_world/meta_context.h"
#include "platform/animation/animator_graph.h"
#include "shared/bots/ai_components.h"
#include "shared/combat/damage_utils.h"
#include "shared/damage/boss_components.h"
#include "shared/damage/health_components.h"
#include "shared/damage/warning_zone.h"
#include "shared/entities/core_components.h"
#include "shared/physics/transform_components.h"
#include "shared/players/lifecycle_components.h"
#include "shared/simulation/room.h"
#include "shared/views/view_components.h"
#include "shared/views/view_controller.h"
#include "shared/weapons/weapon_components.h"

namespace Qel::Lumo::Client {
namespace {

/// The foundry's boss, made 100,000 strong in four segments, with the player's robot on its deck.
struct TurretBossInBattle : RunningBattle {
    void SetUp() override {
        // The table is edited before the battle is entered. With 100,000 health in four segments
        // each holds 25,000, which the amounts hit below rely on.
        Edit("Tables/vezavid_boss.yaml", [](std::string text) {
            return Replace(Replace(text, "health: 90000, segments_count: 5", "health: 100000, segments_count: 4"),
                           "health: 120000", "health: 100000");
        });
        Enter({.map = "VezavidFoundry", .mode = "br", .hasBots = false});
        StartBattle();
        RemoveBots();
        ClientEntity& robot = Spawn();
        // Both the component and the shown object are moved, so the two agree on where the robot
        // stands from the start.
        robot.ReplacePosition({{14, 4.6F, 0}});
        robot.view().Controller->Transform().SetPosition({14, 4.6F, 0});
    }

    // Replaces the first occurrence only. A text without the phrase comes back unchanged and
    // raises no error, so a reworded table shows up first in the test's checks of maximum health
    // and segments.
    static std::string Replace(std::string text, const std::string& from, const std::string& to) {
        if (const std::size_t at = text.find(from); at != std::string::npos) {
            text.replace(at, from.size(), to);
        }
        return text;
    }

    // Null as long as the room has no boss; otherwise the first of its group.
    ServerEntity* RoomBoss() {
        auto& bosses = HostedRoom().World().server().GetGroup(ServerMatcher::BigTurretBoss);
        return bosses.IsEmpty() ? nullptr : &*bosses.begin();
    }

    // Finds the client's entity by the identity of the room's boss, so a result that is not null
    // also proves that RoomBoss has one.
    ClientEntity* ClientBoss() {
        ServerEntity* boss = RoomBoss();
        return boss != nullptr ? Ecs().client().FindEntity(boss->entityIdentity().value) : nullptr;
    }

    /// Hits the boss in the room with the player's own weapon.
    void Hit(std::uint32_t amount) {
        Contexts& room = HostedRoom().World();
        const ServerEntity& robot = *room.server().FindEntity(Robot()->entityIdentity().value);
        // The damage names a weapon as its source, so the robot's parts are searched for one. The
        // result is used unchecked: the robot must carry a weapon, and the boss must exist.
        auto parts = room.server().GetEntitiesWithParent(robot.entityIdentity().value);
        const ServerEntity& weapon = *std::ranges::find_if(parts, &ServerEntity::hasWeapon);
        DamageUtils::DoDamage(room, {.sourceActorId = Actor()->actor().ActorId,
                                     .sourceId = weapon.entityIdentity().value,
                                     .targetId = RoomBoss()->entityIdentity().value,
                                     .hitsCount = 1,
                                     .damageAmount = amount});
        // The battle runs on for a moment, so callers can read the outcome as soon as this
        // returns.
        RunFor(0.3F);
    }
};

TEST_F(TurretBossInBattle, WakesTargetsFiresAndDiesInAnExplosionWhileItsBarShowsIt) {
    ASSERT_TRUE(RunUntil([&] { return ClientBoss() != nullptr; }, 5)) << "the foundry's boss is mirrored";
    ServerEntity& boss = *RoomBoss();
    EXPECT_EQ(boss.maxHealth().value, 100'000U);
    EXPECT_EQ(boss.healthRegenerationSegments().max, 4);
    ClientEntity& mirror = *ClientBoss();
    EXPECT_TRUE(mirror.hasAiBehaviour());
    EXPECT_NE(ViewControllerCompanion::FindView(mirror), nullptr) << "its model is shown";

    // The limit leaves ten seconds over the minute; the client's state is then awaited separately,
    // as it follows the room's.
    ASSERT_TRUE(RunUntil([&] { return boss.isBossActive(); }, 70)) << "it wakes a minute into the battle";
    ASSERT_TRUE(RunUntil(
        [&] {
            return mirror.hasBigTurretBossState() && mirror.bigTurretBossState().value == BigTurretBossState::Active;
        },
        3));
    // The room's own robot, unlike Robot(), which is the client's; its health and targeting are
    // decided here.
    ServerEntity& robot = *HostedRoom().World().server().FindEntity(Robot()->entityIdentity().value);
    EXPECT_TRUE(RunUntil([&] { return robot.isTargetedByBoss(); }, 5)) << "it aims at the robot on its deck";
    const SceneObject& sights = *ViewControllerCompanion::FindView(*Robot())->Transform().FindDescendant("BossSights");
    EXPECT_TRUE(RunUntil([&] { return sights.IsActiveInHierarchy(); }, 1)) << "and the robot shows that it does";
    auto guns = Ecs().client().GetEntitiesWithParent(mirror.entityIdentity().value);
    ASSERT_EQ(guns.Count(), 2) << "both of its guns are mounted";
    ClientEntity& gun = *guns.begin();
    // Read before the wait, so that firing is proved by a clip with fewer rounds than now.
    const std::uint32_t loaded = gun.weaponClip().rounds;
    EXPECT_TRUE(RunUntil([&] { return gun.isShoot() && gun.weaponClip().rounds < loaded; }, 5)) << "and fires";
    EXPECT_TRUE(Ecs().client().isBossHudVisible()) << "the bar is up while the boss is near";
    // Kept for later too: the robot is healed back to this value before the blast.
    const std::uint32_t full = robot.maxHealth().value;
    EXPECT_TRUE(RunUntil([&] { return robot.health().value < full; }, 5)) << "and hits it";

    // Takes 30,000 in all. The top segment spans 75,000 to 100,000, so at 70,000 it is used up and
    // can change sides; its index is 3, as they count from 0 at the bottom.
    Hit(20'000);
    Hit(10'000);
    EXPECT_EQ(boss.health().value, 70'000U);
    ServerEntity& mirrored = *Ecs().server().FindEntity(boss.entityIdentity().value);
    const int team = Actor()->team().value.Id();
    EXPECT_TRUE(RunUntil([&] { return mirrored.bossDamageRewardState().teamSegmentOwnership.at(3) == team; }, 2))
        << "the bar's top segment turns the player's side";

    bool isWarned = false;
    for (const ClientEntity& zone : Ecs().client().GetGroup(ClientMatcher::WarningZone)) {
        // One zone around the robot is enough, whichever it is in the group.
        isWarned = isWarned || zone.warningZone().zone->IsInside(Robot()->position().value);
    }
    EXPECT_TRUE(isWarned) << "the deck lies in the boss's warning zone";

    std::vector<RukActorId> defeatedBy;
    // Subscribed before the killing hit, because the event is caught at the moment it is added.
    // Each event appends its killer, so a defeat told twice would fail the check for exactly one.
    const auto defeats =
        Ecs().events().GetGroup(EventsMatcher::BossDefeatedEvent).OnEntityAdded().Subscribe([&](EventsEntity& event) {
            defeatedBy.push_back(event.bossDefeatedEvent().killerActor);
        });
    // Exactly what the two earlier hits left: 100,000 - 30,000.
    Hit(70'000);
    EXPECT_THAT(defeatedBy, testing::ElementsAre(Actor()->actor().ActorId)) << "the clients hear who killed it";
    ASSERT_TRUE(RunUntil([&] { return mirror.hasBossDeathClientState(); }, 3));
    EXPECT_EQ(mirror.bossDeathClientState().state, BossDeathClientStateComponent::State::PreparingToExplode);
    // Looked up afresh at each call, so each check reads the current state.
    const auto blastArea = [&] {
        return Ecs().server().GetEntitiesWithAnimatableObject("blastarea").First()->animatorStateViewController();
    };
    EXPECT_EQ(blastArea().stateHash, AnimatorHash("Shown"));
    // The guns have already hurt the robot. Full health gives the blast a known starting point,
    // and the value is read back after it is set.
    robot.ReplaceHealth({full});
    const std::uint32_t beforeBlast = robot.health().value;

    ASSERT_TRUE(RunUntil(
        [&] { return mirror.bossDeathClientState().state == BossDeathClientStateComponent::State::Exploded; }, 4));
    EXPECT_EQ(blastArea().stateHash, AnimatorHash("Hidden"));
    EXPECT_FALSE(Ecs().client().GetGroup(ClientMatcher::Explosion).IsEmpty());
    // Death counts as well as lost health, since the blast may kill the robot outright.
    EXPECT_TRUE(RunUntil([&] { return robot.hasDead() || robot.health().value < beforeBlast; }, 2))
        << "the blast reaches the robot on the deck";
}

} // namespace
} // namespace Qel::Lumo::Client
