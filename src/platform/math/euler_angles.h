#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/gtc/quaternion.hpp>

#include "platform/math/quaternion.h"

namespace Qel::Platform {

/// The pitch and yaw of a rotation in degrees, as `Quaternion::EulerAngles` gives them, for callers that read no roll.
struct PitchAndYaw {
    float pitch = 0;
    float yaw = 0;
};

/// The steps of `Quaternion::EulerAngles`, so that a caller who wants one or two of its angles works out only those,
/// to the same bits: each angle is one arc tangent, and those left out are not worked out.
namespace EulerSteps {

/// The rotation's basis.
inline glm::dmat3 BasisOf(const Quaternion& rotation) {
    return glm::mat3_cast(glm::normalize(glm::dquat(rotation.w, rotation.x, rotation.y, rotation.z)));
}

/// Rounding noise just below zero reads as 0, not as 359.9999.
inline float PositiveDegrees(double radians) {
    constexpr double Noise = 1e-4;
    const double degrees = radians * 180 / std::numbers::pi;
    return static_cast<float>(degrees < -Noise ? degrees + 360 : std::max(0.0, degrees));
}

/// The cosine of the pitch, from the basis.
inline double PitchCosineOf(const glm::dmat3& basis) {
    return std::hypot(basis[2].x, basis[2].z);
}

/// Below this cosine of the pitch, a rotation looks straight up or down.
inline constexpr double PoleCosine = 1e-4;

/// Looking straight up or down, yaw and roll are one freedom, and all of it is yaw.
inline bool IsAtPole(double pitchCosine) {
    return pitchCosine < PoleCosine;
}

/// `IsAtPole(PitchCosineOf(basis))`, for a caller that needs no cosine: the square of the cosine tells, but where it
/// lies within rounding of the pole's, which only the cosine itself decides.
inline bool IsAtPole(const glm::dmat3& basis) {
    constexpr double Rounding = 1e-9;
    const double square = basis[2].x * basis[2].x + basis[2].z * basis[2].z;
    if (square < PoleCosine * PoleCosine * (1 - Rounding)) {
        return true;
    }
    if (square > PoleCosine * PoleCosine * (1 + Rounding)) {
        return false;
    }
    return IsAtPole(PitchCosineOf(basis));
}

inline float PitchOf(const glm::dmat3& basis, double pitchCosine) {
    return PositiveDegrees(std::atan2(-basis[2].y, pitchCosine));
}

inline float YawAt(const glm::dmat3& basis, bool atPole) {
    return PositiveDegrees(atPole ? std::atan2(-basis[0].z, basis[0].x) : std::atan2(basis[2].x, basis[2].z));
}

inline float YawOf(const glm::dmat3& basis, double pitchCosine) {
    return YawAt(basis, IsAtPole(pitchCosine));
}

inline float RollOf(const glm::dmat3& basis, double pitchCosine) {
    return IsAtPole(pitchCosine) ? 0 : PositiveDegrees(std::atan2(basis[0].y, basis[1].y));
}

} // namespace EulerSteps

/// The yaw of `EulerAngles`, alone.
inline float YawDegreesOf(const Quaternion& rotation) {
    const glm::dmat3 basis = EulerSteps::BasisOf(rotation);
    return EulerSteps::YawAt(basis, EulerSteps::IsAtPole(basis));
}

/// The pitch of `EulerAngles`, alone.
inline float PitchDegreesOf(const Quaternion& rotation) {
    const glm::dmat3 basis = EulerSteps::BasisOf(rotation);
    return EulerSteps::PitchOf(basis, EulerSteps::PitchCosineOf(basis));
}

/// The pitch and yaw of `EulerAngles`, without its roll.
inline PitchAndYaw PitchAndYawOf(const Quaternion& rotation) {
    const glm::dmat3 basis = EulerSteps::BasisOf(rotation);
    const double pitchCosine = EulerSteps::PitchCosineOf(basis);
    return {EulerSteps::PitchOf(basis, pitchCosine), EulerSteps::YawOf(basis, pitchCosine)};
}

} // namespace Qel::Platform
