#pragma once

#include <vector>

#include "base/signal.h"
#include "platform/graphics/viewpoint.h"
#include "platform/scene/scene_component.h"

namespace Qel::Platform {

class CameraRig;
class VirtualCamera;

/// What a virtual camera asks of the real one, or a blend of several such wishes.
struct CameraState {
    /// Something that should follow the blend, such as the fog of one view.
    struct Blendable {
        Ref<SceneComponent> source;
        float weight = 1;
    };

    Vector3 position;
    Quaternion rotation;
    Lens lens;
    std::vector<Blendable> blendables;
};

/// A component beside a virtual camera that has the last word on its state.
class ICameraExtension {
public:
    virtual ~ICameraExtension() = default;
    virtual void Amend(CameraState& state) = 0;
};

/// The running virtual cameras of a world, and what its rigs report.
class VirtualCameras {
public:
    /// A rig has placed its camera.
    Signal<CameraRig&> CameraUpdated;
    /// A rig has changed views without a blend; raised before the update of that frame.
    Signal<CameraRig&> CameraCut;

    /// The one with the highest priority; of equals, the latest enabled.
    VirtualCamera* Leading() const;

private:
    friend class VirtualCamera;

    std::vector<VirtualCamera*> _running;
};

/// A place and a lens that a rig can show. It stands at its object, or on a `TrackedDolly` beside it.
class VirtualCamera final : public SceneComponent {
public:
    int priority = 0;
    Lens lens;
    Ref<SceneObject> follow; ///< What the view is about; it is looked at when there is no `lookAt`.
    Ref<SceneObject> lookAt;

    void Describe(Fields& fields) override;

    /// Moves and turns the object to where the view is now.
    CameraState Evaluate();

private:
    void OnEnabled() override;
    void OnDisabled() override;
};

enum class PathUnits { Waypoints, Metres, Normalized };
QEL_ENUM_NAMES(PathUnits, Waypoints, Metres, Normalized);

/// A smooth track through points in its object's space.
class DollyPath final : public SceneComponent {
public:
    std::vector<Vector3> points;
    bool looped = true;

    void Describe(Fields& fields) override;

    /// In world space. Positions wrap round a loop, and stop at the ends of any other path.
    Vector3 PointAt(float position, PathUnits units) const;

private:
    float SegmentCount() const;
    Vector3 AtWaypoint(float position) const;
    float ToWaypoints(float position, PathUnits units) const;
};

/// Holds the virtual camera beside it on a path.
class TrackedDolly final : public SceneComponent {
public:
    Ref<DollyPath> path;
    float position = 0;
    PathUnits units = PathUnits::Normalized;

    void Describe(Fields& fields) override;
};

/// While enabled, places the `Camera` beside it from the leading virtual camera, and blends when another takes the
/// lead. Enabling it cuts.
class CameraRig final : public SceneComponent {
public:
    float blendTime = 1; ///< Seconds.

    void Describe(Fields& fields) override;

    VirtualCamera* ActiveCamera() const { return _active.Get(); }
    const CameraState& State() const { return _state; }
    bool IsBlending() const { return _progress < 1; }

private:
    void OnEnabled() override;
    void OnLateUpdate() override;

    Ref<VirtualCamera> _active;
    CameraState _state;
    CameraState _from;
    float _progress = 1;
    bool _hasState = false;
};

} // namespace Qel::Platform
