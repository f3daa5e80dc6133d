/*
 * Decides whether a field has changed, exactly or within a tolerance, and computes its value
 * between two states. The overloads for lists apply the float rule to each pair of entries, and
 * lists of different lengths never match.
 */
#include "shared/wire/wire_comparisons.h"

#include "base/numbers.h"

namespace Qel::Lumo::Shared {

bool AreIdentical(float a, float b) {
    // NaN is unequal to itself, so without the second test a field that stays NaN would always
    // look changed. Zero and negative zero count as identical.
    return a == b || (std::isnan(a) && std::isnan(b));
}

bool AreIdentical(Vector2 a, Vector2 b) {
    return Identical(a, b);
}

bool AreIdentical(Vector3 a, Vector3 b) {
    return Identical(a, b);
}

bool AreIdentical(Quaternion a, Quaternion b) {
    return AreIdentical(a.x, b.x) && AreIdentical(a.y, b.y) && AreIdentical(a.z, b.z) && AreIdentical(a.w, b.w);
}

bool AreIdentical(const std::vector<float>& a, const std::vector<float>& b) {
    return std::ranges::equal(a, b, [](float x, float y) { return AreIdentical(x, y); });
}

bool AreWithin(float a, float b, float tolerance) {
    // A NaN on either side makes this false.
    return std::abs(a - b) <= tolerance;
}

bool AreWithin(const std::vector<float>& a, const std::vector<float>& b, float tolerance) {
    return std::ranges::equal(a, b, [tolerance](float x, float y) { return AreWithin(x, y, tolerance); });
}

std::uint8_t Blend(std::uint8_t start, std::uint8_t end, float progress) {
    // From 10 to 20 at 0.27 the blend is 12.7, which gives 13 here but 12 for the larger integers.
    return SaturatingCast<std::uint8_t>(Round(Lerp(start, end, progress)));
}

std::int32_t Blend(std::int32_t start, std::int32_t end, float progress) {
    // Above 2^24 a float cannot hold every integer, so 16,777,217 blends as 16,777,216. The
    // largest int becomes 2^31, which a plain cast could not convert back.
    return SaturatingCast(Lerp(static_cast<float>(start), static_cast<float>(end), progress));
}

std::uint32_t Blend(std::uint32_t start, std::uint32_t end, float progress) {
    return SaturatingCast<std::uint32_t>(Lerp(static_cast<float>(start), static_cast<float>(end), progress));
}

float Blend(float start, float end, float progress) {
    return Lerp(start, end, progress);
}

Vector3 Blend(Vector3 start, Vector3 end, float progress) {
    return Lerp(start, end, progress);
}

Quaternion Blend(Quaternion start, Quaternion end, float progress) {
    return Lerp(start, end, progress);
}

} // namespace Qel::Lumo::Shared
