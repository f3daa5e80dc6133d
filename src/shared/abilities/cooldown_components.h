#pragma once

#include <vector>

#include "shared/loadout/cooldown_description.h"
#include "shared/wire/wire_fwd.h"

namespace Qel::Lumo::Shared {

/// The cooldown rule of an ability.
struct CooldownDescriptionComponent {
    CooldownDescription value;

    void DescribeWire(WireLayout& wire);
};

/// A simple cooldown as a template's description carries it.
struct SimpleCooldownDescriptionComponent {
    float cooldownTime = 0;

    void DescribeWire(WireLayout& wire);
};

/// A cooldown with charges as a template's description carries it.
struct MultipleCooldownDescriptionComponent {
    float cooldownTime = 0;
    int stackSize = 0;
    float delay = 0;
    bool isSequential = false;

    void DescribeWire(WireLayout& wire);
};

/// The cooldowns of a toggle as a template's description carries them.
struct ToggleCooldownDescriptionComponent {
    float cooldownTimeOnEnable = 0;
    float cooldownTimeOnDisable = 0;

    void DescribeWire(WireLayout& wire);
};

/// A running cooldown: the seconds left, and those it started with.
struct SimpleCooldownComponent {
    float currentTime = 0;
    float fullTime = 0;

    void DescribeWire(WireLayout& wire);
};

/// The seconds until each used charge returns, and until the next use is allowed.
struct MultipleCooldownComponent {
    std::vector<float> timeToExpire;
    float delay = 0;

    void DescribeWire(WireLayout& wire);
};

/// The seconds left of a toggle's two cooldowns.
struct ToggleCooldownComponent {
    float timeToExpireOnEnable = 0;
    float timeToExpireOnDisable = 0;

    void DescribeWire(WireLayout& wire);
};

/// The toggle is on, so its next cooldown is the one for switching off.
struct ToggleCooldownStateComponent {};

} // namespace Qel::Lumo::Shared
