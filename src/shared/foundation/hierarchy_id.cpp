/*
 * Lowers names before making symbols of them, so ids read from fields and ids made in code compare
 * equal.
 */
#include "shared/foundation/hierarchy_id.h"

#include "base/fields.h"
#include "base/text.h"

namespace Qel::Lumo::Shared {

HierarchyId HierarchyId::ValueOf(std::string_view idName) {
    return HierarchyId(Symbol::ValueOf(Text::ToLower(idName)));
}

void DescribeValue(Fields& fields, HierarchyId& id) {
    std::string name = id.ToString();
    fields.Value(name);
    if (fields.IsReading()) {
        // Empty text gives the default id.
        id = name.empty() ? HierarchyId() : HierarchyId::ValueOf(name);
    }
}

} // namespace Qel::Lumo::Shared
