#pragma once

#include <string>

#include "base/fields.h"

namespace Qel::Platform {

/// A picture by name: an icon ("sword"), the portrait of a template ("model:Characters/scout"), or what a camera
/// renders ("texture:Minimap"). The empty name is no picture.
struct Sprite {
    std::string name;

    explicit operator bool() const { return !name.empty(); }
    bool IsIcon() const { return !name.empty() && name.find(':') == std::string::npos; }
    bool operator==(const Sprite&) const = default;
    const std::string& ToString() const { return name; }
};

inline void DescribeValue(Fields& fields, Sprite& sprite) {
    fields.Value(sprite.name);
}

/// A copy takes the name as a text of its own.
inline void CopyThroughTape(Fields& fields, Sprite& sprite) {
    fields("name", sprite.name);
}

} // namespace Qel::Platform
