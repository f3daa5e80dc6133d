#pragma once

#include <array>
#include <cstdint>

#include "platform/math/quaternion.h"

namespace Qel::Lumo::Shared {

/// The nearest IEEE 754 half, ties to even.
std::uint16_t ToHalf(float value);
/// Treats the highest exponent like any other, so no peer can send an infinity or a NaN: infinity reads as 65,536.
float FromHalf(std::uint16_t half);

/// A unit rotation without its largest component, the other three in 12 bits each.
struct QuantizedRotation {
    std::uint32_t largest = 0; ///< 0 for x to 3 for w
    std::array<std::uint32_t, 3> others{};

    static QuantizedRotation Of(Platform::Quaternion rotation);
    Platform::Quaternion ToQuaternion() const;
};

} // namespace Qel::Lumo::Shared
