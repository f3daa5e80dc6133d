/*
 * Walks a robot whose legs have no animation. Each frame the controller sets the body's height
 * from the feet as the last frame left them, then has each motor look for ground, step or hold,
 * and solve its bones; the footholds they return can tilt the root. In a motor, `_target` is where
 * the foot should stand and `_legSnapTarget` is where it is, so a step is the way from the second
 * to the first. Motors run in list order, and one that starts a step holds back the neighbours
 * that list it from that moment on.
 */
#include "client/battle/movement_views/legs_controller.h"

#include "base/fields.h"
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "platform/scene/scene_world.h"
#include "shared/foundation/math_utils.h"
#include "shared/motion/physics_utils.h"
#include "shared/physics/movement_components.h"

namespace Qel::Lumo::Client {

void LegMotor::Describe(Fields& fields) {
    fields.Required("ik", _ik);
    fields.Required("target", _target);
    fields.Required("legSnapTarget", _legSnapTarget);
    fields("flyTarget", _flyTarget);
    fields("nearLegMotors", _nearLegMotors);
    fields("groundNode", _groundNode);
    fields("radius", _radius);
    fields("legStepHeight", _legStepHeight);
    fields("legStepSpeedFactor", _legStepSpeedFactor);
    fields("raycastDist", _raycastDist);
    fields("raycastUpKf", _raycastUpKf);
    fields("lockFootRotationX", _lockFootRotationX);
    fields("lockFootRotationY", _lockFootRotationY);
    fields("lockFootRotationZ", _lockFootRotationZ);
    fields("footCorrectors", _footCorrectors);
}

void LegMotor::Init(float speed) {
    _speed = speed;
    // A later call only changes the speed. The rest point, iteration count and node angles must
    // come from the leg as it was before it first moved.
    if (std::exchange(_started, true)) {
        return;
    }
    _ikIterationCount = _ik->MaxIterations();
    if (_groundNode) {
        _wantedGroundRotation = _restGroundRotation = _groundNode->Rotation();
        _savedAngles = _groundNode->LocalEulerAngles();
    }
    // In the world, the foot stays put while the body walks on, which is what lets the distance to
    // `_target` grow until a step is due. OnCarried and OnDestroyed look after it from here.
    _legSnapTarget->SetParent(nullptr);
    _legSnapTarget->SetPosition(_target->Position());
    _rayOriginPosition = _target->LocalPosition();
    for (const auto& corrector : _footCorrectors) {
        corrector->Init(nullptr, nullptr);
    }
}

void LegMotor::SetLodLevel(int lodLevel) {
    if (std::exchange(_lodLevel, lodLevel) != lodLevel) {
        _ik->SetMaxIterations(IkIterationsAt(lodLevel, _ikIterationCount));
    }
}

Vector3 LegMotor::UpdateLeg(float deltaTime, Vector3 direction, bool fly, float distanceMoved, bool shown) {
    constexpr float DirectionChangeSpeed = 5;
    constexpr float StandingDistance = 0.001F;
    _currentDirection = Lerp(_currentDirection, direction, DirectionChangeSpeed * deltaTime);
    // Starts from the rest rotation in every call, and only a ground hit in SnapToGround replaces
    // it; in the air the node therefore eases back.
    _wantedGroundRotation = _restGroundRotation;
    // Snapping places the foothold itself, on the ground or where it looked for it.
    const bool targetFound = !fly && SnapToGround();
    if (fly) {
        _target->SetPosition(RestPoint());
    }

    if (_groundNode) {
        AlignGroundNode(deltaTime);
    }
    // A step that has begun is finished even if the robot leaves the ground or finds none; it then
    // ends at wherever `_target` was put.
    if (_movingToTarget) {
        ContinueStep(deltaTime);
    } else if (targetFound) {
        ConsiderStep(distanceMoved > StandingDistance);
    } else {
        _legSnapTarget->SetPosition(_flyTarget ? _flyTarget->Position() : RestPoint());
    }
    if (shown) {
        _ik->Solve();
        for (const auto& corrector : _footCorrectors) {
            corrector->CustomUpdate(deltaTime);
        }
    }
    return _target->Position();
}

Vector3 LegMotor::FootPosition() const {
    return _legSnapTarget->Position();
}

void LegMotor::OnDestroyed() {
    if (_legSnapTarget) {
        _legSnapTarget->Destroy();
    }
}

void LegMotor::OnCarried(Vector3 shift) {
    _legSnapTarget->SetPosition(FootPosition() + shift);
    _startPosition += shift;
}

Vector3 LegMotor::RestPoint() const {
    return Object().TransformPoint(_rayOriginPosition);
}

// Looks for ground ahead of the rest point, by up to `_radius` in the smoothed direction. With the
// defaults the ray starts 12 * 0.33 = 3.96 above that point and ends 8.04 below it. The first hit
// wins. Without one, `_target` still moves to the searched point, but the false result keeps
// ConsiderStep from starting a step there.
bool LegMotor::SnapToGround() {
    const Vector3 origin = RestPoint() + _currentDirection * _radius;
    Maybe<CastHit> ground =
        ProbeGround(*this, origin + Vector3::Up * _raycastDist * _raycastUpKf, Vector3::Down, _raycastDist);

    // Over an edge, the foot feels for a hold further out, further in, and back under the hip.
    if (!ground) {
        const Vector3 outward = Object().Forward();
        for (const Vector3 way : {outward, -outward * 2 + Vector3::Down / 4,
                                  Vector3Utils::ToLateral(Object().Position() - origin) + Vector3::Down}) {
            if (!ground) {
                ground = ProbeGround(*this, origin, way, _raycastDist);
            }
        }
    }
    _target->SetPosition(ground ? ground->point : origin);
    if (ground && _groundNode) {
        _wantedGroundRotation = Quaternion::FromTo(_groundNode->Up(), ground->normal) * _groundNode->Rotation();
    }
    return ground.HasValue();
}

void LegMotor::AlignGroundNode(float deltaTime) const {
    constexpr float GroundNodeRotationSpeed = 5;
    _groundNode->SetRotation(Lerp(_groundNode->Rotation(), _wantedGroundRotation, GroundNodeRotationSpeed * deltaTime));
    // Read after the eased turn, so that unlocked axes keep it while locked ones return to the
    // angles saved in Init.
    const Vector3 free = _groundNode->LocalEulerAngles();
    _groundNode->SetLocalEulerAngles({(_lockFootRotationX ? _savedAngles : free).x,
                                      (_lockFootRotationY ? _savedAngles : free).y,
                                      (_lockFootRotationZ ? _savedAngles : free).z});
}

void LegMotor::ContinueStep(float deltaTime) {
    _progress = Clamp01(_progress + _progressRate * deltaTime);
    // Aims at `_target` as it is now, not as it was when the step began, so the foot lands on the
    // current foothold. The sine adds the full step height at progress 0.5 and practically nothing
    // at 0 and 1.
    _legSnapTarget->SetPosition(Lerp(_startPosition, _target->Position(), _progress) +
                                Vector3::Up * _legStepHeight * std::sin(_progress * Pi));
    _movingToTarget = _progress < 1;
}

// Decides whether the foot lags far enough to step. With a radius of 1 it takes a distance of 2
// while moving but 0.5 while standing, so that feet settle near their rest points after a stop.
// With a factor of 1.5 and a speed of 5, a long step gains 7.5 progress a second and lasts about
// 0.13 seconds; a standing step of 0.6 divides by 0.36 and lasts about 0.05. For a positive
// radius, the stride test also keeps zero out of that division.
void LegMotor::ConsiderStep(bool isMoving) {
    const float sqrDistance = DistanceSquared(_target->Position(), FootPosition());
    const float stride = isMoving ? _radius * 2 : _radius / 2;
    if (sqrDistance < stride * stride || std::ranges::any_of(_nearLegMotors, &LegMotor::IsStepping)) {
        return;
    }
    // All long steps take the same time; only short ones are quicker.
    _progressRate = _legStepSpeedFactor * _speed / std::min(sqrDistance, _radius);
    _startPosition = FootPosition();
    _progress = 0;
    _movingToTarget = true;
}

void LegsController::Describe(Fields& fields) {
    fields.Required("body", _body);
    fields.Required("pelvis", _pelvis);
    fields("legMotors", _legMotors);
    fields("speed", _speed);
    fields("updateGroundOrientation", _updateGroundOrientation);
    fields("upgradeGroundOrientationSpeed", _upgradeGroundOrientationSpeed);
    fields("clampAngleX", _clampAngleX);
    fields("clampAngleZ", _clampAngleZ);
    fields("minimumBodyY", _minimumBodyY);
    fields("excludeMovingLegs", _excludeMovingLegs);
    fields("legHighFactor", _legHighFactor);
    fields("pelvisAmplitude", _pelvisAmplitude);
    fields("pelvisSpeed", _pelvisSpeed);
}

void LegsController::EmbedToEntity(Contexts& contexts, ClientEntity& entity) {
    _entity = entity;
    _lodTracker = Object().FindInParents<LodLevelTrackerControllerPart>();
    _process.Start(contexts, "LegsController", *this);
    // Keeps the first frame from taking the way to the spawn place for a walked distance.
    _lastPosition = Object().Position();
    _localPelvisY = _pelvis->LocalPosition().y;
    for (const Ref<LegMotor>& motor : _legMotors) {
        motor->Init(_speed);
        PhysicsUtils::AddPhysicsPart(entity, *motor);
    }
}

void LegsController::DetachFromEntity(ClientEntity&) {
    _process.Stop();
}

ProcessState LegsController::Handle(Contexts&, Shared::Entity&, float deltaTime) {
    // The body goes first: whatever moves the hips after the legs are solved takes the feet off their footholds.
    _time += deltaTime;
    UpdateBodyHeight(deltaTime);
    // Sways about the height found when embedding. At 3 radians a second, one sway takes about 2.1
    // seconds.
    _pelvis->SetLocalPosition(
        _pelvis->LocalPosition().WithY(_localPelvisY + _pelvisAmplitude * std::sin(_time * _pelvisSpeed)));
    UpdateLegs(deltaTime);
    _lastPosition = Object().Position();
    return ProcessState::Continue;
}

void LegsController::UpdateLegs(float deltaTime) {
    // Height is dropped, so being lifted or falling does not count as walking.
    const Vector3 moved = Vector3Utils::ToLateral(Object().Position() - _lastPosition);
    const bool grounded = _entity->hasGrounded();
    const bool shown = !_lodTracker || _lodTracker->IsPoseDue();
    const int lodLevel = _lodTracker ? _lodTracker->LodLevel() : 0;
    for (std::size_t i = 0; i < _legMotors.size(); ++i) {
        _legMotors[i]->SetLodLevel(lodLevel);
        const Vector3 foothold =
            _legMotors[i]->UpdateLeg(deltaTime, Normalized(moved), !grounded, Length(moved), shown);
        // Only the first four legs feed the tilt; further ones still walk and count for the body's
        // height.
        if (i < _footholds.size()) {
            _footholds[i] = foothold;
        }
    }
    if (_updateGroundOrientation) {
        UpdateOnGroundOrientation(grounded ? _entity->grounded().hit.normal : Vector3::Up, deltaTime);
    }
    PhysicsUtils::SaveRootInternalStates(*_entity);
}

void LegsController::UpdateOnGroundOrientation(Vector3 up, float deltaTime) const {
    const auto& [frontLeft, frontRight, backLeft, backRight] = _footholds;
    // Each cross product points up for feet in the listed order; swapping two legs would turn it
    // over. They are not normalized, so a wide stance outweighs `up`: with feet 2 apart on flat
    // ground, each has length 4 against 1.
    const Vector3 normal = Normalized(up + Cross(frontRight - frontLeft, backLeft - frontLeft) +
                                      Cross(frontLeft - backLeft, backRight - backLeft));
    // Built from the robot's own right axis, so that tilting keeps its heading.
    const Quaternion wanted = MathExt::ClampRotation(Quaternion::LookRotation(Cross(Object().Right(), normal), normal),
                                                     {_clampAngleX, 0, _clampAngleZ}, true, false, true);
    Object().SetRotation(Lerp(Object().Rotation(), wanted, _upgradeGroundOrientationSpeed * deltaTime));
}

void LegsController::UpdateBodyHeight(float deltaTime) const {
    constexpr float BodyLerpSpeed = 5;
    float heights = 0;
    float count = 0;
    for (const Ref<LegMotor>& motor : _legMotors) {
        if (!_excludeMovingLegs || !motor->IsStepping()) {
            heights += motor->FootPosition().y - Object().Position().y;
            ++count;
        }
    }
    // Feet at 0.4 and 0.8 above the root average 0.6, and a factor of 0.25 lifts the body by 0.15.
    // When all legs step and stepping legs are excluded, the body heads for its minimum instead of
    // dividing by zero.
    const float wanted = count > 0 ? std::max(heights / count * _legHighFactor, _minimumBodyY) : _minimumBodyY;
    _body->SetLocalPosition({0, Lerp(_body->LocalPosition().y, wanted, BodyLerpSpeed * deltaTime), 0});
}

} // namespace Qel::Lumo::Client
