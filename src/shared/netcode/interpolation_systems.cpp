/*
 * Plays received states back on the client with a delay, so that there can be one on either side
 * of the present. Each run drops expired states, copies new ones from the server mirror into a
 * queue per actor, then writes the blend for the present into the client entities. Some components
 * are also handed to other systems as pointers into the queued records, which circulate between
 * the queues and a spare pool. A second system lifts extrapolation marks that are no longer
 * renewed.
 */
#include "shared/netcode/interpolation_systems.h"

#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/server_context.h"
#include "shared/bots/ai_components.h"
#include "shared/entities/core_components.h"
#include "shared/entities/entity_utils.h"
#include "shared/foundation/log.h"
#include "shared/netcode/entity_stream.h"
#include "shared/netcode/interpolation_manager.h"
#include "shared/services/time_service.h"

namespace Qel::Lumo::Shared {
namespace {

using Slot = ClientComponentsLookup;

const Logger Log("Qel.Lumo.Shared.CoreGameplay.Ecs.Features.Interpolation.ClientInterpolationSystem");

/// Seconds by which an upload is older than the server's state anyway.
constexpr float MaxTransportNaturalDelay = 0.13666666F;
/// In multiples of the delay: how long a shown state is kept, and from what lag a state is not worth queueing.
constexpr float StateLifetime = 2;
constexpr float MaxLag = 4;

/// The actor whose client moves the entity.
Maybe<RukActorId> RemoteActorOf(const ServerEntity& entity, const ServerContext& server) {
    // An actor, or an entity without an owner, stands for itself; otherwise its owner decides. An
    // actor with an AI brain counts as the brain's owner, so its states join that client's queue.
    const ServerEntity* actor =
        entity.hasActor() || !entity.hasOwnerId() ? &entity : server.FindActor(entity.ownerId().Value);
    if (!actor || !actor->hasActor()) {
        return {};
    }
    return actor->hasAiBrain() ? actor->aiBrain().ownerId : actor->actor().ActorId;
}

const void* FindMirrored(const ServerEntity& mirror, const ComponentType& type) {
    return mirror.HasComponent(type.ServerIndex()) ? mirror.GetComponent(type.ServerIndex()) : nullptr;
}

void InterpolateComponent(ClientEntity& entity, const ComponentType& type, ClientInterpolationKind kind,
                          const void* start, const void* end, float progress) {
    const int slot = type.ClientIndex();
    // Shadow components are not written here, nor cleared when the end is missing; their values go
    // out through the manager.
    if (kind == ClientInterpolationKind::Shadow) {
        return;
    }
    if (!end) {
        entity.SetFlag(slot, false);
        return;
    }
    if (!entity.HasComponent(slot)) {
        EntityStream::Assign(entity, slot, type, end);
    }
    // Blending needs two values and a type that supports it. Kind `Start`, or a missing start,
    // jumps to the end value whatever the progress.
    if (kind != ClientInterpolationKind::Start && start && type.IsInterpolated()) {
        type.Interpolate(entity.GetComponent(slot), start, end, progress);
    } else {
        type.CopyTo(end, entity.GetComponent(slot));
    }
    entity.Reindex(slot);
}

} // namespace

// The tolerance is converted to seconds: 100 becomes 0.1. The spare pool has one list per client
// slot, so a slot number indexes it directly.
ClientInterpolationSystem::ClientInterpolationSystem(Contexts& contexts, const ITimeService& time,
                                                     float maxDeltaTolerance,
                                                     ClientInterpolationManager& interpolationManager)
    : _contexts(contexts), _time(time), _clientFrameDelay(maxDeltaTolerance / 1000),
      _interpolationManager(interpolationManager),
      _interpolationEntities(contexts.client().GetGroup(
          ClientMatcher::AllOf(ClientMatcher::ClientInterpolation, ClientMatcher::ReplicationId)
              .NoneOf(ClientMatcher::Destroy))),
      _spareRecords(Slot::TotalComponents) {}

void ClientInterpolationSystem::Execute() {
    // Must come before the queues are trimmed: the old entries point into records that return to
    // the pool below and get overwritten.
    _interpolationManager.Clear();
    const ServerEntity* room = _contexts.server().FindActor(RukActorId::System);
    if (!room) {
        return;
    }
    const float now = _time.TimeSinceStart();
    const int connectionsCount = _contexts.client().gameEntity()->networkStatus().connectionsCount;
    // The exchange stores the new count while comparing the old one. After a change, infinity as
    // the time expires every queued state, so nothing is blended across it.
    const bool hasReconnected = std::exchange(_lastConnectionsCount, connectionsCount) != connectionsCount;
    RemoveObsoleteStates(hasReconnected ? Infinity : now);
    if (_contexts.client().isServerStateReceived()) {
        ScheduleNewStates(now, room->clientRemoteTime().time);
    }
    for (const auto& [id, actor] : _actors) {
        InterpolateActor(actor.states, now);
    }
}

void ClientInterpolationSystem::RemoveObsoleteStates(float now) {
    for (auto& [id, actor] : _actors) {
        // Schedule times never decrease along a queue, so checking the front is enough. With a
        // delay of 0.1, a state due at 20.1 goes once the time is past 20.3.
        for (auto& states = actor.states;
             !states.empty() && states.front().scheduleTime + StateLifetime * _clientFrameDelay < now;
             states.pop_front()) {
            for (RemoteComponent& component : states.front().components) {
                _spareRecords[component.type->ClientIndex()].push_back(std::move(component.record));
            }
        }
    }
}

void ClientInterpolationSystem::ScheduleNewStates(float now, float timeOnServer) {
    for (auto& [id, actor] : _actors) {
        actor.entities.clear();
    }
    for (ClientEntity& entity : _interpolationEntities) {
        const ServerEntity* mirror = _contexts.server().GetEntityWithReplicationId(entity.replicationId().Value);
        if (const Maybe<RukActorId> actorId = mirror ? RemoteActorOf(*mirror, _contexts.server()) : std::nullopt) {
            _actors[*actorId].entities.emplace_back(&entity, mirror);
        }
    }
    for (auto& [id, actor] : _actors) {
        ScheduleActorNewState(id, actor, now, timeOnServer);
    }
}

void ClientInterpolationSystem::ScheduleActorNewState(RukActorId actorId, RemoteActor& actor, float now,
                                                      float timeOnServer) {
    const ServerEntity* mirror = _contexts.server().FindActor(actorId);
    const auto* stamp = mirror ? mirror->Find<ClientRemoteTimeComponent>() : nullptr;
    // A frame that is not newer means that this actor's state has been taken already; queueing it
    // again would duplicate it.
    if (!stamp || (actor.receivedFrame && *actor.receivedFrame >= stamp->frame)) {
        return;
    }
    actor.receivedFrame = stamp->frame;

    if (!actor.states.empty()) {
        const RemoteActorState& newest = actor.states.back();
        // Time running backwards would break the queue's order, so such a state is only logged.
        // Its frame already counts as received and is not tried again.
        if (stamp->time < newest.remoteTime) {
            Log.Error(
                "New remote time less then last known time (game_id={0},actor_id={1},known_time={2},received_time={3})",
                _contexts.client().game().id, actorId, newest.remoteTime, stamp->time);
        } else {
            // Later states keep the sender's spacing, whenever they arrive. If remote time 5.0 was
            // scheduled for 20.1, remote time 5.05 gets 20.15.
            actor.states.push_back(
                {stamp->time, newest.scheduleTime + (stamp->time - newest.remoteTime), CopyComponents(actor)});
        }
    } else if (const float lag = timeOnServer - stamp->serverTime - MaxTransportNaturalDelay;
               lag < MaxLag * _clientFrameDelay) {
        // The first state of an empty queue ties the sender's clock to the local one. With a delay
        // of 0.1 the lag limit is 0.4: server time 12.0 against a stamp of 11.5 leaves about 0.363
        // and is queued, while 11.4 leaves 0.463 and is not.
        actor.states.push_back({stamp->time, now + _clientFrameDelay, CopyComponents(actor)});
    } else {
        Log.Debug("To big lag interpolation not possible, state will apply immediately  (actor_id={0},lag={1:F4})",
                  actorId, lag);
        // With no start, the mirror's values are copied at once. The queue stays empty, so the
        // next state is judged by its lag again.
        for (const auto& [entity, twin] : actor.entities) {
            for (const auto& [type, kind] : entity->clientInterpolation().components) {
                InterpolateComponent(*entity, *type, kind, nullptr, FindMirrored(*twin, *type), 1);
            }
        }
    }
}

auto ClientInterpolationSystem::CopyComponents(const RemoteActor& actor) -> std::vector<RemoteComponent> {
    std::vector<RemoteComponent> components;
    for (const auto& [entity, mirror] : actor.entities) {
        for (const auto& [type, kind] : entity->clientInterpolation().components) {
            // A component missing from the mirror gets no record, and that gap is what later
            // clears it on the client entity.
            if (const void* source = FindMirrored(*mirror, *type)) {
                std::vector<LooseRecord>& spare = _spareRecords[type->ClientIndex()];
                if (spare.empty()) {
                    spare.push_back(type->Create());
                }
                type->CopyTo(source, spare.back().get());
                // The state owns the record from here until `RemoveObsoleteStates` gives it back
                // to the pool.
                components.push_back({entity->replicationId().Value, type, kind, std::move(spare.back())});
                spare.pop_back();
            }
        }
    }
    // `InterpolateActor` walks two states side by side and pairs their records correctly only in
    // key order.
    std::ranges::sort(components, {}, &RemoteComponent::Key);
    return components;
}

void ClientInterpolationSystem::InterpolateActor(const std::deque<RemoteActorState>& states, float now) {
    // A lone state is not shown; the entities keep what they have until a second one is queued.
    if (states.size() < 2) {
        return;
    }
    const auto interval = std::ranges::adjacent_find(
        states, [&](const auto& from, const auto& to) { return from.scheduleTime <= now && now <= to.scheduleTime; });
    const bool isExtrapolating = interval == states.end();
    const RemoteActorState& from = isExtrapolating ? states.back() : *interval;
    const RemoteActorState& to = isExtrapolating ? states.back() : *std::next(interval);
    const float span = to.scheduleTime - from.scheduleTime;
    // Between 20.1 and 20.15, a time of 20.125 gives 0.5. When extrapolating, both ends are the
    // same state, so the span is 0 and the progress 1.
    const float progress = span > 0 ? (now - from.scheduleTime) / span : 1;

    auto start = from.components.begin();
    auto end = to.components.begin();
    // Merges the two sorted lists. Keys (3,1), (3,4) against (3,4), (5,1) give three calls: start
    // only, both, end only. Each round advances at least one side, so `Show` never gets two nulls.
    while (start != from.components.end() || end != to.components.end()) {
        const bool hasStart =
            start != from.components.end() && (end == to.components.end() || start->Key() <= end->Key());
        const bool hasEnd =
            end != to.components.end() && (start == from.components.end() || end->Key() <= start->Key());
        Show(hasStart ? &*start++ : nullptr, hasEnd ? &*end++ : nullptr, progress, isExtrapolating);
    }
}

void ClientInterpolationSystem::Show(const RemoteComponent* start, const RemoteComponent* end, float progress,
                                     bool isExtrapolating) {
    const RemoteComponent& component = start ? *start : *end;
    const int slot = component.type->ClientIndex();
    // An entity that this client has taken over meanwhile no longer follows the queue.
    ClientEntity* entity = _contexts.client().GetEntityWithReplicationId(component.replicationId);
    if (!entity || !entity->hasClientInterpolation()) {
        return;
    }
    // These two hold their last value when the later state lacks them, instead of being cleared.
    if (!end && (slot == Slot::Position || slot == Slot::TowerRotation)) {
        end = start;
    }
    const void* from = start ? start->record.get() : nullptr;
    const void* to = end ? end->record.get() : nullptr;

    const bool isBlendedElsewhere = component.kind == ClientInterpolationKind::Shadow || slot == Slot::Position ||
                                    slot == Slot::Velocity || slot == Slot::DynamicEnvironmentLink;
    if (isBlendedElsewhere && entity->hasEntityIdentity()) {
        _interpolationManager.Add(entity->entityIdentity().value, slot, progress, from, to);
    }
    InterpolateComponent(*entity, *component.type, component.kind, from, to, progress);
    if (isExtrapolating) {
        // The time is renewed with each component shown, so a mark's age counts from the last
        // showing, not from the start of the extrapolation.
        entity->ReplaceClientExtrapolation({_time.TimeSinceStart()});
    } else if (entity->hasClientExtrapolation()) {
        entity->RemoveClientExtrapolation();
    }
}

ClientRemoveObsoleteExtrapolationSystem::ClientRemoveObsoleteExtrapolationSystem(Contexts& contexts,
                                                                                 const ITimeService& time,
                                                                                 float maxExtrapolationTime)
    : _time(time), _maxExtrapolationTime(maxExtrapolationTime),
      _extrapolationEntities(contexts.client().GetGroup(ClientMatcher::ClientExtrapolation)) {}

void ClientRemoveObsoleteExtrapolationSystem::Execute() {
    for (ClientEntity& entity : _extrapolationEntities) {
        // `Show` is not reached for an actor with fewer than two queued states, so it cannot lift
        // the mark then. With a maximum of 0.5, one set at 10.0 goes in the first run from 10.5
        // on.
        if (_time.TimeSinceStart() - entity.clientExtrapolation().startTime >= _maxExtrapolationTime) {
            entity.RemoveClientExtrapolation();
        }
    }
}

} // namespace Qel::Lumo::Shared
