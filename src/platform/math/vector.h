#pragma once

#include <cmath>
#include <concepts>
#include <iosfwd>
#include <string>

#include "platform/math/scalar.h"

namespace Qel::inline Base {
class Fields;
}

namespace Qel::Platform {

/// Vectors no longer than this have no direction, and points this close are equal.
inline constexpr float VectorTolerance = 1e-5F;

/// A point or direction in a plane. On screen: pixels from the bottom left.
struct Vector2 {
    float x = 0;
    float y = 0;

    static const Vector2 Zero, One, Up, Down, Left, Right;

    friend constexpr Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Vector2 operator-(Vector2 a) { return {-a.x, -a.y}; }
    friend constexpr Vector2 operator*(Vector2 a, float factor) { return {a.x * factor, a.y * factor}; }
    friend constexpr Vector2 operator*(float factor, Vector2 a) { return a * factor; }
    friend constexpr Vector2 operator/(Vector2 a, float divisor) { return {a.x / divisor, a.y / divisor}; }
    constexpr Vector2& operator+=(Vector2 other) { return *this = *this + other; }
    constexpr Vector2& operator-=(Vector2 other) { return *this = *this - other; }
    constexpr Vector2& operator*=(float factor) { return *this = *this * factor; }
    constexpr Vector2& operator/=(float divisor) { return *this = *this / divisor; }

    /// "(1.00, 2.00)".
    std::string ToString() const;
};

/// A point or direction in left-handed space: x right, y up, z forward. Lengths are metres.
struct Vector3 {
    float x = 0;
    float y = 0;
    float z = 0;

    static const Vector3 Zero, One, Up, Down, Left, Right, Forward, Back;

    friend constexpr Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend constexpr Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend constexpr Vector3 operator-(Vector3 a) { return {-a.x, -a.y, -a.z}; }
    friend constexpr Vector3 operator*(Vector3 a, float factor) { return {a.x * factor, a.y * factor, a.z * factor}; }
    friend constexpr Vector3 operator*(float factor, Vector3 a) { return a * factor; }
    friend constexpr Vector3 operator/(Vector3 a, float divisor) {
        return {a.x / divisor, a.y / divisor, a.z / divisor};
    }
    constexpr Vector3& operator+=(Vector3 other) { return *this = *this + other; }
    constexpr Vector3& operator-=(Vector3 other) { return *this = *this - other; }
    constexpr Vector3& operator*=(float factor) { return *this = *this * factor; }
    constexpr Vector3& operator/=(float divisor) { return *this = *this / divisor; }

    /// Axis 0, 1 or 2; throws for any other.
    float& operator[](int axis);
    float operator[](int axis) const;

    constexpr Vector3 WithX(float value) const { return {value, y, z}; }
    constexpr Vector3 WithY(float value) const { return {x, value, z}; }
    constexpr Vector3 WithZ(float value) const { return {x, y, value}; }
    constexpr Vector2 XY() const { return {x, y}; }
    constexpr Vector2 XZ() const { return {x, z}; }

    /// "(1.00, 2.00, 3.00)".
    std::string ToString() const;
};

/// Four numbers that travel together, such as a shader value or the borders of an image.
struct Vector4 {
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 0;

