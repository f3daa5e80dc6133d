/*
 * Moves scenery along curves, picks random idle animations and forwards clip events. A curve
 * animation advances three independent units, for position, rotation and scale, and applies their
 * state to the pose saved at initialization. The random animator instead runs on its own timer and
 * talks to the animator through one integer.
 */
#include "client/battle/movement_views/animation_components.h"

#include "base/fields.h"
#include "platform/graphics/graphics.h"
#include "platform/scene/scene_world.h"

namespace Qel::Lumo::Client {

void AnimationUnit::Describe(Fields& fields) {
    fields("isEnable", _isEnable);
    fields("speed", _speed);
    fields("startDelay", _startDelay);
    fields("delayAfterCycle", _delayAfterCycle);
    fields("amplitudeMod", _amplitudeMod);
    fields("curveX", _curveX);
    fields("curveY", _curveY);
    fields("curveZ", _curveZ);
}

bool AnimationUnit::Update(float deltaTime) {
    if (!_isEnable) {
        return false;
    }
    // Progress stands still during a delay, and the frame that uses up the delay doesn't advance
    // it either. With a speed of 0.5, a cycle then takes about 2 seconds.
    if (_delay > 0) {
        _delay -= deltaTime;
    } else if (_progress += _speed * deltaTime; _progress >= 1) {
        // The overshoot past 1 is discarded, and the unit waits at the start of its curves, not at
        // their end.
        _progress = 0;
        _delay = _delayAfterCycle;
    }
    return true;
}

Vector3 AnimationUnit::GetState() const {
    return Vector3{_curveX.Evaluate(_progress), _curveY.Evaluate(_progress), _curveZ.Evaluate(_progress)} *
           _amplitudeMod;
}

void CurveAnimation::Describe(Fields& fields) {
    fields("positionUnit", _positionUnit);
    fields("rotationUnit", _rotationUnit);
    fields("scaleUnit", _scaleUnit);
}

void CurveAnimation::InitializeView(std::shared_ptr<HierarchyLocator> hierarchyLocator, Contexts& contexts,
                                    ClientEntity& entity) {
    LocalDynamicEnvironmentObject::InitializeView(std::move(hierarchyLocator), contexts, entity);
    // Taken once, before anything moves. Offsets are added to this pose and not to the current
    // one, so they don't pile up from frame to frame.
    _startPose = Object().LocalPose();
    _positionUnit.Init();
    _rotationUnit.Init();
    _scaleUnit.Init();
}

ProcessState CurveAnimation::Handle(Contexts&, Shared::Entity&, float deltaTime) {
    // A disabled unit returns false, which leaves that part of the transform untouched.
    if (_positionUnit.Update(deltaTime)) {
        Object().SetLocalPosition(_startPose.position + _positionUnit.GetState());
    }
    if (_rotationUnit.Update(deltaTime)) {
        // Multiplying on the right turns the object about the axes of its starting rotation.
        Object().SetLocalRotation(_startPose.rotation * Quaternion::Euler(_rotationUnit.GetState()));
    }
    if (_scaleUnit.Update(deltaTime)) {
        // The curves' values replace the scale; the starting scale isn't factored in.
        Object().SetLocalScale(_scaleUnit.GetState());
    }
    return ProcessState::Continue;
}

void RandomAnimator::Describe(Fields& fields) {
    fields("animationCount", _animationCount);
    fields("minTime", _minTime);
    fields("maxTime", _maxTime);
}

void RandomAnimator::ResetTimer() {
    _timer = World().Get<Graphics>().Chance().NextFloat(_minTime, _maxTime);
}

void RandomAnimator::SetAnimationId(int id) {
    _animationId = id;
    Object().Get<Animator>().SetInt("AnimationId", id);
}

void RandomAnimator::OnUpdate() {
    // The default count of 0 keeps the animator idle.
    if (_animationCount < 1) {
        return;
    }
    // Clearing comes before the draw below. In the opposite order, a new number would be wiped in
    // the same update and the animator would never see it.
    if (_animationId > 0) {
        SetAnimationId(0);
    }
    _timer -= Time().delta;
    if (_timer <= 0) {
        ResetTimer();
        SetAnimationId(World().Get<Graphics>().Chance().Next(1, _animationCount + 1));
    }
}

void AnimationEventReceiver::Describe(Fields& fields) {
    fields("animationEventHandlers", _animationEventHandlers);
}

void AnimationEventReceiver::OnAnimationEvent(std::string_view name, std::string_view argument) {
    if (name != "AnimationEventMessage") {
        return;
    }
    // The handlers get the argument alone, without the event's name.
    for (const auto& handler : _animationEventHandlers) {
        handler->Receive(argument);
    }
}

} // namespace Qel::Lumo::Client
