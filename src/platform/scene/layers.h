#pragma once

#include <cstdint>

namespace Qel::inline Base {
class Fields;
}

namespace Qel::Platform {

inline constexpr int LayerCount = 32;

/// A set of layers, one bit each. Converts from and to its bits, so that masks combine with `|`, `&` and `~`.
struct LayerMask {
    std::int32_t bits = 0;

    static const LayerMask All;

    constexpr LayerMask() = default;
    constexpr LayerMask(std::int32_t layerBits) : bits(layerBits) {}
    constexpr operator std::int32_t() const { return bits; }

    static constexpr LayerMask Of(int layer) { return static_cast<std::int32_t>(1U << layer); }
    constexpr bool Contains(int layer) const { return (bits & Of(layer)) != 0; }
};

inline constexpr LayerMask LayerMask::All{-1};

/// The bits, "all", a layer's name, or a list of layers by name or number.
void DescribeValue(Fields& fields, LayerMask& mask);
constexpr bool FieldCopiedAsBytes(const LayerMask*) {
    return true;
}

} // namespace Qel::Platform
