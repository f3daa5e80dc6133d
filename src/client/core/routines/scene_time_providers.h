#pragma once

#include "client/core/routines/time_provider_manual.h"
#include "platform/scene/scene_object.h"

namespace Qel::Lumo::Client {

/// A source of ticks that the frame loop drives, for as long as the component runs.
class BaseSceneComponentTimeProvider : public SceneComponent, public ITimeProvider {
public:
    /// The delta time of the latest tick.
    float DeltaTime() const override { return _manualTimeProvider.DeltaTime(); }
    float Time() const override { return _manualTimeProvider.Time(); }
    void Subscribe(const TickHandler& handler) override { _manualTimeProvider.Subscribe(handler); }
    void UnSubscribe(const TickHandler& handler) override { _manualTimeProvider.UnSubscribe(handler); }

protected:
    /// `name` is given to the component's object when it starts.
    explicit BaseSceneComponentTimeProvider(const char* name) : _name(name) {}

    void TickUpdate() { _manualTimeProvider.Update(SceneComponent::Time().delta); }

private:
    void OnStart() override { Object().SetName(_name); }

    const char* _name;
    TimeProviderManual _manualTimeProvider;
};

/// Ticks once a frame. The application keeps one across scene loads, and runs its routines on it.
class SceneComponentTimeProvider final : public BaseSceneComponentTimeProvider {
public:
    SceneComponentTimeProvider() : BaseSceneComponentTimeProvider("-SceneComponentTimeProvider") {}

private:
    void OnUpdate() override { TickUpdate(); }
};

/// Ticks once a frame, after every update.
class SceneComponentLateFrameTimeProvider final : public BaseSceneComponentTimeProvider {
public:
    SceneComponentLateFrameTimeProvider() : BaseSceneComponentTimeProvider("-SceneComponentLateFrameTimeProvider") {}

private:
    void OnLateUpdate() override { TickUpdate(); }
};

/// Ticks once a fixed step.
class SceneComponentFixedStepTimeProvider final : public BaseSceneComponentTimeProvider {
public:
    SceneComponentFixedStepTimeProvider() : BaseSceneComponentTimeProvider("-SceneComponentFixedStepTimeProvider") {}

private:
    void OnFixedUpdate() override { TickUpdate(); }
};

} // namespace Qel::Lumo::Client
