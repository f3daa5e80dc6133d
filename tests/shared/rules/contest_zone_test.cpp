/*
 * Runs a beacon rush with a contest zone through its states: disabled, activating, contest, ending
 * and disabled again. The fixture describes a map, joins two players and starts the battle; a test
 * then runs to a battle time, lets a client report who stands in the zone, and reads the state,
 * the score and what was closed on the map. The zone follows battle time, which starts after the
 * warm-up, while animators are stamped with the time since the start. The names in the settings
 * tie them to the map's objects.
 */
#include <gtest/gtest.h>

#include "ecs_world/client_context.h"
#include "ecs_world/meta_context.h"
#include "shared/damage/damage_zones.h"
#include "shared/entities/core_components.h"
#include "shared/netcode/cheat_messages.h"
#include "shared/physics/environment_components.h"
#include "shared/physics/transform_components.h"
#include "shared/players/meta_components.h"
#include "shared/players/player_components.h"
#include "shared/rules/beacon_components.h"
#include "shared/rules/contest_zone.h"
#include "shared/rules/zone_components.h"
#include "shared/services/time_components.h"
#include "shared/support/test_room.h"
#include "shared/views/view_components.h"

namespace Qel::Lumo::Shared {
namespace {

using ZoneState = ContestZoneStateComponent::ZoneState;

// Four different values, so that an animator's state tells which of the settings was played last.
constexpr std::int32_t Open = 11, Close = 12, Warn = 13, Block = 14;

// With these times the first event activates at 10 s, contests from 15, is ending from 75 and is
// over at 80; the second activates at 90, again 10 s later. Only team B has an area to lose, which
// one of the tests needs.
ContestZoneSettings Settings() {
    ContestZoneSettings settings{.startTime = 10,
                                 .activateTime = 5,
                                 .contestTime = 60,
                                 .endingTime = 5,
                                 .repeatCount = 2,
                                 .activateObjectId = "Gate",
                                 .activateAnimation = Open,
                                 .deactivateAnimation = Close,
                                 .maxScore = 10,
                                 .timeBetweenScoreChanges = 1,
                                 .pointerPerDifference = {1, 2}};
    settings.blockedAreasTeamB.push_back({.animatableObjectIds = {"WallB"},
                                          .deathZoneIds = {"PitB"},
                                          .beacons = {"B"},
                                          .spawnPoints = {{{0, 0, 60}, {0, 0, -1}}},
                                          .areaId = "north",
                                          .position = {0, 0, 70}});
    settings.blockedMapAreaAnimation = Block;
    settings.warningAnimation = Warn;
    return settings;
}

GameServerSettings SettingsWithCheats(bool allowCheats) {
    // The fixture starts the battle itself after 20 s, so the 60 s of warm-up never run out. The
    // battle is long enough for the second event at 90 s.
    GameServerSettings settings{.WarmupTime = TimeSpan::FromSeconds(60), .GameDuration = TimeSpan::FromSeconds(600)};
    settings.AllowCheats = allowCheats;
    return settings;
}

/// Ann of team A and Bob of team B, after 20 seconds of warm-up, on a map whose zone closes team B's north.
struct ContestZoneTest : testing::Test {
    // The ids PitB, B, WallB and Gate must be the same here and in Settings(), since the zone
    // finds what it closes by them. The tests look the beacon up by its number 2.
    explicit ContestZoneTest(bool allowCheats = false)
        : match({.mode = Model::GameMode::BeaconRush, .settings = SettingsWithCheats(allowCheats)}) {
        match.Describe().AddDeathZone({.size = {10, 10, 10}, .id = "PitB"});
        MetaEntity& beacon = match.Describe();
        beacon.AddBeacon({2});
        beacon.AddName({"B"});
        beacon.AddPosition({{0, 0, 50}});
        beacon.AddBeaconDescription({100, 10, 1, 3, 1, 1.5F, Team::B});
        MetaEntity& point = match.Describe();
        point.AddSpawnPoint({2});
        point.AddPosition({{0, 0, 45}});
        point.AddDirection({{0, 0, -1}});
        point.AddTeam({Team::B});
        match.contexts.client().CreateEntity().AddBeaconRushGameSettings({1000, {1, 1.5F}});
        match.Describe().AddContestZoneSettings({Settings()});
        for (const char* object : {"Gate", "WallB"}) {
            ServerEntity& animated = match.server.CreateEntity();
            animated.AddAnimatableObject({object});
            animated.AddAnimatorStateViewController({});
        }
        ann.emplace(match.Join("ann", "a"));
        bob.emplace(match.Join("bob", "b"));
        // Gives battle time and time since the start different values; without it a stamp taken
        // from the wrong one would pass.
        match.Run(20);
        match.StartBattle();
        match.Spawn(*ann);
        match.Spawn(*bob);
        // Makes this client entity a witness that can report robots inside the zone.
        voter.AddZoneBeholder({});
    }

