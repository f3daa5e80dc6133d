#pragma once

#include <concepts>
#include <cstddef>
#include <functional>
#include <utility>

namespace Qel::inline Base {

/// A type becomes usable as a key of any hashed container by having `GetHashCode()`.
template <class T>
concept SelfHashing = requires(const T& value) {
    { value.GetHashCode() } -> std::integral;
};

/// Folds the hashes of several members into one.
template <class... Ts>
std::size_t HashOf(const Ts&... values) {
    std::size_t hash = 0;
    ((hash = (hash * 397) ^ std::hash<Ts>{}(values)), ...);
    return hash;
}

} // namespace Qel::inline Base

template <Qel::SelfHashing T>
struct std::hash<T> {
    std::size_t operator()(const T& value) const { return static_cast<std::size_t>(value.GetHashCode()); }
};
