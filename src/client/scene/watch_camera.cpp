/*
 * Steers a camera that follows a robot and keeps walls from hiding it. Setup has to come first,
 * since it stores the pointers to the rig, model and attributes that the other calls use
 * unchecked. While the model has a pivot, Execute turns and raises the rig by the look input, lets
 * its root lag behind the pivot, aims the final camera root and hands over to the obstacle
 * avoidance. That step sweeps a sphere towards the camera's free place, falls back to a ray from
 * the pivot, and eases or jumps the final root to the result.
 */
#include "client/scene/watch_camera.h"

#include "base/fields.h"
#include "client/scene/camera_attributes.h"
#include "client/scene/camera_target.h"
#include "ecs_world/client_entity.h"
#include "platform/graphics/camera.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/scene_world.h"
#include "shared/bots/ai_components.h"
#include "shared/physics/transform_components.h"

namespace Qel::Lumo::Client {
namespace {

namespace Attribute = CameraConstants::Attributes;

/// The sensitivities with which the camera follows the sight of a robot that a script drives.
constexpr Vector2 ScriptedSensitivity{3, 0.25F};

} // namespace

void ObstacleAvoidanceCameraBehaviour::Describe(Fields& fields) {
    fields("layerMask", _layerMask);
    fields.Required("obstacleAvoidanceRoot", _obstacleAvoidanceRoot);
    fields("sphereRadius", _sphereRadius);
    fields("sphereOverlapCheckerMultiplayer", _sphereOverlapCheckerMultiplayer);
    fields("thresholdHitDistance", _thresholdHitDistance);
    fields.Required("speedBehaviour", _speedBehaviour);
    fields("checkCameraInsideColliderSphereRadius", _checkCameraInsideColliderSphereRadius);
}

void ObstacleAvoidanceCameraBehaviour::Execute(const CameraReferences& rig, Vector3 pivot, Vector3 lookAtPoint,
                                               float cameraDistance, float deltaTime) {
    std::optional<Vector3> swept = SphereCastObstaclesLogic(pivot, lookAtPoint);
    // The sweep keeps clear the line of sight where it crosses the robot's plane, which runs above the robot: a roof's
    // edge or a barrier below it can still hide the robot, and a wall that brings the camera in along that line drops
    // the robot out of the bottom of the picture. Then the camera comes in along the line from the robot, as when the
    // probe touches something: from anywhere on it the pivot shows where it shows from the camera's free place.
    if (swept && (World().Get<PhysicsWorld>().Linecast(pivot, *swept, _layerMask, Triggers::Ignore) ||
                  !ShowsTheRobot(rig, *swept, pivot))) {
        swept.reset();
    }
    Vector3 wanted = swept ? *swept : LineCastLogic(pivot);
    // Like a camera inside a wall, one that a wall hides the robot from goes to its place at once.
    const Vector3 current = rig.finalCameraRoot->Position();
    if (!CameraInsideCollider(rig, lookAtPoint, cameraDistance) &&
        !World().Get<PhysicsWorld>().Linecast(pivot, current, _layerMask, Triggers::Ignore)) {
        // The curve gives a rate for the distance still to go: at 2 metres, a rate of 6 and a
        // frame of 0.02 seconds cover 0.12 of the way, which is 0.24 metres.
        wanted = Lerp(current, wanted, _speedBehaviour.Evaluate(Distance(current, wanted)) * deltaTime);
    }
    rig.finalCameraRoot->SetPosition(wanted);
}

bool ObstacleAvoidanceCameraBehaviour::CameraInsideCollider(const CameraReferences& rig, Vector3 lookAtPoint,
                                                            float cameraDistance) const {
    const Vector3 free = _obstacleAvoidanceRoot->Position();
    // The sign of the distance picks the side: at -6 this point lies 6 metres beyond the free
    // place, away from the target, and at 6 it lies 6 metres towards the target. A wall between
    // the two points counts as the camera being inside.
    const Vector3 behind = free + Normalized(lookAtPoint - free) * cameraDistance;
    return World().Get<PhysicsWorld>().Linecast(behind, free, _layerMask, Triggers::Ignore) ||
           Touches(rig.camera->Object().Position(), _checkCameraInsideColliderSphereRadius);
}

std::optional<Vector3> ObstacleAvoidanceCameraBehaviour::SphereCastObstaclesLogic(Vector3 pivot,
                                                                                  Vector3 lookAtPoint) const {
    const Vector3 free = _obstacleAvoidanceRoot->Position();
    const Vector3 backwards = Normalized(free - lookAtPoint);
    const Vector3 normal = Normalized(backwards.WithY(0));
    const float slope = Dot(normal, backwards);
    // The signed way along the line of sight from the free place to the upright plane through the
    // pivot. With the pivot 4 metres ahead horizontally and a slope of 0.8 this is -4 / 0.8 = -5.
    // A line of sight that runs straight up or down has a slope near zero, and the fixed 0 then
    // avoids the division.
    const float toRobotPlane = Approximately(slope, 0) ? 0 : Dot(normal, pivot - free) / slope;
    // The radius moves the start back to the camera's side of that plane: -5 + 0.5 puts the probe
    // 4.5 metres from the free place.
    const Vector3 probe = free + backwards * (toRobotPlane + _sphereRadius);
    // The test sphere is a little larger than the swept one, 0.5 * 1.1 = 0.55 metres by default. A
    // start without room yields no place, and Execute then uses the ray from the pivot.
    if (Touches(probe, _sphereRadius * _sphereOverlapCheckerMultiplayer)) {
        return {};
    }
    const auto hit = World().Get<PhysicsWorld>().SphereCast(probe, _sphereRadius, free - probe, Distance(probe, free),
                                                            _layerMask, Triggers::Ignore);
    return hit ? MoveTowards(probe, free, hit->distance) : free;
}

Vector3 ObstacleAvoidanceCameraBehaviour::LineCastLogic(Vector3 pivot) const {
    const Vector3 free = _obstacleAvoidanceRoot->Position();
    const auto hit = World().Get<PhysicsWorld>().Linecast(pivot, free, _layerMask, Triggers::Ignore);
    // With the default threshold of 1, a hit 4 metres out puts the camera 3 metres from the pivot.
    // A hit nearer than the threshold leaves it at the pivot, because the step is kept from
    // turning negative.
    return hit ? MoveTowards(pivot, free, std::max(hit->distance - _thresholdHitDistance, 0.0F)) : free;
}

bool ObstacleAvoidanceCameraBehaviour::ShowsTheRobot(const CameraReferences& rig, Vector3 eye, Vector3 pivot) const {
    Viewpoint view = rig.camera->View();
    view.position = eye;
    // Only the place is tried out. The rotation is the one that the final root already has, so the
    // root must be aimed before this runs.
    view.rotation = rig.finalCameraRoot->Rotation();
    // The pivot rides above the robot, which stands on its feet below it.
    const ClientEntity* robot = rig.watchEntity.Get();
    // Half way between the pivot and the feet: a pivot 3 metres above the robot's position gives a
    // point at 1.5. Without a robot or its position the pivot itself is tested.
    const Vector3 middle =
        robot != nullptr && robot->hasPosition() ? Lerp(pivot, robot->position().value, 0.5F) : pivot;
    const Vector3 seen = view.WorldToViewport(middle);
    // The depth is tested too, because a point behind the camera can also project into the square
    // from 0 to 1.
    return seen.z > view.lens.nearClip && seen.x >= 0 && seen.x <= 1 && seen.y >= 0 && seen.y <= 1;
}

bool ObstacleAvoidanceCameraBehaviour::Touches(Vector3 center, float radius) const {
    return !World().Get<PhysicsWorld>().OverlapSphere(center, radius, _layerMask, Triggers::Ignore).empty();
}

void WatchCharacterCameraBehaviour::Describe(Fields& fields) {
    fields.Required("dependenceBackSpeedOnDistance", _dependenceBackSpeedOnDistance);
    fields.Required("dependenceForwardSpeedOnDistance", _dependenceForwardSpeedOnDistance);
    fields.Required("dependenceLeftAndRightSpeedOnDistance", _dependenceLeftAndRightSpeedOnDistance);
    fields.Required("dependenceVerticalSpeedOnDistance", _dependenceVerticalSpeedOnDistance);
    fields("invertXInput", _invertXInput);
    fields("invertYInput", _invertYInput);
    fields.Required("obstacleAvoidanceBehaviour", _obstacleAvoidanceBehaviour);
    fields("verticalLerpSpeed", _verticalLerpSpeed);
}

void WatchCharacterCameraBehaviour::Setup(CameraEnvironment& environment, const WatchCharacterCameraSettings& settings,
                                          const AttributeContainer& attributes) {
    // The environment and the attributes are kept by address and must outlive their use here,
    // while the settings are only read for one number.
    _environment = &environment;
    _attributes = &attributes;
    _defaultVerticalPosition = settings.defaultVerticalPosition;
}

void WatchCharacterCameraBehaviour::Enter() {
    auto& [model, rig] = *_environment;
    if (!model.MovePivot) {
        return;
    }
    UpdateCameraDistance();
    const float height = _attributes->GetAttributeValue(Attribute::VerticalHeight);
    // The default is a share of the whole range: with a height of 2, a default of 0.75 gives 1
    // metre above the middle. Only the number is set here, and Execute eases the node towards it.
    _verticalPosition = Lerp(-height, height, _defaultVerticalPosition);
    rig.watchEntity = model.WatchEntity;

    const Vector3 pivot = model.MovePivot->Position();
    rig.moveRoot->SetPosition(pivot);
    // Only the yaw is taken over, so a leaning robot does not tilt the rig.
    rig.horizontal->SetEulerAngles({0, model.MovePivot->EulerAngles().y, 0});
    rig.calculatedLookAtPivot->SetPosition(pivot);
    rig.finalCameraRoot->LookAt(pivot);
}

void WatchCharacterCameraBehaviour::Execute(float deltaTime) {
    const auto& [model, rig] = *_environment;
    if (!model.MovePivot) {
        return;
    }
    UpdateCameraDistance();

    const Vector2 look = LookStep();
    const float height = _attributes->GetAttributeValue(Attribute::VerticalHeight);
    rig.horizontal->SetEulerAngles({0, rig.horizontal->EulerAngles().y + look.x, 0});
    // A positive step lowers the camera. The clamp works on the stored number, so input held at
    // the limit does not build up and the way back starts at once.
    _verticalPosition = Clamp(_verticalPosition - look.y, -height, height);
    const Vector3 raised{0, _attributes->GetAttributeValue(Attribute::VerticalOffset) + _verticalPosition, 0};
    rig.vertical->SetLocalPosition(Lerp(rig.vertical->LocalPosition(), raised, _verticalLerpSpeed * deltaTime));

    // The direction is found with the rig right at the pivot, so that its lag does not disturb the aim.
    const Vector3 pivot = model.MovePivot->Position();
    const Vector3 ahead = Normalized(rig.finalCameraRoot->Forward().WithY(0));
    // Taken before the root is put on the pivot below, which would wipe out the lag that this step
    // continues from.
    const Vector3 lagging = GetMovePoint(rig.moveRoot->Position(), pivot, ahead, deltaTime);
    const Vector3 lookAtPoint = LookAtPoint(pivot, ahead);
    rig.moveRoot->SetPosition(pivot);
    rig.finalCameraRoot->LookAt(lookAtPoint);
    rig.moveRoot->SetPosition(lagging);
    rig.calculatedLookAtPivot->SetPosition(lookAtPoint);

    // Comes last, since it moves the final root and relies on the rotation set above.
    _obstacleAvoidanceBehaviour->Execute(rig, pivot, lookAtPoint,
                                         _attributes->GetAttributeValue(Attribute::CameraDistance), deltaTime);
}

void WatchCharacterCameraBehaviour::Exit() {
    _environment->references.watchEntity = nullptr;
}

Vector2 WatchCharacterCameraBehaviour::LookStep() const {
    const auto& [model, rig] = *_environment;
    Vector2 step = Scale(model.Input->Look(), {model.SensitivityHorizontal, model.SensitivityVertical});
    if (const ClientEntity* robot = rig.watchEntity.Get();
        robot != nullptr && robot->hasSight() && robot->sight().ai && model.Input->IsScripted(*robot)) {
        // In the camera's frame, x and y tell how far the sight points aside and up. For a level
        // camera, a level sight 30 degrees to the right gives x = 0.5 and so a step of 0.5 * 3 =
        // 1.5 before any inversion.
        const Vector3 sight = rig.finalCameraRoot->InverseTransformDirection(robot->sight().transform->Forward());
        step = Scale(Normalized(sight).XY(), ScriptedSensitivity);
    }
    return {_invertXInput ? -step.x : step.x, _invertYInput ? -step.y : step.y};
}

void WatchCharacterCameraBehaviour::UpdateCameraDistance() {
    SceneObject& node = *_environment->references.horizontalDistance;
    const float distance = _attributes->GetAttributeValue(Attribute::CameraDistance);
    if (std::abs(node.LocalPosition().z - distance) > CameraConstants::Threshold) {
        node.SetLocalPosition({0, 0, distance});
    }
}

Vector3 WatchCharacterCameraBehaviour::LookAtPoint(Vector3 pivot, Vector3 ahead) const {
    const auto attribute = [this](std::string_view name) { return _attributes->GetAttributeValue(name); };
    const float offset = attribute(Attribute::VerticalOffset);
    const float height = attribute(Attribute::VerticalHeight);
    const float scrolling = attribute(Attribute::LookAtHighScrolling);
    // Uses the eased height of the node, so the target moves along with the camera. With an offset
    // of 2, a height of 1 and the node at 2.5, the level is 0.75. A scrolling of 4 then raises the
    // target by 2, and one of -4 lowers it by 2.
    const float level =
        InverseLerp(offset - height, offset + height, _environment->references.vertical->LocalPosition().y);
    return pivot + ahead * attribute(Attribute::LookAtAdditionalDistance) +
           Vector3::Up * (attribute(Attribute::LookAtAdditionalYHigh) + Lerp(-scrolling, scrolling, level));
}

Vector3 WatchCharacterCameraBehaviour::GetMovePoint(Vector3 root, Vector3 pivot, Vector3 ahead, float deltaTime) const {
    const auto follow = [deltaTime](Vector3 from, Vector3 to, const Curve& speed) {
        return Lerp(from, to, speed.Evaluate(Distance(from, to)) * deltaTime);
    };
    // How far the pivot is ahead of the root, negative if it is behind. For a root at the origin,
    // a pivot at (1, 0.5, 3) and a direction of (0, 0, 1) it is 3, which leaves (1, 0.5, 0) as the
    // first target.
    const float lead = Dot(pivot - root, ahead);
    Vector3 point = follow(root, pivot - ahead * lead, _dependenceLeftAndRightSpeedOnDistance);
    // The sign of the lead picks the curve, so falling behind and overshooting can be made up at
    // different rates.
    point = follow(point, root + ahead * lead,
                   lead < 0 ? _dependenceBackSpeedOnDistance : _dependenceForwardSpeedOnDistance);
    return follow(point, point.WithY(pivot.y), _dependenceVerticalSpeedOnDistance);
}

} // namespace Qel::Lumo::Client
