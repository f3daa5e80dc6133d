#pragma once

#include <algorithm>
#include <variant>

namespace Qel::Lumo::Shared {

/// Holds an ability back for a fixed number of seconds.
struct SimpleCooldownDescription {
    float CooldownTime = 0;

    float MinCooldown() const { return CooldownTime; }
    bool operator==(const SimpleCooldownDescription&) const = default;
};

/// Gives an ability charges that return by themselves.
struct MultipleCooldownDescription {
    float CooldownTime = 0; ///< seconds for one charge to return
    int StackSize = 0;
    float Delay = 0;           ///< seconds between two uses
    bool IsSequential = false; ///< charges return one after another, not all at once

    float MinCooldown() const { return CooldownTime; }
    bool operator==(const MultipleCooldownDescription&) const = default;
};

/// Holds a toggle back for different times after switching on and after switching off.
struct ToggleCooldownDescription {
    float CooldownTimeOnEnable = 0;
    float CooldownTimeOnDisable = 0;

    float MinCooldown() const { return std::min(CooldownTimeOnEnable, CooldownTimeOnDisable); }
    bool operator==(const ToggleCooldownDescription&) const = default;
};

/// A cooldown rule of any kind. The order of the kinds is part of the wire format.
using CooldownDescription =
    std::variant<SimpleCooldownDescription, MultipleCooldownDescription, ToggleCooldownDescription>;

/// The shortest hold that the rule can impose, in seconds.
inline float MinCooldown(const CooldownDescription& rule) {
    return std::visit([](const auto& kind) { return kind.MinCooldown(); }, rule);
}

} // namespace Qel::Lumo::Shared
