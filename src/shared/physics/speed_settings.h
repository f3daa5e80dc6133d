#pragma once

#include "platform/math/curve.h"
#include "platform/math/vector.h"
#include "shared/namespaces.h"

namespace Qel::Lumo::Shared {

/// How fast a body may go in one direction, and how quickly it gets there.
struct SpeedSettings {
    /// From the share of the top speed to the share of the acceleration that is left. Without keys there is none.
    Curve accelerationCurve = Curve::EaseInOut(0, 1, 1, 0);
    float maxAcceleration = 0;
    float maxSpeed = 0;

    /// The settings of a direction in which the default curve applies.
    static SpeedSettings Of(float maxAcceleration, float maxSpeed) {
        return {.maxAcceleration = maxAcceleration, .maxSpeed = maxSpeed};
    }

    void Describe(Fields& fields);
};

/// The limits of one step. It borrows its curve from the settings that it was made from.
struct MoveRestrictions {
    const Curve& accelerationCurve;
    float maxAcceleration;
    float maxSpeed;

    MoveRestrictions(const Curve& curve, float acceleration, float speed)
        : accelerationCurve(curve), maxAcceleration(acceleration), maxSpeed(speed) {}
    MoveRestrictions(const SpeedSettings& settings)
        : MoveRestrictions(settings.accelerationCurve, settings.maxAcceleration, settings.maxSpeed) {}

    MoveRestrictions ScaledBy(float factor) const {
        return {accelerationCurve, maxAcceleration * factor, maxSpeed * factor};
    }
};

namespace PhysicsUtils {

/// The limits of a move at `angle` degrees to the body's forward axis, between those along the axis and those across
/// it.
MoveRestrictions BlendTowardsSide(const MoveRestrictions& along, const MoveRestrictions& side, float angle);

/// The same by the horizontal angle between `forward` and `direction`. The stick tells forward from backward.
MoveRestrictions ChooseSpeedSettings(Vector2 input, Vector3 forward, Vector3 direction,
                                     const SpeedSettings& forwardSpeedSettings,
                                     const SpeedSettings& backwardSpeedSettings,
                                     const SpeedSettings& sideSpeedSettings);

float GetAcceleration(const MoveRestrictions& speedSettings, float currentSpeed);

} // namespace PhysicsUtils

} // namespace Qel::Lumo::Shared
