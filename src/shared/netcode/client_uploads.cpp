/*
 * Uploads the client's side of the battle as bit-packed entity records. Each kind of upload fills
 * the one shared serializer from empty and then goes through Send, which numbers it and chooses
 * how it travels. Descriptions and settings are repeated until the mirrored game component
 * confirms them, while the state of controlled entities goes out at each network tick. The
 * replication sets have to be filled before the records are written, since the sets decide which
 * components travel.
 */
#include "shared/netcode/client_uploads.h"

#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/meta_context.h"
#include "ecs_world/server_context.h"
#include "shared/entities/core_components.h"
#include "shared/entities/entity_utils.h"
#include "shared/foundation/log.h"
#include "shared/foundation/lumo_exception.h"
#include "shared/netcode/network_peer.h"
#include "shared/netcode/replication_components.h"
#include "shared/netcode/state_parts.h"
#include "shared/services/time_service.h"
#include "shared/targeting/shooting_manager.h"

namespace Qel::Lumo::Shared {
namespace {

const Logger Log("Qel.Lumo.Shared.CoreGameplay.Ecs.Features.Replication.ClientToServerReplicationScope");

/// Whether the room has confirmed some data, in the mirror's game component. Once it has, that stays so.
bool IsConfirmed(bool& known, ServerContext& mirror, bool GameComponent::* flag, std::string_view what) {
    // The caller's flag is tested first, so after the first confirmation the mirror is no longer
    // consulted and the log line is written once.
    if (!known && mirror.hasGame() && mirror.game().*flag) {
        known = true;
        Log.Debug("{0} was received on server", what);
    }
    return known;
}

/// Only the server issues ids. An entity of settings needs none.
std::uint32_t ReplicationIdOf(const ClientEntity& entity) {
    // An entity without an id passes only if its Init set has something in it, and it then travels
    // under id 0. One that has only public components and no id throws.
    if (!entity.hasReplicationId() && entity.replication().Init.IsEmpty()) {
        throw LumoException("Context is not a replication ID manager context (context=ClientContext)");
    }
    return entity.hasReplicationId() ? entity.replicationId().Value : 0;
}

} // namespace

ClientToServerReplicationScope::ClientToServerReplicationScope(Contexts& contexts,
                                                               IClientToServerConnection& connection,
                                                               const ITimeService& time, float timeBetweenSends)
    : _contexts(contexts), _connection(connection), _time(time), _timeBetweenSends(timeBetweenSends),
      _aiClientConfigureReplication(contexts), _sendRpcSystem(contexts, connection),
      _autoReplication(contexts.client()), _syncEntities(contexts.client().GetGroup(ClientMatcher::Replication)) {}

void ClientToServerReplicationScope::Execute() {
    if (_connection.State() != ConnectionState::Connected) {
        // Zero lets the first connected frame send at once instead of waiting out the rest of an
        // old interval.
        _sendTimeout = 0;
        return;
    }
    SendMetaData();
    _sendRpcSystem.Execute();
    if ((_sendTimeout -= _time.TimeSinceLastFrameSeconds()) > 0) {
        return;
    }
    // The overshoot is dropped, not carried over. With 0.05 s between sends and frames of 0.02 s,
    // the timer runs 0.03, 0.01, -0.01, so a send falls on every third frame, 0.06 s apart.
    _sendTimeout = _timeBetweenSends;
    _aiClientConfigureReplication.Execute();
    // This must come before the two sends below, or entities that are new since the last tick
    // would be written with incomplete sets or left out.
    _autoReplication.ApplyAutoReplications();
    SendInitialData();
    SendClientState();
}

void ClientToServerReplicationScope::SendMetaData() {
    if (!_connection.Mtu() ||
        IsConfirmed(_metaDataReceived, _contexts.server(), &GameComponent::metaDataReceived, "MetaData")) {
        return;
    }
    const auto& descriptions = _contexts.meta().GetGroup(MetaMatcher::MetaId);
    // The room takes the first upload as the map's descriptions, so one with none would leave it without any.
    if (descriptions.IsEmpty()) {
        return;
    }
    ReplicationSet everything;
    for (const ComponentType* type : MetaComponentsLookup::Info().componentTypes) {
        if (type->IsReplicated()) {
            everything.Add(*type);
        }
    }
    _serializer.Clear();
    for (const MetaEntity& description : descriptions) {
        // Every record opens with an id; descriptions have no replication id to give, so all of
        // them carry 0.
        _serializer.WriteUInt(0);
        EntityStream::WriteEntityComponents(description, everything, _serializer);
    }
    Send(ReplicationKind::Meta, descriptions.Count());
}

void ClientToServerReplicationScope::SendInitialData() {
    if (!IsConfirmed(_initDataReceived, _contexts.server(), &GameComponent::initialDataReceived, "Initial data") &&
        _connection.Mtu()) {
        SendClientEntities(ReplicationKind::Init);
    }
}

void ClientToServerReplicationScope::SendClientState() {
    const ServerEntity* room = _contexts.server().FindActor(RukActorId::System);
    ClientEntity* actor = _contexts.client().FindActor(_contexts.client().localPlayer().Id);
    if (!_connection.Mtu() || !room || !actor) {
        return;
    }
    auto& stamp = EntityUtils::GetOrAdd<ClientRemoteTimeComponent>(*actor, ReplicationKind::Public);
    // The right side is read before the stamp is overwritten, so the frame number rises by one per
    // upload. The last value hands the room its own latest time back. Stamping precedes the send
    // so that this upload carries the new values.
    stamp = {stamp.frame + 1, _time.TimeSinceStart(), room->clientRemoteTime().time};
    SendClientEntities(ReplicationKind::Public);

    // Only after the send, so that the records are written from the shot state as it was before
    // the reset.
    ShootingManager::ResetShotFrame(_contexts, actor->actor().ActorId);
}

void ClientToServerReplicationScope::SendClientEntities(ReplicationKind kind) {
    std::uint32_t count = 0;
    _serializer.Clear();
    for (const ClientEntity& entity : _syncEntities) {
        const ReplicationSet& components =
            kind == ReplicationKind::Init ? entity.replication().Init : entity.replication().Public;
        // Entities with an empty set are skipped and not counted. One whose set names only
        // components that it lacks still yields a record, just an id and the end marker, and
        // counts, so the header's count matches the records in the stream.
        if (!components.IsEmpty()) {
            _serializer.WriteUInt(ReplicationIdOf(entity));
            EntityStream::WriteEntityComponents(entity, components, _serializer);
            ++count;
        }
    }
    Send(kind, count);
}

void ClientToServerReplicationScope::Send(ReplicationKind kind, std::uint32_t entitiesCount) {
    const bool isReliable = kind != ReplicationKind::Public;
    NetSyncState header;
    header.channel = static_cast<std::uint8_t>(kind);
    // Drawn once per upload and before any cutting; all three kinds share the one sequence.
    header.currentFrame = _frameSequence.Next();
    header.entitiesCount = entitiesCount;
    const auto send = [&](NetSyncState part) {
        const MessagePtr message = MakeMessage(std::move(part));
        isReliable ? _connection.SendReliable(message) : _connection.SendUnreliable(message);
    };
    if (_connection.TakesMessages()) {
        send(StateParts::Whole(header, _serializer));
        return;
    }
    // Only the unreliable upload is cut to the connection's MTU; a reliable one is given no size
    // limit here.
    for (NetSyncState& part : StateParts::Cut(header, _serializer, isReliable ? std::nullopt : _connection.Mtu())) {
        send(std::move(part));
    }
}

} // namespace Qel::Lumo::Shared
