#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/enum_names.h"
#include "shared/foundation/symbol.h"

namespace Qel::inline Base {
class Fields;
}

namespace Qel::Lumo::Shared {

/// What a named place inside a view or a battle scene is for.
enum class HierarchyNodeTag : std::int32_t { Weapon, Ability, AnimatableObject, Waypoint, ContestZoneTrigger };
QEL_ENUM_NAMES(HierarchyNodeTag, Weapon, Ability, AnimatableObject, Waypoint, ContestZoneTrigger);

/// The name of a place inside a view or a battle scene. Letter case does not matter.
class HierarchyId {
public:
    HierarchyId() = default;

    static HierarchyId ValueOf(std::string_view idName);

    /// In lower case.
    std::string_view Name() const { return _name.Value(); }
    std::string ToString() const { return _name.ToString(); }

    bool operator==(const HierarchyId&) const = default;
    int GetHashCode() const { return _name.GetHashCode(); }

private:
    explicit HierarchyId(Symbol name) : _name(name) {}

    Symbol _name;
};

void DescribeValue(Fields& fields, HierarchyId& id);

/// What a node is registered under.
struct HierarchyEntryKey {
    HierarchyId Id;
    HierarchyNodeTag NodeTag = HierarchyNodeTag::Weapon;

    bool operator==(const HierarchyEntryKey&) const = default;
    std::size_t GetHashCode() const { return HashOf(Id, NodeTag); }
};

} // namespace Qel::Lumo::Shared
