/*
 * Plays battles against a room hosted in the same process, feeding keys, mouse motion and clicks
 * and then checking robots, camera, cursor and screens. A test enters a battle, spawns a robot
 * from a drop team slot and lets frames run, since input and deaths take effect only as frames
 * pass. The client's robot and the room's are separate entities joined by the same identity value,
 * which the tests use to compare the two sides. Other tests cover spectating, pausing,
 * reconnecting and the filling of teams with bots.
 */
#include "client/battle/game/game_manager.h"
#include "client/battle/game/network/simulation_connection.h"
#include "client/battle/game/spectator_mode.h"
#include "client/gui/registry/gui_map.h"
#include "client/support/running_battle.h"
#include "meta_model/economy/lumo_player.h"
#include "shared/camera/camera_components.h"
#include "shared/damage/health_components.h"
#include "shared/entities/core_components.h"
#include "shared/matchmaking/matched_player.h"
#include "shared/motion/physics_utils.h"
#include "shared/physics/transform_components.h"
#include "shared/players/drop_team_components.h"
#include "shared/players/player_components.h"
#include "shared/rules/game_results.h"
#include "shared/services/time_components.h"
#include "shared/simulation/room.h"
#include "shared/teams/game_utils.h"
#include "shared/teams/team_utils.h"
#include "shared/views/view_components.h"
#include "shared/views/view_controller.h"

