#pragma once

#include <array>
#include <cstddef>

#include "platform/scene/field_copier.h"

namespace Qel::Platform {

/// For a component's own members that refer to no object but are not plain bytes (texts, lists, curves): `describe`
/// lists them, unless this walk is a copy, in which the twin assigns each from the original's. Only where they lie
/// passes through the copy: the copier reads each twin's fields right after writing its original's, which meanwhile
/// holds them still. A value stowed apart cost a copy of each to the heap and a second one back.
template <class Describe, class... Values>
void DescribeFromOriginal(Fields& fields, Describe&& describe, Values&... values) {
    if (FieldCopier::Of(fields) == nullptr) {
        describe();
        return;
    }
    std::array<const void*, sizeof...(Values)> places{static_cast<const void*>(&values)...};
    FieldCopier::Plain(fields, places, [] {});
    if (fields.IsReading()) {
        std::size_t place = 0;
        ((values = *static_cast<const Values*>(places[place++])), ...);
    }
}

} // namespace Qel::Platform
