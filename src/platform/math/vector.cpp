/*
 * Measures, projects, turns and smooths vectors. `SlerpUnclamped` and `RotateTowards` take an
 * angle from `Angle`, let `TurnedTowards` rotate the unit direction through a quaternion, and
 * scale the result by a length worked out separately. Angles are in degrees, save for the limit of
 * `RotateTowards`. Nothing is kept between calls; the velocity of `SmoothDamp` belongs to the
 * caller.
 */
#include "platform/math/vector.h"

#include <array>
#include <ostream>

#include <fmt/format.h>

#include "platform/math/quaternion.h"

namespace Qel::Platform {
namespace {

constexpr std::array Axes{&Vector3::x, &Vector3::y, &Vector3::z};

/// `from`, turned by some degrees in the plane that it shares with `to`, as a unit vector.
Vector3 TurnedTowards(Vector3 from, Vector3 to, float degrees) {
    const Vector3 direction = Normalized(from);
    const Vector3 axis = Normalized(Cross(direction, Normalized(to)));
    // Parallel and opposite directions have no cross product to turn about, so a perpendicular
    // stands in; opposite ones can then still make their half turn.
    return Quaternion::AngleAxis(degrees, axis == Vector3::Zero ? AnyPerpendicular(from) : axis) * direction;
}

} // namespace

std::string Vector2::ToString() const {
    return fmt::format("({:.2f}, {:.2f})", x, y);
}

float& Vector3::operator[](int axis) {
    return this->*Axes.at(axis);
}

float Vector3::operator[](int axis) const {
    return this->*Axes.at(axis);
}

std::string Vector3::ToString() const {
    return fmt::format("({:.2f}, {:.2f}, {:.2f})", x, y, z);
}

bool IsFinite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

float Angle(Vector2 from, Vector2 to) {
    return Angle(Vector3{from.x, from.y, 0}, Vector3{to.x, to.y, 0});
}

float Angle(Vector3 from, Vector3 to) {
    const float sine = Length(Cross(from, to));
    const float cosine = Dot(from, to);
    // Sine and cosine both carry the product of the two lengths, which cancels in `atan2`, so the
    // inputs need not be unit vectors.
    return sine == 0 && cosine == 0 ? 0 : std::atan2(sine, cosine) * DegreesPerRadian;
}

float SignedAngle(Vector2 from, Vector2 to) {
    return Angle(from, to) * Sign(from.x * to.y - from.y * to.x);
}

float SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
    return Angle(from, to) * Sign(Dot(axis, Cross(from, to)));
}

float YawOf(Vector3 direction) {
    // With x first, (1, 0, 0) gives 90 and (-1, 0, 0) gives -90; height plays no part.
    return std::atan2(direction.x, direction.z) * DegreesPerRadian;
}

Vector3 Project(Vector3 v, Vector3 onto) {
    const float lengthSquared = LengthSquared(onto);
    // Guards the division. A zero `onto` gives zero, so `ProjectOnPlane` then returns `v`
    // unchanged.
    return lengthSquared < std::numeric_limits<float>::min() ? Vector3::Zero : onto * (Dot(v, onto) / lengthSquared);
}

Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal) {
    return v - Project(v, planeNormal);
}

Vector3 Reflect(Vector3 direction, Vector3 unitNormal) {
    return direction - unitNormal * (2 * Dot(direction, unitNormal));
}

Vector3 AnyPerpendicular(Vector3 v) {
    const Vector3 direction = Normalized(v);
    const Vector3 candidate = Normalized(ProjectOnPlane(Vector3::Up, direction));
    // Nothing of `Up` is left when `v` is vertical, hence `Right`. A zero `v` gives `Up`.
    return candidate == Vector3::Zero ? Vector3::Right : candidate;
}

Vector3 Slerp(Vector3 from, Vector3 to, float t) {
    return SlerpUnclamped(from, to, Clamp01(t));
}

Vector3 SlerpUnclamped(Vector3 from, Vector3 to, float t) {
    // Zero has no direction to turn from or to, so the straight line is used.
    if (from == Vector3::Zero || to == Vector3::Zero) {
        return LerpUnclamped(from, to, t);
    }
    return TurnedTowards(from, to, Angle(from, to) * t) * LerpUnclamped(Length(from), Length(to), t);
}

Vector3 RotateTowards(Vector3 current, Vector3 target, float maxRadians, float maxLengthDelta) {
    if (current == Vector3::Zero || target == Vector3::Zero) {
        return MoveTowards(current, target, maxLengthDelta);
    }
    // The smaller angle stops the turn at the target.
    const float degrees = std::min(Angle(current, target), maxRadians * DegreesPerRadian);
    return TurnedTowards(current, target, degrees) * MoveTowards(Length(current), Length(target), maxLengthDelta);
}

Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float deltaTime,
                   float maxSpeed) {
    constexpr float ShortestSmoothTime = 1e-4F;
    smoothTime = std::max(smoothTime, ShortestSmoothTime);
    const float stiffness = 2 / smoothTime;
    const float decay = std::exp(-stiffness * deltaTime);
    // Limits the pull, and so the speed, by acting as if the target were nearer; the default
    // infinite `maxSpeed` leaves the offset whole.
    const Vector3 offset = ClampLength(current - target, maxSpeed * smoothTime);
    const Vector3 drift = (velocity + offset * stiffness) * deltaTime;
    // The exact solution of the critically damped spring, so long steps stay stable. From rest at
    // 0 towards 10, with `smoothTime` 1 and `deltaTime` 0.5, offset and drift are both -10 and
    // decay is 0.368, giving 2.64.
    const Vector3 result = current - offset + (offset + drift) * decay;
    // Positive once the result lies beyond the target as seen from `current`; stopping there
    // prevents an overshoot.
    if (Dot(target - current, result - target) > 0) {
        velocity = Vector3::Zero;
        return target;
    }
    velocity = (velocity - drift * stiffness) * decay;
    return result;
}

Vector3 ClosestPointOnSegment(Vector3 start, Vector3 end, Vector3 point) {
    const float lengthSquared = DistanceSquared(start, end);
    // The quotient is the fraction along the segment, and `Lerp` clamps it to the ends: 15 on a
    // segment from 0 to 10 gives 1.5, hence `end`.
    return lengthSquared == 0 ? start : Lerp(start, end, Dot(point - start, end - start) / lengthSquared);
}

std::ostream& operator<<(std::ostream& out, Vector2 v) {
    return out << v.ToString();
}

std::ostream& operator<<(std::ostream& out, Vector3 v) {
    return out << v.ToString();
}

} // namespace Qel::Platform
