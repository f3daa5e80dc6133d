/*
 * Hands a player's character to the AI when the player falls silent, and back when messages arrive
 * again. One system stamps the sender's actor with the current time at each message; the other
 * compares that stamp with the clock on each run. The two share nothing but the actor's state.
 * Control changes hands only when the `Online` flag flips, so the switch runs once per transition
 * and not in each frame.
 */
#include "shared/netcode/online_status.h"

#include "ecs_world/contexts.h"
#include "ecs_world/server_context.h"
#include "shared/bots/ai_components.h"
#include "shared/entities/core_components.h"
#include "shared/entities/entity_utils.h"
#include "shared/foundation/log.h"
#include "shared/netcode/network_peer.h"
#include "shared/netcode/srv_actor.h"
#include "shared/services/time_service.h"

namespace Qel::Lumo::Shared {
namespace {

const Logger Log("Qel.Lumo.Shared.CoreGameplay.Ecs.Features.Online.ServerUpdateOnlineStatusSystem");

void SwitchOfflineActorToAiControl(const SrvActor& actor) {
    // The peer is disconnected only if the actor has spawned a character. A silent player without
    // one, for example before the first spawn, goes offline but keeps the connection.
    if (INetworkPeer* peer = actor.TryGetPeer(); peer && actor.Entity().hasSpawnedCharacter()) {
        peer->Disconnect("Switch player to offline mode by timeout");
    }
    // A character that already has a brain is left as it is, and so is its actor's brain.
    if (ServerEntity* character = actor.GetSpawnedCharacter(); character && !character->hasAiBrain()) {
        Log.Debug("Player character switched to AI control (actor_id={0},entity_id={1})", actor.GetActorId(),
                  character->entityIdentity().value);
        // The actor may still carry a brain, hence replace and not add. The character was just
        // checked to have none, so a plain add is enough.
        actor.Entity().ReplaceAiBrain({actor.GetActorId()});
        character->AddAiBrain({actor.GetActorId()});
    }
}

void ReturnCharacterToPlayerControl(const SrvActor& actor) {
    // The actor's brain goes even when no character is left to take over, for example after it was
    // destroyed while the player was away. The removal must bear a missing brain, because this
    // also runs the first time an actor comes online.
    EntityUtils::SafeRemoveComponent<AiBrainComponent>(actor.Entity());
    if (ServerEntity* character = actor.GetSpawnedCharacter(); character && character->hasAiBrain()) {
        Log.Debug("Character control returned to player (actor_id={0},entity_id={1})", actor.GetActorId(),
                  character->entityIdentity().value);
        character->RemoveAiBrain();
    }
}

} // namespace

void ServerTrackActorNetworkActivitySystem::OnMessage(NetworkEntity& entity, const INetworkMessage&) {
    // A sender may have no actor yet, for example while still joining. Such a message leaves no
    // stamp.
    if (ServerEntity* actor = _contexts.server().GetEntityWithSrvPlayerIdentity(SenderOf(entity).playerId)) {
        SrvActor(*actor, _contexts).TrackActivity(TimeSpan::FromSeconds(_time.TimeSinceStart()));
    }
}

ServerUpdateOnlineStatusSystem::ServerUpdateOnlineStatusSystem(Contexts& contexts, const ITimeService& time)
    : _contexts(contexts), _time(time), _actors(contexts.server().GetGroup(ServerMatcher::Actor)) {}

void ServerUpdateOnlineStatusSystem::Execute() {
    for (ServerEntity& entity : _actors) {
        const SrvActor actor(entity, _contexts);
        // With a timeout of 3, an actor last heard from at second 10 counts as stale at second 14.
        // If its flag was set, the flag is cleared and the AI takes over. At second 15 nothing has
        // changed, so the body is skipped; the first message after that makes the two values
        // differ again.
        if (const bool isOnline = !actor.IsStale(_time.TimeSinceStart(), OnlineTimeout);
            isOnline != entity.isOnline()) {
            // The flag is updated before the handover. If it were not, the same transition would
            // be found again on the next run.
            entity.isOnline(isOnline);
            isOnline ? ReturnCharacterToPlayerControl(actor) : SwitchOfflineActorToAiControl(actor);
        }
    }
}

} // namespace Qel::Lumo::Shared
