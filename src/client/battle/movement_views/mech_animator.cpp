/*
 * Turns a robot's velocity into animator parameters each tick, advances the animator by hand and
 * then updates the legs on the resulting pose. Handle drives it all: UpdateSpeeds fills _pace,
 * which the turn, the stop check, the legs and the step callbacks then read, so it has to run
 * first. Two paces are kept: _pace is the raw share of top speed, while _animatedPace trails
 * behind it for smooth blending. _lastPace and _lastGrounded carry the previous tick over, which
 * is how a stop is noticed. EmbedToEntity must come before the process does anything useful, and
 * DetachFromEntity undoes it.
 */
#include "client/battle/movement_views/mech_animator.h"

#include "base/fields.h"
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/service_locator_context.h"
#include "platform/scene/scene_world.h"
#include "shared/entities/core_components.h"
#include "shared/entities/entity_utils.h"
#include "shared/foundation/log.h"
#include "shared/foundation/math_utils.h"
#include "shared/motion/physics_utils.h"
#include "shared/netcode/interpolation_manager.h"
#include "shared/netcode/replication_components.h"
#include "shared/physics/movement_components.h"
#include "shared/physics/transform_components.h"
#include "shared/players/lifecycle_components.h"

namespace Qel::Lumo::Client {
namespace {

const Logger Log("Qel.Lumo.Client.MechAnimatorViewControllerPart");

namespace Parameter {
constexpr AnimatorKey Ground = "Ground";
constexpr AnimatorKey Dead = "Dead";
constexpr AnimatorKey ForwardSpeed = "ForwardSpeed";
constexpr AnimatorKey StrafeSpeed = "StrafeSpeed";
constexpr AnimatorKey AbsSpeed = "AbsSpeed";
constexpr AnimatorKey Moving = "Moving";
constexpr AnimatorKey SpeedMul = "SpeedMul";
constexpr AnimatorKey Turn = "Turn";
constexpr AnimatorKey TurnLeft = "TurnLeft";
constexpr AnimatorKey TurnRight = "TurnRight";
constexpr AnimatorKey Stop = "Stop";
} // namespace Parameter

constexpr float StandingPace = 0.001F;
constexpr int CheckCountAfterMoving = 1;

// An entity counts as interpolated only if the manager holds something for its position under its
// identity. Without a manager the answer is false.
bool IsInterpolated(const Contexts& contexts, const ClientEntity& entity) {
    ServiceLocatorContext& services = contexts.serviceLocator();
    return services.hasInterpolationManager() &&
           services.interpolationManager().value->TryGet<PositionComponent>(entity.entityIdentity().value);
}

// Eases the animated share towards the actual one by at most 4 per second, so at a deltaTime of
// 0.05 it moves 0.2 and needs five ticks from 0 to 1. A positive minimum raises slow movement but
// keeps its sign: with 0.3, a pace of -0.1 becomes -0.3, while anything up to StandingPace becomes
// 0.
float FollowPace(float animated, float actual, float minimum, float deltaTime) {
    constexpr float ForwardAnimationSpeedChange = 4;
    if (minimum > 0) {
        actual = std::abs(actual) > StandingPace ? Sign(actual) * std::max(std::abs(actual), minimum) : 0;
    }
    return MoveTowards(animated, actual, ForwardAnimationSpeedChange * deltaTime);
}

} // namespace

// Compares squares to avoid a root, so the factor 4 means twice the walking speed: with a maximum
// of 5, only a lateral speed above 10 counts. Vertical speed is left out, so a plain fall does
// not.
bool IsMovingAbnormally(const ClientEntity& entity, float maxLateralSpeed) {
    constexpr float SqrAbnormalMoveMul = 4;
    return LengthSquared(PhysicsUtils::VelocityOf(entity).XZ()) >
           SqrAbnormalMoveMul * maxLateralSpeed * maxLateralSpeed;
}

void MechAnimatorViewControllerPart::Describe(Fields& fields) {
    // Only the animator is required; the other fields have defaults in the class. originalSpeed
    // and maxStrafeSpeed are used as divisors in UpdateSpeeds and must not be zero.
    fields.Required("animator", _animator);
    fields("originalSpeed", _originalSpeed);
    fields("turnProgressSpeed", _turnProgressSpeed);
    fields("enableStrafe", _enableStrafe);
    fields("calcAbsSpeed", _calcAbsSpeed);
    fields("enableMovingInfo", _enableMovingInfo);
    fields("maxStrafeSpeed", _maxStrafeSpeed);
    fields("minAnimationSpeed", _minAnimationSpeed);
    fields("minAnimationStrafeSpeed", _minAnimationStrafeSpeed);
    fields("stepOnEventHandlers", _stepOnEventHandlers);
    fields("stepOffEventHandlers", _stepOffEventHandlers);
    fields("hybridLegIks", _hybridLegIks);
}

void MechAnimatorViewControllerPart::EmbedToEntity(Contexts& contexts, ClientEntity& entity) {
    _maxLateralSpeed = Object().Get<IMaxSpeedProvider>().MaxSpeed();
    _entity = entity;
    _process.Start(contexts, "MechAnimatorViewControllerPart", *this);
    _deltaTurnAngle = Object().Find<IDeltaTurnAngle>();
    _pace = {};
    // Starting from the current yaw keeps the first tick from seeing a turn that never happened.
    _lastYAngle = Object().EulerAngles().y;
    _checkCount = CheckCountAfterMoving;
    // Handle advances the animator itself, between setting the parameters and updating the legs.
    _animator->SetEnabled(false);
    _lodTracker = Object().FindInParents<LodLevelTrackerControllerPart>();
    // A missing tracker is logged but not fatal: Handle then uses level 0 and treats every pose as
    // due.
    if (!_lodTracker) {
        Log.Error("Cannot find LodLevelTrackerControllerPart for {0}", Object().Name());
    }
    for (const Ref<HybridLegIK>& leg : _hybridLegIks) {
        Relay(leg->stepOnGround, contexts, _stepOnEventHandlers, &IHybridLegIKStepEventHandler::StepOnHandle);
        Relay(leg->stepOffGround, contexts, _stepOffEventHandlers, &IHybridLegIKStepEventHandler::StepOffHandle);
        leg->Init(*_animator, contexts);
        PhysicsUtils::AddPhysicsPart(entity, *leg);
    }
}

void MechAnimatorViewControllerPart::DetachFromEntity(ClientEntity& entity) {
    // The step callbacks dereference _entity, so they go before it is cleared.
    _steps.clear();
    _process.Stop();
    EntityUtils::SafeRemoveComponent<PhysicsRootComponent>(entity);
    _entity = nullptr;
}

ProcessState MechAnimatorViewControllerPart::Handle(Contexts& contexts, Shared::Entity&, float deltaTime) {
    // UpdateSpeeds divides by _maxLateralSpeed, hence the check for zero. The process goes on
    // regardless.
    if (!_entity || _maxLateralSpeed <= 0) {
        return ProcessState::Continue;
    }
    const bool grounded = _entity->hasGrounded();
    _animator->SetBool(Parameter::Ground, grounded);
    // The flag stays false while the death time is still above zero, even though the entity
    // already has the component.
    _animator->SetBool(Parameter::Dead, _entity->hasDead() && _entity->dead().time <= 0);
    UpdateSpeeds(contexts, deltaTime);
    UpdateRotation(deltaTime);
    UpdateStopAnimation(deltaTime, grounded);
    // Comes after all parameters are set, so that this tick's pose reflects them, and before the
    // legs, which work on that pose.
    _animator->Advance(deltaTime);

    const bool shown = !_lodTracker || _lodTracker->IsPoseDue();
    for (const Ref<HybridLegIK>& leg : _hybridLegIks) {
        leg->SetLodLevel(_lodTracker ? _lodTracker->LodLevel() : 0);
        leg->RestoreRotations();
        // Runs even when the pose is not due; only UpdateIK is told whether it is.
        leg->UpdateLeg(deltaTime, !grounded, _pace.Sum());
        leg->UpdateIK(deltaTime, shown);
        leg->SaveRotations();
    }
    PhysicsUtils::SaveRootInternalStates(*_entity);
    // Stored last, because UpdateStopAnimation needs the values of the tick before.
    _lastGrounded = grounded;
    _lastPace = _pace;
    return ProcessState::Continue;
}

void MechAnimatorViewControllerPart::SetForceDisableSnap(bool value) const {
    for (const Ref<HybridLegIK>& leg : _hybridLegIks) {
        leg->SetForceDisableSnap(value);
    }
}

void MechAnimatorViewControllerPart::Relay(Signal<SceneObject&, Vector3>& step, Contexts& contexts,
                                           const StepHandlers& handlers, StepCallback callback) {
    // The handlers are captured by reference, so only lists that live as long as the subscription
    // may be passed, such as the two members. The force is capped because the shares add up: 0.8
    // forward and 0.6 sideways would give 1.4.
    _steps.push_back(step.Subscribe([this, &contexts, &handlers, callback](SceneObject& foot, Vector3 position) {
        for (const auto& handler : handlers) {
            ((*handler).*callback)(contexts, *_entity, position, foot, std::min(_pace.Sum(), 1.0F));
        }
    }));
}

void MechAnimatorViewControllerPart::UpdateSpeeds(const Contexts& contexts, float deltaTime) {
    // A remote robot's velocity is stale unless its states are being played back.
    const bool isKnown = _entity->isLocalControl() || (deltaTime > 0 && IsInterpolated(contexts, *_entity));
    // Taken into the robot's own space, where z is forward and x is sideways. An unknown velocity
    // counts as standing.
    const Vector3 velocity =
        isKnown ? MathExt::InverseTransformVectorWithLength(Object(), PhysicsUtils::VelocityOf(*_entity))
                : Vector3::Zero;

    _pace.forward = velocity.z / _maxLateralSpeed;
    _animatedPace.forward = FollowPace(_animatedPace.forward, _pace.forward, _minAnimationSpeed, deltaTime);
    _animator->SetFloat(Parameter::ForwardSpeed, _animatedPace.forward);
    // Speeds the walk up but never slows it down: with an original speed of 5, moving at 7.5 gives
    // 1.5 and moving at 3 gives 1.
    _animator->SetFloat(Parameter::SpeedMul, std::max(std::abs(velocity.z) / _originalSpeed, 1.0F));
    // Without strafing _pace.strafe stays 0, so Sum() is the forward share alone.
    if (_enableStrafe) {
        _pace.strafe = velocity.x / _maxStrafeSpeed;
        _animatedPace.strafe = FollowPace(_animatedPace.strafe, _pace.strafe, _minAnimationStrafeSpeed, deltaTime);
        _animator->SetFloat(Parameter::StrafeSpeed, _animatedPace.strafe);
        if (_calcAbsSpeed) {
            _animator->SetFloat(Parameter::AbsSpeed, std::hypot(_animatedPace.forward, _animatedPace.strafe));
        }
    }
    if (_enableMovingInfo) {
        // Judged by the animated pace, so the robot still counts as moving while the blend runs
        // out. _moving then needs a full second to go from 0 to 1 or back.
        const bool moves = std::max(std::abs(_animatedPace.forward), std::abs(_animatedPace.strafe)) > StandingPace;
        _moving = MoveTowards(_moving, moves ? 1 : 0, deltaTime);
        _animator->SetFloat(Parameter::Moving, _moving);
    }
}

void MechAnimatorViewControllerPart::UpdateRotation(float deltaTime) {
    constexpr float TurnAngle = 90;
    constexpr float MinTurnAngleBorder = 60;
    constexpr float ForwardSpeedForTurnBorder = 0.5F;
    constexpr float DeltaTurnAngleBorder = 0.001F;

    float side = 0;
    const bool isOnTheSpot = std::max(std::abs(_pace.forward), std::abs(_pace.strafe)) < ForwardSpeedForTurnBorder;
    if (deltaTime > 0) {
        const float yaw = Object().EulerAngles().y;
        // The fallback compares yaws across the wrap, so 359 to 1 is a turn of 2. _lastYAngle is
        // updated whichever source is used, so switching between them causes no jump.
        const float turned = _entity->hasVelocity() && _deltaTurnAngle ? _deltaTurnAngle->GetDeltaTurnAngle()
                                                                       : DeltaAngle(_lastYAngle, yaw);
        _lastYAngle = yaw;
        side = std::abs(turned) > DeltaTurnAngleBorder ? Sign(turned) : 0;
        _turn = MoveTowards(_turn, side * TurnAngle, _turnProgressSpeed * deltaTime);
        // While walking, this cancels the step above: at 200 per second and a deltaTime of 0.05, a
        // turn of 50 goes to 60 and back to 50. Without a turn both steps lead towards 0, so it
        // fades twice as fast.
        if (!isOnTheSpot) {
            _turn = MoveTowards(_turn, 0, _turnProgressSpeed * deltaTime);
        }
    }
    // The product is positive only if the built-up turn and the current side agree. At the default
    // 200 per second it takes 0.3 seconds from rest to reach 60. A tick without time has side 0
    // and clears both flags.
    const bool showsTurn = isOnTheSpot && _turn * side >= MinTurnAngleBorder;
    _animator->SetFloat(Parameter::Turn, _turn);
    _animator->SetBool(Parameter::TurnLeft, showsTurn && side < 0);
    _animator->SetBool(Parameter::TurnRight, showsTurn && side > 0);
}

void MechAnimatorViewControllerPart::UpdateStopAnimation(float deltaTime, bool grounded) {
    constexpr float StopCheckTime = 3;
    constexpr float StopCheckTimeAfterAbnormalMovement = 1;
    constexpr int CheckCountAfterAbnormalMovement = 2;
    constexpr float SlowPace = 0.2F;

    if (IsMovingAbnormally(*_entity, _maxLateralSpeed)) {
        _stopCheckTime = StopCheckTimeAfterAbnormalMovement;
        _checkCount = CheckCountAfterAbnormalMovement;
    }
    // Moving keeps at least one check in store for when the robot stands again, without lowering
    // the two granted by a throw.
    if (_pace.Sum() != 0) {
        _checkCount = std::max(_checkCount, CheckCountAfterMoving);
        return;
    }
    _stopCheckTime -= deltaTime;
    // Due on the first tick of standing, and later whenever the timer has run out and checks
    // remain.
    const bool isDue = _lastPace.Sum() != 0 || (_stopCheckTime <= 0 && _checkCount > 0);
    // Both this tick and the last must be on the ground. A check skipped in the air is not spent,
    // so one that is due by timer waits for the landing.
    if (!isDue || !grounded || !_lastGrounded) {
        return;
    }

    _stopCheckTime = StopCheckTime;
    // A robot that stopped short gets a second look once it has settled.
    if (std::abs(_lastPace.forward) <= SlowPace) {
        --_checkCount;
    }
    for (const Ref<HybridLegIK>& leg : _hybridLegIks) {
        // Reading the flag also clears it, so one report from a leg sets the trigger once.
        if (std::exchange(leg->outOfCheck, false)) {
            _animator->SetTrigger(Parameter::Stop);
        }
    }
}

} // namespace Qel::Lumo::Client
