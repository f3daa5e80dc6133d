#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "base/ordered_map.h"
#include "platform/math/quaternion.h"
#include "shared/namespaces.h"

namespace Qel::Lumo::Shared {

// Whether a field is unchanged. A float is, when it stays NaN; a vector with a NaN never is. The order in which the
// entries of a set or map were added does not count.

template <class T>
bool AreIdentical(const T& a, const T& b) {
    return a == b;
}

class RukActorId;
class RukEntityId;

/// Whether `AreIdentical` holds exactly when the bytes are the same, so that neighbouring fields can be compared at
/// once.
template <class T>
inline constexpr bool IsComparedByBytes = std::is_integral_v<T> || std::is_enum_v<T>;
template <>
inline constexpr bool IsComparedByBytes<RukActorId> = true;
template <>
inline constexpr bool IsComparedByBytes<RukEntityId> = true;

bool AreIdentical(float a, float b);
bool AreIdentical(Vector2 a, Vector2 b);
bool AreIdentical(Vector3 a, Vector3 b);
bool AreIdentical(Quaternion a, Quaternion b);
bool AreIdentical(const std::vector<float>& a, const std::vector<float>& b);

template <class T>
bool AreIdentical(const OrderedSet<T>& a, const OrderedSet<T>& b) {
    return a.size() == b.size() && std::ranges::all_of(a, [&](const T& entry) { return b.contains(entry); });
}

template <class Key, class Value>
bool AreIdentical(const OrderedMap<Key, Value>& a, const OrderedMap<Key, Value>& b) {
    // A copy has the same order, and walking both is much quicker than searching.
    return a == b || (a.size() == b.size() && std::ranges::all_of(a, [&](const auto& entry) {
                          const Value* other = b.Find(entry.first);
                          return other != nullptr && *other == entry.second;
                      }));
}

/// Whether they differ by at most the tolerance.
bool AreWithin(float a, float b, float tolerance);
bool AreWithin(const std::vector<float>& a, const std::vector<float>& b, float tolerance);

// A field between two states, with the progress clamped to 0..1. Numbers are blended in single precision; a byte is
// then rounded, and a larger integer truncated.

std::uint8_t Blend(std::uint8_t start, std::uint8_t end, float progress);
std::int32_t Blend(std::int32_t start, std::int32_t end, float progress);
std::uint32_t Blend(std::uint32_t start, std::uint32_t end, float progress);
float Blend(float start, float end, float progress);
Vector3 Blend(Vector3 start, Vector3 end, float progress);
Quaternion Blend(Quaternion start, Quaternion end, float progress);

} // namespace Qel::Lumo::Shared
