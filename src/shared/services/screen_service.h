#pragma once

#include "platform/math/vector.h"
#include "shared/namespaces.h"

namespace Qel::Lumo::Shared {

/// The size of the screen, in pixels.
class IScreenService {
public:
    virtual ~IScreenService() = default;

    virtual float Width() const = 0;
    virtual float Height() const = 0;
    Vector2 Center() const { return {Width() / 2, Height() / 2}; }
};

} // namespace Qel::Lumo::Shared
