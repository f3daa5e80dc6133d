/*
 * Holds each type both as a bit, for quick lookup, and in a list, for order; the two change
 * together and must stay in step.
 */
#include "shared/netcode/replication_set.h"

namespace Qel::Lumo::Shared {

void ReplicationSet::Add(const ComponentType& type) {
    if (!Contains(type)) {
        _set.set(type.InternalIndex());
        _shortcuts.push_back(&type);
    }
}

void ReplicationSet::AddRange(const ReplicationSet& other) {
    for (const ComponentTypeShortcut type : other._shortcuts) {
        Add(*type);
    }
}

void ReplicationSet::Remove(const ComponentType& type) {
    if (Contains(type)) {
        _set.reset(type.InternalIndex());
        // The others keep their order; a type added again goes to the end.
        std::erase(_shortcuts, &type);
    }
}

void ReplicationSet::Clear() {
    _set.reset();
    _shortcuts.clear();
}

} // namespace Qel::Lumo::Shared
