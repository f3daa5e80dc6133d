#pragma once

#include <iosfwd>
#include <string>

#include "platform/math/vector.h"

namespace Qel::Platform {

/// A rotation; the identity by default. Angles are degrees, clockwise when looking against the axis.
struct Quaternion {
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 1;

    static const Quaternion Identity;

    /// Turns about z, then x, then y.
    static Quaternion Euler(Vector3 degrees);
    static Quaternion Euler(float x, float y, float z) { return Euler({x, y, z}); }

    /// The identity for a zero axis.
    static Quaternion AngleAxis(float degrees, Vector3 axis);

    /// Points z along `forward` and y as near to `up` as it can; the identity for a zero `forward`.
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::Up);

    /// The shortest turn from one direction to the other.
    static Quaternion FromTo(Vector3 from, Vector3 to);

    /// Each in [0, 360), such that `Euler` gives this rotation back.
    Vector3 EulerAngles() const;

    /// The angle in [0, 360] and a unit axis.
    void ToAngleAxis(float& degrees, Vector3& axis) const;

    std::string ToString() const;

    /// Applies `b` first, then `a`.
    friend constexpr Quaternion operator*(Quaternion a, Quaternion b) {
        return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
                a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
    }

    friend constexpr Vector3 operator*(Quaternion rotation, Vector3 v) {
        const Vector3 axis{rotation.x, rotation.y, rotation.z};
        const Vector3 twice = Cross(axis, v) * 2;
        return v + twice * rotation.w + Cross(axis, twice);
    }

    constexpr Quaternion& operator*=(Quaternion other) { return *this = *this * other; }
};

inline constexpr Quaternion Quaternion::Identity{};

constexpr float Dot(Quaternion a, Quaternion b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}

/// Tolerant equality of unit quaternions; see `Identical` for the exact one.
constexpr bool operator==(Quaternion a, Quaternion b) {
    constexpr float Tolerance = 1e-6F;
    return Dot(a, b) > 1 - Tolerance;
}

constexpr bool Identical(Quaternion a, Quaternion b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

constexpr Quaternion Inverse(Quaternion rotation) {
    return {-rotation.x, -rotation.y, -rotation.z, rotation.w};
}

/// The identity for a quaternion of no length.
Quaternion Normalized(Quaternion rotation);

/// The degrees of the shortest turn between the two.
float Angle(Quaternion a, Quaternion b);

/// Normalised linear interpolation along the shorter arc.
Quaternion Lerp(Quaternion from, Quaternion to, float t);
Quaternion LerpUnclamped(Quaternion from, Quaternion to, float t);

/// Interpolation at a steady rate along the shorter arc.
Quaternion Slerp(Quaternion from, Quaternion to, float t);
Quaternion SlerpUnclamped(Quaternion from, Quaternion to, float t);

Quaternion RotateTowards(Quaternion current, Quaternion target, float maxDegrees);

std::ostream& operator<<(std::ostream& out, Quaternion rotation);

/// [x, y, z, w], or three Euler angles.
void DescribeValue(Fields& fields, Quaternion& rotation);
constexpr bool FieldCopiedAsBytes(const Quaternion*) {
    return true;
}

} // namespace Qel::Platform
