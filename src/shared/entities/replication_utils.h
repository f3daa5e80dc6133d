#pragma once

#include "ecs_world/component_type.h"
#include "ecs_world/fwd.h"
#include "shared/wire/replication_kind.h"

namespace Qel::Lumo::Shared {

struct ReplicationComponent;

/// Marks entities of the client, server and meta contexts for replication.
namespace ReplicationUtils {

/// Makes the entity replicated, so that the rules of its kind apply to it.
ReplicationComponent& AddReplication(Entity& entity);
/// Also sends a component that those rules do not list.
ReplicationComponent& AddReplication(Entity& entity, const ComponentType& type, ReplicationKind kind);

template <class Record>
ReplicationComponent& AddReplication(Entity& entity, ReplicationKind kind) {
    return AddReplication(entity, ComponentType::Of<Record>(), kind);
}

/// Has the rules applied again. This happens by itself when the entity gains the marker of another kind.
void DropAutoReplication(Entity& entity);

} // namespace ReplicationUtils

} // namespace Qel::Lumo::Shared
