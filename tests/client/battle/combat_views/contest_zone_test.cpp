/*
 * Takes a robot into the contest zone and out again, and checks that the client's list of zones it
 * is in, the room's count for its team and the team's score follow. The robot is moved on the
 * client, while count and score are read from the hosted room, so a change there shows that the
 * room has learned of the move.
 */
#include "client/support/running_battle.h"
#include "ecs_world/meta_context.h"
#include "shared/bots/ai_components.h"
#include "shared/damage/damage_zone_components.h"
#include "shared/entities/core_components.h"
#include "shared/physics/transform_components.h"
#include "shared/rules/zone_components.h"
#include "shared/services/time_components.h"
#include "shared/simulation/room.h"
#include "shared/views/view_components.h"
#include "shared/views/view_controller.h"

namespace Qel::Lumo::Client {
namespace {

struct ContestZoneInBattle : RunningBattle {};

TEST_F(ContestZoneInBattle, TheClientReportsItsRobotInsideAndTheRoomCountsItForItsTeam) {
    Enter({.map = "Suburb", .mode = "br", .hasBots = false});
    StartBattle();
    RemoveBots();
    ClientEntity& robot = Spawn();
    ServerContext& room = HostedRoom().World().server();
    ASSERT_TRUE(room.hasContestZoneState()) << "the suburb's square has a contest zone";
    const ContestZoneSettings& settings = HostedRoom().World().meta().contestZoneSettings().Data;
    EXPECT_LE(settings.repeatCount, std::min(settings.blockedAreasTeamA.size(), settings.blockedAreasTeamB.size()))
        << "each event closes an area of the side that loses it";
    // The robot enters only once the zone is contested, which may take up to two minutes of game
    // time.
    ASSERT_TRUE(
        RunUntil([&] { return room.contestZoneState().State == ContestZoneStateComponent::ZoneState::Contest; }, 120));

    robot.ReplacePosition({{0, 0, 2}});
    robot.view().Controller->Transform().SetPosition({0, 0, 2});
    const Team team = Actor()->team().value;
    EXPECT_TRUE(
        RunUntil([&] { return room.contestZoneStateEntity()->contestZoneScore().playerCount.at(team) == 1; }, 3));
    // Held by reference, so the last check sees the list as it is after the robot has left.
    const ZoneBeholderComponent& beholder = Ecs().client().GetEntityWithActor(Actor()->actor().ActorId)->zoneBeholder();
    EXPECT_EQ(beholder.populatedZones.size(), 1U);
    // Being counted comes first; the score then needs a little time to grow.
    EXPECT_TRUE(RunUntil([&] { return room.contestZoneStateEntity()->contestZoneScore().score.at(team) > 0; }, 3));

    // Sixty from the middle along z is outside the zone.
    robot.ReplacePosition({{0, 0, -60}});
    robot.view().Controller->Transform().SetPosition({0, 0, -60});
    EXPECT_TRUE(
        RunUntil([&] { return room.contestZoneStateEntity()->contestZoneScore().playerCount.at(team) == 0; }, 3));
    EXPECT_TRUE(beholder.populatedZones.empty());
}

} // namespace
} // namespace Qel::Lumo::Client
