#include "client/battle/camera_render/showcase_scripts.h"

#include "platform/graphics/camera.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/scene_world.h"

namespace Qel::Lumo::Client {

void SimpleCameraRotator::Describe(Fields& fields) {
    fields("rotationSpeed", _rotationSpeed);
}

void SimpleCameraRotator::OnUpdate() {
    const Quaternion turn = Quaternion::AngleAxis(_rotationSpeed * World().Time().delta, Vector3::Up);
    Object().SetLocalRotation(Object().LocalRotation() * turn);
}

void OffsetToCamera::Describe(Fields& fields) {
    fields("Offset", _offset);
    fields("camera", _camera);
    fields("Active", active);
}

void OffsetToCamera::OnStart() {
    _startPosition = Object().LocalPosition();
}

void OffsetToCamera::OnLateUpdate() {
    const SceneObject* parent = Object().Parent();
    if (!active || parent == nullptr) {
        return;
    }
    if (!_camera) {
        if (Camera* main = World().FindFirst<Camera>()) {
            _camera = *main;
        } else {
            return;
        }
    }
    const Vector3 towards = Inverse(parent->Rotation()) * (_camera->Object().Position() - parent->Position());
    Object().SetLocalPosition(_startPosition + Normalized(towards) * _offset);
}

void RayToHit::Describe(Fields& fields) {
    fields("hitMark", _hitMark);
}

void RayToHit::OnFixedUpdate() {
    const SceneObject& object = Object();
    if (const auto hit = World().Get<PhysicsWorld>().Raycast(object.Position(), object.Forward()); hit && _hitMark) {
        _hitMark->SetPosition(hit->point);
    }
}

} // namespace Qel::Lumo::Client
