#pragma once

#include "platform/math/color.h"
#include "platform/math/vector.h"
#include "shared/namespaces.h"

namespace Qel::Lumo::Shared {

/// A circle drawn for developers.
struct DebugCircleComponent {
    Vector3 Center;
    float Radius = 0;
    Platform::Color Color;
};

/// A line drawn for developers.
struct DebugLineComponent {
    Vector3 From;
    Vector3 To;
    Platform::Color Color;
};

} // namespace Qel::Lumo::Shared
