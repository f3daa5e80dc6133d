#pragma once

#include <optional>
#include <string_view>

#include "platform/math/color.h"
#include "platform/math/vector.h"

namespace Qel::Platform {

/// A component with named values that clips and tweens can drive, such as "alpha" or "color".
/// A number travels in x; a colour as (r, g, b, a).
class IAnimatable {
public:
    virtual ~IAnimatable() = default;

    /// Nothing for a name that it does not have.
    virtual std::optional<Vector4> AnimatedValue(std::string_view property) const = 0;
    virtual void SetAnimatedValue(std::string_view property, Vector4 value) = 0;
};

/// Hears the events of the clips that are played on its object.
class IAnimationEventReceiver {
public:
    virtual ~IAnimationEventReceiver() = default;
    virtual void OnAnimationEvent(std::string_view name, std::string_view argument) = 0;
};

constexpr Vector4 ToVector(Color color) {
    return {color.r, color.g, color.b, color.a};
}

constexpr Color ToColor(Vector4 v) {
    return {v.x, v.y, v.z, v.w};
}

} // namespace Qel::Platform
