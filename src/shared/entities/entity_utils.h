#pragma once

// Entities of every context: their core records, components by type, twins, replication marks, scheduled ends, events
// and logs.

#include "base/maybe.h"
#include "ecs_world/context.h"
#include "shared/foundation/identities.h"
#include "shared/wire/replication_kind.h"

namespace Qel::Lumo::Shared {

/// Components by type, on an entity of any context.
namespace EntityUtils {

int GetComponentIndex(const Entity& entity, const ComponentType& type);

void* GetOrAdd(Entity& entity, const ComponentType& type, Maybe<ReplicationKind> kind = {});
/// The entity's record, added with its initial values if it was missing. With a kind, it is marked for replication.
/// Give an indexed component its key through `Add` or `Replace`: an index does not see writes into the record.
template <class Record>
Record& GetOrAdd(Entity& entity, Maybe<ReplicationKind> kind = {}) {
    return *static_cast<Record*>(GetOrAdd(entity, ComponentType::Of<Record>(), kind));
}

/// Adds a record for the caller to fill; throws when the entity has one.
template <class Record>
Record& AddButNotFill(Entity& entity) {
    entity.AddComponent(GetComponentIndex(entity, ComponentType::Of<Record>()));
    return entity.Get<Record>();
}

void* AddOrReplaceWith(Entity& entity, const ComponentType& type, const void* source);
/// Copies the replicated state of `source` into the entity's record. One that was there is not reported as replaced.
template <class Record>
Record& AddOrReplaceWith(Entity& entity, const Record& source) {
    return *static_cast<Record*>(AddOrReplaceWith(entity, ComponentType::Of<Record>(), &source));
}

template <class Record>
void SafeRemoveComponent(Entity& entity) {
    entity.SetFlag(GetComponentIndex(entity, ComponentType::Of<Record>()), false);
}

} // namespace EntityUtils

/// What a new child takes from its parent besides the owner.
struct Inherit {
    bool team = false;
    bool ai = false;
};

namespace ContextCompanion {

/// Makes `child` a child of `parent`, which must have an owner and an identity.
void Adopt(Entity& child, Maybe<RukEntityId> id, const Entity& parent, Inherit inherit);

template <class E>
E& CreateWithParent(Context<E>& context, Maybe<RukEntityId> id, const E& parent, Inherit inherit = {}) {
    E& child = context.CreateEntity();
    Adopt(child, id, parent, inherit);
    return child;
}

template <class E>
E& CreateWithParent(Context<E>& context, IEntityIdentityFactory& ids, const E& parent, Inherit inherit = {}) {
    return CreateWithParent(context, ids.Next(), parent, inherit);
}

/// A child without an identity of its own.
template <class E>
E& CreateWithParent(Context<E>& context, const E& parent, Inherit inherit = {}) {
    return CreateWithParent(context, std::nullopt, parent, inherit);
}

} // namespace ContextCompanion

} // namespace Qel::Lumo::Shared
