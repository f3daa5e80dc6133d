#pragma once

#include <functional>
#include <string_view>

#include "base/maybe.h"
#include "platform/math/quaternion.h"
#include "shared/namespaces.h"

namespace Qel::Platform {
class SceneObject;
}

namespace Qel::Lumo::Shared {

/// Angles are degrees. These comparisons exclude their tolerance.
namespace MathExt {

inline constexpr float Epsilon = 1e-5F;

inline bool IsZero(float value) {
    return std::abs(value) < Epsilon;
}
inline bool IsAlmostEqual(float value, float other) {
    return IsZero(value - other);
}
inline bool IsOne(float value) {
    return IsAlmostEqual(value, 1);
}

/// Into (-180, 180].
float ClampAngle180(float angle);
/// Into [0, 360).
float ClampAngle360(float angle);

/// Keeps each Euler angle, counted from -180 to 180, within its limits.
Quaternion ClampRotation(Quaternion rotation, Vector3 min, Vector3 max);
/// The limits hold to both sides, and only for the chosen axes.
Quaternion ClampRotation(Quaternion rotation, Vector3 rotationLimitAngles, bool clampX = true, bool clampY = true,
                         bool clampZ = true);

/// Maps [-max, max] onto [-range, range], and clamps what lies beyond.
inline float CheckInRangeAndClampValue(float value, float max, float range) {
    return Clamp(value * range / max, -range, range);
}
inline float CheckInRangeAndClampValue(float value, float range) {
    return CheckInRangeAndClampValue(value, 1, range);
}

/// Local to world and back, whatever the object's scale does to the length.
Vector3 TransformVectorWithLength(const SceneObject& transform, Vector3 vector);
Vector3 InverseTransformVectorWithLength(const SceneObject& transform, Vector3 vector);

/// A dead zone.
inline float GetThresholdResult(float value, float threshold) {
    return std::abs(value) >= threshold ? value : 0;
}

} // namespace MathExt

/// These comparisons include their tolerance.
namespace FloatUtils {

inline bool AlmostZero(float value, float tolerance) {
    return std::abs(value) <= tolerance;
}
inline bool AlmostEqual(float value, float other, float tolerance) {
    return AlmostZero(value - other, tolerance);
}
/// Clamps an Euler angle as the scene reports it, from 0 to 360 degrees, to `maxDelta` on both sides of zero.
inline float ClampAngle(float value, float maxDelta) {
    return Clamp(value > 180 ? value - 360 : value, -maxDelta, maxDelta);
}

} // namespace FloatUtils

/// "Lateral" is the ground plane. These comparisons go axis by axis and exclude their tolerance.
namespace Vector3Utils {

inline Vector3 ToLateral(Vector3 vector) {
    return vector.WithY(0);
}
inline Vector3 ToLateralNormalized(Vector3 vector) {
    return Normalized(ToLateral(vector));
}
inline float LateralDistance(Vector3 a, Vector3 b) {
    return Distance(a.XZ(), b.XZ());
}
/// Leaves the vertical part alone.
inline Vector3 ClampLateralLength(Vector3 vector, float maxLength) {
    return ClampLength(ToLateral(vector), maxLength).WithY(vector.y);
}

inline bool IsAlmostZero(Vector2 vector, float epsilon) {
    return std::abs(vector.x) < epsilon && std::abs(vector.y) < epsilon;
}
inline bool IsAlmostZero(Vector3 vector, float epsilon) {
    return IsAlmostZero(vector.XY(), epsilon) && std::abs(vector.z) < epsilon;
}
inline bool AlmostEqual(Vector3 a, Vector3 b, float epsilon) {
    return IsAlmostZero(a - b, epsilon);
}

} // namespace Vector3Utils

struct ProjectileDynamicSpeedComponent;

namespace MathUtils {

/// How many samples of a speed curve make its mean.
inline constexpr int AccelerateStepCount = 11;

struct QuadraticRoots {
    int count = 0;
    float root1 = Infinity;
    float root2 = -Infinity;
};

QuadraticRoots SolveQuadratic(float a, float b, float c);

inline bool IsNaN(Vector3 v) {
    return std::isnan(v.x) || std::isnan(v.y) || std::isnan(v.z);
}

/// Where a projectile meets a target that keeps its velocity; none if it never does. A positive `maxPredictionTime`
/// limits by how many seconds the target is led.
Maybe<Vector3> InterceptDirection(Vector3 targetPosition, Vector3 sourcePosition, Vector3 targetVelocity,
                                  float projectileSpeed, float maxPredictionTime);

/// The mean speed over a flight that goes from `startSpeed` to `endSpeed` along `func` in its first `accelerateTime`
/// seconds.
float CalcAverageSpeed(Vector3 startPosition, Vector3 targetPosition, float startSpeed, float endSpeed,
                       const std::function<float(float)>& func, float accelerateTime);
float CalcAverageSpeed(Vector3 startPosition, Vector3 targetPosition,
                       const ProjectileDynamicSpeedComponent& speedSettings);

} // namespace MathUtils

/// The letters that name beacons.
namespace Alphabet {

inline constexpr std::string_view Chars = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
inline constexpr int Size = Chars.size();

} // namespace Alphabet

} // namespace Qel::Lumo::Shared