    friend constexpr Vector4 operator+(Vector4 a, Vector4 b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
    friend constexpr Vector4 operator-(Vector4 a, Vector4 b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
    friend constexpr Vector4 operator-(Vector4 a) { return {-a.x, -a.y, -a.z, -a.w}; }
    friend constexpr Vector4 operator*(Vector4 a, float factor) {
        return {a.x * factor, a.y * factor, a.z * factor, a.w * factor};
    }
    friend constexpr Vector4 operator*(float factor, Vector4 a) { return a * factor; }
    friend constexpr Vector4 operator/(Vector4 a, float divisor) {
        return {a.x / divisor, a.y / divisor, a.z / divisor, a.w / divisor};
    }
    constexpr Vector4& operator+=(Vector4 other) { return *this = *this + other; }
    constexpr Vector4& operator-=(Vector4 other) { return *this = *this - other; }
    constexpr Vector4& operator*=(float factor) { return *this = *this * factor; }
    constexpr Vector4& operator/=(float divisor) { return *this = *this / divisor; }
};

inline constexpr Vector2 Vector2::Zero{0, 0};
inline constexpr Vector2 Vector2::One{1, 1};
inline constexpr Vector2 Vector2::Up{0, 1};
inline constexpr Vector2 Vector2::Down{0, -1};
inline constexpr Vector2 Vector2::Left{-1, 0};
inline constexpr Vector2 Vector2::Right{1, 0};

inline constexpr Vector3 Vector3::Zero{0, 0, 0};
inline constexpr Vector3 Vector3::One{1, 1, 1};
inline constexpr Vector3 Vector3::Up{0, 1, 0};
inline constexpr Vector3 Vector3::Down{0, -1, 0};
inline constexpr Vector3 Vector3::Left{-1, 0, 0};
inline constexpr Vector3 Vector3::Right{1, 0, 0};
inline constexpr Vector3 Vector3::Forward{0, 0, 1};
inline constexpr Vector3 Vector3::Back{0, 0, -1};

template <class T>
concept AnyVector = std::same_as<T, Vector2> || std::same_as<T, Vector3> || std::same_as<T, Vector4>;

constexpr float Dot(Vector2 a, Vector2 b) {
    return a.x * b.x + a.y * b.y;
}

constexpr float Dot(Vector3 a, Vector3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

constexpr float Dot(Vector4 a, Vector4 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}

constexpr Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

/// The product axis by axis.
constexpr Vector2 Scale(Vector2 a, Vector2 b) {
    return {a.x * b.x, a.y * b.y};
}

constexpr Vector3 Scale(Vector3 a, Vector3 b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}

constexpr Vector2 Min(Vector2 a, Vector2 b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y)};
}

constexpr Vector2 Max(Vector2 a, Vector2 b) {
    return {std::max(a.x, b.x), std::max(a.y, b.y)};
}

constexpr Vector3 Min(Vector3 a, Vector3 b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
}

constexpr Vector3 Max(Vector3 a, Vector3 b) {
    return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
}

constexpr Vector3 Abs(Vector3 v) {
    return Max(v, -v);
}

template <AnyVector V>
constexpr float LengthSquared(V v) {
    return Dot(v, v);
}

template <AnyVector V>
float Length(V v) {
    return std::sqrt(LengthSquared(v));
}

template <AnyVector V>
constexpr float DistanceSquared(V a, V b) {
    return LengthSquared(a - b);
}

template <AnyVector V>
float Distance(V a, V b) {
    return Length(a - b);
}

/// Tolerant equality; see `Identical` for the exact one.
template <AnyVector V>
constexpr bool operator==(V a, V b) {
    return DistanceSquared(a, b) < VectorTolerance * VectorTolerance;
}

constexpr bool Identical(Vector2 a, Vector2 b) {
    return a.x == b.x && a.y == b.y;
}

constexpr bool Identical(Vector3 a, Vector3 b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

/// The unit vector, or zero for a vector too short to have a direction.
template <AnyVector V>
V Normalized(V v) {
    const float length = Length(v);
    return length > VectorTolerance ? v / length : V{};
}

template <AnyVector V>
V ClampLength(V v, float maxLength) {
    return LengthSquared(v) > maxLength * maxLength ? v / Length(v) * maxLength : v;
}

template <AnyVector V>
constexpr V LerpUnclamped(V from, V to, float t) {
    return from + (to - from) * t;
}

template <AnyVector V>
constexpr V Lerp(V from, V to, float t) {
    return LerpUnclamped(from, to, Clamp01(t));
}

/// Steps towards `target` without passing it.
template <AnyVector V>
V MoveTowards(V current, V target, float maxDistance) {
    const float distance = Distance(current, target);
    return distance == 0 || distance <= maxDistance ? target : current + (target - current) / distance * maxDistance;
}

bool IsFinite(Vector3 v);

/// The unsigned angle in degrees; 0 when either vector is zero.
float Angle(Vector2 from, Vector2 to);
float Angle(Vector3 from, Vector3 to);

/// Positive when the turn is counter-clockwise.
float SignedAngle(Vector2 from, Vector2 to);

/// Positive when the turn is clockwise, looking against `axis`.
float SignedAngle(Vector3 from, Vector3 to, Vector3 axis);

/// The heading of a direction in degrees: 0 is forward, 90 is right.
float YawOf(Vector3 direction);

Vector3 Project(Vector3 v, Vector3 onto);
Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal);
Vector3 Reflect(Vector3 direction, Vector3 unitNormal);

/// Some unit vector at a right angle to `v`.
Vector3 AnyPerpendicular(Vector3 v);

/// Turns the direction at a steady rate while the length changes linearly.
Vector3 Slerp(Vector3 from, Vector3 to, float t);
Vector3 SlerpUnclamped(Vector3 from, Vector3 to, float t);

/// Turns by at most `maxRadians` and changes the length by at most `maxLengthDelta`.
Vector3 RotateTowards(Vector3 current, Vector3 target, float maxRadians, float maxLengthDelta);

Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float deltaTime,
                   float maxSpeed = Infinity);

Vector3 ClosestPointOnSegment(Vector3 start, Vector3 end, Vector3 point);

std::ostream& operator<<(std::ostream& out, Vector2 v);
std::ostream& operator<<(std::ostream& out, Vector3 v);

/// A list of numbers. One number stands for all of them.
void DescribeValue(Fields& fields, Vector2& v);
void DescribeValue(Fields& fields, Vector3& v);
void DescribeValue(Fields& fields, Vector4& v);

/// A copy takes them as their bytes.
constexpr bool FieldCopiedAsBytes(const Vector2*) {
    return true;
}
constexpr bool FieldCopiedAsBytes(const Vector3*) {
    return true;
}
constexpr bool FieldCopiedAsBytes(const Vector4*) {
    return true;
}

} // namespace Qel::Platform
