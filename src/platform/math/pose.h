#pragma once

#include "platform/math/quaternion.h"

namespace Qel::Platform {

/// A placement in space: scale, then rotation, then translation. It cannot shear.
struct Pose {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale = Vector3::One;

    constexpr Vector3 TransformVector(Vector3 local) const { return rotation * Scale(scale, local); }
    constexpr Vector3 TransformPoint(Vector3 local) const { return position + TransformVector(local); }

    constexpr Vector3 InverseTransformVector(Vector3 outer) const { return Unscale(Inverse(rotation) * outer); }
    constexpr Vector3 InverseTransformPoint(Vector3 outer) const { return InverseTransformVector(outer - position); }

    /// Divides by the scale; an axis that is scaled to nothing gives 0.
    constexpr Vector3 Unscale(Vector3 v) const {
        return {scale.x == 0 ? 0 : v.x / scale.x, scale.y == 0 ? 0 : v.y / scale.y, scale.z == 0 ? 0 : v.z / scale.z};
    }

    /// `outer` as seen from inside this pose: `pose * pose.ToLocal(outer)` is `outer`.
    constexpr Pose ToLocal(const Pose& outer) const {
        return {InverseTransformPoint(outer.position), Inverse(rotation) * outer.rotation, Unscale(outer.scale)};
    }

    friend constexpr Pose operator*(const Pose& parent, const Pose& child) {
        return {parent.TransformPoint(child.position), parent.rotation * child.rotation,
                Scale(parent.scale, child.scale)};
    }
};

} // namespace Qel::Platform
