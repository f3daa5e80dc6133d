/*
 * Binds a tracker to the entity that its view serves and turns changes of state into sound events.
 * OnInit stores the contexts and the entity and then calls Begin; OnActivate does so again when a
 * reused view brings a different entity. The tracker of activity funnels initialization,
 * activation, polling of the view, its timer and deactivation into SetActivated, whose flag lets
 * through real changes alone. Events of deactivation go by the map on the view itself.
 */
#include "client/battle/combat_views/sounds/sound_tracker.h"

#include "base/fields.h"
#include "ecs_world/client_entity.h"
#include "ecs_world/contexts.h"
#include "ecs_world/server_entity.h"
#include "platform/scene/scene_object.h"
#include "shared/damage/health_components.h"
#include "shared/entities/twins.h"
#include "shared/views/view_components.h"

namespace Qel::Lumo::Client {

void SoundTracker::OnInit(Contexts& contexts, ClientEntity& entity) {
    _contexts = &contexts;
    // The entity must be set before Begin, whose overrides read Tracked().
    _entity = entity;
    Begin();
}

void SoundTracker::OnActivate(ClientEntity& entity) {
    if (_entity != &entity) {
        OnInit(*_contexts, entity);
    }
}

ClientContext& SoundTracker::Client() const {
    return _contexts->client();
}

SceneObject& SoundTracker::Body() const {
    return _entity->view().Controller->Transform();
}

const ServerEntity* SoundTracker::Mirrored() const {
    return FindTwin(*_entity, *_contexts);
}

bool SoundTracker::Send(SoundEvents event, SoundOrigin origin) const {
    return _entity && SoundMapComponentHelper::TrySendSoundEvent(Client(), *_entity, event, origin);
}

void SoundTracker::Set(SoundEvents parameter, float value, SceneObject* emitter) const {
    if (_entity) {
        SoundMapComponentHelper::TrySendSoundEventValue(Client(), *_entity, parameter, value, emitter);
    }
}

void SoundTracker::SendOnChange(bool& state, bool value, SoundEvents start, SoundEvents finish) const {
    // The state moves even if the map has no name for the event: false to true tries `start` once,
    // and a further true sends nothing.
    if (std::exchange(state, value) != value) {
        Send(value ? start : finish);
    }
}

void SoundTrackerActiveSubViewController::Describe(Fields& fields) {
    SoundTracker::Describe(fields);
    fields("stopAllSoundOnDeactivate", _stopAllSoundOnDeactivate);
    fields("useDeathEvent", _useDeathEvent);
    fields("isDeathOrDisableEvent", _isDeathOrDisableEvent);
    fields("isDisableUnregisterOnDeactivation", _isDisableUnregisterOnDeactivation);
    fields("isDisableActivationOnInit", _isDisableActivationOnInit);
    fields("deactivationTimer", _deactivationTimer);
    fields("isUpdatePosition", _isUpdatePosition);
}

void SoundTrackerActiveSubViewController::Begin() {
    _view = ViewControllerCompanion::FindView(Tracked());
    // Without this reset a reused view would carry over true from its last entity, and
    // SetActivated(true) would stay silent. It also makes SetActivated(false) below do nothing.
    _isActivated = false;
    if (_view) {
        _wasViewActive = _view->IsActive();
        SetActivated(!_isDisableActivationOnInit);
    }
}

void SoundTrackerActiveSubViewController::OnActivate(ClientEntity& entity) {
    SoundTracker::OnActivate(entity);
    SetActivated(true);
}

void SoundTrackerActiveSubViewController::OnExecute(float deltaTime) {
    if (!_view || !Tracked().hasSoundMap()) {
        return;
    }
    // Once the time is up this holds every frame, but SetActivated ignores the repeats. The view's
    // own state has not changed, so the poll below does not reactivate it.
    if (_deactivationTimer > 0 && (_timeLeft -= deltaTime) <= 0) {
        SetActivated(false);
    }
    if (const bool isActive = _view->IsActive(); std::exchange(_wasViewActive, isActive) != isActive) {
        SetActivated(isActive);
    }
}

void SoundTrackerActiveSubViewController::SetActivated(bool isActivated) {
    if (std::exchange(_isActivated, isActivated) == isActivated) {
        return;
    }
    if (isActivated) {
        // If the view is in fact inactive, the next poll sees a change from true to false and ends
        // the activation.
        _wasViewActive = true;
        _timeLeft = _deactivationTimer;
        Send(SoundEvents::ObjectActivated, {.isUpdatePosition = _isUpdatePosition});
        return;
    }
    // The sounds are stopped first, so that the closing events sent after that are not cut off.
    // The unregistration comes last and is delayed, which leaves them time to play.
    SendDeactivation();
    if (!_isDisableUnregisterOnDeactivation) {
        SoundMapComponentHelper::ScheduleUnregistration(Client(), Object());
    }
}

void SoundTrackerActiveSubViewController::SendDeactivation() const {
    if (_stopAllSoundOnDeactivate) {
        SoundMapComponentHelper::StopAllSounds(Client(), Tracked());
    }
    if (!_view) {
        return;
    }
    const ServerEntity* mirrored = Mirrored();
    // With the death event in use, a missing twin, a twin without health and a health of 0 all
    // count as death. A death then sends ObjectDestroyed, followed by ObjectDeactivated unless
    // `_isDeathOrDisableEvent` is set; otherwise ObjectDeactivated goes alone.
    const bool hasDied = _useDeathEvent && Tracked().hasEntityIdentity() &&
                         (mirrored == nullptr || !mirrored->hasHealth() || mirrored->health().value == 0);
    if (hasDied) {
        SoundMapComponentHelper::TrySendSafeSoundEvent(Client(), SoundEvents::ObjectDestroyed, _view->Transform());
    }
    if (!hasDied || !_isDeathOrDisableEvent) {
        SoundMapComponentHelper::TrySendSafeSoundEvent(Client(), SoundEvents::ObjectDeactivated, _view->Transform());
    }
}

void SoundTrackerExternalControlSubViewController::Describe(Fields& fields) {
    SoundTracker::Describe(fields);
    fields.Required("startEvent", _startEvent);
    fields.Required("stopEvent", _stopEvent);
}

} // namespace Qel::Lumo::Client
