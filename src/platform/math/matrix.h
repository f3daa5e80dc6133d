/*
 * Carries vectors and poses over to GLM and applies matrices to points and directions; the fourth
 * coordinate, 1 or 0, decides whether translation counts.
 */
#pragma once

#include <glm/mat4x4.hpp>

#include "platform/math/pose.h"

namespace Qel::Platform {

/// Column-major, applied to column vectors.
using Matrix4 = glm::mat4;

inline glm::vec3 ToGlm(Vector3 v) {
    return {v.x, v.y, v.z};
}

inline Vector3 FromGlm(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}

// The transformed axes are the first three columns. With position (5, 0, 0), scale 2 and no
// rotation, the point (1, 0, 0) lands at x = 7, the vector at 2.
inline Matrix4 ToMatrix(const Pose& pose) {
    const auto column = [&](Vector3 axis) { return glm::vec4(ToGlm(pose.TransformVector(axis)), 0); };
    return {column(Vector3::Right), column(Vector3::Up), column(Vector3::Forward), glm::vec4(ToGlm(pose.position), 1)};
}

/// For affine matrices: there is no perspective division.
inline Vector3 MultiplyPoint(const Matrix4& matrix, Vector3 point) {
    return FromGlm(matrix * glm::vec4(ToGlm(point), 1));
}

inline Vector3 MultiplyVector(const Matrix4& matrix, Vector3 vector) {
    return FromGlm(matrix * glm::vec4(ToGlm(vector), 0));
}

} // namespace Qel::Platform
