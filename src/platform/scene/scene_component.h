#pragma once

#include <array>
#include <cstddef>
#include <exception>
#include <memory>

#include "base/fields.h"
#include "platform/scene/frame.h"
#include "platform/scene/ref.h"

namespace Qel::Platform {

class SceneComponent;
class SceneObject;
class SceneWorld;

using ComponentFactory = std::unique_ptr<SceneComponent> (*)();

template <class T>
std::unique_ptr<SceneComponent> MakeComponent() {
    return std::make_unique<T>();
}

/// One behaviour of a scene object. A constructor cannot reach the object yet: set up in `OnCreated`.
/// An exception that leaves a callback is logged, and the frame goes on.
/// The components of a template get no callbacks but `OnLoaded`.
class SceneComponent : public Referable {
public:
    /// Lists the fields that templates set and instantiation copies. Every template can also set `enabled`.
    virtual void Describe(Fields&) {}

    SceneObject& Object() const {
        if (_object == nullptr) {
            ThrowDetached();
        }
        return *_object;
    }
    SceneWorld& World() const {
        Object();
        return *_world;
    }
    const FrameTime& Time() const {
        Object();
        return *_time;
    }

    bool IsEnabled() const { return _enabled; }
    void SetEnabled(bool enabled);

    /// Enabled, and on an object that is active in a scene: between `OnEnabled` and `OnDisabled`.
    bool IsRunning() const { return _running; }

    /// Removes this component from its object at the end of the frame.
    void Destroy();

    /// Called once all fields are set, from a file or from an original. What it throws is given the file and line.
    virtual void OnLoaded() {}

    /// Called in place of `OnLoaded` when the fields were copied from an original of the same type and shape, which has
    /// passed its own `OnLoaded`: what that checked need not be checked again.
    virtual void OnCopied(const SceneComponent& /*original*/) { OnLoaded(); }

protected:
    /// Once, when the object first is active in a scene, even if this component is disabled. All fields are set.
    virtual void OnCreated() {}
    virtual void OnEnabled() {}

    /// Once, before the first update of any kind.
    virtual void OnStart() {}
    virtual void OnDisabled() {}

    /// Once, and only after `OnCreated`.
    virtual void OnDestroyed() {}

    /// While running: the object got another parent, or its children were added to, removed or reordered.
    virtual void OnHierarchyChanged() {}

    /// While running, if `WatchPlacement` was called: the world pose or the layer has changed. Not repeated until the
    /// pose has been read. It must only take note, since the change is still under way.
    virtual void OnPlacementChanged() {}
    void WatchPlacement();

    /// While asleep in a phase it keeps its place in the phase's order but is not called there, until woken or enabled
    /// again. For one that is idle for a while and must come back in its old turn.
    void SleepIn(FramePhase phase) {
        if ((_asleep & PhaseBit(phase)) == 0) {
            ToggleAsleep(phase);
        }
    }
    void WakeIn(FramePhase phase) {
        if ((_asleep & PhaseBit(phase)) != 0) {
            ToggleAsleep(phase);
        }
    }

private:
    friend class SceneObject;
    friend class SceneWorld;

    // Override these freely. The defaults take the component off the phase's list, so that idle ones cost nothing.
    virtual void OnFixedUpdate();
    virtual void OnUpdate();
    virtual void OnAnimate();
    virtual void OnLateUpdate();

    /// Brings the callbacks up to date with the enabled and active states.
    void Refresh();
    void Retire();
    void Invoke(void (SceneComponent::*callback)()) {
        try {
            (this->*callback)();
        } catch (const std::exception&) {
            ReportFailure();
        }
    }
    /// Logs the exception that is being handled.
    void ReportFailure() const;
    void LeavePhase(FramePhase phase);
    /// Puts it to sleep in the phase, or wakes it there: only ever called for a change.
    void ToggleAsleep(FramePhase phase);
    [[noreturn]] static void ThrowDetached();

    static constexpr unsigned PhaseBit(FramePhase phase) { return 1U << static_cast<unsigned>(phase); }

    static constexpr int NoSlot = -1;
    static constexpr int NeverCalled = -2;

    SceneObject* _object = nullptr;
    SceneWorld* _world = nullptr;     ///< Its object's, kept here for the many that ask each frame.
    const FrameTime* _time = nullptr; ///< The world's.
    ComponentFactory _factory = nullptr;
    std::array<int, ComponentPhaseCount> _slots{NoSlot, NoSlot, NoSlot, NoSlot};
    unsigned _asleep = 0; ///< A bit for each phase.
    bool _enabled = true;
    bool _created = false;
    bool _running = false;
    bool _started = false;
    bool _retired = false;
};

} // namespace Qel::Platform
