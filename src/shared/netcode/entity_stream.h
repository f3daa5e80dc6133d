#pragma once

#include "ecs_world/component_type.h"
#include "ecs_world/context.h"
#include "ecs_world/fwd.h"
#include "shared/wire/replication_kind.h"
#include "shared/wire/wire_fwd.h"

namespace Qel::Lumo::Shared {

class ReplicationSet;
struct ReplicationEntityRule;

/// The records in which entities travel: a replication id, then for each component its slot and its body, then an end.
/// The slots are those of the writer's context.
namespace EntityStream {

inline constexpr int EndOfComponents = -1;

/// Those components of the set that the entity has, and the end. Into the bit-packed stream, whose slots go in line.
void WriteEntityComponents(const Entity& entity, const ReplicationSet& components, BitBufferSerializer& writer);

[[noreturn]] void ThrowUnexpectedSlot(const ContextInfo& context, int slot);

/// The type in a slot that a peer has named. Throws unless there is one that travels. In line, since each record of
/// every state and upload asks.
inline const ComponentType& TypeAt(const ContextInfo& context, int slot) {
    if (slot < 0 || slot >= std::ssize(context.componentTypes) || !context.componentTypes[slot]->IsReplicated())
        [[unlikely]] {
        ThrowUnexpectedSlot(context, slot);
    }
    return *context.componentTypes[slot];
}
LooseRecord ReadBody(const ComponentType& type, IDataReader& reader);

/// Gives the entity a copy of a record's replicated state, and reports it as added or replaced.
void Assign(Entity& entity, int slot, const ComponentType& type, const void* source);

} // namespace EntityStream

/// Keeps the replication sets of the client's or the server's entities in line with the rules of their kinds.
template <class E>
class AutoReplication {
public:
    explicit AutoReplication(Context<E>& context);
    void ApplyAutoReplications();

private:
    std::vector<std::pair<Group<E>*, const ReplicationEntityRule*>> _kinds;
    std::vector<E*> _applied;
};

} // namespace Qel::Lumo::Shared
