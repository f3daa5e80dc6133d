/*
 * Watches the room for two things and turns them into calls on the listeners: players whose client
 * entity carries a leave request, and the game entity reaching EndBattle. Each Execute handles
 * leavers before the end of the match, so when both fall in one tick a listener hears of the
 * leaver first.
 */
#include "shared/rules/match_complete_system.h"

#include "base/type_name.h"
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/server_context.h"
#include "shared/entities/core_components.h"
#include "shared/foundation/log.h"
#include "shared/netcode/replication_components.h"
#include "shared/netcode/srv_actor.h"
#include "shared/rules/game_components.h"

namespace Qel::Lumo::Shared {
namespace {

const Logger Log("Qel.Lumo.Shared.CoreGameplay.Ecs.Features.Game.ServerMatchCompleteSystem");

}

ServerMatchCompleteSystem::ServerMatchCompleteSystem(Contexts& contexts,
                                                     SystemSlot<IServerMatchCompletedSystem> listeners)
    : _contexts(contexts), _listeners(std::move(listeners)),
      _playersWhoLeaveGame(contexts.client().GetGroup(
          ClientMatcher::AllOf(ClientMatcher::LeaveGameRequest, ClientMatcher::ReplicationId))) {}

void ServerMatchCompleteSystem::Execute() {
    NotifyOfLeavers();
    const ServerEntity* game = _contexts.server().gameEntity();
    // The exchange comes last in the condition, so the flag is set only once EndBattle has really
    // been seen.
    if (game && game->hasGameState() && game->gameState().state == GameStates::EndBattle &&
        !std::exchange(_wasFinished, true)) {
        Log.Debug("Server match completed");
        Notify("OnMatchCompleted", &IServerMatchCompletedSystem::OnMatchCompleted);
    }
}

void ServerMatchCompleteSystem::NotifyOfLeavers() {
    for (const ClientEntity& leaver : _playersWhoLeaveGame) {
        const std::uint32_t replicationId = leaver.replicationId().Value;
        ServerEntity* entity = _contexts.server().GetEntityWithReplicationId(replicationId);
        // The id is recorded before the entity is checked, so a leaver found without an entity or
        // actor is not tried again on a later tick.
        if (!_isPlayersWhoLeaveGameChecked.insert(replicationId).second || !entity || !entity->hasActor()) {
            continue;
        }
        const SrvActor actor(*entity, _contexts);
        // Leaving with robots still available is an escape; leaving with none is a normal finish.
        const bool isEscape = actor.AvailableMechCount() > 0;
        Log.Debug("Player finishes game (game_id={0},actor_id={1},is_escape={2})", _contexts.server().game().id,
                  actor.GetActorId(), isEscape);
        Notify("OnPlayerFinishGame",
               [&](auto& listener) { listener.OnPlayerFinishGame(actor.GetActorId(), isEscape); });
    }
}

void ServerMatchCompleteSystem::Notify(std::string_view handler,
                                       const std::function<void(IServerMatchCompletedSystem&)>& call) const {
    for (const auto& entry : _listeners) {
        IServerMatchCompletedSystem& listener = *entry;
        // The catch sits inside the loop so that one failing listener does not keep the others
        // from being called.
        try {
            call(listener);
        } catch (...) {
            Log.Error(std::current_exception(), "Unexpected error in ${0}.${1} handler.",
                      ShortTypeName(typeid(listener)), handler);
        }
    }
}

} // namespace Qel::Lumo::Shared
