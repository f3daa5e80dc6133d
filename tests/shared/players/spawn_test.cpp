/*
 * Puts robots on the field of a test room and follows them from the spawn request to the removal
 * of the wreck. Requests go through the room as a player's messages do, frames are run to let the
 * systems act, and the result is read from the actor, the robot's entity and the log. The later
 * tests use rooms of their own, because they need other settings than the fixture gives: bots that
 * hunt the player, and cheats that make bots.
 */
#include "meta_model/config/lumo_game_config.h"
#include "platform/services/metrics.h"
#include "shared/bots/ai_components.h"
#include "shared/combat/kill_utils.h"
#include "shared/damage/health_components.h"
#include "shared/entities/destroy_companion.h"
#include "shared/loadout/cooldown.h"
#include "shared/netcode/cheat_messages.h"
#include "shared/netcode/gameplay_messages.h"
#include "shared/physics/transform_components.h"
#include "shared/players/lifecycle_components.h"
#include "shared/players/meta_components.h"
#include "shared/rules/statistic_components.h"
#include "shared/support/test_room.h"

namespace Qel::Lumo::Shared {
namespace {

class Spawning : public testing::Test {
protected:
    // Also runs the frames in which the death is handled, so the player is free to spawn again
    // when this returns. A test that needs the death still pending calls KillUtils itself.
    void Kill(ServerEntity& robot) {
        KillUtils::KillViaSystem(robot);
        test.Run(0.1F);
    }

