/*
 * Gives a body secondary motion: it lags behind changes of height, swings when its speed changes
 * and leans with its movement. The height views share one frame step, which turns the last world
 * height into a local offset and lets NextOffset shrink it, either by a spring or by plain
 * interpolation. The swing runs two independent springs on the change of velocity, while the tilt
 * turns towards a target angle at a limited rate. All of them write the local transform of their
 * own object.
 */
#include "client/battle/movement_views/body_motion.h"

#include "base/fields.h"
#include "client/battle/movement_views/mech_animator.h"
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "platform/scene/scene_world.h"
#include "shared/entities/entity_utils.h"
#include "shared/foundation/ensure.h"
#include "shared/foundation/math_utils.h"
#include "shared/motion/physics_utils.h"
#include "shared/physics/movement_components.h"

namespace Qel::Lumo::Client {
namespace {

/// A spring brakes harder on its way out than it pulls on its way back. At rest it keeps its `current` acceleration.
float SpringAcceleration(float offset, float speed, float pull, float damping, float current) {
    // At offset 0.5, a speed of 1 moves outwards and gives -damping, while a speed of -1 moves
    // back and gives -pull.
    return offset == 0 ? current : -Sign(offset) * (offset * speed > 0 ? damping : pull);
}

float LeanFor(float share, float positiveAngle, float negativeAngle) {
    // The share loses its sign and is capped at 1, so the direction of the lean comes from the
    // angles themselves: a share of -0.5 with a negative angle of -10 gives -5.
    return std::min(std::abs(share), 1.0F) * (share > 0 ? positiveAngle : negativeAngle);
}

} // namespace

void HeightLagSubView::OnActivate(ClientEntity& entity) {
    _entity = entity;
    // Starting from the current height means that the first frame sees no jump.
    _savedHeight = Object().Position().y;
    PhysicsUtils::AddPhysicsPart(entity, *this);
}

void HeightLagSubView::OnDeactivate(ClientEntity& entity) {
    EntityUtils::SafeRemoveComponent<PhysicsRootComponent>(entity);
    _entity = nullptr;
}

void HeightLagSubView::OnExecute(float deltaTime) {
    _deltaTime = deltaTime;
    // Asks where last frame's world height lies in the parent's space. If an upright, unscaled
    // parent rose by 0.3 while this object sat at 0, the offset is -0.3: the body hangs back by
    // that much before NextOffset reduces it.
    const float offset = Object().Parent()->InverseTransformPoint(Object().Position().WithY(_savedHeight)).y;
    Object().SetLocalPosition({0, NextOffset(*_entity, offset, deltaTime), 0});
    // Must follow the move, since the next frame measures its lag from the height reached here.
    _savedHeight = Object().Position().y;
}

void HeightLagSubView::OnCarried(Vector3 shift) {
    // A carried body takes its saved height along, so the ride itself doesn't count as lag.
    _savedHeight += shift.y;
    RecalculateCurrentFrame();
}

void HighGroundCorrector::Describe(Fields& fields) {
    SubViewBehaviour::Describe(fields);
    fields("spring", _spring);
    fields("damping", _damping);
    fields("maxSpeed", _maxSpeed);
    fields("maxDeltaY", _maxDeltaY);
    fields("maxBounceCount", _maxBounceCount);
    fields("speedAfterFly", _speedAfterFly);
    fields("flyAcceleration", _flyAcceleration);
}

void HighGroundCorrector::OnInit(Contexts&, ClientEntity&) {
    _lodTracker =
        Ensure::NotNull(Object().FindInParents<LodLevelTrackerControllerPart>(), "LodLevelTrackerControllerPart");
    _maxSpeedProvider = Ensure::NotNull(Object().FindInParents<IMaxSpeedProvider>(), "IMaxSpeedProvider");
}

float HighGroundCorrector::NextOffset(const ClientEntity& entity, float offset, float deltaTime) {
    constexpr int MaxLodLevel = 1;
    constexpr float FixLastPositionTimeOnAbnormalMovement = 1;
    // At coarser levels of detail the body is pinned to its parent. Clearing the flight time also
    // prevents a landing from being reported for a flight that began before.
    if (_lodTracker->LodLevel() > MaxLodLevel) {
        StopSpring();
        _flyTime = {};
        return 0;
    }
    if (IsMovingAbnormally(entity, _maxSpeedProvider->MaxSpeed())) {
        _rigidTime = FixLastPositionTimeOnAbnormalMovement;
    }
    // For one second after abnormal movement the offset is read from the current local position,
    // not from the saved world height. A sudden large displacement therefore doesn't stretch the
    // spring.
    if (_rigidTime > 0) {
        _rigidTime -= deltaTime;
        offset = Object().LocalPosition().y;
    }
    if (!entity.hasGrounded()) {
        return Fly(deltaTime);
    }
    // The exchange empties the flight time, so a landing is raised once. One second in the air
    // gives a strength of 0.5, and 2 seconds or more give 1. The downward speed set below makes
    // the body dip, by no more than `_speedAfterFly`.
    if (const Maybe<float> flyTime = std::exchange(_flyTime, {})) {
        constexpr float MaxFlyTime = 2;
        onLanding.Raise(std::min(*flyTime / MaxFlyTime, 1.0F));
        _speed = -std::min(*flyTime * _flyAcceleration, _speedAfterFly);
    }
    const float next = Settle(Clamp(offset, -_maxDeltaY, _maxDeltaY), deltaTime);
    // Reaching or crossing the rest height uses up one bounce.
    if (next * offset <= 0 && _bounceCount > 0) {
        --_bounceCount;
    }
    return next;
}

float HighGroundCorrector::Fly(float deltaTime) {
    constexpr float CenterSpeedInFly = 10;
    _flyTime = _flyTime.GetOrElse(0) + deltaTime;
    // Glides to the centre while airborne: at 0.02 seconds a frame, a fifth of the remaining
    // offset goes each time.
    return Lerp(Object().LocalPosition().y, 0, CenterSpeedInFly * deltaTime);
}

float HighGroundCorrector::Settle(float offset, float deltaTime) {
    constexpr float StableBorder = 0.75F;
    constexpr float StopSpringBorder = 0.3F;
    constexpr float StopSpringSpeed = 8;
    constexpr float FinalStopSpeed = 2.5F;
    // A resting spring wakes when the offset exceeds 0.75, and that is where its bounces are
    // refilled. Smaller offsets don't refill them, so little steps in the ground don't set off a
    // new series.
    if (_stable && std::abs(offset) > StableBorder) {
        _stable = false;
        _bounceCount = _maxBounceCount;
    }
    const bool isFarOut = std::abs(offset) >= StopSpringBorder;
    // With the bounces used up, the spring ends in one of two ways. From 0.3 outwards it stops
    // once it no longer moves away from the centre; nearer in, it stops once its speed is below
    // 0.3, the same constant serving as a limit of speed.
    if (_bounceCount <= 0 && (isFarOut ? offset * _speed <= 0 : std::abs(_speed) < StopSpringBorder)) {
        StopSpring();
        // Far out the offset shrinks in proportion to its size; close in it shrinks at a constant
        // rate, which reaches exactly 0.
        return isFarOut ? Lerp(offset, 0, StopSpringSpeed * deltaTime)
                        : MoveTowards(offset, 0, FinalStopSpeed * deltaTime);
    }
    _acceleration = SpringAcceleration(offset, _speed, _spring, _damping, _acceleration);
    _speed = Clamp(_speed + _acceleration * deltaTime, -_maxSpeed, _maxSpeed);
    // Uses the speed just updated, and keeps the result within the same limits as the incoming
    // offset.
    return Clamp(offset + _speed * deltaTime, -_maxDeltaY, _maxDeltaY);
}

void HighGroundCorrector::StopSpring() {
    _acceleration = 0;
    _speed = 0;
    _stable = true;
}

void HighGroundLerpCorrector::Describe(Fields& fields) {
    SubViewBehaviour::Describe(fields);
    fields("speed", _speed);
    fields("disableStorePosition", _disableStorePosition);
}

void HighGroundLerpCorrector::OnCarried(Vector3 shift) {
    // When storing is disabled, the saved height stays behind, and being carried shows up as lag
    // to be smoothed out.
    if (!_disableStorePosition) {
        HeightLagSubView::OnCarried(shift);
    }
}

float HighGroundLerpCorrector::NextOffset(const ClientEntity&, float offset, float deltaTime) {
    // A fixed share of the lag goes each frame, with no speed kept, so this variant can't bounce.
    return Lerp(offset, 0, _speed * deltaTime);
}

void CustomSpring::Update(float deltaTime, float deltaVelocity) {
    constexpr float SmallestKick = 0.001F;
    if (std::abs(deltaVelocity) > SmallestKick) {
        // The kick follows the sign of the change: +0.5 pushes with +force, or with -force if
        // inverted. Each kick also refills the bounces.
        const bool isPositive = (deltaVelocity >= 0) != _settings.isInvert && _settings.maxValue > 0;
        _acceleration = isPositive ? _settings.force : -_settings.force;
        _bounceCount = _settings.maxBounceCount;
    } else {
        _acceleration = SpringAcceleration(_value, _speed, _settings.force, _settings.damping, _acceleration);
    }

    const float lastSpeed =
        std::exchange(_speed, Clamp(_speed + _acceleration * deltaTime, -_settings.maxSpeed, _settings.maxSpeed));
    if (std::abs(_speed) >= _settings.maxSpeed) {
        // SpringAcceleration hands back the current value at offset 0, so a leftover push has to
        // be cleared here.
        _acceleration = 0;
    }
    // A start from zero speed counts as well: with `maxBounceCount` at 3, the first kick from rest
    // leaves 2.
    if (lastSpeed * _speed <= 0 && _bounceCount > 0) {
        --_bounceCount;
    }
    if (_bounceCount <= 0) {
        // Once the bounces are used up, the value creeps back to 0 at one unit a second, whatever
        // the speed is.
        _value = MoveTowards(_value, 0, deltaTime);
        return;
    }
    _value = Clamp(_value + _speed * deltaTime, -_settings.maxValue, _settings.maxValue);
    if (std::abs(_value) >= _settings.maxValue) {
        // Dropping the speed at the limit lets the spring turn back at once, without first braking
        // the speed it had gathered.
        _speed = 0;
    }
}

void SwingRotationByAcceleration::Describe(Fields& fields) {
    SubViewBehaviour::Describe(fields);
    fields("maxAngles", _maxAngles);
    fields("maxSpeed", _maxSpeed);
    fields("swingForce", _swingForce);
    fields("dampingForce", _dampingForce);
    fields("invertX", _invertX);
    fields("invertZ", _invertZ);
}

void SwingRotationByAcceleration::OnInit(Contexts&, ClientEntity&) {
    _startAngles = Object().LocalEulerAngles();
    _springAxisX = CustomSpring({_maxAngles.x, _maxSpeed.x, _swingForce.x, _dampingForce.x, _invertX});
    _springAxisZ = CustomSpring({_maxAngles.z, _maxSpeed.z, _swingForce.z, _dampingForce.z, _invertZ});
}

void SwingRotationByAcceleration::OnActivate(ClientEntity& entity) {
    _entity = entity;
}

void SwingRotationByAcceleration::OnExecute(float deltaTime) {
    // Seen from the parent: in its own axes the swing itself would look like a change of speed, and never die down.
    const Vector3 velocity =
        MathExt::InverseTransformVectorWithLength(*Object().Parent(), PhysicsUtils::VelocityOf(*_entity));
    // The change is per frame and isn't divided by the time. The exchange stores the new velocity
    // for the next frame.
    const Vector3 change = velocity - std::exchange(_lastVelocity, velocity);
    // The axes cross over: a change along z swings the body about x, and a change along x swings
    // it about z.
    _springAxisX.Update(deltaTime, change.z);
    _springAxisZ.Update(deltaTime, change.x);
    Object().SetLocalEulerAngles(_startAngles + Vector3{_springAxisX.GetValue(), 0, _springAxisZ.GetValue()});
}

void TiltBodyByVelocity::Describe(Fields& fields) {
    SubViewBehaviour::Describe(fields);
    fields("angleOnForwardMove", _angleOnForwardMove);
    fields("angleOnLeftMove", _angleOnLeftMove);
    fields("angleOnRightMove", _angleOnRightMove);
    fields("angleOnBackwardMove", _angleOnBackwardMove);
    fields("speed", _speed);
    fields("maxSpeed", _maxSpeed);
    fields("maxTurnSpeed", _maxTurnSpeed);
}

void TiltBodyByVelocity::OnInit(Contexts&, ClientEntity&) {
    _deltaTurnAngle = Ensure::NotNull(Object().FindInParents<IDeltaTurnAngle>(), "IDeltaTurnAngle");
}

void TiltBodyByVelocity::OnActivate(ClientEntity& entity) {
    _entity = entity;
}

void TiltBodyByVelocity::OnExecute(float deltaTime) {
    // The turn share below divides by the frame time, so a paused frame must leave here.
    if (deltaTime <= 0) {
        return;
    }
    const Vector3 pace =
        MathExt::InverseTransformVectorWithLength(Object(), PhysicsUtils::VelocityOf(*_entity)) / _maxSpeed;
    // On the ground the lean follows sideways speed; in the air it follows turning. A turn of 3 in
    // 0.02 seconds, with `_maxTurnSpeed` at 300, is 3 / 6, or half the full lean.
    const float sideways =
        _entity->hasGrounded() ? pace.x : _deltaTurnAngle->GetDeltaTurnAngle() / (_maxTurnSpeed * deltaTime);
    const Vector3 angles = Object().LocalEulerAngles();
    const float maxTurn = _speed * deltaTime;
    // Both angles move by at most `maxTurn`, so a sudden stop doesn't snap the body upright. The y
    // angle is held at 0.
    Object().SetLocalEulerAngles(
        {MoveTowardsAngle(angles.x, LeanFor(pace.z, _angleOnForwardMove, _angleOnBackwardMove), maxTurn), 0,
         MoveTowardsAngle(angles.z, LeanFor(sideways, _angleOnRightMove, _angleOnLeftMove), maxTurn)});
}

} // namespace Qel::Lumo::Client
