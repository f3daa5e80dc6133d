#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <utility>

#include "base/hash.h"
#include "base/numbers.h"

namespace Qel::Meta::Engine {

/// Counts the states of a player, a lobby or the game configuration.
struct Version {
    std::int32_t Value = 0;

    constexpr Version() = default;
    constexpr explicit Version(std::int32_t value) : Value(value) {}

    constexpr Version Next() const { return Version(WrappingAdd(Value, 1)); }
    std::size_t GetHashCode() const { return static_cast<std::size_t>(Value); }
    std::string ToString() const { return std::to_string(Value); }

    auto operator<=>(const Version&) const = default;
};

/// A value with the version that it stands for.
template <class T>
struct Versioned {
    T Value;
    Engine::Version Version;

    Versioned NextWith(T value) const { return {std::move(value), Version.Next()}; }
    bool HasSameVersionAs(const Versioned& other) const { return Version == other.Version; }
    std::strong_ordering CompareTo(const Versioned& other) const { return Version <=> other.Version; }

    bool operator==(const Versioned&) const = default;
};

} // namespace Qel::Meta::Engine
