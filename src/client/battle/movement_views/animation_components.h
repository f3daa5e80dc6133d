#pragma once

#include "platform/animation/animator.h"
#include "shared/physics/dynamic_environment.h"

namespace Qel::Lumo::Client {

/// Three curves that are run through again and again.
class AnimationUnit {
public:
    void Describe(Fields& fields);
    void Init() { _delay = _startDelay; }
    /// False for a unit that is switched off.
    bool Update(float deltaTime);
    Vector3 GetState() const;

private:
    bool _isEnable = false;
    float _speed = 1; ///< Cycles a second.
    float _startDelay = 0;
    float _delayAfterCycle = 0;
    float _amplitudeMod = 1;
    Curve _curveX = Curve::Linear(0, 0, 1, 1);
    Curve _curveY = _curveX;
    Curve _curveZ = _curveX;

    float _delay = 0;
    float _progress = 0;
};

/// Scenery that moves by itself, such as a fan. Position and rotation are offsets from its pose; the scale is the
/// scale.
class CurveAnimation final : public LocalDynamicEnvironmentObject {
public:
    void Describe(Fields& fields) override;
    void InitializeView(std::shared_ptr<HierarchyLocator> hierarchyLocator, Contexts& contexts,
                        ClientEntity& entity) override;
    ProcessState Handle(Contexts& contexts, Shared::Entity& process, float deltaTime) override;

private:
    AnimationUnit _positionUnit;
    AnimationUnit _rotationUnit;
    AnimationUnit _scaleUnit;
    Pose _startPose;
};

/// Varies idle animations: now and then it sets "AnimationId" of the animator beside it to a random number from 1 up,
/// for one frame.
class RandomAnimator final : public SceneComponent {
public:
    void Describe(Fields& fields) override;
    void ResetTimer();
    void SetAnimationId(int id);

private:
    void OnStart() override { ResetTimer(); }
    void OnUpdate() override;

    float _minTime = 3;
    float _maxTime = 10;
    int _animationCount = 0;

    float _timer = 0;
    int _animationId = 0;
};

class AnimationEventHandler : public SceneComponent {
public:
    virtual void Receive(std::string_view key) = 0;
};

/// Hands the argument of every clip event named "AnimationEventMessage" to its handlers, in their order.
class AnimationEventReceiver final : public SceneComponent, public IAnimationEventReceiver {
public:
    void Describe(Fields& fields) override;
    void OnAnimationEvent(std::string_view name, std::string_view argument) override;

private:
    std::vector<Ref<AnimationEventHandler>> _animationEventHandlers;
};

} // namespace Qel::Lumo::Client
