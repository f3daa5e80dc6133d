/*
 * Carries a component through its life by comparing what it should be doing with what was last
 * announced. Enabling, attaching, changes of the object's liveness and retiring all lead to
 * Refresh, which calls OnCreated, OnEnabled or OnDisabled for the difference. A phase callback
 * that is not overridden takes its component off that phase's list when it is first called.
 */
#include "platform/scene/scene_component.h"

#include <exception>

#include "base/exceptions.h"
#include "platform/scene/scene_world.h"

namespace Qel::Platform {

void SceneComponent::ThrowDetached() {
    throw InvalidOperationException("The component is not on a scene object yet");
}

void SceneComponent::SetEnabled(bool enabled) {
    _enabled = enabled;
    if (_object != nullptr) {
        Refresh();
    }
}

void SceneComponent::Destroy() {
    World()._doomedComponents.emplace_back(this);
}

void SceneComponent::WatchPlacement() {
    Object().Watch(*this);
}

void SceneComponent::OnFixedUpdate() {
    LeavePhase(FramePhase::FixedUpdate);
}

void SceneComponent::OnUpdate() {
    LeavePhase(FramePhase::Update);
}

void SceneComponent::OnAnimate() {
    LeavePhase(FramePhase::Animate);
}

void SceneComponent::OnLateUpdate() {
    LeavePhase(FramePhase::LateUpdate);
}

void SceneComponent::ToggleAsleep(FramePhase phase) {
    // Only ever a change: the bit of its slot, where it has one, changes with it.
    _asleep ^= PhaseBit(phase);
    const auto index = static_cast<std::size_t>(phase);
    if (const int slot = _slots[index]; slot >= 0) {
        // Slot 70, for example, is bit 6 of word 1.
        _world->_awake[index][static_cast<std::size_t>(slot) / 64] ^= std::uint64_t{1} << (slot % 64);
    }
}

void SceneComponent::LeavePhase(FramePhase phase) {
    const auto index = static_cast<std::size_t>(phase);
    World().Delist(*this, index);
    _slots[index] = NeverCalled;
}

void SceneComponent::Refresh() {
    if (_object->_live && !_created && !_retired) {
        // Set before the callback, so that a Refresh from within OnCreated does not call it twice.
        _created = true;
        Invoke(&SceneComponent::OnCreated);
    }
    // Worked out after OnCreated, which may itself have disabled the component.
    const bool shouldRun = _enabled && _object->_live && !_retired;
    if (shouldRun == _running) {
        return;
    }
    _running = shouldRun;
    if (shouldRun) {
        World().Enlist(*this);
        Invoke(&SceneComponent::OnEnabled);
        return;
    }
    for (std::size_t phase = 0; phase < ComponentPhaseCount; ++phase) {
        World().Delist(*this, phase);
    }
    Invoke(&SceneComponent::OnDisabled);
}

void SceneComponent::Retire() {
    if (std::exchange(_retired, true)) {
        return;
    }
    // With the retired flag set this can only stop the component, so OnDisabled comes before
    // OnDestroyed.
    Refresh();
    if (_created) {
        Invoke(&SceneComponent::OnDestroyed);
    }
}

void SceneComponent::ReportFailure() const {
    LogSink::WriteException(Format("{0} on '{1}'", ReadableName(typeid(*this)), _object->Path()));
}

} // namespace Qel::Platform
