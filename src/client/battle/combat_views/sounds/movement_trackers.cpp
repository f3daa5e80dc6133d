/*
 * Watches a robot's movement and abilities and turns them into sound events and strength values.
 * The trackers keep the last state they saw and compare it with the current one each frame, so
 * that a start is paired with a finish instead of being repeated. Some also steer each other
 * through canPlayEvent: a landing mutes the footsteps for a moment, and a jump ability mutes the
 * landing while it is in the air. Continuous values are eased towards a target before they are
 * sent, scaled to Range.
 */
#include "client/battle/combat_views/sounds/movement_trackers.h"

#include "base/fields.h"
#include "ecs_world/client_context.h"
#include "ecs_world/server_entity.h"
#include "platform/scene/scene_object.h"
#include "shared/foundation/log.h"
#include "shared/foundation/math_utils.h"
#include "shared/motion/move_behaviour.h"
#include "shared/motion/physics_utils.h"
#include "shared/services/service_components.h"
#include "shared/services/sound_service.h"
#include "shared/views/game_layers.h"

namespace Qel::Lumo::Client {
namespace {

const Logger HoverLog("Qel.Lumo.Shared.CoreGameplay.Ecs.Features.Sound.Trackers.SoundTrackerHoverSubViewController");

// A robot without the component counts as Unknown, so callers can compare kinds without checking
// for it first.
PhysicsMoveBehaviourKind BehaviourOf(const ClientEntity& robot) {
    return robot.hasPhysicsMoveBehaviour() ? robot.physicsMoveBehaviour().behaviourKind
                                           : PhysicsMoveBehaviourKind::Unknown;
}

/// -1 or 1 beyond the border, else 0.
float SideOf(float value, float border) {
    return std::abs(value) > border ? Sign(value) : 0;
}

} // namespace

void SoundTrackerStepSubViewController::Describe(Fields& fields) {
    SoundTracker::Describe(fields);
    fields("canPlayEvent", canPlayEvent);
}

void SoundTrackerStepSubViewController::Play(SoundEvents event, SceneObject& foot, float force) {
    if (!canPlayEvent || !Client().hasSoundService()) {
        return;
    }
    // A foot is registered with the sound service at its first footfall and remembered, so later
    // steps skip this. If no sound map part is found above, the foot isn't remembered and the next
    // step tries again.
    if (std::ranges::find(_feet, Ref<SceneObject>(foot)) == _feet.end()) {
        if (const auto* sounds = Object().FindInParents<SoundMapControllerPart>()) {
            Client().soundService().value->RegisterObject(foot, sounds->IsFirstView());
            _feet.emplace_back(foot);
        }
    }
    Send(event, {&foot});
    Set(SoundEvents::StepStrength, MathExt::CheckInRangeAndClampValue(force, Range), &foot);
}

void SoundTrackerStepSubViewController::OnDeactivate(ClientEntity&) {
    // The list is emptied as it is taken, so feet are registered afresh after the next activation.
    // A foot may have been destroyed by now, and a living one is silenced before the service
    // forgets it.
    for (const Ref<SceneObject>& foot : std::exchange(_feet, {})) {
        if (foot && Client().hasSoundService()) {
            Client().soundService().value->StopAll(foot.Get());
            Client().soundService().value->UnregisterObject(*foot);
        }
    }
}

void SoundTrackerLandingFromHeightSubViewController::Describe(Fields& fields) {
    SoundTracker::Describe(fields);
    fields.Required("highGroundCorrector", _highGroundCorrector);
    fields("stepSubViewController", _steps);
    fields("canPlayEvent", canPlayEvent);
}

void SoundTrackerLandingFromHeightSubViewController::OnActivate(ClientEntity& entity) {
    SoundTracker::OnActivate(entity);
    // The handler captures this, so the subscription must not outlive the activation; OnDeactivate
    // disposes of it.
    _onLanding = _highGroundCorrector->onLanding.Subscribe([this](float strength) { OnLanding(strength); });
}

void SoundTrackerLandingFromHeightSubViewController::OnLanding(float strength) {
    constexpr float BlockStepTime = 0.35F;
    if (!canPlayEvent) {
        return;
    }
    // Feet touch down together with the landing, so steps are muted for BlockStepTime. Another
    // landing within that time starts the wait again.
    if (_steps) {
        _steps->canPlayEvent = false;
        _blockStepTime = BlockStepTime;
    }
    Set(SoundEvents::StepStrength, MathExt::CheckInRangeAndClampValue(strength, Range));
    Send(SoundEvents::LandingFromHeight);
}

void SoundTrackerLandingFromHeightSubViewController::OnExecute(float deltaTime) {
    // The time is above 0 only after OnLanding has found _steps set, which is why it is used here
    // without a check. At 0.1 seconds a frame, 0.35 runs out on the fourth frame.
    if (_blockStepTime > 0 && (_blockStepTime -= deltaTime) <= 0) {
        _steps->canPlayEvent = true;
    }
}

void SoundTrackerMoveSubViewController::Describe(Fields& fields) {
    SoundTracker::Describe(fields);
    fields("smoothSpeed", _smoothSpeed);
    fields("maxForwardSpeed", _maxForwardSpeed);
    fields("maxBackwardSpeed", _maxBackwardSpeed);
    fields("maxStrafeSpeed", _maxStrafeSpeed);
}

void SoundTrackerMoveSubViewController::Begin() {
    Set(SoundEvents::MoveSpeedForward, 0);
    Set(SoundEvents::MoveSpeedStrafe, 0);
}

void SoundTrackerMoveSubViewController::OnExecute(float deltaTime) {
    constexpr float MoveSpeedBorder = 0.01F;
    const auto total = [this] { return std::abs(_speeds.x) + std::abs(_speeds.y); };
    const float before = total();
    const Vector2 target = TargetSpeeds();
    // The step is a share of Range per second: at the default _smoothSpeed of 2, a speed climbs
    // from nothing to the full Range in half a second.
    const float step = deltaTime * Range * _smoothSpeed;
    SetSpeeds({MoveTowards(_speeds.x, target.x, step), MoveTowards(_speeds.y, target.y, step)});

    // Starting needs a total that is still growing, so speeds that are fading out after a stop
    // can't start the sound again. Once started, it lasts while the target ahead stays beyond the
    // border and the total was above zero both before and after this step.
    const bool isMoving = _isStarted ? std::abs(target.y) > MoveSpeedBorder && total() * before > 0
                                     : total() > std::max(MoveSpeedBorder, before);
    SendOnChange(_isStarted, isMoving, SoundEvents::MoveStart, SoundEvents::MoveFinish);
}

void SoundTrackerMoveSubViewController::OnDeactivate(ClientEntity&) {
    Send(SoundEvents::MoveFinish);
    SetSpeeds({});
}

Vector2 SoundTrackerMoveSubViewController::TargetSpeeds() const {
    if (!Tracked().hasGrounded()) {
        return {};
    }
    // Both vectors are turned into the body's frame, where x is sideways and z is ahead. Without
    // an acceleration the velocity stands in for it; its product with itself is never negative, so
    // no axis then counts as braked.
    const Vector3 velocity = Body().InverseTransformDirection(PhysicsUtils::VelocityOf(Tracked()));
    const Vector3 push =
        Tracked().hasAcceleration() ? Body().InverseTransformDirection(Tracked().acceleration().Value) : velocity;
    // An axis that is being braked is silent.
    const auto share = [](float speed, float acceleration, float max) {
        return speed * acceleration < 0 ? 0 : MathExt::CheckInRangeAndClampValue(speed, max, Range);
    };
    // With a maximum of 5, a speed of 4 ahead gives four fifths of Range while the robot is pushed
    // forwards, but 0 once the push points backwards. The limit ahead depends on the sign of the
    // velocity, as reversing has its own maximum.
    return {share(velocity.x, push.x, _maxStrafeSpeed),
            share(velocity.z, push.z, velocity.z > 0 ? _maxForwardSpeed : _maxBackwardSpeed)};
}

void SoundTrackerMoveSubViewController::SetSpeeds(Vector2 speeds) {
    // Only a changed axis is sent. Until the sound has started the value sent is 0, though _speeds
    // still follows the real easing so that OnExecute can see it grow.
    if (speeds.y != _speeds.y) {
        Set(SoundEvents::MoveSpeedForward, _isStarted ? speeds.y : 0);
    }
    if (speeds.x != _speeds.x) {
        Set(SoundEvents::MoveSpeedStrafe, _isStarted ? speeds.x : 0);
    }
    _speeds = speeds;
}

void SoundTrackerTurningSubViewController::Describe(Fields& fields) {
    SoundTracker::Describe(fields);
    fields("rotationTreshold", _rotationTreshold);
    fields.Required("target", _target);
    fields("startEvent", _startEvent);
    fields("finishEvent", _finishEvent);
    fields("timeEvent", _timeEvent);
    fields("stopDelay", _stopDelay);
    fields("progressSpeed", _progressSpeed);
    fields("upDirection", _upDirection);
}

void SoundTrackerTurningSubViewController::OnAfterExecute(float deltaTime) {
    constexpr float MinDelay = 0.01F;
    constexpr float InProgressTreshold = 0.1F;
    constexpr float MinRotationTime = 0.12F;
    const float angle = Angle();
    const float delta = MathExt::ClampAngle180(_lastAngle - angle);
    // _lastAngle moves only when the threshold is passed, so slow turning adds up: at 0.4 degrees
    // a frame and a threshold of 1, the third frame passes with 1.2. While the stop timer runs the
    // lower threshold applies, so a turn is easier to keep up than to begin.
    if (std::abs(delta) > (_stopTimer > 0 ? InProgressTreshold : _rotationTreshold)) {
        // MinDelay keeps the timer above zero even when _stopDelay is 0; otherwise the turn could
        // never be reported.
        _stopTimer = _stopDelay + MinDelay;
        // A change of direction drops the time to 0, so the sound has to build up again for the
        // new way.
        SetRotationTime(Sign(delta) == Sign(_lastDeltaAngle) ? Clamp01(_rotationTime + _progressSpeed * deltaTime) : 0);
        _lastAngle = angle;
        _lastDeltaAngle = delta;
    } else if (_stopTimer > 0) {
        _stopTimer -= deltaTime;
        SetRotationTime(MoveTowards(_rotationTime, 0, _progressSpeed * deltaTime));
    } else {
        SetRotationTime(0);
    }
    // The rotation time must pass 0.12 before the start is sent. At the default _progressSpeed of
    // 0.5 that takes about a quarter of a second of turning one way, so brief twitches stay
    // silent.
    SendOnChange(_isTurning, _stopTimer > 0 && _rotationTime > MinRotationTime, _startEvent, _finishEvent);
}

void SoundTrackerTurningSubViewController::OnDeactivate(ClientEntity&) {
    SendOnChange(_isTurning, false, _startEvent, _finishEvent);
    SetRotationTime(0);
}

// Scaling by the up direction keeps only the wanted axis: angles of (10, 90, 0) with up (0, 1, 0)
// give 90. A target other than the body is measured in the body's frame. Being a length, the
// result has no sign; OnAfterExecute gets the direction from the change between two angles.
float SoundTrackerTurningSubViewController::Angle() const {
    const Vector3 angles =
        _target == &Body() ? _target->LocalEulerAngles() : Body().InverseTransformDirection(_target->EulerAngles());
    return Length(Scale(angles, _upDirection == Vector3::Zero ? Vector3::Up : _upDirection));
}

void SoundTrackerTurningSubViewController::SetRotationTime(float value) {
    if (std::exchange(_rotationTime, value) != value) {
        Set(_timeEvent, value * Range);
    }
}

void SoundTrackerHoverSubViewController::OnExecute(float) {
    if (!Tracked().hasSoundMap()) {
        return;
    }
    // The count is read before it is lowered, so exactly MaxGroundFrameCount frames are bridged:
    // after the ground is lost it reads 3, 2 and 1, and the fourth frame is flight. Short bumps
    // therefore cause no landing sound.
    const bool isGrounded = Tracked().hasGrounded() || _groundFrameCount > 0;
    _groundFrameCount = Tracked().hasGrounded() ? MaxGroundFrameCount : std::max(_groundFrameCount - 1, 0);
    if (isGrounded) {
        UpdateOnGround();
    } else {
        UpdateInFlight();
    }
    _wasGrounded = isGrounded;
}

void SoundTrackerHoverSubViewController::UpdateOnGround() {
    if (_wasGrounded && _isMoving) {
        return;
    }
    // _stopFlySound is set only if a glide was begun, so a short hop ends without a landing sound.
    // It holds the finish event that matches the glide's start, and taking it clears it for the
    // next flight.
    if (const auto stop = std::exchange(_stopFlySound, {})) {
        Send(*stop);
        Set(SoundEvents::StepStrength, Range);
        Send(SoundEvents::LandingFromHeight);
        HoverLog.Info("HS Landing");
    }
    _abilityWasActivated = false;
    _isMoving = true;
    HoverLog.Info("HS Move Start");
    Send(SoundEvents::FinishIdle);
    Send(SoundEvents::MoveStart);
}

void SoundTrackerHoverSubViewController::UpdateInFlight() {
    const bool isRising =
        BehaviourOf(Tracked()) == PhysicsMoveBehaviourKind::Jump && PhysicsUtils::VelocityOf(Tracked()).y > 0;
    // The flag stays set for the rest of the flight, since the glide comes after the rise and must
    // still know that the ability began it. UpdateOnGround clears it.
    _abilityWasActivated |= isRising;
    if (!std::exchange(_isRising, isRising) && isRising) {
        HoverLog.Info("HS Jump");
        Send(SoundEvents::Jump);
    }
    // While _stopFlySound is set the glide is already playing, so its start is sent once per
    // flight.
    if (!isRising && !_stopFlySound && Body().Get<IHoverMovement>().IsMaxFreeFall()) {
        HoverLog.Info(_abilityWasActivated ? "HS Ability Gliding" : "HS Simple Gliding");
        Send(_abilityWasActivated ? SoundEvents::StartJump : SoundEvents::HoverStartGliding);
        _stopFlySound = _abilityWasActivated ? SoundEvents::FinishJump : SoundEvents::HoverFinishGliding;
    }
    // OnExecute updates _wasGrounded after this call, so it is still true here in the first frame
    // of flight and false in those that follow.
    if (_wasGrounded && (_stopFlySound || _abilityWasActivated)) {
        HoverLog.Info("HS Ground Stop");
        Send(SoundEvents::MoveFinish);
    }
}

void SoundTrackerJumpAbilitySubViewController::Describe(Fields& fields) {
    SoundTracker::Describe(fields);
    fields("landingFromHeightSubViewController", _landing);
    fields("activationBehaviourKind", _activationBehaviourKind);
    fields("targetBehaviourKind", _targetBehaviourKind);
    fields("deactivateOnGround", _deactivateOnGround);
    fields("hasNozzles", _hasNozzles);
}

void SoundTrackerJumpAbilitySubViewController::OnExecute(float deltaTime) {
    const ClientEntity& robot = Tracked();
    if (!robot.hasPhysicsMoveBehaviourCollection() ||
        !robot.physicsMoveBehaviourCollection().behaviours.contains(_targetBehaviourKind)) {
        return;
    }
    // The nozzles are updated first and so see _isJumping as the last frame left it.
    if (_hasNozzles) {
        UpdateNozzles(deltaTime);
    }

    const PhysicsMoveBehaviourKind kind = BehaviourOf(robot);
    const float verticalVelocity = PhysicsUtils::VelocityOf(robot).y;
    // Pushed up means that the vertical velocity has grown since the last frame: a fall slowing
    // from -5 to -3 counts as well as a climb from 1 to 2.
    const bool isPushedUp = verticalVelocity > std::exchange(_lastVerticalVelocity, verticalVelocity);
    // The exchange comes first so that the last kind is recorded on every frame. An
    // _activationBehaviourKind left at Unknown turns the preparing sound off.
    if (std::exchange(_lastBehaviourKind, kind) != kind && kind != PhysicsMoveBehaviourKind::Unknown &&
        kind == _activationBehaviourKind) {
        Send(SoundEvents::PreparingJump);
    }
    // This is tested before the ground, so a robot that is pushed off while it still counts as
    // grounded is already jumping.
    if (kind == _targetBehaviourKind && isPushedUp) {
        Send(SoundEvents::Jump);
        SetJumping(true);
    } else if (robot.hasGrounded() || (!_deactivateOnGround && !robot.hasPhysicsMoveBehaviour())) {
        SetJumping(false);
    }
}

void SoundTrackerJumpAbilitySubViewController::SetJumping(bool isJumping) {
    // The comparison must come before SendOnChange, which brings _isJumping up to date. The
    // landing tracker is thus switched only when the state flips.
    if (_landing && isJumping != _isJumping) {
        _landing->canPlayEvent = !isJumping;
    }
    SendOnChange(_isJumping, isJumping, SoundEvents::StartJump, SoundEvents::FinishJump);
}

void SoundTrackerJumpAbilitySubViewController::UpdateNozzles(float deltaTime) {
    constexpr float DeltaYBorder = 0.1F;
    constexpr float RotationProgressSpeed = 4;
    constexpr float RotateBorder = 0.5F;
    constexpr float ForwardBorder = 2;
    const ClientEntity& robot = Tracked();
    const float yaw = Body().LocalEulerAngles().y;
    // The progress runs towards -1, 0 or 1 by the way the body turns, at 4 per second. It needs an
    // eighth of a second to reach RotateBorder, so a jitter in yaw doesn't fire the small nozzles.
    _rotationProgress =
        MoveTowards(_rotationProgress, SideOf(DeltaAngle(std::exchange(_lastBodyYaw, yaw), yaw), DeltaYBorder),
                    RotationProgressSpeed * deltaTime);

    const bool fliesAhead =
        robot.hasTower() &&
        robot.tower().transform->InverseTransformDirection(PhysicsUtils::VelocityOf(robot)).z > ForwardBorder;
    const float thrust = fliesAhead ? 1 : 0.5F;
    // Flying ahead faster than ForwardBorder, as seen from the tower, asks for full strength, and
    // any other jump for half. Throttle moves by one per second, so half strength is reached in
    // half a second.
    Throttle(SoundEvents::JumperAbilityBigNozzlesStrength, _bigNozzles, _isJumping ? thrust : 0, deltaTime);
    if (!robot.hasGrounded()) {
        SetJumping(true);
    }
    // The small nozzles push against the turn, hence the minus: a progress of 0.8 gives a target
    // of -1, and one of 0.3 gives 0.
    Throttle(SoundEvents::JumperAbilitySmallNozzlesStrength, _smallNozzles,
             robot.hasGrounded() ? 0 : -SideOf(_rotationProgress, RotateBorder), deltaTime);
}

void SoundTrackerJumpAbilitySubViewController::Throttle(SoundEvents nozzles, float& strength, float target,
                                                        float deltaTime) const {
    // Nothing is sent once the strength has reached its target.
    if (strength != target) {
        strength = MoveTowards(strength, target, deltaTime);
        Set(nozzles, strength * Range);
    }
}

// With no mirrored server entity the robot counts as visible. Begin stores this result, so a robot
// that is already invisible then doesn't play the start.
bool SoundTrackerInvisibleAbilitySubViewController::IsInvisible() const {
    const ServerEntity* mirrored = Mirrored();
    return mirrored != nullptr && mirrored->isInvisible();
}

void SoundTrackerTransportModeAbilitySubViewController::OnExecute(float) {
    SendOnChange(_wasActive, BehaviourOf(Tracked()) == PhysicsMoveBehaviourKind::TransportMode,
                 SoundEvents::StartTransportModeAbility, SoundEvents::FinishTransportModeAbility);
}

void SoundTrackerUltraShieldAbilitySubViewController::Describe(Fields& fields) {
    SoundTracker::Describe(fields);
    fields("delay", _delay);
}

void SoundTrackerUltraShieldAbilitySubViewController::OnExecute(float deltaTime) {
    const ServerEntity* mirrored = Mirrored();
    const bool isActive = mirrored != nullptr && mirrored->isInvulnerable();
    // Each change restarts the wait, so a shield that returns before the delay is over sends a new
    // start with no finish in between. The countdown begins on the frame after the change, and
    // _delay must be above 0 for the finish to be sent.
    if (std::exchange(_wasActive, isActive) != isActive) {
        _timeToFinish = _delay;
        if (isActive) {
            Send(SoundEvents::StartUltraShieldAbility);
        }
    } else if (!isActive && _timeToFinish > 0 && (_timeToFinish -= deltaTime) <= 0) {
        Send(SoundEvents::FinishUltraShieldAbility);
    }
}

} // namespace Qel::Lumo::Client
