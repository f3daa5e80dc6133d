#pragma once

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace Qel::Platform {

inline constexpr float Pi = std::numbers::pi_v<float>;
inline constexpr float RadiansPerDegree = Pi / 180;
inline constexpr float DegreesPerRadian = 180 / Pi;
inline constexpr float Infinity = std::numeric_limits<float>::infinity();

/// Unlike `std::clamp`, defined for crossed limits too: the lower one is tested first.
constexpr float Clamp(float value, float low, float high) {
    return value < low ? low : (value > high ? high : value);
}

constexpr float Clamp01(float value) {
    return Clamp(value, 0, 1);
}

/// -1 for negative values, otherwise 1 (also for zero).
constexpr float Sign(float value) {
    return value < 0 ? -1.0F : 1.0F;
}

constexpr float LerpUnclamped(float from, float to, float t) {
    return from + (to - from) * t;
}

constexpr float Lerp(float from, float to, float t) {
    return LerpUnclamped(from, to, Clamp01(t));
}

/// Where `value` lies between the two ends, in [0, 1]; 0 when they coincide.
constexpr float InverseLerp(float from, float to, float value) {
    return from == to ? 0 : Clamp01((value - from) / (to - from));
}

constexpr float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    return LerpUnclamped(from, to, t * t * (3 - 2 * t));
}

/// Equality up to the rounding error of numbers of this size.
bool Approximately(float a, float b);

/// Steps towards `target` without passing it.
float MoveTowards(float current, float target, float maxDelta);

/// Wraps into [0, length]; 0 for an empty length.
float Repeat(float value, float length);

/// Bounces between 0 and `length`.
float PingPong(float value, float length);

/// The shortest turn from one angle to the other, in (-180, 180] degrees.
float DeltaAngle(float from, float to);
float LerpAngle(float from, float to, float t);
float MoveTowardsAngle(float current, float target, float maxDelta);

/// A critically damped spring that reaches `target` in about `smoothTime`. The caller keeps `velocity` between calls.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = Infinity);
float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float deltaTime,
                      float maxSpeed = Infinity);

/// Smooth gradient noise in [0, 1].
float PerlinNoise(float x, float y);

} // namespace Qel::Platform
