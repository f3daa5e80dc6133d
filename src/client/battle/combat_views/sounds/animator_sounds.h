#pragma once

#include <map>
#include <string>

#include "platform/animation/animator.h"
#include "platform/animation/clip.h"
#include "shared/namespaces.h"

namespace Qel::Lumo::Client {

/// Plays the sound that a clip's "PlaySound" event names, by its key in the custom events of the view's sound map.
class SoundTrackerAnimatorEvents final : public SceneComponent, public IAnimationEventReceiver {
public:
    void Describe(Fields& fields) override;
    void OnAnimationEvent(std::string_view name, std::string_view argument) override;

    /// Null for a key that plays on the view's own emitter.
    SceneObject* GetCustomSceneObjectByEventName(const std::string& key) const;

private:
    bool _isUpdatePosition = false;
    std::map<std::string, Ref<SceneObject>> _goMaps;
};

/// The same for entering and leaving a state of an animator.
class SoundTrackerAnimatorStateBehaviour final : public AnimatorStateAction {
public:
    void Describe(Fields& fields) override;
    void OnStateEnter(Animator& animator) const override { Play(animator, _enterEventName); }
    void OnStateExit(Animator& animator) const override { Play(animator, _exitEventName); }

private:
    void Play(const Animator& animator, const std::string& key) const;

    std::string _enterEventName;
    std::string _exitEventName;
    bool _isUpdatePosition = false;
};

} // namespace Qel::Lumo::Client
