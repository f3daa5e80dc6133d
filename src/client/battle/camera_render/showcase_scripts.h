#pragma once

#include "platform/math/vector.h"
#include "platform/scene/scene_component.h"
#include "shared/namespaces.h"

namespace Qel::Platform {
class Camera;
}

namespace Qel::Lumo::Client {

/// Turns its object about its own up axis, for a turntable in a showcase.
class SimpleCameraRotator final : public SceneComponent {
public:
    void Describe(Fields& fields) override;

private:
    void OnUpdate() override;

    float _rotationSpeed = -15; ///< Degrees a second.
};

/// Keeps its object nudged from where it began towards the camera, as seen from its parent, so that an effect
/// stays in front of what it sits on.
class OffsetToCamera final : public SceneComponent {
public:
    void Describe(Fields& fields) override;

    bool active = true;

private:
    void OnStart() override;
    void OnLateUpdate() override;

    float _offset = 0; ///< Metres.
    Ref<Camera> _camera;
    Vector3 _startPosition;
};

/// Puts a mark where a ray forward from its object meets something, at every physics step.
class RayToHit final : public SceneComponent {
public:
    void Describe(Fields& fields) override;

private:
    void OnFixedUpdate() override;

    Ref<SceneObject> _hitMark;
};

} // namespace Qel::Lumo::Client