    ServerEntity& Zone() { return *match.server.contestZoneStateEntity(); }
    const ContestZoneStateComponent& State() { return match.server.contestZoneState(); }
    float BattleTime() { return match.server.gameEntity()->gameTime().timeFromStart; }

    // Stops at the first frame at or after the given time. A failed assertion leaves this helper
    // only and not the calling test, and the limit on frames keeps a battle whose clock has
    // stopped from looping for good.
    void RunToBattleTime(float seconds) {
        for (int frames = 0; BattleTime() < seconds; ++frames) {
            ASSERT_LT(frames, 10'000) << "the battle stands still at " << BattleTime();
            match.Step();
        }
    }

    const AnimatorStateViewControllerComponent& Animator(const char* object) {
        return match.server.GetEntitiesWithAnimatableObject(object).begin()->animatorStateViewController();
    }

    /// The clients see the robot in the zone.
    void SeeInside(const TestPlayer& player) {
        // The player needs a living robot here. Nothing in these tests takes the report back, so
        // one call holds for the rest of the contest.
        DamageZoneBeholderCompanion::RegisterEntityInZone(voter.zoneBeholder(), Zone().entityIdentity().value,
                                                          player.actor.GetSpawnedCharacter()->entityIdentity().value);
    }

    std::vector<const ServerEntity*> BaseOf(Team team) {
        std::vector<const ServerEntity*> points;
        for (const ServerEntity& point : match.server.GetGroup(ServerMatcher::SpawnPoint)) {
            // Point 0 is the base. The point of beacon 2 belongs to team B as well and would be
            // counted without this check.
            if (point.spawnPoint().value == 0 && point.hasTeam() && point.team().value == team) {
                points.push_back(&point);
            }
        }
        return points;
    }

    TestRoom match;
    std::optional<TestPlayer> ann, bob;
    ClientEntity& voter = match.contexts.client().CreateEntity();
};

TEST_F(ContestZoneTest, OpensContestsAndEndsByBattleTimeAndTheWinnerClosesTheLosersNextArea) {
    const float warmUp = match.time.TimeSinceStart() - BattleTime();
    RunToBattleTime(9.9F);
    EXPECT_EQ(State().State, ZoneState::Disabled);
    // Each limit is checked a tenth of a second late, so that the frame which passes it has surely
    // run.
    RunToBattleTime(10.1F);
    EXPECT_EQ(State().State, ZoneState::Activating);
    EXPECT_EQ(Animator("Gate").stateHash, Open);
    EXPECT_NEAR(Animator("Gate").setTime, warmUp + 10, 0.11F) << "stamped with the time since the start";

    RunToBattleTime(15.1F);
    EXPECT_EQ(State().State, ZoneState::Contest);
    SeeInside(*ann);
    match.Run(3);
    EXPECT_EQ(Zone().contestZoneScore().playerCount.at(Team::A), 1);
    // One player more earns a point a second, about 3 in this time; asking for 2 allows for the
    // moment at which the counting begins.
    EXPECT_GE(Zone().contestZoneScore().score.at(Team::A), 2);
    EXPECT_EQ(Zone().contestZoneScore().GetWinningTeam(), Team::A);

    RunToBattleTime(75.1F);
    EXPECT_EQ(State().State, ZoneState::Ending);
    EXPECT_EQ(Animator("WallB").stateHash, Warn);
    EXPECT_FALSE(match.server.GetEntityWithBeacon(2)->hasBeaconState()) << "beacon B is out of play";
    ASSERT_EQ(BaseOf(Team::B).size(), 1U);
    // The point that the settings name has taken the place of team B's old base, already while the
    // event is ending.
    EXPECT_EQ(BaseOf(Team::B)[0]->position().value, Vector3(0, 0, 60));
    EXPECT_EQ(BaseOf(Team::A).size(), 2U);
    EXPECT_EQ(match.server.GetGroup(ServerMatcher::BlockedMapArea).begin()->blockedMapArea().id, "north");

    RunToBattleTime(80.1F);
    EXPECT_EQ(State().State, ZoneState::Disabled);
    EXPECT_EQ(State().eventCount, 1);
    EXPECT_EQ(State().teamBBlockedAreaCount, 1);
    // Ending only showed the warning; the wall, the gate and the death zone change when the event
    // is over.
    EXPECT_EQ(Animator("WallB").stateHash, Block);
    EXPECT_EQ(Animator("Gate").stateHash, Close);
    // The id is known to the map's description only, so the way to the zone on the field goes
    // through the reference to it.
    const MetaEntity& pit = *match.contexts.meta().GetEntitiesWithDeathZone("PitB").begin();
    EXPECT_TRUE(match.server.GetEntitiesWithMetaRef(pit.metaId().value).begin()->isActiveDeathZone());

    RunToBattleTime(90.1F);
    EXPECT_EQ(State().State, ZoneState::Activating) << "the second event waits from the end of the first";
}

TEST_F(ContestZoneTest, AWinnerWhoseEnemyHasNoAreaLeftStillEndsTheEvent) {
    RunToBattleTime(15.1F);
    // Bob's win would close an area of team A, and the settings have none. The event is counted
    // all the same, and so is the area.
    SeeInside(*bob);
    RunToBattleTime(80.1F);
    EXPECT_EQ(State().State, ZoneState::Disabled);
    EXPECT_EQ(State().eventCount, 1);
    EXPECT_EQ(State().teamABlockedAreaCount, 1);
    EXPECT_EQ(BaseOf(Team::A).size(), 2U) << "team A keeps its base";
    match.Run(1);
    EXPECT_EQ(State().State, ZoneState::Disabled);
}

/// It counts the contest from the battle's start: a contest of 60 s that began at 15 ends at 60 in place of 75.
TEST(ContestZoneCheat, EndsTheContestForTheNamedTeamOnlyWhereCheatsAreAllowed) {
    for (const bool allowed : {false, true}) {
        SCOPED_TRACE(allowed);
        // A fixture used by TEST_F is built without arguments, so the cheat setting is passed
        // through a class made by hand. TestBody is pure virtual in testing::Test and has to be
        // defined before an object can exist.
        struct Cheating : ContestZoneTest {
            explicit Cheating(bool allowCheats) : ContestZoneTest(allowCheats) {}
            void TestBody() override {}
        } test(allowed);
        // Within the contest, which lasts from 15 to 75, and with nobody in the zone: without the
        // cheat there is no winner.
        test.RunToBattleTime(20);
        test.match.Send(*test.ann, CheatEndZocRound{Team::B.Id()});
        test.RunToBattleTime(60.1F);
        EXPECT_EQ(test.State().State, allowed ? ZoneState::Ending : ZoneState::Contest);
        EXPECT_EQ(test.Zone().contestZoneScore().GetWinningTeam(), allowed ? Team::B : Team::None);
    }
}

TEST(ContestZoneScore, StepsByTheDifferenceAndTheLastStepServesBeyondTheList) {
    const ContestZoneSettings settings{.pointerPerDifference = {1, 2, 4}};
    // A difference picks its entry counting from 1 and keeps its sign: 1 gives 1, -2 gives -2.
    // Beyond three entries the last one serves, so 5 gives 4 and -9 gives -4, and an even contest
    // changes nothing.
    for (const auto& [difference, change] : {std::pair(1, 1), {-2, -2}, {5, 4}, {0, 0}, {-9, -4}}) {
        EXPECT_EQ(GetScoreChangeForTeamDifference(settings, difference), change) << difference;
    }
}

} // namespace
} // namespace Qel::Lumo::Shared
