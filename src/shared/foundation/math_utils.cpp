/*
 * Wraps and limits angles, transforms vectors without changing their length, and does the
 * arithmetic of projectile flight. Aiming solves a quadratic for the path length and turns that
 * into a time and a meeting point. The average speed comes from sampling a speed curve, in full or
 * only its beginning when the flight is short.
 */
#include "shared/foundation/math_utils.h"

#include "base/numbers.h"
#include "platform/scene/scene_object.h"
#include "shared/weapons/projectile_components.h"

namespace Qel::Lumo::Shared {

float MathExt::ClampAngle180(float angle) {
    const float wrapped = ClampAngle360(angle);
    // An angle already in range is returned untouched, free of rounding from the wrap. Otherwise
    // 270 becomes -90, and -180 wraps to 180, the end that belongs to the range.
    return angle > -180 && angle <= 180 ? angle : (wrapped > 180 ? wrapped - 360 : wrapped);
}

float MathExt::ClampAngle360(float angle) {
    const float wrapped = angle - 360 * std::floor(angle / 360);
    // A tiny negative angle such as -1e-9 rounds to exactly 360 in the line above, which is
    // outside the range, so it becomes 0.
    return wrapped < 360 ? wrapped : 0;
}

Quaternion MathExt::ClampRotation(Quaternion rotation, Vector3 min, Vector3 max) {
    Vector3 angles = rotation.EulerAngles();
    for (int axis = 0; axis < 3; ++axis) {
        angles[axis] = Clamp(ClampAngle180(angles[axis]), min[axis], max[axis]);
    }
    return Quaternion::Euler(angles);
}

Quaternion MathExt::ClampRotation(Quaternion rotation, Vector3 rotationLimitAngles, bool clampX, bool clampY,
                                  bool clampZ) {
    // An infinite limit leaves its axis unclamped.
    const Vector3 limits{clampX ? rotationLimitAngles.x : Infinity, clampY ? rotationLimitAngles.y : Infinity,
                         clampZ ? rotationLimitAngles.z : Infinity};
    return ClampRotation(rotation, -limits, limits);
}

Vector3 MathExt::TransformVectorWithLength(const SceneObject& transform, Vector3 vector) {
    return Normalized(transform.TransformVector(vector)) * Length(vector);
}

Vector3 MathExt::InverseTransformVectorWithLength(const SceneObject& transform, Vector3 vector) {
    return Normalized(transform.InverseTransformVector(vector)) * Length(vector);
}

MathUtils::QuadraticRoots MathUtils::SolveQuadratic(float a, float b, float c) {
    const float discriminant = b * b - 4 * a * c;
    if (discriminant < 0) {
        // The default roots are Infinity and -Infinity, so the larger one is infinite and
        // InterceptDirection rejects it by its finiteness check.
        return {};
    }
    const float root = std::sqrt(discriminant);
    // For 1, -3, 2 the roots are 2 and 1. A negative `a` reverses their order, and a zero `a` must
    // be handled by the caller.
    return {discriminant > 0 ? 2 : 1, (root - b) / (2 * a), (-b - root) / (2 * a)};
}

Maybe<Vector3> MathUtils::InterceptDirection(Vector3 targetPosition, Vector3 sourcePosition, Vector3 targetVelocity,
                                             float projectileSpeed, float maxPredictionTime) {
    const Vector3 toSource = sourcePosition - targetPosition;
    const float distance = Length(toSource);
    if (const float reach = projectileSpeed * maxPredictionTime; maxPredictionTime > 0 && distance > reach) {
        // At speed 10 and a limit of 2 seconds the reach is 20. A target 40 away then counts as
        // moving at half its velocity.
        targetVelocity *= reach / distance;
    }

    // The law of cosines, solved for the length of the projectile's path.
    const float ratio = Length(targetVelocity) / projectileSpeed;
    // The angle at the target, between its course and the line to the source: 1 means it comes
    // straight on.
    const float cosine = Dot(Normalized(toSource), Normalized(targetVelocity));
    const float a = 1 - ratio * ratio;
    const float b = 2 * distance * ratio * cosine;
    const float c = -distance * distance;
    const QuadraticRoots roots = SolveQuadratic(a, b, c);
    // At equal speeds the equation is linear.
    const float path = MathExt::IsZero(a) ? -c / b : std::max(roots.root1, roots.root2);
    const float time = path / projectileSpeed;
    if (!std::isfinite(time) || time < 0) {
        return {};
    }
    return targetPosition + targetVelocity * time;
}

float MathUtils::CalcAverageSpeed(Vector3 startPosition, Vector3 targetPosition, float startSpeed, float endSpeed,
                                  const std::function<float(float)>& func, float accelerateTime) {
    const auto meanSpeed = [&](int samples) {
        float sum = 0;
        for (int i = 0; i < samples; ++i) {
            // The step stays a tenth whatever `samples` is, so fewer samples cover only the start
            // of the curve.
            sum += func(static_cast<float>(i) / (AccelerateStepCount - 1));
        }
        return Lerp(startSpeed, endSpeed, sum / static_cast<float>(samples));
    };

    const float distance = Distance(startPosition, targetPosition);
    if (distance <= 0) {
        return startSpeed;
    }
    const float acceleratingSpeed = meanSpeed(AccelerateStepCount);
    const float acceleratingDistance = acceleratingSpeed * accelerateTime;
    // A zero accelerating distance ends here too, so the division in the last line never has a
    // zero divisor.
    if (distance >= acceleratingDistance) {
        return (acceleratingSpeed * acceleratingDistance + (distance - acceleratingDistance) * endSpeed) / distance;
    }
    // A flight over 0.4 of the accelerating distance takes round(4.4) = 4 samples, at 0, 0.1, 0.2
    // and 0.3.
    return meanSpeed(std::max(2, RoundToInt(distance / acceleratingDistance * AccelerateStepCount)));
}

float MathUtils::CalcAverageSpeed(Vector3 startPosition, Vector3 targetPosition,
                                  const ProjectileDynamicSpeedComponent& speedSettings) {
    return CalcAverageSpeed(startPosition, targetPosition, speedSettings.startSpeed, speedSettings.endSpeed,
                            speedSettings.speedFunc, speedSettings.speedChangeTime);
}

} // namespace Qel::Lumo::Shared
