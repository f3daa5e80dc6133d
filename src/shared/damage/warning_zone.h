#pragma once

#include "platform/math/vector.h"
#include "shared/namespaces.h"

namespace Qel::Lumo::Shared {

/// An area that a boss is about to strike.
class IWarningZone {
public:
    virtual ~IWarningZone() = default;
    virtual bool IsInside(Vector3 position) const = 0;
};

} // namespace Qel::Lumo::Shared
