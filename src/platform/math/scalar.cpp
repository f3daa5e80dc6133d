/*
 * Compares, steps, wraps and smooths single numbers. The angle functions rest on `DeltaAngle`,
 * which rests on `Repeat`, and their results are not wrapped back into one turn. The scalar
 * `SmoothDamp` runs the `Vector3` one along x.
 */
#include "platform/math/scalar.h"

#include <glm/gtc/noise.hpp>

#include "platform/math/vector.h"

namespace Qel::Platform {

bool Approximately(float a, float b) {
    constexpr float RelativeError = 1e-6F;
    constexpr float SmallestError = 8 * std::numeric_limits<float>::denorm_min();
    // The comparison is strict, so without `SmallestError` two zeros would not be equal.
    return std::abs(b - a) < std::max(RelativeError * std::max(std::abs(a), std::abs(b)), SmallestError);
}

float MoveTowards(float current, float target, float maxDelta) {
    return std::abs(target - current) <= maxDelta ? target : current + Sign(target - current) * maxDelta;
}

float Repeat(float value, float length) {
    // Flooring wraps negatives upwards: -30 in 360 gives 330. Rounding can yield `length` itself.
    return length == 0 ? 0 : Clamp(value - std::floor(value / length) * length, 0, length);
}

float PingPong(float value, float length) {
    // For 5 and length 3: 3 - |5 - 3| = 1.
    return length - std::abs(Repeat(value, 2 * length) - length);
}

float DeltaAngle(float from, float to) {
    const float delta = Repeat(to - from, 360);
    // From 10 to 350, 340 becomes -20.
    return delta > 180 ? delta - 360 : delta;
}

float LerpAngle(float from, float to, float t) {
    return from + DeltaAngle(from, to) * Clamp01(t);
}

float MoveTowardsAngle(float current, float target, float maxDelta) {
    const float delta = DeltaAngle(current, target);
    // Far off, it steps towards the nearest equivalent of `target`: 350 towards 10 by 5 gives 355.
    return std::abs(delta) < maxDelta ? target : MoveTowards(current, current + delta, maxDelta);
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime, float maxSpeed) {
    Vector3 spatialVelocity{velocity, 0, 0};
    const Vector3 result =
        SmoothDamp(Vector3{current, 0, 0}, Vector3{target, 0, 0}, spatialVelocity, smoothTime, deltaTime, maxSpeed);
    velocity = spatialVelocity.x;
    return result.x;
}

float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float deltaTime, float maxSpeed) {
    // From 350 to 10 the spring aims at 370.
    return SmoothDamp(current, current + DeltaAngle(current, target), velocity, smoothTime, deltaTime, maxSpeed);
}

float PerlinNoise(float x, float y) {
    return Clamp01(0.5F + 0.5F * glm::perlin(glm::vec2(x, y)));
}

} // namespace Qel::Platform
