/*
 * Server side of the developer cheats. Each cheat is a handler for one network message: the
 * message base passes it to Handle, which changes the server context directly or through the kill
 * and game utilities. Adding the systems also marks the game as allowing cheats, during
 * initialization, so the game entity must exist by then.
 */
#include "shared/rules/cheats.h"

#include "ecs_world/contexts.h"
#include "ecs_world/server_context.h"
#include "shared/combat/kill_utils.h"
#include "shared/damage/health_components.h"
#include "shared/foundation/log.h"
#include "shared/netcode/cheat_messages.h"
#include "shared/netcode/message_handlers.h"
#include "shared/netcode/srv_actor.h"
#include "shared/simulation/server_execution_pipeline.h"
#include "shared/teams/game_utils.h"

namespace Qel::Lumo::Shared {
namespace {

const Logger Log("Qel.Lumo.Shared.CoreGameplay.Ecs.Features.Cheats.CheatEndGameSystem");

// An actor with no spawned character is passed over, so killing twice or between spawns does
// nothing.
void KillRobotOf(const SrvActor& actor) {
    if (ServerEntity* robot = actor.GetSpawnedCharacter()) {
        KillUtils::KillViaSystem(*robot);
    }
}

class CheatInitSystem final : public IInitializeSystem {
public:
    explicit CheatInitSystem(Contexts& contexts) : _server(contexts.server()) {}
    void Initialize() override { _server.gameEntity()->isCheatsAllowed(true); }

private:
    ServerContext& _server;
};

// Base of the cheats below. It keeps the contexts for Handle, which each cheat overrides for its
// own message type.
template <class Message>
class CheatSystem : public ServerNetworkMessageHandlerBase<Message> {
public:
    explicit CheatSystem(Contexts& contexts)
        : ServerNetworkMessageHandlerBase<Message>(contexts), _contexts(contexts) {}

protected:
    using Peer = std::shared_ptr<INetworkPeer>;

    Contexts& _contexts;
};

class CheatKillSelfSystem final : public CheatSystem<CheatKillSelf> {
    using CheatSystem::CheatSystem;

    // The target comes from the sender's player id, not from the message, so a player reaches no
    // robot but their own.
    void Handle(const PlayerId& playerId, const Peer&, const CheatKillSelf&) override {
        KillRobotOf(SrvActor::GetPlayerActor(_contexts, playerId));
    }
};

class CheatDestroyAllBotsSystem final : public CheatSystem<DestroyAllBots> {
    using CheatSystem::CheatSystem;

    void Handle(const PlayerId&, const Peer&, const DestroyAllBots&) override {
        for (ServerEntity& bot :
             _contexts.server().GetGroup(ServerMatcher::AllOf(ServerMatcher::Actor, ServerMatcher::Bot))) {
            KillRobotOf({bot, _contexts});
        }
    }
};

/// It deals no damage, so it kills nobody.
class CheatReduceHealthSystem final : public CheatSystem<CheatReduceHealth> {
    using CheatSystem::CheatSystem;

    void Handle(const PlayerId&, const Peer&, const CheatReduceHealth& message) override {
        if (ServerEntity* entity = _contexts.server().FindEntity(RukEntityId::ValueOf(message.EntityId));
            entity && entity->hasHealth()) {
            std::uint32_t& health = entity->health().value;
            // The subtraction is done in 64 bits because the health is unsigned. Health 100 less
            // 150 gives -50, which the clamp turns into 0, where 32-bit unsigned arithmetic would
            // wrap to a huge value.
            health = static_cast<std::uint32_t>(
                std::clamp<std::int64_t>(std::int64_t{health} - message.Amount, 0, UINT32_MAX));
        }
    }
};

class CheatEndGameSystem final : public CheatSystem<CheatEndGame> {
    using CheatSystem::CheatSystem;

    // Refuses with a logged reason unless a battle is running and has no result yet. A second
    // request therefore cannot replace the first winner.
    void Handle(const PlayerId&, const Peer&, const CheatEndGame& message) override {
        ServerEntity* game = _contexts.server().gameEntity();
        if (!game) {
            Log.Error("Game not found");
        } else if (game->hasTeamsGameFinish()) {
            Log.Error("Game already has TeamsGameFinish");
        } else if (!game->hasGameState()) {
            Log.Error("Game doesn't have GameState");
        } else if (game->gameState().state != GameStates::Battle) {
            Log.Error("Can't end match, during not Battle state. State now: {0}", game->gameState().state);
        } else {
            // The winner is recorded before the state changes, so whatever reacts to EndBattle
            // already finds the result on the game entity.
            game->AddTeamsGameFinish({Team(message.WinnerTeam)});
            GameUtils::ChangeGameState(_contexts, GameStates::EndBattle);
        }
    }
};

} // namespace

void AddCommonCheats(Contexts& contexts, ServerExecutionPipeline& frame) {
    frame.Add<CheatInitSystem>(contexts);
    frame.Add<CheatKillSelfSystem>(contexts);
    frame.Add<CheatDestroyAllBotsSystem>(contexts);
    frame.Add<CheatReduceHealthSystem>(contexts);
    frame.Add<CheatEndGameSystem>(contexts);
}

} // namespace Qel::Lumo::Shared
