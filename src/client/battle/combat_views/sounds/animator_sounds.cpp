/*
 * Turns clip events and animator state changes into sound events for the entity whose view holds
 * the animated object. Both classes end in PlaySound, which looks for that view among the parents.
 * The state behaviour has no key-to-object map of its own: it uses the one in a
 * SoundTrackerAnimatorEvents above the animator, so one map can serve clips and states alike.
 */
#include "client/battle/combat_views/sounds/animator_sounds.h"

#include "base/fields.h"
#include "client/battle/combat_views/sounds/sound_map.h"
#include "ecs_world/contexts.h"
#include "platform/scene/scene_object.h"

namespace Qel::Lumo::Client {
namespace {

void PlaySound(const SceneObject& source, const std::string& key, SoundOrigin origin) {
    const auto* view = source.FindInParents<IViewController>();
    // An animated object may have no view above it, or a view without an entity; the sound is then
    // dropped, since there is nothing to send it to.
    if (view != nullptr && view->FindEntity() != nullptr) {
        SoundMapComponentHelper::TrySendSoundEvent(view->EcsContexts().client(), view->Entity(), key, origin);
    }
}

} // namespace

void SoundTrackerAnimatorEvents::Describe(Fields& fields) {
    fields("isUpdatePosition", _isUpdatePosition);
    fields("goMaps", _goMaps);
}

void SoundTrackerAnimatorEvents::OnAnimationEvent(std::string_view name, std::string_view argument) {
    if (name == "PlaySound") {
        const std::string key(argument);
        PlaySound(Object(), key, {GetCustomSceneObjectByEventName(key), _isUpdatePosition});
    }
}

SceneObject* SoundTrackerAnimatorEvents::GetCustomSceneObjectByEventName(const std::string& key) const {
    const auto found = _goMaps.find(key);
    return found != _goMaps.end() ? found->second.Get() : nullptr;
}

void SoundTrackerAnimatorStateBehaviour::Describe(Fields& fields) {
    fields("enterEventName", _enterEventName);
    fields("exitEventName", _exitEventName);
    fields("isUpdatePosition", _isUpdatePosition);
}

void SoundTrackerAnimatorStateBehaviour::Play(const Animator& animator, const std::string& key) const {
    // A state that names no event for entering or leaving stays silent on that side.
    if (!key.empty()) {
        const auto* events = animator.Object().FindInParents<SoundTrackerAnimatorEvents>();
        PlaySound(animator.Object(), key,
                  {events != nullptr ? events->GetCustomSceneObjectByEventName(key) : nullptr, _isUpdatePosition});
    }
}

} // namespace Qel::Lumo::Client
