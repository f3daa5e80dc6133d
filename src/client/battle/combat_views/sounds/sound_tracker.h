#pragma once

#include "client/battle/combat_views/sounds/sound_map.h"
#include "client/scene/sub_views.h"
#include "ecs_world/fwd.h"

namespace Qel::Lumo::Client {

/// A sub-view that watches its entity and raises its sound events when something starts or stops.
class SoundTracker : public SubViewBehaviour {
public:
    void OnInit(Contexts& contexts, ClientEntity& entity) final;
    void OnActivate(ClientEntity& entity) override;

protected:
    /// The value of a parameter at full strength.
    static constexpr float Range = 100;

    /// For each entity that the view serves.
    virtual void Begin() {}

    Contexts& EcsContexts() const { return *_contexts; }
    ClientContext& Client() const;
    ClientEntity& Tracked() const { return *_entity; }
    /// The root of the entity's view.
    SceneObject& Body() const;
    /// The entity as the server sent it, or null.
    const ServerEntity* Mirrored() const;

    bool Send(SoundEvents event, SoundOrigin origin = {}) const;
    void Set(SoundEvents parameter, float value, SceneObject* emitter = nullptr) const;
    /// Takes `state` to `value`, and sends the event for that if it is a change.
    void SendOnChange(bool& state, bool value, SoundEvents start, SoundEvents finish) const;

private:
    Contexts* _contexts = nullptr;
    Ref<ClientEntity> _entity;
};

/// Sounds the coming and going of its view, and its death.
class SoundTrackerActiveSubViewController final : public SoundTracker, public ISubViewOnExecute {
public:
    void Describe(Fields& fields) override;
    void OnActivate(ClientEntity& entity) override;
    void OnDeactivate(ClientEntity&) override { SetActivated(false); }
    void OnExecute(float deltaTime) override;

private:
    void Begin() override;
    void SetActivated(bool isActivated);
    void SendDeactivation() const;

    bool _stopAllSoundOnDeactivate = true;
    bool _useDeathEvent = false;
    bool _isDeathOrDisableEvent = false; ///< A death is not also a deactivation.
    bool _isDisableUnregisterOnDeactivation = false;
    bool _isDisableActivationOnInit = false;
    float _deactivationTimer = 0; ///< seconds after which it deactivates by itself; 0 for never
    bool _isUpdatePosition = false;

    Ref<IViewController> _view;
    bool _isActivated = false;
    bool _wasViewActive = false;
    float _timeLeft = 0;
};

/// Plays when other code says so.
class SoundTrackerExternalControlSubViewController final : public SoundTracker {
public:
    void Describe(Fields& fields) override;
    void PlaySound() const { Send(_startEvent); }
    void StopSound() const { Send(_stopEvent); }

private:
    SoundEvents _startEvent{};
    SoundEvents _stopEvent{};
};

} // namespace Qel::Lumo::Client
