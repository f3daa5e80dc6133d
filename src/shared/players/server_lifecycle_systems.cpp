/*
 * Follows a robot from its death to the removal of its entity, and handles delayed destruction and
 * the robot gauge besides. The Dead component links the steps: one system adds frame time to it,
 * another reacts to its arrival by freeing the owner and raising the kill event, and a third
 * compares the time with a limit and removes the wreck. Removal also covers the matching entities
 * in the client context.
 */
#include "shared/players/server_lifecycle_systems.h"

#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/server_context.h"
#include "platform/services/metrics.h"
#include "shared/entities/core_components.h"
#include "shared/entities/destroy_companion.h"
#include "shared/entities/event_processing.h"
#include "shared/entities/twins.h"
#include "shared/netcode/replication_components.h"
#include "shared/players/lifecycle_components.h"
#include "shared/players/player_components.h"
#include "shared/services/time_service.h"

namespace Qel::Lumo::Shared {

ServerTrackTimeInDeadStateSystem::ServerTrackTimeInDeadStateSystem(Contexts& contexts, const ITimeService& time)
    : _dead(contexts.server().GetGroup(ServerMatcher::Dead)), _time(time) {}

void ServerTrackTimeInDeadStateSystem::Execute() {
    for (ServerEntity& entity : _dead) {
        // Adds up frame by frame for whatever carries Dead, robot or not.
        // ServerRemoveDeadCharactersSystem reads the sum for robots.
        entity.dead().time += _time.TimeSinceLastFrameSeconds();
    }
}

ServerOnCharacterBecomeDeadSystem::ServerOnCharacterBecomeDeadSystem(Contexts& contexts)
    : ReactiveSystem(contexts.server(), ServerMatcher::AllOf(ServerMatcher::Character, ServerMatcher::Dead).Added()),
      _contexts(contexts) {}

void ServerOnCharacterBecomeDeadSystem::React(EntityBatch<ServerEntity> characters) {
    for (const ServerEntity& character : characters) {
        const RukEntityId id = character.entityIdentity().value;
        const RukActorId ownerId = character.ownerId().Value;
        // The owner may have dropped its next robot already.
        if (ServerEntity* owner = _contexts.server().FindActor(ownerId);
            owner != nullptr && owner->hasSpawnedCharacter() && owner->spawnedCharacter().CharacterId == id) {
            owner->RemoveSpawnedCharacter();
        }
        // Created even when the owner is gone or already has another robot. A death without a
        // killer is credited to the System actor.
        CreateEvent(_contexts,
                    KillEventComponent{character.dead().killerId.GetOrElse(RukActorId::System), ownerId, id});
    }
}

ServerRemoveDeadCharactersSystem::ServerRemoveDeadCharactersSystem(Contexts& contexts, float maxTimeInDeadState)
    : _contexts(contexts),
      _deadCharacters(contexts.server().GetGroup(ServerMatcher::AllOf(ServerMatcher::Character, ServerMatcher::Dead))),
      _maxTimeInDeadState(maxTimeInDeadState) {}

void ServerRemoveDeadCharactersSystem::Execute() {
    for (ServerEntity& character : _deadCharacters) {
        // The limit itself counts as reached: with a limit of 5, a wreck at 4.9 stays and one at
        // 5.0 goes.
        if (character.dead().time >= _maxTimeInDeadState) {
            RemoveWithDescendants(character);
        }
    }
}

void ServerRemoveDeadCharactersSystem::RemoveWithDescendants(ServerEntity& entity) const {
    // Children are found through the identity of their parent, so they are removed, depth first,
    // while the parent still exists. An entity without an identity is treated as having none.
    if (entity.hasEntityIdentity()) {
        for (ServerEntity& child : _contexts.server().GetEntitiesWithParent(entity.entityIdentity().value)) {
            RemoveWithDescendants(child);
        }
    }
    // The twin is tried first, and the replication id serves only when there is no twin. Both
    // lookups read the server entity, which is why it is destroyed last.
    ClientEntity* uploaded = FindTwin(entity, _contexts);
    if (uploaded == nullptr && entity.hasReplicationId()) {
        uploaded = _contexts.client().GetEntityWithReplicationId(entity.replicationId().Value);
    }
    if (uploaded != nullptr) {
        uploaded->Destroy();
    }
    entity.Destroy();
}

ServerDestroySystem::ServerDestroySystem(Contexts& contexts, const ITimeService& time)
    : _uploads(contexts.client()), _doomed(contexts.server().GetGroup(ServerMatcher::Destroy)), _time(time) {}

void ServerDestroySystem::Execute() {
    for (ServerEntity& entity : _doomed) {
        if (DestroyCompanion::CountDown(entity, _time.TimeSinceLastFrameSeconds())) {
            // Has to precede Destroy, because it needs the entity to find what belongs to it.
            DestroyCompanion::DestroyChildren(entity, _uploads);
            entity.Destroy();
        }
    }
}

ServerCountCharactersSystem::ServerCountCharactersSystem(Contexts& contexts)
    : _characters(contexts.server().GetGroup(ServerMatcher::Character)) {}

void ServerCountCharactersSystem::Report(int count) {
    // The gauge is shared by the rooms of the process, so only the difference is added. After a
    // report of 10, a count of 12 adds 2, and the report of 0 at tear-down then takes away 12.
    if (const int change = count - std::exchange(_reported, count); change != 0) {
        MetricsRegistry::Default().Gauge("characters_count", "Number of characters").Increment(change);
    }
}

} // namespace Qel::Lumo::Shared
