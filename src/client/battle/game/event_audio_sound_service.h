#pragma once

#include "base/maybe.h"
#include "shared/namespaces.h"
#include "shared/services/sound_service.h"

namespace Qel::Platform {
class SceneWorld;
class SoundEngine;
} // namespace Qel::Platform

namespace Qel::Lumo::Client {

/// The game's sound over the platform's engine. Interface sounds and music play on one object that outlives scenes.
class EventAudioSoundService final : public ISoundService {
public:
    explicit EventAudioSoundService(SceneWorld& world);

    bool Enabled() const override { return _enabled; }
    void SetEnabled(bool enabled) override;
    void SetVolume(float volume) override;
    void SendSoundEvent(const EventAudioSoundInputParams& params) override;
    void SetSoundEventValue(const EventAudioSoundInputParams& params, float value) override;
    bool IsObjectRegistered(const SceneObject& go) const override;
    void RegisterObject(SceneObject& go, bool firstView) override;
    void StopAll(SceneObject* go) override;
    void UnregisterObject(SceneObject& go) override;
    void UnregisterAll() override;
    void SendUISoundEvent(UISoundEventTypes kind) override;
    /// The music that is playing goes on.
    void PlayMusic(UIMusicTypes kind) override;
    void StopMusic(UIMusicTypes kind) override;

private:
    void PostOnUiEmitter(const std::string& event);

    SceneWorld& _world;
    SoundEngine& _engine;
    Ref<SceneObject> _uiEmitter;
    UIMusicTypes _music = UIMusicTypes::None;
    bool _enabled = true;
};

} // namespace Qel::Lumo::Client
