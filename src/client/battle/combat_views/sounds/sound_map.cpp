/*
 * Resolves an entity's sound events to names and passes them, with an emitter, to the sound
 * service. The names start in the view's part and reach the entity's sound map component on
 * registration, which happens at embedding or, failing that, at a later event. Detaching removes
 * the component but leaves the emitter registered: a timer entity takes over, and the system at
 * the end unregisters the emitter once its time is up and it is inactive. The part also decides
 * which of several like weapons may sound.
 */
#include "client/battle/combat_views/sounds/sound_map.h"

#include "base/fields.h"
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "platform/scene/scene_object.h"
#include "shared/entities/core_components.h"
#include "shared/entities/destroy_companion.h"
#include "shared/entities/entity_utils.h"
#include "shared/players/lifecycle_components.h"
#include "shared/services/service_components.h"
#include "shared/services/sound_service.h"
#include "shared/services/time_components.h"
#include "shared/services/time_service.h"

namespace Qel::Lumo::Client {
namespace {

constexpr float UnregisterSeconds = 1;

ISoundService& SoundsOf(ClientContext& client) {
    return *client.soundService().value;
}

/// Has the entity's view register its emitter, unless the entity is on its way out.
bool InitSoundMap(ClientContext& client, ClientEntity& entity) {
    const IViewController* view = entity.IsEnabled() ? ViewControllerCompanion::FindView(entity) : nullptr;
    // A destroy or death with time left does not block registering: with a delay of 2 the entity
    // may still sound, with 0 it may not. The service is tested here because RegisterObject
    // dereferences it unchecked.
    if (view == nullptr || !client.hasSoundService() || (entity.hasDestroy() && entity.destroy().delay <= 0) ||
        (entity.hasDead() && entity.dead().time <= 0)) {
        return false;
    }
    auto* part = view->Transform().Find<SoundMapControllerPart>();
    if (part != nullptr) {
        part->RegisterObject(client, entity);
    }
    return part != nullptr;
}

template <class Key>
Maybe<EventAudioSoundInputParams> TryGetEventParams(ClientContext& client, ClientEntity& entity,
                                                    std::map<Key, std::string> SoundMapComponent::* names,
                                                    const Key& event, SoundOrigin origin) {
    // Success guarantees the component, because RegisterObject adds it when it is missing; the
    // reads of soundMap() below rely on that.
    if (!entity.hasSoundMap() && !InitSoundMap(client, entity)) {
        return {};
    }
    const auto& known = entity.soundMap().*names;
    const auto name = known.find(event);
    SceneObject* emitter = origin.emitter != nullptr ? origin.emitter : entity.soundMap().go.Get();
    // The name is tested before the registration, so an event that the map lacks does not bring an
    // unregistered emitter back. The null test must precede the dereference.
    if (name == known.end() || emitter == nullptr ||
        !(SoundsOf(client).IsObjectRegistered(*emitter) || InitSoundMap(client, entity))) {
        return {};
    }
    return EventAudioSoundInputParams{name->second, emitter, origin.isUpdatePosition};
}

bool Send(ClientContext& client, const Maybe<EventAudioSoundInputParams>& params) {
    if (params) {
        SoundsOf(client).SendSoundEvent(*params);
    }
    return params.HasValue();
}

} // namespace

void SoundMapControllerPart::Describe(Fields& fields) {
    fields("isUniqWeaponSounds", _isUniqWeaponSounds);
    fields("eventMaps", _eventMaps);
    fields("customEventMaps", _customEventMaps);
}

void SoundMapControllerPart::EmbedToEntity(Contexts& contexts, ClientEntity& entity) {
    if (contexts.client().hasSoundService()) {
        RegisterObject(contexts.client(), entity);
    }
}

void SoundMapControllerPart::AfterDetachFromEntity(ClientEntity& entity) {
    // `_client` is null until the first RegisterObject, and until then there is no registration to
    // undo.
    if (_client != nullptr) {
        SoundMapComponentHelper::ScheduleUnregistration(*_client, Object());
    }
    EntityUtils::SafeRemoveComponent<SoundMapComponent>(entity);
}

void SoundMapControllerPart::RegisterObject(ClientContext& client, ClientEntity& entity) {
    _client = &client;
    // A hit plays on an emitter of the hit sounds.
    const bool needsEmitter = _eventMaps.size() != 1 || !_eventMaps.contains(SoundEvents::ProjectileHit);
    // A pooled view is still registered when it comes to serve another player.
    const bool isFirstView = !entity.hasOwnerId() || entity.ownerId().Value == client.localPlayer().Id;
    // The flag starts false, so another player's new view gets in by the second test and the local
    // player's by the first. Repeating the call for the same owner while registered does nothing,
    // so InitSoundMap may call it again.
    if (needsEmitter && (isFirstView != _isFirstView || !SoundsOf(client).IsObjectRegistered(Object()))) {
        _isFirstView = isFirstView;
        SoundsOf(client).RegisterObject(Object(), _isFirstView);
    }
    if (!entity.hasSoundMap()) {
        entity.AddSoundMap({Object(), _eventMaps, _customEventMaps});
    }
}

// The first caller in a frame gets the voice: with 5 stored and frame 7 it reads 5 < 7 and stores
// 7; the next reads 7 < 7 and is refused. A long sound granted in this frame stamps it too, and so
// blocks a one-shot. RegisterObject must have set `_client` before.
bool SoundMapControllerPart::UseAttemptPlayOneShotUniqSoundInThisFrame(const Voice& voice) {
    const std::uint32_t frame = _client->systemTime().Frame;
    return std::exchange(_voices[voice].frame, frame) < frame;
}

bool SoundMapControllerPart::UseAttemptPlayLongUniqSoundInThisFrame(const Voice& voice, SceneObject& blockingObject) {
    SoundBlockObject& block = _voices[voice];
    // The holder may ask again and is granted; another object is refused while the holder is set.
    if (block.longBlockingObject && block.longBlockingObject != &blockingObject) {
        return false;
    }
    block = {_client->systemTime().Frame, blockingObject};
    return true;
}

void SoundMapControllerPart::ClearBlockingObject(const Voice& voice, const SceneObject& blockingObject) {
    // A release by an object that does not hold the voice leaves the real holder in place.
    if (Ref<SceneObject>& holder = _voices[voice].longBlockingObject; holder == &blockingObject) {
        holder = nullptr;
    }
}

namespace SoundMapComponentHelper {

bool TrySendSoundEvent(ClientContext& client, ClientEntity& entity, SoundEvents event, SoundOrigin origin) {
    return Send(client, TryGetEventParams(client, entity, &SoundMapComponent::eventMaps, event, origin));
}

bool TrySendSoundEvent(ClientContext& client, ClientEntity& entity, const std::string& customEvent,
                       SoundOrigin origin) {
    return Send(client, TryGetEventParams(client, entity, &SoundMapComponent::customEventMaps, customEvent, origin));
}

bool TrySendSoundEventValue(ClientContext& client, ClientEntity& entity, SoundEvents event, float value,
                            SceneObject* emitter) {
    const auto params = TryGetEventParams(client, entity, &SoundMapComponent::eventMaps, event, {emitter});
    if (params) {
        SoundsOf(client).SetSoundEventValue(*params, value);
    }
    return params.HasValue();
}

void TrySendSafeSoundEvent(ClientContext& client, SoundEvents event, SceneObject& emitter) {
    const auto* part = emitter.Find<SoundMapControllerPart>();
    if (const auto name =
            part != nullptr && client.hasSoundService() ? FindBy(part->EventMaps(), event) : std::nullopt) {
        SoundsOf(client).SendSoundEvent({*name, emitter});
    }
}

void StopAllSounds(ClientContext& client, const ClientEntity& entity) {
    // This reaches the entity's own emitter. A sound sent through another origin, such as a
    // robot's shared emitter, is not stopped here.
    if (client.hasSoundService() && entity.hasSoundMap() && entity.soundMap().go) {
        SoundsOf(client).StopAll(entity.soundMap().go.Get());
    }
}

// The timer gets an entity of its own, so it outlives the one whose view is going. Repeated calls
// make several timers; those that find the emitter already unregistered just remove themselves.
void ScheduleUnregistration(ClientContext& client, SceneObject& emitter) {
    if (client.hasSoundService() && SoundsOf(client).IsObjectRegistered(emitter)) {
        client.CreateEntity().AddUnregisterSoundTimer({UnregisterSeconds, emitter});
    }
}

} // namespace SoundMapComponentHelper

UnregisterSoundTimerSystem::UnregisterSoundTimerSystem(Contexts& contexts, ISoundService& sounds,
                                                       const ITimeService& time)
    : _timers(contexts.client().GetGroup(ClientMatcher::UnregisterSoundTimer)), _sounds(sounds), _time(time) {}

void UnregisterSoundTimerSystem::Execute() {
    for (ClientEntity& entity : _timers) {
        auto& [timer, target] = entity.unregisterSoundTimer();
        timer -= _time.TimeSinceLastFrameSeconds();
        // From 1 second, frames of 0.4 leave 0.6, 0.2 and then -0.2, so the third one acts. A
        // target that is gone ends the wait at once.
        if (target && timer > 0) {
            continue;
        }
        const bool isRegistered = target && _sounds.IsObjectRegistered(*target);
        // An active emitter has been taken into use again, so it stays registered and is checked
        // after another full interval.
        if (isRegistered && target->IsActive()) {
            timer = UnregisterSeconds;
            continue;
        }
        if (isRegistered) {
            _sounds.UnregisterObject(*target);
        }
        DestroyCompanion::DestroyImmediately(entity);
    }
}

} // namespace Qel::Lumo::Client
