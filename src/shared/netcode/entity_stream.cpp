/*
 * Moves components between entities and the wire, and decides which of them travel.
 * AutoReplication fills an entity's sets from the rules of its kinds, WriteEntityComponents writes
 * the components that a set names, and on the receiving side ReadBody and Assign turn a body back
 * into a component. A record can only be read by someone who knows the writer's slot table.
 */
#include "shared/netcode/entity_stream.h"

#include "ecs_world/client_context.h"
#include "ecs_world/server_context.h"
#include "shared/foundation/lumo_exception.h"
#include "shared/netcode/replication_components.h"
#include "shared/netcode/replication_scheme.h"
#include "shared/wire/bit_buffer_serializer.h"
#include "shared/wire/data_stream.h"

namespace Qel::Lumo::Shared {

void EntityStream::WriteEntityComponents(const Entity& entity, const ReplicationSet& components,
                                         BitBufferSerializer& writer) {
    const ContextKind context = entity.Owner().Info().kind;
    // Components that the set names but the entity lacks are left out without a trace. No length
    // is written beside a body, so a reader must know a slot's type to get past it, which is why
    // an unknown slot has to throw.
    for (const ComponentType* type : components.Shortcuts()) {
        if (const int slot = type->IndexIn(context); entity.HasComponent(slot)) {
            writer.WriteInt(slot);
            type->WriteTo(writer, entity.GetComponent(slot));
        }
    }
    writer.WriteInt(EndOfComponents);
}

void EntityStream::ThrowUnexpectedSlot(const ContextInfo& context, int slot) {
    throw LumoException(Format("Unexpected component index (context={0},index={1})", context.name, slot));
}

LooseRecord EntityStream::ReadBody(const ComponentType& type, IDataReader& reader) {
    LooseRecord record = type.Create();
    type.ReadFrom(reader, record.get());
    return record;
}

void EntityStream::Assign(Entity& entity, int slot, const ComponentType& type, const void* source) {
    if (entity.HasComponent(slot)) {
        type.CopyTo(source, entity.GetComponent(slot));
        // The values were already overwritten in place; replacing the component with itself is
        // what reports the change.
        entity.ReplaceComponent(slot, entity.GetComponent(slot));
    } else {
        // A fresh record gives whatever is not replicated its initial value, as the copy covers
        // the replicated state alone.
        const LooseRecord record = type.Create();
        type.CopyTo(source, record.get());
        entity.AddComponent(slot, record.get());
    }
}

template <class E>
AutoReplication<E>::AutoReplication(Context<E>& context) {
    // The pairs hold addresses of groups and rules, so both must outlive this object.
    for (const ReplicationEntityRule& kind : ReplicationScheme::Rules()) {
        if constexpr (std::same_as<E, ServerEntity>) {
            _kinds.emplace_back(&context.GetGroup(kind.ServerMatcher), &kind);
        } else {
            _kinds.emplace_back(&context.GetGroup(kind.ClientMatcher), &kind);
        }
    }
}

template <class E>
void AutoReplication<E>::ApplyAutoReplications() {
    for (const auto& [group, kind] : _kinds) {
        for (E& entity : *group) {
            ReplicationComponent& sets = entity.replication();
            for (const ReplicationComponentRule& rule : kind->Components) {
                // On the server a rule applies if it names a kind, and that kind picks the set. On
                // the client it applies if clients may replicate the component, and the set is
                // then Public.
                if (std::same_as<E, ServerEntity> ? rule.ServerReplicationKind.HasValue() : rule.ClientReplication) {
                    sets.Add(*rule.Component,
                             std::same_as<E, ServerEntity> ? *rule.ServerReplicationKind : ReplicationKind::Public);
                }
                // A component that clients replicate and the server sends as Init is interpolated
                // only if its rule asks for it; one sent as Public is in any case.
                if (rule.ClientReplication &&
                    (rule.ServerReplicationKind == ReplicationKind::Public || rule.ClientInterpolation)) {
                    sets.Interpolation.Add(*rule.Component);
                }
            }
            _applied.push_back(&entity);
        }
    }
    // Only now, since the mark takes an entity out of the groups of all its kinds.
    for (E* entity : _applied) {
        entity->isAutoReplicationApplied(true);
    }
    _applied.clear();
}

// The member bodies are in this source file, so other files can link only against these two
// instantiations.
template class AutoReplication<ClientEntity>;
template class AutoReplication<ServerEntity>;

} // namespace Qel::Lumo::Shared
