#pragma once

#include <array>
#include <span>

#include "platform/math/geometry.h"
#include "platform/math/matrix.h"

namespace Qel::Platform {

/// The optics of a camera.
struct Lens {
    float fieldOfView = 60; ///< Degrees from the bottom of the picture to its top.
    float nearClip = 0.3F;
    float farClip = 1500;
    float orthographicSize = 0; ///< Half the height seen, in metres; 0 for perspective.
};

Lens Lerp(const Lens& from, const Lens& to, float t);

/// The six sides of what a view takes in, facing inwards.
struct Frustum {
    std::array<Plane, 6> planes;

    /// May be true for a box just outside a corner, but is never false for one that shows.
    bool Touches(const Bounds& bounds) const;
};

/// A lens at a place, making a picture of some size.
struct Viewpoint {
    /// A framing view clips at this many times nearer and farther than its subject.
    static constexpr float FramingDepthRatio = 50;

    Vector3 position;
    Quaternion rotation;
    Lens lens;
    Vector2 pixels{1280, 720};

    /// Looks along `rotation` from as near as shows all of the boxes; `margin` above 1 leaves room around them.
    static Viewpoint Framing(std::span<const Bounds> boxes, Quaternion rotation, float fieldOfView, Vector2 pixels,
                             float margin);

    Vector3 Forward() const { return rotation * Vector3::Forward; }

    /// Half the width and height seen at this depth, in metres.
    Vector2 HalfSizeAt(float depth) const;

    /// Viewport points run from 0 to 1 from the bottom left; z is the depth in metres, negative behind the eye.
    Vector3 WorldToViewport(Vector3 point) const;
    Vector3 ViewportToWorld(Vector3 point) const;

    Matrix4 ViewProjection() const;
    Frustum Sides() const;
};

} // namespace Qel::Platform
