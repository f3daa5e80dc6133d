#pragma once

#include "client/battle/movement_views/hybrid_leg_ik.h"
#include "shared/motion/move_behaviour.h"

namespace Qel::Lumo::Client {

/// Hears a robot's feet. `force` is the robot's share of its top speed.
class IHybridLegIKStepEventHandler {
public:
    virtual ~IHybridLegIKStepEventHandler() = default;
    virtual void StepOnHandle(Contexts& contexts, ClientEntity& entity, Vector3 position, SceneObject& foot,
                              float force) = 0;
    virtual void StepOffHandle(Contexts& /*contexts*/, ClientEntity& /*entity*/, Vector3 /*position*/,
                               SceneObject& /*foot*/, float /*force*/) {}
};

/// Animates a walking robot, local or remote, from its movement: it feeds and advances the animator, and then plants
/// the legs on the fresh pose.
class MechAnimatorViewControllerPart final : public SceneComponent, public IViewControllerPart, public IProcessHandler {
public:
    void Describe(Fields& fields) override;
    void EmbedToEntity(Contexts& contexts, ClientEntity& entity) override;
    void DetachFromEntity(ClientEntity& entity) override;
    ProcessState Handle(Contexts& contexts, Shared::Entity& process, float deltaTime) override;

    /// For an ability that poses the legs itself.
    void SetForceDisableSnap(bool value) const;

private:
    /// In shares of the top speeds.
    struct Pace {
        float forward = 0;
        float strafe = 0;

        float Sum() const { return std::abs(forward) + std::abs(strafe); }
    };
    using StepHandlers = std::vector<Ref<IHybridLegIKStepEventHandler>>;
    using StepCallback = decltype(&IHybridLegIKStepEventHandler::StepOnHandle);

    void Relay(Signal<SceneObject&, Vector3>& step, Contexts& contexts, const StepHandlers& handlers,
               StepCallback callback);
    void UpdateSpeeds(const Contexts& contexts, float deltaTime);
    void UpdateRotation(float deltaTime);
    void UpdateStopAnimation(float deltaTime, bool grounded);

    Ref<Animator> _animator;
    float _originalSpeed = 5; ///< The speed at which the walk plays as it was made.
    float _turnProgressSpeed = 200;
    bool _enableStrafe = false;
    bool _calcAbsSpeed = false;
    bool _enableMovingInfo = false;
    float _maxStrafeSpeed = 1;
    float _minAnimationSpeed = 0; ///< A moving robot is never animated slower than these two.
    float _minAnimationStrafeSpeed = 0;
    StepHandlers _stepOnEventHandlers;
    StepHandlers _stepOffEventHandlers;
    std::vector<Ref<HybridLegIK>> _hybridLegIks;

    Ref<ClientEntity> _entity;
    Ref<IDeltaTurnAngle> _deltaTurnAngle;
    Ref<LodLevelTrackerControllerPart> _lodTracker;
    ViewProcess _process;
    std::vector<Subscription> _steps;
    float _maxLateralSpeed = 0;
    Pace _pace;
    Pace _lastPace;
    Pace _animatedPace;
    float _moving = 0;
    float _turn = 0;
    float _lastYAngle = 0;
    bool _lastGrounded = false;
    float _stopCheckTime = 0; ///< Seconds until the stance of a standing robot is looked at again,
    int _checkCount = 0;      ///< and how many more times.
};

/// Whether a robot moves so much faster than it can walk that something must be throwing it.
bool IsMovingAbnormally(const ClientEntity& entity, float maxLateralSpeed);

} // namespace Qel::Lumo::Client
