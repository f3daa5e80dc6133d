/*
 * Each frame, stamps the room with the time, applies the replication rules, captures a snapshot,
 * and then writes and sends a state to each online actor that is not stale. The steps before the
 * loop must come first, since the states are written from the history. One serializer serves the
 * actors in turn.
 */
#include "shared/netcode/server_snapshots.h"

#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/server_context.h"
#include "shared/foundation/log.h"
#include "shared/netcode/network_peer.h"
#include "shared/netcode/online_status.h"
#include "shared/netcode/replication_components.h"
#include "shared/netcode/srv_actor.h"
#include "shared/netcode/srv_network_service.h"
#include "shared/netcode/state_parts.h"
#include "shared/services/time_service.h"

namespace Qel::Lumo::Shared {
namespace {

const Logger Log("Qel.Lumo.Shared.CoreGameplay.Network.ServerSendDeltaNetSyncSystem");

} // namespace

ServerSendDeltaNetSyncSystem::ServerSendDeltaNetSyncSystem(Contexts& contexts, const ITimeService& time,
                                                           ISrvNetworkService& network)
    : _contexts(contexts), _time(time), _network(network),
      _actors(contexts.server().GetGroup(ServerMatcher::AllOf(ServerMatcher::Actor, ServerMatcher::Online))),
      _autoReplication(contexts.server()), _history(contexts) {}

void ServerSendDeltaNetSyncSystem::Execute() {
    const float now = _time.TimeSinceStart();
    if (ServerEntity* room = _contexts.server().FindActor(RukActorId::System)) {
        // Done before Capture, so the frame about to be taken is numbered one ahead: after frame
        // 41 this writes 42.
        room->ReplaceClientRemoteTime({_history.Frame() + 1, now, now});
    }
    _autoReplication.ApplyAutoReplications();
    _history.Capture();
    for (ServerEntity& entity : _actors) {
        if (const SrvActor actor(entity, _contexts); !actor.IsStale(now, OnlineTimeout)) {
            // A state that cannot be sent costs only its own actor this frame, not those after it.
            try {
                SendStateToActor(actor);
            } catch (const std::exception&) {
                Log.Error(std::current_exception(), "Can't send state to actor (actor_id={0},frame={1})",
                          actor.GetActorId(), _history.Frame());
            }
        }
    }
}

// The frame that a client has applied is read from the client entity with the actor's replication
// id. A missing id, entity or component gives 0, as does a frame that the history cannot use as a
// base.
std::uint32_t ServerSendDeltaNetSyncSystem::FindBaseFrame(const ServerEntity& actor) const {
    const ClientEntity* uploaded =
        actor.hasReplicationId() ? _contexts.client().GetEntityWithReplicationId(actor.replicationId().Value) : nullptr;
    const std::uint32_t known =
        uploaded && uploaded->hasLastKnownServerState() ? uploaded->lastKnownServerState().value : 0;
    return _history.CanBeBase(known) ? known : 0;
}

void ServerSendDeltaNetSyncSystem::SendStateToActor(const SrvActor& actor) {
    const INetworkPeer& peer = *actor.TryGetPeer();
    const Maybe<int> mtu = peer.Mtu();
    // Without an MTU nothing is sent this frame, even to a peer that takes whole messages.
    if (!mtu) {
        return;
    }
    NetSyncState header;
    header.currentFrame = _history.Frame();
    header.deltaFrame = FindBaseFrame(actor.Entity());
    // Drops what the previous actor's state left behind, including one cut short by an exception.
    _serializer.Clear();
    header.entitiesCount = header.deltaFrame != 0
                               ? _history.WriteDelta(actor.GetActorId(), header.deltaFrame, _serializer)
                               : _history.WriteWholeState(actor.GetActorId(), _serializer);
    // Only the other peers need the state cut to their MTU.
    if (peer.TakesMessages()) {
        _network.SendUnreliable(MakeMessage(StateParts::Whole(header, _serializer)), {&actor, 1});
        return;
    }
    for (NetSyncState& part : StateParts::Cut(header, _serializer, mtu)) {
        _network.SendUnreliable(MakeMessage(std::move(part)), {&actor, 1});
    }
}

} // namespace Qel::Lumo::Shared
