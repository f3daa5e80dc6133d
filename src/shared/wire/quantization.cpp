/*
 * Converts floats to and from 16-bit halves, and rotations to and from an index with three small
 * integers. The half conversions work on the bits of the magnitude and carry the sign separately.
 * A rotation loses its largest component in Of, and ToQuaternion recovers it from the unit length,
 * so the input has to be normalized.
 */
#include "shared/wire/quantization.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "base/numbers.h"
#include "shared/foundation/lumo_exception.h"

namespace Qel::Lumo::Shared {
namespace {

constexpr int HalfMantissaBits = 10;
constexpr int DroppedMantissaBits = 13;
constexpr std::uint32_t HalfSign = 0x8000;
constexpr std::uint32_t HalfInfinity = 0x7C00;
constexpr std::uint32_t HalfMantissa = 0x03FF;
// Moves the exponent from a bias of 127 to one of 15. For 1.0 the bits 0x3F800000 >> 13 are
// 0x1FC00, and less 0x1C000 that is 0x3C00.
constexpr std::uint32_t ExponentRebias = (127 - 15) << HalfMantissaBits;
constexpr float SmallestNormalHalf = 0x1p-14F;
constexpr float SubnormalHalfStep = 0x1p-24F;

// Zero maps to 2048, and the factor below is a little above the true limit, so a component at the
// limit stays under 4096 and fits 12 bits.
constexpr float RotationMidpoint = 2048;
/// No component but the largest can exceed one over the square root of two.
constexpr float RotationUnpack = 0.70710689F;
constexpr float RotationPack = 1 / RotationUnpack;

std::uint32_t HalfMagnitude(float magnitude) {
    const auto bits = std::bit_cast<std::uint32_t>(magnitude);
    if (std::isnan(magnitude)) {
        // At least one mantissa bit must stay set, or the NaN would turn into an infinity.
        return HalfInfinity | std::max(bits >> DroppedMantissaBits & HalfMantissa, 1U);
    }
    if (magnitude < SmallestNormalHalf) {
        // Subnormal halves are plain multiples of the step. A value that rounds up to 1024 becomes
        // 0x0400, which is just the smallest normal half.
        return static_cast<std::uint32_t>(std::nearbyint(magnitude / SubnormalHalfStep));
    }
    // Adding just under a half, and one more for an odd result, rounds to nearest with ties to even.
    const std::uint32_t rounded = bits + (1U << (DroppedMantissaBits - 1)) - 1 + (bits >> DroppedMantissaBits & 1);
    // A carry out of the mantissa correctly raises the exponent: 65,520 rounds up to 0x7C00, and
    // anything larger is held there.
    return std::min((rounded >> DroppedMantissaBits) - ExponentRebias, HalfInfinity);
}

} // namespace

std::uint16_t ToHalf(float value) {
    return static_cast<std::uint16_t>((std::signbit(value) ? HalfSign : 0) | HalfMagnitude(std::abs(value)));
}

float FromHalf(std::uint16_t half) {
    const std::uint32_t bits = half & ~HalfSign;
    const float magnitude = bits <= HalfMantissa ? static_cast<float>(bits) * SubnormalHalfStep
                                                 : std::bit_cast<float>((bits + ExponentRebias) << DroppedMantissaBits);
    return (half & HalfSign) != 0 ? -magnitude : magnitude;
}

QuantizedRotation QuantizedRotation::Of(Platform::Quaternion rotation) {
    const std::array components{rotation.x, rotation.y, rotation.z, rotation.w};
    const auto largest = std::ranges::max_element(components, {}, [](float value) { return std::abs(value); });
    // A rotation and its negation are the same, so the dropped component can always be taken as positive.
    const float scale = (*largest < 0 ? -RotationPack : RotationPack) * RotationMidpoint;
    QuantizedRotation result{.largest = static_cast<std::uint32_t>(largest - components.begin())};
    auto other = result.others.begin();
    for (const float& component : components) {
        // The dropped component is told by its address, not its value: with four components of 0.5
        // only the first is left out, and the others are stored as 3496.
        if (&component != largest) {
            *other++ = SaturatingCast<std::uint32_t>(component * scale + RotationMidpoint);
        }
    }
    return result;
}

Platform::Quaternion QuantizedRotation::ToQuaternion() const {
    std::array<float, 4> components{};
    if (largest >= components.size()) {
        throw LumoException("A quantized rotation names no component as its largest.");
    }
    float sumOfSquares = 0;
    for (std::size_t i = 0; i < others.size(); ++i) {
        const float component = (static_cast<float>(others[i]) - RotationMidpoint) * RotationUnpack / RotationMidpoint;
        // Skips the gap left by the dropped component: with largest 1, the three go to 0, 2 and 3.
        components[i < largest ? i : i + 1] = component;
        sumOfSquares += component * component;
    }
    // Rounding, or three received numbers that are too large together, can bring the sum above 1;
    // the root is then taken of 0 instead of a negative number.
    components[largest] = std::sqrt(std::max(1 - sumOfSquares, 0.0F));
    return {components[0], components[1], components[2], components[3]};
}

} // namespace Qel::Lumo::Shared
