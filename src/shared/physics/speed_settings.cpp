/*
 * Works out the limits on a body's speed and acceleration from the direction in which it moves and
 * the speed it already has.
 */
#include "shared/physics/speed_settings.h"

#include "base/fields.h"

namespace Qel::Lumo::Shared {

void SpeedSettings::Describe(Fields& fields) {
    fields("accelerationCurve", accelerationCurve);
    fields("maxAcceleration", maxAcceleration);
    fields("maxSpeed", maxSpeed);
}

MoveRestrictions PhysicsUtils::BlendTowardsSide(const MoveRestrictions& along, const MoveRestrictions& side,
                                                float angle) {
    // Folds the angle, expected within 0 to 180, into a share: 0 and 180 give 0, 90 gives 1, and
    // both 45 and 135 give 0.5.
    const float sideways = (angle > 90 ? 180 - angle : angle) / 90;
    // The limits are blended, but the curve is taken whole from the nearer settings; at exactly
    // 0.5 it is the side's.
    return {sideways < 0.5F ? along.accelerationCurve : side.accelerationCurve,
            Lerp(along.maxAcceleration, side.maxAcceleration, sideways), Lerp(along.maxSpeed, side.maxSpeed, sideways)};
}

MoveRestrictions PhysicsUtils::ChooseSpeedSettings(Vector2 input, Vector3 forward, Vector3 direction,
                                                   const SpeedSettings& forwardSpeedSettings,
                                                   const SpeedSettings& backwardSpeedSettings,
                                                   const SpeedSettings& sideSpeedSettings) {
    return BlendTowardsSide(input.y >= 0 ? forwardSpeedSettings : backwardSpeedSettings, sideSpeedSettings,
                            Angle(forward.XZ(), direction.XZ()));
}

float PhysicsUtils::GetAcceleration(const MoveRestrictions& speedSettings, float currentSpeed) {
    // A top speed of zero counts as reached, which also avoids the division. At 5 of 10 m/s the
    // curve is read at 0.5.
    const float share = speedSettings.maxSpeed > 0 ? Clamp01(currentSpeed / speedSettings.maxSpeed) : 1;
    return speedSettings.maxAcceleration * speedSettings.accelerationCurve.Evaluate(share);
}

} // namespace Qel::Lumo::Shared