namespace Qel::Lumo::Client {
namespace {

class Battle : public RunningBattle {
protected:
    // The camera's heading in degrees. Tests compare it through DeltaAngle rather than by
    // subtraction, because headings wrap round at a full turn.
    float ViewYaw() { return YawOf(Eye().Forward()); }
};

TEST_F(Battle, ARobotOnTheMapsOuterWallOrBeyondItIsBroughtBackOntoTheField) {
    Enter({.map = "VezavidTerminal", .hasBots = false, .dropTeam = "vezavid_rookie_support"});
    StartBattle();
    ClientEntity& scout = Spawn(1);
    // Each place breaks one bound of the field: the first and third lie past 108 in z, the second
    // past 84 in x.
    for (const Vector3 outside : {Vector3(0, 9.3F, -109.5F), Vector3(85.5F, 6.3F, -85), Vector3(20, 12, -116)}) {
        // The place is held twice, by the entity and by the transform of its view's controller.
        // Both are moved, so that neither still holds the old one.
        scout.ReplacePosition({outside});
        scout.view().Controller->Transform().SetPosition(outside);
        RunFor(3);
        const Vector3 place = scout.position().value;
        // The height limit matters as much as the sides: a robot left standing on top of a wall
        // would fail it.
        EXPECT_TRUE(std::abs(place.x) < 84 && std::abs(place.z) < 108 && place.y < 1)
            << "from " << outside.x << ", " << outside.z << " it is at " << place.x << ", " << place.y << ", "
            << place.z;
    }
}

/// A drive at a heading, keys held, in frames of one length.
struct Drive {
    const char* what;
    Vector3 from;
    // Where the camera looks, in degrees, with 90 towards growing x and 180 towards falling z. It
    // is the direction of travel only with W: the drive that holds S looks to 270 and backs
    // towards 90, the east wall.
    float heading;
    KeyCode key = KeyCode::W;
};

TEST_F(Battle, AScoutDrivenIntoTheOuterWallsOrOffThePropsBesideThemNeverClimbsNorLeavesTheField) {
    Enter({.map = "VezavidTerminal", .hasBots = false, .dropTeam = "vezavid_rookie_support"});
    ClientEntity& scout = Spawn(1);
    // The speed demanded below fits this robot, so a drop team with another one in slot 1 should
    // fail here rather than there.
    ASSERT_EQ(scout.character().id, Engine::BlueprintId::ValueOf("scout"));
    // Turns by mouse motion, as a player would, at most 20 units a call. It is called once a frame
    // and measures the remaining angle anew each time, so it closes in on the heading and then
    // holds it against drift.
    const auto turnTo = [&](float heading) {
        const float off = DeltaAngle(ViewYaw(), heading);
        Devices().FeedMouseMotion({Clamp(off, -20.0F, 20.0F), 0});
    };
    const Drive drives[] = {
        {"head-on into the south wall", {30, 0, -70}, 180},
        {"into the east wall at 30 degrees", {40, 0, -85}, 60},
        {"along the east wall", {60, 0, -20}, 30},
        {"through the crates into the west wall", {-50, 0, -70}, 270},
        {"backwards into the east wall", {50, 0, -80}, 270, KeyCode::S},
        {"off the containers beside the east wall", {79, 8.2F, -53}, 90},
        {"off the stack in the south-east corner", {74, 8.2F, -100}, 90},
    };
    // A slow window takes longer frames.
    for (const float frame : {FrameSeconds, 0.1F}) {
        for (const Drive& drive : drives) {
            SCOPED_TRACE(testing::Message() << drive.what << " in frames of " << frame << " s");
            // One robot serves all drives at both frame lengths, so each drive first puts it back
            // to its own start.
            scout.ReplacePosition({drive.from});
            scout.view().Controller->Transform().SetPosition(drive.from);
            // Waits until the view is within half a degree and the robot has landed, because it
            // may be placed slightly above what it will stand on.
            ASSERT_TRUE(RunUntil([&] {
                turnTo(drive.heading);
                return std::abs(DeltaAngle(ViewYaw(), drive.heading)) < 0.5F && scout.hasGrounded();
            }));
            RunFor(0.5F);
            // Measured where the robot has come to rest, be it the floor or the top of a prop near
            // 8.2. Climbing is judged against this height, so falling off a prop is allowed.
            const float ground = scout.position().value.y;
            float highest = ground;
            float fastest = 0;
            Devices().FeedKey(drive.key, true);
            for (float time = 0; time < 5; time += frame) {
                turnTo(drive.heading);
                // Frames are stepped by hand because their length is what the outer loop varies: 5
                // seconds are about 50 frames of 0.1 s.
                game->Frame(frame, false);
                const Vector3 at = scout.position().value;
                highest = std::max(highest, at.y);
                fastest = std::max(fastest, Length(PhysicsUtils::VelocityOf(scout).XZ()));
                // Checked after every frame, so that a robot which slips out and is brought back
                // again is noticed too.
                EXPECT_TRUE(std::abs(at.x) < 84 && std::abs(at.z) < 108) << "off the field at " << at;
            }
            Devices().FeedKey(drive.key, false);
            // Without this a robot stuck at its start would pass the other checks.
            EXPECT_GT(fastest, 9.5F) << "never up to speed";
            EXPECT_LT(highest, ground + 0.05F) << "climbed from " << ground;
        }
    }
}

TEST_F(Battle, ARobotSpawnsWithItsHealthAndWalksWhereTheKeysAndTheMouseSay) {
    Enter({.hasBots = false, .dropTeam = "empyreal_assault"});
    EXPECT_EQ(Devices().CursorLock(), CursorLockMode::None);
    const ClientEntity& robot = Spawn(2);
    EXPECT_EQ(robot.character().id, Engine::BlueprintId::ValueOf("brawler"));
    // Health is read from the server context, where the robot is found by the identity it shares
    // with the client's entity.
    EXPECT_EQ(Ecs().server().FindEntity(robot.entityIdentity().value)->health().value, 24'000U);
    EXPECT_EQ(Devices().CursorLock(), CursorLockMode::Locked);
    EXPECT_EQ(View(GuiMap::SpawnScreen), nullptr);

    const float yawAtSpawn = ViewYaw();
    Devices().FeedMouseMotion({100, 0});
    RunFor(1);
    EXPECT_GT(DeltaAngle(yawAtSpawn, ViewYaw()), 5);

    const Vector3 start = robot.position().value;
    float fastest = 0;
    Devices().FeedKey(KeyCode::W, true);
    ASSERT_TRUE(RunUntil(
        [&] {
            // The condition runs again as frames pass, which makes it a handy place to sample the
            // top speed. At about 8.95 a second, 12 units take some 1.3 seconds plus the start,
            // well within the limit of 4.
            fastest = std::max(fastest, Length(PhysicsUtils::VelocityOf(robot).XZ()));
            return Distance(start, robot.position().value) > 12;
        },
        4));
    EXPECT_NEAR(fastest, 8.95F, 0.06F);
    EXPECT_NEAR(DeltaAngle(ViewYaw(), YawOf(PhysicsUtils::VelocityOf(robot))), 0, 2);
    // The line from the camera to the robot agrees with the view, so the camera follows from
    // behind.
    EXPECT_NEAR(DeltaAngle(ViewYaw(), YawOf(robot.position().value - Eye().Position())), 0, 5);

    Devices().FeedKey(KeyCode::W, false);
    // The key is up and both sides get time to stop. Only then is the room's position compared
    // with the client's, as a moving robot may be ahead on one side.
    RunFor(2);
    const ServerEntity& inRoom = *HostedRoom().World().server().FindEntity(robot.entityIdentity().value);
    EXPECT_LT(Distance(inRoom.position().value, robot.position().value), 0.2F);

    Press(KeyCode::K);
    EXPECT_EQ(Devices().CursorLock(), CursorLockMode::None);
}

TEST_F(Battle, AfterADeathTheCameraRestsAndThenFliesOverTheSpawnPanel) {
    Enter({.hasBots = false});
    Kill(Spawn());
    const Vector3 rest = Eye().Position();
    // After 1.5 seconds the camera has hardly moved and no panel is open; 3 seconds later it has
    // risen by more than 10 and the panel is there.
    RunFor(1.5F);
    EXPECT_LT(Distance(Eye().Position(), rest), 1);
    EXPECT_EQ(View(GuiMap::SpawnScreen), nullptr);

    RunFor(3);
    EXPECT_GT(Eye().Position().y, rest.y + 10);
    EXPECT_NE(View(GuiMap::SpawnScreen), nullptr);
    EXPECT_LT(Distance(Spawn(2).position().value, Eye().Position()), 25);
}

TEST_F(Battle, APlayerWithoutRobotsWatchesTheLivingTeamMates) {
    Enter();
    StartBattle();
    for (const ServerEntity& slot : Ecs().server().GetGroup(ServerMatcher::DropTeamSlot)) {
        // Asked before each spawn: as long as one slot is unused the player must not be made a
        // spectator. Only after the last death does the answer turn.
        EXPECT_FALSE(SpectatorUtils::SpectatorModeMustBeIsActiveNow(Ecs()));
        Kill(Spawn(static_cast<int>(slot.dropTeamSlot().value)));
    }
    ASSERT_TRUE(SpectatorUtils::SpectatorModeMustBeIsActiveNow(Ecs()));

    const auto watched = [this] { return Ecs().client().localPlayerEntity()->spectatorWatchTarget().watchTarget; };
    // Holds when the watched robot is on the player's side, is alive and has the camera within 25
    // units, so a changed target without a camera move is not enough.
    const auto isWatchingATeamMate = [&] {
        const ClientEntity& robot = *Ecs().client().FindEntity(watched());
        return EcsTeamExtensions::IsUnionToLocalPlayer(robot, Ecs()) && !robot.hasDead() &&
               Distance(robot.position().value, Eye().Position()) < 25;
    };
    const RukEntityId first = watched();
    // Stepping back and then forward must return to the first robot. This needs at least two
    // living team mates, or the target could not change.
    Click(GuiMap::SpectatorScreen, "Previous");
    EXPECT_NE(watched(), first);
    EXPECT_TRUE(isWatchingATeamMate());
    Click(GuiMap::SpectatorScreen, "Next");
    EXPECT_EQ(watched(), first);

    // The death of the watched robot must move the target on without a click.
    Kill(*Ecs().client().FindEntity(first));
    EXPECT_NE(watched(), first);
    EXPECT_TRUE(isWatchingATeamMate());
}

TEST_F(Battle, AQuickStartSkipsTheWarmUpAndAPauseStopsTheFrames) {
    options.goesToBattle = true;
    Launch();
    // Choosing the slot before the battle starts makes the robot appear by itself; no Spawn call
    // follows.
    World().Get<GameRoomInfo>().SpawnCharacter = 2;
    ASSERT_TRUE(RunToState("GameState"));
    ASSERT_TRUE(RunUntil([this] { return Robot() != nullptr; }, 3));
    EXPECT_TRUE(GameUtils::IsBattleState(Ecs()));

    // A second of paused time must add no frame, and the single frame after resuming adds exactly
    // one.
    const std::uint32_t frame = Ecs().client().systemTime().Frame;
    Service<GameManager>().Game().Pause();
    RunFor(1);
    Service<GameManager>().Game().Play();
    RunFor(FrameSeconds);
    EXPECT_EQ(Ecs().client().systemTime().Frame, frame + 1);
}

TEST_F(Battle, ABrokenConnectionComesBackWithTheSameRobot) {
    Enter({.hasBots = false});
    // A handle rather than a reference, as the entity could be destroyed by the break. Equality
    // with Robot() below then proves that the same client entity lived through it.
    const Handle<ClientEntity> robot(Spawn());
    Service<IClientToServerConnection>().Disconnect("test");
    RunFor(1);
    // Counts the first connection and the one made after the break.
    EXPECT_EQ(Ecs().client().gameEntity()->networkStatus().connectionsCount, 2);
    EXPECT_EQ(Robot(), robot.Get());

    // Walking again shows that input reaches the room over the new connection, not merely that the
    // robot is still displayed.
    const Vector3 start = robot->position().value;
    Devices().FeedKey(KeyCode::W, true);
    EXPECT_TRUE(RunUntil([&] { return Distance(start, robot->position().value) > 5; }, 4));
}

TEST_F(Battle, BotsFillBothTeamsAtThePlayersLevels) {
    Enter();
    // A copy, so the change of game mode below does not touch the battle that is running.
    GameRoomInfo battle = World().Get<GameRoomInfo>();
    // Gives one team letter per matched player, in order, and checks on the way that every drop
    // team member has level 1. It captures the battle by reference, so the second call sees the
    // new mode.
    const auto teams = [&] {
        std::string letters;
        for (const MatchedPlayer& player : SimulationConnection::MatchPlayers(battle, Facade().PlayerState())) {
            letters += player.MatchedPlayerData.PlayerTeam();
            for (const auto& [slot, member] : player.MatchedPlayerData.DropTeam().Members) {
                EXPECT_EQ(member.Character.GetProgressLevel(), 1);
            }
        }
        return letters;
    };
    // Ten players alternate between the teams, five on each; in FreeForAll the player is matched
    // alone.
    EXPECT_EQ(teams(), "ababababab");
    battle.GameMode = Model::GameMode::FreeForAll;
    EXPECT_EQ(teams(), "a");
}

} // namespace
} // namespace Qel::Lumo::Client
