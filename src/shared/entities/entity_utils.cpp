/*
 * Handles components whose type is known only at run time, through the slot that the type has for
 * the entity, and fills in the core records of new children. The typed templates of the header
 * cast the untyped records that come from here.
 */
#include "shared/entities/entity_utils.h"

#include "shared/bots/ai_components.h"
#include "shared/entities/core_components.h"
#include "shared/entities/replication_utils.h"

namespace Qel::Lumo::Shared {

int EntityUtils::GetComponentIndex(const Entity& entity, const ComponentType& type) {
    return entity.IndexOf(type);
}

void* EntityUtils::GetOrAdd(Entity& entity, const ComponentType& type, Maybe<ReplicationKind> kind) {
    const int slot = entity.IndexOf(type);
    // The mark is added even when the component is there already.
    if (kind) {
        ReplicationUtils::AddReplication(entity, type, *kind);
    }
    if (!entity.HasComponent(slot)) {
        entity.AddComponent(slot);
    }
    return entity.GetComponent(slot);
}

void* EntityUtils::AddOrReplaceWith(Entity& entity, const ComponentType& type, const void* source) {
    void* record = GetOrAdd(entity, type);
    type.CopyTo(source, record);
    // The copy writes straight into the record, which an index does not notice, so the entity has
    // to be indexed again by its new key.
    entity.Reindex(entity.IndexOf(type));
    return record;
}

void ContextCompanion::Adopt(Entity& child, Maybe<RukEntityId> id, const Entity& parent, Inherit inherit) {
    child.Replace(parent.Get<OwnerIdComponent>());
    child.Replace(ParentComponent{parent.Get<EntityIdentityComponent>().value});
    if (id) {
        child.Replace(EntityIdentityComponent{*id});
    }
    if (inherit.team && parent.Has<TeamComponent>()) {
        child.Replace(parent.Get<TeamComponent>());
    }
    // Unlike the team, the copied brain is also marked for replication, as public.
    if (inherit.ai && parent.Has<AiBrainComponent>()) {
        child.Replace(parent.Get<AiBrainComponent>());
        ReplicationUtils::AddReplication<AiBrainComponent>(child, ReplicationKind::Public);
    }
}

} // namespace Qel::Lumo::Shared
