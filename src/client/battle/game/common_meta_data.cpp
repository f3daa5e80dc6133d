/*
 * Copies the client and meta entities of one set of contexts into another, component by component.
 * Each source entity gets a newly created counterpart in the target, and the source is only read,
 * so it can serve again for a later copy.
 */
#include "client/battle/game/common_meta_data.h"

#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/meta_context.h"
#include "shared/netcode/replication_components.h"

namespace Qel::Lumo::Client {
namespace {

void CopyComponents(const Entity& source, Entity& target) {
    const ComponentMask& slots = source.Components();
    // Visits only the slots that are set: the search goes on from slot + 1 and ends once it yields
    // Capacity.
    for (int slot = slots.NextFrom(0); slot < ComponentMask::Capacity; slot = slots.NextFrom(slot + 1)) {
        const ComponentType& type = *source.Owner().Info().componentTypes[slot];
        if (&type == &ComponentType::Of<ReplicationComponent>()) {
            target.Replace(source.Get<ReplicationComponent>());
        } else {
            const LooseRecord record = type.Create();
            type.CopyTo(source.GetComponent(slot), record.get());
            target.AddComponent(slot, record.get());
        }
    }
}

template <class TContext>
void CopyEntities(const TContext& source, TContext& target) {
    for (const Entity& entity : source.GetEntities()) {
        CopyComponents(entity, target.CreateEntity());
    }
}

} // namespace

void DefaultCommonMetaData::CopyTo(Contexts& contexts) const {
    CopyEntities(_contexts->client(), contexts.client());
    CopyEntities(_contexts->meta(), contexts.meta());
}

} // namespace Qel::Lumo::Client
