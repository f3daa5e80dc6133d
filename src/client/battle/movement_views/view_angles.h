#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/gtc/quaternion.hpp>

#include "platform/math/quaternion.h"
#include "shared/namespaces.h"

namespace Qel::Lumo::Client {

/// The pitch and yaw of a rotation in degrees, to the bit those of `Quaternion::EulerAngles`, for views that read no
/// roll: each angle is one arc tangent, and the one left out is not worked out.
struct PitchAndYaw {
    float pitch = 0;
    float yaw = 0;
};

namespace ViewAngles {

/// The rotation's basis, worked out as `Quaternion::EulerAngles` works it out.
inline glm::dmat3 BasisOf(const Quaternion& rotation) {
    return glm::mat3_cast(glm::normalize(glm::dquat(rotation.w, rotation.x, rotation.y, rotation.z)));
}

/// Rounding noise just below zero reads as 0, not as 359.9999.
inline float PositiveDegrees(double radians) {
    constexpr double Noise = 1e-4;
    const double degrees = radians * 180 / std::numbers::pi;
    return static_cast<float>(degrees < -Noise ? degrees + 360 : std::max(0.0, degrees));
}

/// Looking straight up or down, yaw and roll are one freedom, and all of it is yaw.
inline float YawOf(const glm::dmat3& basis, double pitchCosine) {
    constexpr double PoleCosine = 1e-4;
    return PositiveDegrees(pitchCosine < PoleCosine ? std::atan2(-basis[0].z, basis[0].x)
                                                    : std::atan2(basis[2].x, basis[2].z));
}

} // namespace ViewAngles

/// The yaw of `EulerAngles`, alone.
inline float YawDegreesOf(const Quaternion& rotation) {
    const glm::dmat3 basis = ViewAngles::BasisOf(rotation);
    return ViewAngles::YawOf(basis, std::hypot(basis[2].x, basis[2].z));
}

/// The pitch of `EulerAngles`, alone.
inline float PitchDegreesOf(const Quaternion& rotation) {
    const glm::dmat3 basis = ViewAngles::BasisOf(rotation);
    return ViewAngles::PositiveDegrees(std::atan2(-basis[2].y, std::hypot(basis[2].x, basis[2].z)));
}

/// The pitch and yaw of `EulerAngles`, without its roll.
inline PitchAndYaw PitchAndYawOf(const Quaternion& rotation) {
    const glm::dmat3 basis = ViewAngles::BasisOf(rotation);
    const double pitchCosine = std::hypot(basis[2].x, basis[2].z);
    return {ViewAngles::PositiveDegrees(std::atan2(-basis[2].y, pitchCosine)), ViewAngles::YawOf(basis, pitchCosine)};
}

} // namespace Qel::Lumo::Client
