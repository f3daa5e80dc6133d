#pragma once

#include "ecs_world/fwd.h"
#include "ecs_world/systems.h"
#include "shared/foundation/identities.h"
#include "shared/simulation/system_slot.h"

namespace Qel::Lumo::Shared {

/// Creates server entities that have no parent, such as the map's moving objects.
class ISpawnRootSystem {
public:
    virtual ~ISpawnRootSystem() = default;
    virtual void Execute() = 0;
};

/// Creates the parts of a newly spawned root, such as a robot's weapons.
class ISpawnChildrenSystem {
public:
    virtual ~ISpawnChildrenSystem() = default;
    virtual void Execute(ServerEntity& root) = 0;
};

/// Adds components to a new server entity from its description.
class ISpawnEnrichSystem {
public:
    virtual ~ISpawnEnrichSystem() = default;
    virtual void EnrichEntity(Contexts& contexts, MetaEntity& meta, ServerEntity& entity) = 0;
};

class IServerMatchCompletedSystem {
public:
    virtual ~IServerMatchCompletedSystem() = default;
    virtual void OnPlayerFinishGame(RukActorId actorId, bool isEscape) = 0;
    virtual void OnMatchCompleted() = 0;
};

/// The places in a server frame where features put their systems. A feature chooses the kind of place; where each place
/// lies is decided in server_order.cpp. Within a slot, systems run in the order they were added.
struct ServerGamePipeline {
    SystemSlot<ISpawnRootSystem> spawnRoots;
    SystemSlot<ISpawnChildrenSystem> spawnChildren;
    SystemSlot<ISpawnEnrichSystem> spawnEnrich;
    SystemSlot<IExecuteSystem> initPartOf;
    SystemSlot<IExecuteSystem> execute;
    SystemSlot<IExecuteSystem> dealDamage;
    SystemSlot<IExecuteSystem> serviceAbility;
    SystemSlot<IExecuteSystem> onDamage;
    SystemSlot<IExecuteSystem> serviceZone;
    SystemSlot<IExecuteSystem> onDead;
    SystemSlot<IServerMatchCompletedSystem> matchCompleted;
    SystemSlot<IExecuteSystem> cleanupOnDead;
    SystemSlot<IExecuteSystem> cleanup;
    SystemSlot<ISystem> events;
};

} // namespace Qel::Lumo::Shared
