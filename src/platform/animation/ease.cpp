#include "platform/animation/ease.h"

#include <array>
#include <cmath>

#include "platform/math/scalar.h"

namespace Qel::Platform {
namespace {

/// Four parabolas, each a quarter as high as the one after it.
float InBounce(float t) {
    constexpr std::array Landings{0.0F, 1 / 11.0F, 3 / 11.0F, 7 / 11.0F, 15 / 11.0F};
    constexpr float Steepness = 121.0F / 16;
    const auto next = std::ranges::upper_bound(Landings, t);
    return Steepness * (t - *(next - 1)) * (*next - t);
}

/// The "in" form of each family, in the order of the enumeration. The other two forms are mirrored from it.
constexpr std::array<float (*)(float), 8> Families{
    [](float t) { return 1 - std::cos(t * Pi / 2); },
    [](float t) { return t * t; },
    [](float t) { return t * t * t; },
    [](float t) { return std::exp2(10 * (t - 1)); },
    [](float t) { return t * t * (2.7F * t - 1.7F); },
    [](float t) { return std::exp2(10 * (t - 1)) * std::cos((1 - t) * 2 * Pi / 0.3F); },
    InBounce,
    [](float t) { return t * t * t * t; },
};

} // namespace

float Eased(Ease ease, float t) {
    if (ease == Ease::Linear || !(t > 0 && t < 1)) {
        return Clamp01(t);
    }
    enum Form { In, Out, InOut, FormCount };
    const int index = static_cast<int>(ease == Ease::Unset ? Ease::OutQuad : ease) - static_cast<int>(Ease::InSine);
    const auto in = Families.at(index / FormCount);
    switch (index % FormCount) {
    case In:
        return in(t);
    case Out:
        return 1 - in(1 - t);
    default:
        return t < 0.5F ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2;
    }
}

} // namespace Qel::Platform
