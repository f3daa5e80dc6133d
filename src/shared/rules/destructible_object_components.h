#pragma once

#include <cstdint>
#include <string>

#include "shared/wire/wire_fwd.h"

namespace Qel::Lumo::Shared {

/// A map object that weapons can destroy: the unique name of its scene object, and its hit points when whole.
struct DestructibleObjectComponent {
    std::string id;
    std::uint32_t hitPoints = 0;

    void DescribeWire(WireLayout& wire);
};

} // namespace Qel::Lumo::Shared
