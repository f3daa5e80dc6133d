#pragma once

namespace Qel::Meta::Engine {

/// The result of work that has none.
struct Unit {
    static const Unit Instance;

    bool operator==(const Unit&) const = default;
};

inline constexpr Unit Unit::Instance{};

} // namespace Qel::Meta::Engine