    // The order of these members matters: the room must exist before anybody joins, and Ann joins
    // before Bob, which makes her actor 1 and him actor 2.
    TestRoom test;
    const TestPlayer ann = test.Join("ann", "a");
    const TestPlayer bob = test.Join("bob", "b");
};

TEST_F(Spawning, ARobotEntersAtItsBaseWithItsConfiguredHealth) {
    const ServerEntity& robot = test.Spawn(bob, 2);
    EXPECT_EQ(robot.character().id, Engine::BlueprintId::ValueOf("brawler"));
    EXPECT_EQ(robot.health().value, 24000U);
    EXPECT_EQ(robot.maxHealth().value, 24000U);
    EXPECT_EQ(robot.team().value, Team::B);
    EXPECT_EQ(robot.position().value, Vector3(0, 0, 100));
    EXPECT_EQ(test.contexts.meta().GetEntityWithMetaId(robot.metaRef().value)->character().id, robot.character().id);
}

TEST_F(Spawning, ABotWithNeitherMembersNorADropTeamIsPassedOverSilently) {
    ServerEntity& bot = test.server.CreateEntity();
    bot.AddActor({RukActorId(50)});
    bot.AddAiBrain({ann.actor.GetActorId()});
    // Marked as a spawner and with three robots to its count, the bot is one that the spawning has
    // to look at; what it lacks is anything to choose a robot from.
    bot.isBotCharacterSpawner(true);
    bot.AddMechCount({3});
    test.Run(1);
    EXPECT_FALSE(bot.hasSpawnedCharacter());
    EXPECT_FALSE(test.log.Contains("Drop team not found"));
}

TEST_F(Spawning, PointsAreTakenInTurnAndAnUnknownOneIsTheBase) {
    // Team A's base has two places, and its turn is kept apart from that of point 1: x is 0 at
    // first, then 10 after the visit to point 1. The unknown point 77 leads to the base, where x
    // is 0 again.
    const std::vector<std::pair<std::uint32_t, Vector3>> cases{
        {0, {0, 0, -100}}, {1, {50, 0, 0}}, {0, {10, 0, -100}}, {77, {0, 0, -100}}};
    for (const auto& [pointNumber, position] : cases) {
        // Slot 1 can serve every round because the battle has not begun, and until then a death
        // does not use up a slot.
        ServerEntity& robot = test.Spawn(ann, 1, pointNumber);
        EXPECT_EQ(robot.position().value, position) << pointNumber;
        Kill(robot);
    }
}

TEST_F(Spawning, TheTurnWrapsAtTheNumberOfPointsSoAPointAddedLaterWaitsItsTurn) {
    for (const Vector3 position : {Vector3(0, 0, -100), Vector3(10, 0, -100)}) {
        ServerEntity& robot = test.Spawn(ann, 1);
        EXPECT_EQ(robot.position().value, position);
        Kill(robot);
    }
    // Two spawns have used both places, so the turn is already back at the first. Were it a
    // running count, divided only when it is used, 2 modulo 3 would pick this new place at x = 20.
    ServerEntity& added = test.server.CreateEntity();
    added.AddSpawnPoint({SpawnPointComponent::TeamBaseBeaconId});
    added.AddTeam({Team::A});
    added.AddPosition({{20, 0, -100}});
    added.AddDirection({{0, 0, 1}});
    EXPECT_EQ(test.Spawn(ann, 1).position().value, Vector3(0, 0, -100)) << "the turn begins again at the first";
}

TEST_F(Spawning, ARequestIsRefusedForAnUnknownSlotWhileAliveAndForAnotherPlayer) {
    test.Send(ann, SpawnRequest{.SlotNumber = 9});
    EXPECT_EQ(test.log.TakeErrors("Drop team entry not found"), 1);

    const ServerEntity& robot = test.Spawn(ann);
    test.Send(ann, SpawnRequest{.SlotNumber = 2});
    EXPECT_EQ(test.log.TakeErrors("already has spawned"), 1);
    EXPECT_EQ(ann.actor.GetSpawnedCharacter(), &robot);

    // Actor 2 is Bob, and Ann may not spawn a robot in his name.
    test.Send(ann, SpawnRequest{.SlotNumber = 1, .BotExtension = BotSpawnExtension{.ActorId = 2}});
    EXPECT_EQ(bob.actor.GetSpawnedCharacter(), nullptr);
}

TEST_F(Spawning, ADeathCostsTheSlotOnlyOnceTheBattleHasBegun) {
    Kill(test.Spawn(ann, 1));
    test.StartBattle();
    test.Step();
    EXPECT_EQ(ann.actor.AvailableMechCount(), 5);

    // The same kill as before the start, but now it takes one of the five robots and puts the slot
    // out of use, while slot 2 still works.
    Kill(test.Spawn(ann, 1));
    EXPECT_EQ(ann.actor.AvailableMechCount(), 4);
    const ServerEntity& dropTeam = *test.server.GetGroup(ServerMatcher::DropTeam).begin();
    // Five seconds, less the 0.1 s that Kill has already run; the tolerance covers that.
    EXPECT_NEAR(Cooldown::GetFullExpireTime(dropTeam), 5, 0.11);
    EXPECT_ANY_THROW(test.Spawn(ann, 1));
    test.Spawn(ann, 2);
}

TEST_F(Spawning, ADeathDoesNotDisownTheRobotThatFollowedInTheSameFrame) {
    // No frame runs between this kill and the next spawn, so the death is handled when the actor
    // already has its second robot. Clearing the actor's robot without checking which one died
    // would lose the new one.
    KillUtils::KillViaSystem(test.Spawn(ann, 1));
    const ServerEntity& next = test.Spawn(ann, 2);
    test.Step();
    EXPECT_EQ(ann.actor.GetSpawnedCharacter(), &next);
    EXPECT_EQ(ann.actor.Entity().lastSpawnedCharacter().characterEntityId, next.entityIdentity().value);
}

TEST_F(Spawning, AWreckGoesAfterTenSecondsWithItsPartsAndItsUpload) {
    const MetricGauge count = MetricsRegistry::Default().Gauge("characters_count", "Number of characters");
    ServerEntity& robot = test.Spawn(ann);
    const RukEntityId id = robot.entityIdentity().value;
    const RukEntityId partId(9000);
    ServerEntity& part = test.server.CreateEntity();
    part.AddEntityIdentity({partId});
    part.AddParent({id});
    // A child of the part and so a grandchild of the robot: the removal has to go down more than
    // one level.
    test.server.CreateEntity().AddParent({partId});
    // Carries the robot's id in the client context, as an upload of the robot does, and has to go
    // with it.
    test.contexts.client().CreateEntity().AddEntityIdentity({id});

    Kill(robot);
    // Kill has run 0.1 s already, so this makes 9.6 s and the wreck still counts as a character;
    // the next half second passes the ten.
    test.Run(9.5F);
    EXPECT_EQ(count.Value(), 1);
    test.Run(0.5F);
    EXPECT_EQ(count.Value(), 0);
    EXPECT_EQ(test.server.FindEntity(id), nullptr);
    EXPECT_EQ(test.server.GetEntitiesWithParent(partId).First(), nullptr);
    EXPECT_EQ(test.contexts.client().FindEntity(id), nullptr);
}

TEST(BotHunter, IsTheBotFarthestFromThePlayerForAsLongAsThePlayerHasRobots) {
    for (const auto& [probabilities, hunts] : {std::pair("100", true), {"0;0,0", false}}) {
        const auto config =
            Qel::Testing::ShippedConfigWith(fmt::format(R"({{id: Settings, columns: [name, value], rows: [
            [bot_hunter_probability, "{}"], [migration.v0.98.bonus.hard, 0], [migration.v0.98.resultSilverDivisor, 1],
            [migration.v0.98.tokenToSilverExchange.perk, 1], [migration.v0.98.tokenToSilverExchange.statUp, 1]]}})",
                                                        probabilities));
        TestRoom test({.maxPlayers = 6, .config = config});
        const TestPlayer ann = test.Join("ann", "a");
        test.StartBattle();
        ServerEntity& robot = test.Spawn(ann);
        // Looks the hunters up anew at each call. The dead are left out because a wreck keeps its
        // components for some seconds and would still pass for the hunter.
        const auto hunters = [&] {
            std::vector<ServerEntity*> bots = test.server.GetGroup(ServerMatcher::AiAssignBehaviour).GetEntities();
            std::erase_if(bots, [](const ServerEntity* bot) {
                return bot->hasDead() || bot->aiAssignBehaviour().behaviour != "AiPlayerHunter";
            });
            return bots;
        };
        ASSERT_EQ(hunters().size(), hunts ? 1u : 0u);
        if (!hunts) {
            continue;
        }

        // Six places make three bots for team B. Without the hunter two are left, and the second
        // of them is moved out.
        std::vector<ServerEntity*> enemies = test.server.GetGroup(ServerMatcher::AiAssignBehaviour).GetEntities();
        std::erase_if(enemies,
                      [&](const ServerEntity* bot) { return bot->team().value == Team::A || bot == hunters()[0]; });
        // Seen from team A's base at z = -100 this is about 242 away, against 200 for team B's
        // base at z = 100, so this bot is now the farthest.
        enemies.at(1)->ReplacePosition({{100, 0, 120}});
        KillUtils::KillViaSystem(*hunters()[0]);
        test.Step();
        EXPECT_EQ(hunters(), std::vector{enemies[1]});

        // With every slot blocked before the robot dies, the player has nothing left to be hunted
        // in, and no new hunter may be named.
        for (ServerEntity* member : ann.actor.GetDropTeamMembers()) {
            member->isDropTeamSlotBlocked(true);
        }
        KillUtils::KillViaSystem(robot);
        test.Run(0.2F);
        EXPECT_TRUE(hunters().empty());
    }
}

TEST(CheatBots, AreMadeOnlyInARoomThatAllowsCheats) {
    for (const bool allowCheats : {false, true}) {
        TestRoomOptions options;
        options.settings.AllowCheats = allowCheats;
        TestRoom test(options);
        test.Send(test.Join("ann"),
                  CheatSpawnBotRequest{.Character = {"scout", 1}, .CharacterPosition = Vector3(1, 2, 3)});
        // Nobody has spawned and the battle has not begun, so the one character can only come from
        // the cheat.
        EXPECT_EQ(test.server.GetGroup(ServerMatcher::Character).Count(), allowCheats ? 1 : 0);
    }
}

} // namespace
} // namespace Qel::Lumo::Shared
