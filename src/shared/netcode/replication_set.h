#pragma once

#include <bitset>
#include <span>
#include <vector>

#include "ecs_world/component_type.h"

namespace Qel::Lumo::Shared {

/// A set of component types in the order they were first added, which is the order they are sent in.
class ReplicationSet {
public:
    /// No table has more types than this.
    static constexpr std::size_t Capacity = 512;

    void Add(const ComponentType& type);
    void AddRange(const ReplicationSet& other);
    void Remove(const ComponentType& type);
    void Clear();

    bool Contains(const ComponentType& type) const { return _set.test(type.InternalIndex()); }
    std::span<const ComponentTypeShortcut> Shortcuts() const { return _shortcuts; }
    int Count() const { return static_cast<int>(_shortcuts.size()); }
    bool IsEmpty() const { return _shortcuts.empty(); }

private:
    std::bitset<Capacity> _set;
    std::vector<ComponentTypeShortcut> _shortcuts;
};

} // namespace Qel::Lumo::Shared
