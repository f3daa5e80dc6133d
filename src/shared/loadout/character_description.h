#pragma once

#include <cstdint>
#include <vector>

#include "shared/loadout/ability_description.h"

namespace Qel::Lumo::Shared {

/// What a robot's template says about the robot. Its view controller implements this.
class ICharacterDescription {
public:
    virtual ~ICharacterDescription() = default;
    virtual std::uint32_t HitPoints() const = 0;
    /// Slot n is entry n - 1.
    virtual const std::vector<CharacterAbilitySlot>& Abilities() const = 0;
};

} // namespace Qel::Lumo::Shared
