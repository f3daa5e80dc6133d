/*
 * Drives the role systems alone, in a client pipeline over bare contexts, and follows the local
 * player's role as the server's entities change. A test step changes the actor, the slot or the
 * game first and then runs a frame, since roles are worked out in that frame. The events context
 * shows how often a role was entered.
 */
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/events_context.h"
#include "ecs_world/server_context.h"
#include "shared/entities/core_components.h"
#include "shared/entities/event_processing.h"
#include "shared/players/drop_team_components.h"
#include "shared/players/player_components.h"
#include "shared/players/role_systems.h"
#include "shared/rules/game_components.h"
#include "shared/simulation/client_execution_pipeline.h"
#include "support/log_guard.h"

namespace Qel::Lumo::Shared {
namespace {

TEST(Roles, FollowThePlayerFromChoosingARobotToHavingNoneLeft) {
    Qel::Testing::LogGuard log;
    Contexts contexts;
    const RukActorId id(1);
    ClientEntity& player = contexts.client().SetLocalPlayer({id});
    ServerEntity& game = contexts.server().SetGame({});
    ServerEntity& actor = contexts.server().CreateEntity();
    actor.AddActor({id});
    ServerEntity& slot = contexts.server().CreateEntity();
    slot.AddDropTeamSlot({1});

    ClientExecutionPipeline frame("game", contexts);
    frame.Embed(RoleSystems::Create(contexts, id));
    frame.Initialize();
    // Joins the flags into one word, so two roles held at once would show up as "choosingdriving"
    // and no role as an empty string.
    const auto role = [&] {
        frame.Execute();
        return Format("{0}{1}{2}", player.isSelectSpawnCharacterStateRole() ? "choosing" : "",
                      player.isControlledCharacterStateRole() ? "driving" : "",
                      player.isNotAvailableCharactersStateRole() ? "out" : "");
    };

    EXPECT_EQ(role(), "choosing");
    EXPECT_EQ(role(), "choosing");
    EXPECT_EQ(contexts.events().Count(), 1) << "entering is announced once";
    actor.AddSpawnedCharacter({RukEntityId(5)});
    EXPECT_EQ(role(), "driving");
    actor.RemoveSpawnedCharacter();
    // Blocked before the next frame runs, so that frame finds neither a robot nor a free slot;
    // with the slot still free the role would be "choosing" again.
    slot.isDropTeamSlotBlocked(true);
    EXPECT_EQ(role(), "out");
    game.AddGameState({GameStates::EndBattle});
    EXPECT_EQ(role(), "");
}

} // namespace
} // namespace Qel::Lumo::Shared
