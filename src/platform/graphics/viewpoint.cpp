/*
 * Relates what a camera sees to the world around it. HalfSizeAt is the common ground: framing,
 * point conversion, the projection and the frustum sides all take their extent from it, so
 * perspective and orthographic views part there. In view space x runs across, y up and z forward
 * from the eye.
 */
#include "platform/graphics/viewpoint.h"

#include <vector>

#include <glm/ext/matrix_clip_space.hpp>

namespace Qel::Platform {

Lens Lerp(const Lens& from, const Lens& to, float t) {
    return {Lerp(from.fieldOfView, to.fieldOfView, t), Lerp(from.nearClip, to.nearClip, t),
            Lerp(from.farClip, to.farClip, t), Lerp(from.orthographicSize, to.orthographicSize, t)};
}

bool Frustum::Touches(const Bounds& bounds) const {
    return std::ranges::all_of(planes, [&](const Plane& plane) {
        // The dot product is how far the box reaches along the normal, so the sum belongs to its
        // innermost corner. A centre 2 outside with a reach of 3 still gives 1 and touches.
        return plane.SignedDistance(bounds.center) + Dot(Abs(plane.normal), bounds.extents) >= 0;
    });
}

Viewpoint Viewpoint::Framing(std::span<const Bounds> boxes, Quaternion rotation, float fieldOfView, Vector2 pixels,
                             float margin) {
    std::vector<Bounds> turned;
    for (const Bounds& box : boxes) {
        turned.push_back(box.Transformed({.rotation = Inverse(rotation)}));
    }
    // Starting from the first box keeps the default one from stretching the union.
    Bounds all = turned.empty() ? Bounds{} : turned.front();
    for (const Bounds& box : turned) {
        all.Encapsulate(box);
    }
    Viewpoint view{.rotation = rotation, .lens = {.fieldOfView = fieldOfView}, .pixels = pixels};
    const Vector2 slope = view.HalfSizeAt(1) / margin;
    float distance = all.extents.z + view.lens.nearClip;
    for (const Bounds& box : turned) {
        const Vector3 reach = Abs(box.center - all.center) + box.extents;
        // A box's own centre must be reach / slope deep, and the last terms turn that into a
        // distance from the common centre. A reach of 3 at a slope of 0.5 needs 6, or 8 if the box
        // is 2 nearer the eye.
        distance = std::max(distance, std::max(reach.x / slope.x, reach.y / slope.y) + all.center.z - box.center.z);
    }
    view.position = rotation * (all.center + Vector3::Back * distance);
    view.lens.nearClip = distance / FramingDepthRatio;
    view.lens.farClip = distance * FramingDepthRatio;
    return view;
}

Vector2 Viewpoint::HalfSizeAt(float depth) const {
    // At 90 degrees and a depth of 10 the half height is 10. An orthographic lens ignores the
    // depth.
    const float height =
        lens.orthographicSize > 0 ? lens.orthographicSize : depth * std::tan(lens.fieldOfView * RadiansPerDegree / 2);
    return {height * pixels.x / pixels.y, height};
}

Vector3 Viewpoint::WorldToViewport(Vector3 point) const {
    const Vector3 local = Inverse(rotation) * (point - position);
    const Vector2 half = HalfSizeAt(local.z);
    // In perspective nothing has any size at the eye's own depth, so there is nothing to divide
    // by.
    if (half.y == 0) {
        return {};
    }
    return {(local.x / half.x + 1) / 2, (local.y / half.y + 1) / 2, local.z};
}

Vector3 Viewpoint::ViewportToWorld(Vector3 point) const {
    const Vector2 across = Scale(point.XY() * 2 - Vector2::One, HalfSizeAt(point.z));
    return position + rotation * Vector3{across.x, across.y, point.z};
}

Matrix4 Viewpoint::ViewProjection() const {
    const Vector2 half = HalfSizeAt(lens.nearClip);
    const Matrix4 projection = lens.orthographicSize > 0
                                   ? glm::orthoLH_NO(-half.x, half.x, -half.y, half.y, lens.nearClip, lens.farClip)
                                   : glm::frustumLH_NO(-half.x, half.x, -half.y, half.y, lens.nearClip, lens.farClip);
    const Quaternion back = Inverse(rotation);
    // The inverse of the eye's placement: a point is turned back, then shifted by the position
    // turned back likewise.
    return projection * ToMatrix({back * -position, back});
}

Frustum Viewpoint::Sides() const {
    // In perspective the start is 0 and the four sides lean out from the eye; in an orthographic
    // view the slope is 0 and they run parallel.
    const Vector2 start = HalfSizeAt(0);
    const Vector2 slope = HalfSizeAt(1) - start;
    const auto side = [&](Vector3 point, Vector3 inward) {
        return Plane::Through(position + rotation * point, rotation * Normalized(inward));
    };
    return {{side({-start.x, 0, 0}, {1, 0, slope.x}), side({start.x, 0, 0}, {-1, 0, slope.x}),
             side({0, -start.y, 0}, {0, 1, slope.y}), side({0, start.y, 0}, {0, -1, slope.y}),
             side({0, 0, lens.nearClip}, Vector3::Forward), side({0, 0, lens.farClip}, Vector3::Back)}};
}

} // namespace Qel::Platform
