#pragma once

#include "platform/math/quaternion.h"
#include "platform/math/vector.h"
#include "shared/namespaces.h"
#include "shared/wire/wire_fwd.h"

namespace Qel::Lumo::Shared {

/// World position, in metres. Interpolation runs on past the last state.
struct PositionComponent {
    Vector3 value;

    void DescribeWire(WireLayout& wire);
};

/// Where the entity faces, as a unit vector.
struct DirectionComponent {
    Vector3 value;
};

/// Metres per second.
struct VelocityComponent {
    Vector3 value;
};

/// World rotation of the body.
struct BodyRotationComponent {
    Quaternion value;
};

/// World rotation of the tower.
struct TowerRotationComponent {
    Quaternion value;
};

/// Where the entity looks.
struct ViewDirectionComponent {
    Vector3 value;
};

/// Where an interpolated entity was in the previous frame.
struct LastPositionComponent {
    Vector3 value;
};

} // namespace Qel::Lumo::Shared
