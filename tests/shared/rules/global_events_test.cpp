/*
 * Places destructible objects on a beacon map and checks what their destruction does to the whole
 * match. What an object triggers is written in its description, which the room carries over to the
 * object in the frame after it is placed. Destroy then marks the object as killed, with or without
 * a killer, and the effect can be seen after the next frame in the beacons, the team points or the
 * messages to the clients.
 */
#include <gtest/gtest.h>

#include "ecs_world/client_context.h"
#include "ecs_world/meta_context.h"
#include "shared/combat/kill_utils.h"
#include "shared/damage/boss_components.h"
#include "shared/damage/health_components.h"
#include "shared/entities/core_components.h"
#include "shared/netcode/gameplay_messages.h"
#include "shared/physics/transform_components.h"
#include "shared/players/lifecycle_components.h"
#include "shared/players/meta_components.h"
#include "shared/rules/beacon_components.h"
#include "shared/rules/game_components.h"
#include "shared/support/test_room.h"

namespace Qel::Lumo::Shared {
namespace {

/// A beacon rush of Ann (team A) and Bob (team B) on a map with three beacons: 1 of team A, 2 of team B, 3 neutral.
struct GlobalEvents : testing::Test {
    // The map is described before anybody joins. The mode is a parameter so that the same map can
    // be played in a mode without beacon rush rules.
    explicit GlobalEvents(Model::GameMode mode = Model::GameMode::BeaconRush) : match({.mode = mode}) {
        for (const auto& [id, owner] : {std::pair(1u, Team::A), {2u, Team::B}, {3u, Team::None}}) {
            MetaEntity& beacon = match.Describe();
            beacon.AddBeacon({id});
            // Makes the name from the number: 1 is "A", 2 is "B" and 3 is "C".
            beacon.AddName({std::string(1, static_cast<char>('A' + id - 1))});
            beacon.AddPosition({{static_cast<float>(id) * 200, 0, 0}});
            beacon.AddBeaconDescription({100, 10, 0, 3, 1, 1.5F, owner});
        }
        match.contexts.client().CreateEntity().AddBeaconRushGameSettings({1000, {1, 1.5F}});
        ann.emplace(match.Join("ann", "a"));
        bob.emplace(match.Join("bob", "b"));
        match.StartBattle();
    }

    /// A map object whose description `describe` gives its events, as the room spawns it.
    ServerEntity& Place(const std::function<void(MetaEntity&)>& describe) {
        MetaEntity& meta = match.Describe();
        // Has to fill in the description before the frame below runs, because that is when the
        // room reads the events from it.
        describe(meta);
        ServerEntity& object = match.server.CreateEntity();
        // Counts up from 9000, so that objects placed in one test never share an id.
        object.AddEntityIdentity({RukEntityId(9000 + objects++)});
        object.AddMetaRef({meta.metaId().value});
        object.AddHealth({100});
        object.AddMaxHealth({100});
        match.Step();
        return object;
    }

    /// Beacon 3 has 40 capture points then, which it loses slowly when left alone.
    void Destroy(ServerEntity& object, const TestPlayer* by) {
        // Gives a reset something to undo on the neutral beacon. The check is for a match in which
        // there is no such beacon. The kill takes effect in the next frame, which the caller has
        // to run.
        if (ServerEntity* beacon = match.server.GetEntityWithBeacon(3)) {
            beacon->beaconState().points = 40;
        }
        by != nullptr ? KillUtils::Kill(by->actor.GetActorId(), object) : KillUtils::KillViaSystem(object);
    }

    const BeaconStateComponent& Beacon(std::uint32_t id) { return match.server.GetEntityWithBeacon(id)->beaconState(); }
    BeaconRushGameStateComponent& Points() { return match.server.gameEntity()->beaconRushGameState(); }

