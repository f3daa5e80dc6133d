#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <string>
#include <utility>

#include "base/hash.h"

namespace Qel::inline Base {

/// The xorshift128 generator. Its sequence is pinned: client and server predict each other's draws from a seed.
class Random {
public:
    /// Seeded from the process's seed, so that a run repeats after `Reseed`.
    Random();
    explicit Random(std::int32_t seed);

    /// Fixes the process's seed and restarts this thread's `Shared`. Until then the seed is unpredictable.
    static void Reseed(std::int32_t seed);

    /// This thread's generator, for draws that need no sequence of their own.
    static Random& Shared();

    std::uint32_t NextUInt();

    /// Upper bounds are exclusive; an empty range gives its lower bound.
    int Next();
    int Next(int max) { return Next(0, max); }
    int Next(int min, int max);
    double NextDouble();
    float NextFloat();
    float NextFloat(float min, float max) { return min + (max - min) * NextFloat(); }

    template <class List>
    void Shuffle(List& list) {
        for (int i = static_cast<int>(std::size(list)) - 1; i > 0; --i) {
            std::swap(list[i], list[Next(i + 1)]);
        }
    }

private:
    std::array<std::uint32_t, 4> _state;
};

/// A 128-bit identifier drawn from the system's entropy, whatever the process's seed.
struct Guid {
    std::array<std::uint8_t, 16> bytes{};

    static Guid NewGuid();

    /// Lower-case digits in hyphenated groups; the style "N" leaves the hyphens out.
    std::string ToString(std::string_view style = {}) const;
    std::size_t GetHashCode() const { return HashOf(ToString("N")); }
    auto operator<=>(const Guid&) const = default;
};

} // namespace Qel::inline Base
