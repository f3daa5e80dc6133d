/*
 * Builds rotations from angles, axes and directions, measures them and moves between them. The
 * interpolations all end in `Blend`, which takes the shorter way and restores unit length; the
 * clamped forms only limit `t` first. `RotateTowards` turns a step in degrees into such a `t` by
 * way of `Angle`. Euler angles are read back through `EulerSteps`, behind a small cache for each
 * thread.
 */
#include "platform/math/quaternion.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <ostream>

#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>

#include "platform/math/euler_angles.h"
#include "platform/math/matrix.h"

namespace Qel::Platform {
namespace {

/// The weighted sum of two rotations, with `b` flipped into the half space of `a`.
Quaternion Blend(Quaternion a, float weightA, Quaternion b, float weightB) {
    // A quaternion and its negative are the same rotation, so the flip changes no endpoint.
    weightB *= Sign(Dot(a, b));
    return Normalized(Quaternion{a.x * weightA + b.x * weightB, a.y * weightA + b.y * weightB,
                                 a.z * weightA + b.z * weightB, a.w * weightA + b.w * weightB});
}

Vector3 ComputeEulerAngles(const Quaternion& rotation) {
    const glm::dmat3 basis = EulerSteps::BasisOf(rotation);
    const double pitchCosine = EulerSteps::PitchCosineOf(basis);
    return {EulerSteps::PitchOf(basis, pitchCosine), EulerSteps::YawOf(basis, pitchCosine),
            EulerSteps::RollOf(basis, pitchCosine)};
}

} // namespace

// The rightmost factor acts first: roll about z, then pitch about x, then yaw about y. Each holds
// half its angle, so a pitch of 90 gives x = w = 0.707.
Quaternion Quaternion::Euler(Vector3 degrees) {
    const Vector3 half = degrees * (RadiansPerDegree / 2);
    return Quaternion{0, std::sin(half.y), 0, std::cos(half.y)} * Quaternion{std::sin(half.x), 0, 0, std::cos(half.x)} *
           Quaternion{0, 0, std::sin(half.z), std::cos(half.z)};
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    axis = Normalized(axis);
    if (axis == Vector3::Zero) {
        return Identity;
    }
    const float half = degrees * (RadiansPerDegree / 2);
    axis *= std::sin(half);
    return {axis.x, axis.y, axis.z, std::cos(half)};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    forward = Normalized(forward);
    const Vector3 right = Normalized(Cross(Normalized(up), forward));
    // When `forward` lies along `up`, no sideways direction is left, so `up` is ignored and the
    // roll is whatever `FromTo` gives.
    if (right == Vector3::Zero) {
        return FromTo(Vector3::Forward, forward);
    }
    // The up column is worked out again, since `up` need not be at a right angle to `forward` and
    // the conversion needs perpendicular columns.
    const glm::quat turn = glm::quat_cast(glm::mat3(ToGlm(right), ToGlm(Cross(forward, right)), ToGlm(forward)));
    return {turn.x, turn.y, turn.z, turn.w};
}

Quaternion Quaternion::FromTo(Vector3 from, Vector3 to) {
    from = Normalized(from);
    to = Normalized(to);
    // Up to a right angle this is exact enough, and spares inverse kinematics the trigonometry.
    if (const float cosine = Dot(from, to); cosine > 0) {
        const Vector3 sine = Cross(from, to);
        // Sine over 1 + cosine is the tangent of half the angle: at 60 degrees, 0.866 / 1.5 =
        // 0.577, the tangent of 30.
        return Normalized(Quaternion{sine.x, sine.y, sine.z, 1 + cosine});
    }
    const Vector3 axis = Normalized(Cross(from, to));
    // Opposite directions have no cross product to turn about, so any perpendicular axis serves. A
    // zero vector gives a dot product of 0 instead, and ends as the identity below.
    if (axis == Vector3::Zero && Dot(from, to) < 0) {
        return AngleAxis(180, AnyPerpendicular(from));
    }
    return AngleAxis(Angle(from, to), axis);
}

Vector3 Quaternion::EulerAngles() const {
    // Many callers ask again for the same rotation (a bone at rest, a sight or a weapon that has not turned), and the
    // trigonometry is dear: the last answers are kept, by the exact bits of the rotation.
    struct Known {
        std::array<std::uint32_t, 4> bits{};
        Vector3 angles;
        bool isSet = false;
    };
    constexpr int Bits = 8;
    // Each of the 256 slots holds one rotation, and a newcomer with the same index replaces it.
    // Being thread-local, the table needs no lock.
    thread_local std::array<Known, std::size_t{1} << Bits> known;
    std::array<std::uint32_t, 4> bits{};
    std::memcpy(bits.data(), this, sizeof(bits));
    const std::uint64_t mixed = ((std::uint64_t{bits[0]} << 32 | bits[1]) * 0x9E3779B97F4A7C15ULL) ^
                                ((std::uint64_t{bits[2]} << 32 | bits[3]) * 0xC2B2AE3D27D4EB4FULL);
    Known& entry = known[mixed >> (64 - Bits)];
    if (entry.isSet && entry.bits == bits) {
        return entry.angles;
    }
    entry = {bits, ComputeEulerAngles(*this), true};
    return entry.angles;
}

void Quaternion::ToAngleAxis(float& degrees, Vector3& axis) const {
    const Vector3 imaginary{x, y, z};
    degrees = 2 * std::atan2(Length(imaginary), w) * DegreesPerRadian;
    axis = imaginary == Vector3::Zero ? Vector3::Right : Normalized(imaginary);
}

std::string Quaternion::ToString() const {
    return fmt::format("({:.5f}, {:.5f}, {:.5f}, {:.5f})", x, y, z, w);
}

Quaternion Normalized(Quaternion rotation) {
    const float length = std::sqrt(Dot(rotation, rotation));
    // Written this way round, the test also turns a NaN length into the identity.
    if (!(length > VectorTolerance)) {
        return Quaternion::Identity;
    }
    return {rotation.x / length, rotation.y / length, rotation.z / length, rotation.w / length};
}

float Angle(Quaternion a, Quaternion b) {
    const Quaternion turn = Inverse(a) * b;
    const float halfSine = Length(Vector3{turn.x, turn.y, turn.z});
    constexpr float Noise = 1e-6F;
    // The absolute value picks the shorter way, so a turn of 270 reads as 90. Noise becomes
    // exactly 0, which `RotateTowards` tests for.
    return halfSine < Noise ? 0 : 2 * std::atan2(halfSine, std::abs(turn.w)) * DegreesPerRadian;
}

Quaternion Lerp(Quaternion from, Quaternion to, float t) {
    return LerpUnclamped(from, to, Clamp01(t));
}

Quaternion LerpUnclamped(Quaternion from, Quaternion to, float t) {
    return Blend(from, 1 - t, to, t);
}

Quaternion Slerp(Quaternion from, Quaternion to, float t) {
    return SlerpUnclamped(from, to, Clamp01(t));
}

Quaternion SlerpUnclamped(Quaternion from, Quaternion to, float t) {
    const float arc = Angle(from, to) * (RadiansPerDegree / 2);
    constexpr float StraightArc = 1e-3F;
    // Over so small an arc both sines are near zero, and their sum could be too short to
    // normalise.
    if (arc < StraightArc) {
        return LerpUnclamped(from, to, t);
    }
    // `Blend` normalises, so no division by sin(arc) is needed. For rotations 90 degrees apart,
    // `arc` is 45 degrees, and t = 1/3 gives the weights sin 30 = 0.5 and sin 15 = 0.259.
    return Blend(from, std::sin((1 - t) * arc), to, std::sin(t * arc));
}

Quaternion RotateTowards(Quaternion current, Quaternion target, float maxDegrees) {
    const float degrees = Angle(current, target);
    // A step of 30 over a gap of 90 gives t = 1/3. A negative `maxDegrees` turns away from the
    // target, and then only the test for 0 prevents a division by zero.
    return degrees == 0 || degrees <= maxDegrees ? target : SlerpUnclamped(current, target, maxDegrees / degrees);
}

std::ostream& operator<<(std::ostream& out, Quaternion rotation) {
    return out << rotation.ToString();
}

} // namespace Qel::Platform