    TestRoom match;
    std::optional<TestPlayer> ann, bob;
    // The number of objects placed so far, which is added to their ids.
    int objects = 0;
};

/// Every beacon whose owner is not the destroyer's team is reset, the neutral ones too; with no destroyer's team, the
/// neutral ones are those left alone.
TEST_F(GlobalEvents, AResetKeepsTheDestroyersBeaconsAndWithoutADestroyerOnlyTheNeutralOnes) {
    ServerEntity& first = Place([](MetaEntity& meta) { meta.isResetBeaconsGlobalEvent(true); });
    ASSERT_TRUE(first.isResetBeaconsGlobalEvent());
    Destroy(first, &*ann);
    match.Step();
    EXPECT_EQ(Beacon(1).owner, Team::A);
    EXPECT_EQ(Beacon(2).owner, std::nullopt);
    EXPECT_EQ(Beacon(2).points, 0);
    EXPECT_EQ(Beacon(3).points, 0) << "a neutral beacon is no beacon of the destroyer's team";

    Destroy(Place([](MetaEntity& meta) { meta.isResetBeaconsGlobalEvent(true); }), nullptr);
    match.Step();
    EXPECT_EQ(Beacon(1).owner, std::nullopt);
    // Left alone by the reset, the beacon has lost only what a frame or so of its slow decay takes
    // from the 40.
    EXPECT_NEAR(Beacon(3).points, 40, 2);
}

TEST_F(GlobalEvents, AGrantPaysTheDestroyersTeamUpToTheWinPointsAfterAnyReset) {
    // The grant of 50 would make 1030, so the expected 1000 shows the limit, which is the first
    // value of the game settings above.
    Points().teamBPoints = 980;
    ServerEntity& both = Place([](MetaEntity& meta) {
        meta.isResetBeaconsGlobalEvent(true);
        meta.AddGrantBeaconPointsToTeamGlobalEvent({50});
    });
    Destroy(both, &*bob);
    match.Step();
    EXPECT_EQ(Points().teamBPoints, 1000);
    EXPECT_EQ(Beacon(1).owner, std::nullopt);
    // The reset spares this one because Bob destroyed the object and his team owns it.
    EXPECT_EQ(Beacon(2).owner, Team::B);

    Destroy(Place([](MetaEntity& meta) { meta.AddGrantBeaconPointsToTeamGlobalEvent({50}); }), nullptr);
    match.Step();
    EXPECT_EQ(Points().teamAPoints, 0) << "nobody destroyed it";
}

TEST_F(GlobalEvents, TheBossesKillerIsToldToEveryClient) {
    ServerEntity& boss = Place([](MetaEntity& meta) { meta.AddBossDeathSequenceSettings({.id = "Boss"}); });
    // The component marks the object as a boss; Place knows of the description alone.
    boss.AddBigTurretBoss({});
    Destroy(boss, &*ann);
    match.Step();
    // The killer is told as well as the enemy.
    for (const TestPlayer* player : {&*ann, &*bob}) {
        const auto* told = player->peer->Last<BossDefeatedRPC>();
        ASSERT_NE(told, nullptr);
        EXPECT_EQ(told->KillerId, static_cast<std::int32_t>(ann->actor.GetActorId().Value()));
    }
}

// TEST_F builds its fixture without arguments, so another mode needs a class of its own.
struct GlobalEventsInTeamDeathMatch : GlobalEvents {
    GlobalEventsInTeamDeathMatch() : GlobalEvents(Model::GameMode::TeamDeathMatch) {}
};

TEST_F(GlobalEventsInTeamDeathMatch, LeaveTheMapsEventsAloneButStillAnnounceTheBoss) {
    ServerEntity& object = Place([](MetaEntity& meta) { meta.AddGrantBeaconPointsToTeamGlobalEvent({50}); });
    // In this mode the grant stays in the description and never reaches the object, so destroying
    // it below can pay nobody.
    EXPECT_FALSE(object.hasGrantBeaconPointsToTeamGlobalEvent());
    Destroy(object, &*ann);
    ServerEntity& boss = Place([](MetaEntity& meta) { meta.AddBossDeathSequenceSettings({.id = "Boss"}); });
    boss.AddBigTurretBoss({});
    Destroy(boss, nullptr);
    match.Step();
    EXPECT_EQ(match.log.TakeErrors("Boss died without anybody killing it"), 1) << "once, not every frame";
    match.Step();
    const auto* told = bob->peer->Last<BossDefeatedRPC>();
    ASSERT_NE(told, nullptr);
    // Without a killer the message is still sent, and its killer is left empty in place of an
    // invented id.
    EXPECT_EQ(told->KillerId, std::nullopt);
}

} // namespace
} // namespace Qel::Lumo::Shared
