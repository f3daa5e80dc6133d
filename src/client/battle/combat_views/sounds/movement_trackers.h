#pragma once

#include <vector>

#include "client/battle/combat_views/sounds/sound_tracker.h"
#include "client/battle/movement_views/body_motion.h"
#include "client/battle/movement_views/mech_animator.h"
#include "ecs_world/fwd.h"
#include "shared/physics/movement_components.h"

namespace Qel::Lumo::Client {

/// Plays each footfall, from the foot.
class SoundTrackerStepSubViewController final : public SoundTracker, public IHybridLegIKStepEventHandler {
public:
    void Describe(Fields& fields) override;
    void StepOnHandle(Contexts&, ClientEntity&, Vector3, SceneObject& foot, float force) override {
        Play(SoundEvents::FootStepOnGround, foot, force);
    }
    void StepOffHandle(Contexts&, ClientEntity&, Vector3, SceneObject& foot, float force) override {
        Play(SoundEvents::FootStepOffGround, foot, force);
    }
    void OnDeactivate(ClientEntity& entity) override;

    bool canPlayEvent = true;

private:
    void Play(SoundEvents event, SceneObject& foot, float force);

    std::vector<Ref<SceneObject>> _feet;
};

/// Plays a landing, in place of the steps that come with it.
class SoundTrackerLandingFromHeightSubViewController final : public SoundTracker, public ISubViewOnExecute {
public:
    void Describe(Fields& fields) override;
    void OnActivate(ClientEntity& entity) override;
    void OnDeactivate(ClientEntity&) override { _onLanding.Dispose(); }
    void OnExecute(float deltaTime) override;

    bool canPlayEvent = true;

private:
    void OnLanding(float strength);

    Ref<HighGroundCorrector> _highGroundCorrector;
    Ref<SoundTrackerStepSubViewController> _steps;
    Subscription _onLanding;
    float _blockStepTime = 0;
};

/// Runs a sound while a robot moves on the ground, and feeds it the speeds ahead and sideways as per cent of these
/// maximums.
class SoundTrackerMoveSubViewController final : public SoundTracker, public ISubViewOnExecute {
public:
    void Describe(Fields& fields) override;
    void OnExecute(float deltaTime) override;
    void OnDeactivate(ClientEntity& entity) override;

private:
    void Begin() override;
    Vector2 TargetSpeeds() const;
    void SetSpeeds(Vector2 speeds);

    float _smoothSpeed = 2;
    float _maxForwardSpeed = 5;
    float _maxBackwardSpeed = 5;
    float _maxStrafeSpeed = 5;
    Vector2 _speeds; ///< sideways and ahead
    bool _isStarted = false;
};

/// Runs a sound while a tower or a body keeps turning one way.
class SoundTrackerTurningSubViewController final : public SoundTracker, public ISubViewOnAfterExecute {
public:
    void Describe(Fields& fields) override;
    void OnAfterExecute(float deltaTime) override;
    void OnDeactivate(ClientEntity& entity) override;

private:
    void Begin() override { _lastAngle = Angle(); }
    float Angle() const;
    void SetRotationTime(float value);

    float _rotationTreshold = 1; ///< degrees that begin a turn
    Ref<SceneObject> _target;
    SoundEvents _startEvent = SoundEvents::StartTowerRotation;
    SoundEvents _finishEvent = SoundEvents::FinishTowerRotation;
    SoundEvents _timeEvent = SoundEvents::TowerRotationTime;
    float _stopDelay = 0.5F;
    float _progressSpeed = 0.5F;
    Vector3 _upDirection; ///< zero stands for up

    float _lastAngle = 0;
    float _lastDeltaAngle = 0;
    float _stopTimer = 0;
    float _rotationTime = 0; ///< from 0 to 1
    bool _isTurning = false;
};

/// The sounds of a hover on the ground, rising and gliding.
class SoundTrackerHoverSubViewController final : public SoundTracker, public ISubViewOnExecute {
public:
    void OnExecute(float deltaTime) override;

private:
    /// Frames for which a hover that has lost the ground still counts as on it.
    static constexpr int MaxGroundFrameCount = 3;

    void UpdateOnGround();
    void UpdateInFlight();

    int _groundFrameCount = MaxGroundFrameCount;
    bool _wasGrounded = false;
    bool _isMoving = false;
    bool _isRising = false;
    bool _abilityWasActivated = false;
    Maybe<SoundEvents> _stopFlySound; ///< set while gliding
};

/// The sounds of a jump ability, with the strength of its nozzles.
class SoundTrackerJumpAbilitySubViewController final : public SoundTracker, public ISubViewOnExecute {
public:
    void Describe(Fields& fields) override;
    void OnExecute(float deltaTime) override;

private:
    void SetJumping(bool isJumping);
    void UpdateNozzles(float deltaTime);
    void Throttle(SoundEvents nozzles, float& strength, float target, float deltaTime) const;

    Ref<SoundTrackerLandingFromHeightSubViewController> _landing;
    PhysicsMoveBehaviourKind _activationBehaviourKind = PhysicsMoveBehaviourKind::Unknown;
    PhysicsMoveBehaviourKind _targetBehaviourKind = PhysicsMoveBehaviourKind::Jump;
    bool _deactivateOnGround = true;
    bool _hasNozzles = false;

    PhysicsMoveBehaviourKind _lastBehaviourKind = PhysicsMoveBehaviourKind::Unknown;
    float _lastVerticalVelocity = 0;
    bool _isJumping = false;
    float _lastBodyYaw = 0;
    float _rotationProgress = 0;
    float _bigNozzles = 0;
    float _smallNozzles = 0;
};

class SoundTrackerInvisibleAbilitySubViewController final : public SoundTracker, public ISubViewOnExecute {
public:
    void OnExecute(float) override {
        SendOnChange(_wasInvisible, IsInvisible(), SoundEvents::StartInvisible, SoundEvents::FinishInvisible);
    }

private:
    void Begin() override { _wasInvisible = IsInvisible(); }
    bool IsInvisible() const;

    bool _wasInvisible = false;
};

class SoundTrackerTransportModeAbilitySubViewController final : public SoundTracker, public ISubViewOnExecute {
public:
    void OnExecute(float deltaTime) override;

private:
    bool _wasActive = false;
};

/// Its last sound comes `delay` seconds after the robot is vulnerable again.
class SoundTrackerUltraShieldAbilitySubViewController final : public SoundTracker, public ISubViewOnExecute {
public:
    void Describe(Fields& fields) override;
    void OnExecute(float deltaTime) override;

private:
    float _delay = 1;
    float _timeToFinish = 0;
    bool _wasActive = false;
};

} // namespace Qel::Lumo::Client
