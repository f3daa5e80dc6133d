/*
 * Checks the texts of team ids, the handing out of teams to players, and the way an entity without
 * a team of its own is judged. The last test builds an actor, a robot and a part, then destroys
 * the first two to see what remains known about the part.
 */
#include <gtest/gtest.h>

#include "ecs_world/contexts.h"
#include "ecs_world/server_context.h"
#include "shared/entities/core_components.h"
#include "shared/entities/entity_utils.h"
#include "shared/entities/log_utils.h"
#include "shared/teams/team_managers.h"
#include "shared/teams/team_utils.h"

namespace Qel::Lumo::Shared {
namespace {

TEST(Teams, EveryIdHasAText) {
    EXPECT_EQ(Team::Evil.ToString(), "Team(Enemy)");
    EXPECT_EQ(Team::B.ToShortString(), "B");
    // An id without a name shows its number plus two: 5 gives 7, and -3 gives -1.
    EXPECT_EQ(Team(5).ToString(), "Team(T#7)");
    EXPECT_EQ(Team(-3).ToString(), "Team(T#-1)");
}

TEST(Teams, AReturningPlayerKeepsTheTeam) {
    const auto assign = [](ITeamManager&& manager) {
        std::vector<int> ids;
        for (const char* player : {"p1", "p2", "p1", "p3"}) {
            ids.push_back(manager.GetPlayerTeam(PlayerId(player)).Id());
        }
        return ids;
    };
    // The repeated "p1" must not use up a turn. If it did, "p3" would get 1 from the round robin
    // and 4 from the unique numbering.
    EXPECT_EQ(assign(RoundRobinAssignTeamManager(Team::PlayerTeamList)), (std::vector{0, 1, 0, 0}));
    EXPECT_EQ(assign(UniqueAssignTeamManager(6)), (std::vector{1, 2, 1, 3}));
}

TEST(Teams, APartFightsForItsOwnersTeam) {
    Contexts contexts;
    ServerContext& server = contexts.server();
    ServerEntity& actor = server.CreateEntity();
    actor.AddActor({RukActorId(2)});
    actor.AddTeam({Team::B});
    ServerEntity& robot = server.CreateEntity();
    robot.AddOwnerId({RukActorId(2)});
    robot.AddEntityIdentity({RukEntityId(4)});
    ServerEntity& part = ContextCompanion::CreateWithParent(server, RukEntityId(5), robot, {.team = true});

    EXPECT_FALSE(part.hasTeam());
    // Neither the part nor the robot has a team; the answer comes from the actor with the part's
    // owner id.
    EXPECT_EQ(TeamUtils::GetTeam(part, contexts), Team::B);
    EXPECT_EQ(EcsTeamExtensions::GetUnion(part, actor, server), Union::Union);
    // This check gets no contexts to look up the owner in, so a part without its own team counts
    // as an enemy even of its own actor.
    EXPECT_TRUE(TeamUtils::IsEnemy(part, actor));

    actor.Destroy();
    robot.Destroy();
    // With the actor gone no team can be found, and the part becomes hostile to its former team
    // too.
    EXPECT_TRUE(TeamUtils::IsEnemyOf(part, Team::B, contexts));
    // The part still knows its parent's id, although the parent itself resolves to null.
    EXPECT_EQ(LogUtils::DumpSignificantEntity(part, server), "(id=5,owner_id=2,parent=(null,id=4))");
}

} // namespace
} // namespace Qel::Lumo::Shared
