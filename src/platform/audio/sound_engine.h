#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>

#include "base/random.h"
#include "base/signal.h"
#include "platform/audio/sound_device.h"
#include "platform/audio/sound_table.h"
#include "platform/scene/scene_component.h"

namespace Qel::Platform {

class Camera;

/// Lets sounds play on its object, and follow it. It registers itself when enabled; an `event` then plays at once.
class SoundEmitter final : public SceneComponent {
public:
    void Describe(Fields& fields) override;
    void OnLoaded() override;

private:
    friend class SoundEngine;

    void OnEnabled() override;

    std::string _event;
    bool _registered = false;
    std::map<std::string, float> _parameters;
    std::uint32_t _parametersRevision = 0; ///< Counts the changes to `_parameters`.
    std::map<std::string, std::string> _switches;
};

/// Plays named events on scene objects, as the screen's camera hears them. Without a device it does the same, silently.
/// A loop ends when its emitter is switched off or gone; any other sound plays out where the emitter last was.
class SoundEngine final : public WorldService {
public:
    /// Each event that was accepted, with its object.
    Signal<const std::string&, SceneObject&> Posted;

    /// Reads all of "Sounds/".
    explicit SoundEngine(SceneWorld& world);

    /// Synthesises every recipe for it; null falls silent.
    void SetDevice(std::unique_ptr<SoundDevice> device);

    /// Adds a `SoundEmitter` if the object lacks one.
    void Register(SceneObject& object);
    bool IsRegistered(const SceneObject& object) const;
    void Unregister(SceneObject& object);
    void UnregisterAll();

    bool HasEvent(const std::string& event) const { return _table.events.contains(event); }

    /// Does nothing on an object that is not registered. An unknown event is logged as an error.
    void Post(const std::string& event, SceneObject& object);
    bool IsPlaying(const std::string& event) const;
    void StopAll();
    void StopAll(const SceneObject& object);

    /// An object's own value holds over the global one.
    void SetParameter(const std::string& name, float value);
    void SetParameter(const std::string& name, float value, SceneObject& object);
    float Parameter(const std::string& name) const { return _parameters.at(name); }
    void SetSwitch(const std::string& group, const std::string& value, SceneObject& object);

    void OnPhase(FramePhase phase) override;

private:
    struct Heard {
        const SoundResponse* response = nullptr;
        const float* value = nullptr;
    };
    struct Voice {
        const SoundEvent* event = nullptr; ///< Null while free.
        Ref<SoundEmitter> emitter;
        Vector3 position;
        SoundVariation variation;
        float pitch = 1;
        float played = 0; ///< Seconds of the clip.
        float length = 0;
        float gain = 0; ///< As last heard.
        /// The responses to parameters that have a value, in their order, each with the value that it hears, unless
        /// there are more than room for: good while no parameter is added to the engine or the emitter (none is ever
        /// taken away), since looking them up by name is dear.
        std::array<Heard, 4> heard{};
        std::uint8_t heardCount = 0;
        bool isHeard = false;
        bool heardWithEmitter = false;
        std::size_t heardKeys = 0;
        std::size_t heardEmitterKeys = 0;
        /// What the parameters made of its gain and pitch, with the revisions of the values that it was worked out
        /// from: most voices hear the same values in every frame.
        VoiceMix mixed;
        std::uint32_t mixedRevision = 0;
        std::uint32_t mixedEmitterRevision = 0;
        bool isMixed = false;
    };

    /// The object's emitter, or null. Views ask for the same few objects many times a frame, and an object may have
    /// many components to search: the emitters found last are kept, by the object's address.
    SoundEmitter* FindEmitter(const SceneObject& object) const;
    void Start(const SoundEvent& event, SoundEmitter& emitter);
    Voice* FindRoom(const Voice& newcomer);
    /// As `ears` hear it; null for no camera.
    VoiceMix Hear(Voice& voice, const Camera* ears) const;
    /// The gain and pitch that the voice's event, variation and the parameters give it.
    VoiceMix MixParameters(Voice& voice, const SoundEmitter* emitter) const;
    /// Calls `visit(response, value)` for each response of the voice to a parameter that has a value, in order, while
    /// it returns true.
    template <class Visit>
    void ForEachHeard(const Voice& voice, const SoundEmitter* emitter, Visit visit) const;
    void StopWhere(const std::function<bool(const Voice&)>& matches);
    std::size_t IndexOf(const Voice& voice) const { return static_cast<std::size_t>(&voice - _voices.data()); }

    SceneWorld& _world;
    SoundTable _table;
    std::unique_ptr<SoundDevice> _device;
    std::map<const SoundEvent*, unsigned> _clips;
    std::map<std::string, float> _parameters;
    std::uint32_t _parametersRevision = 0; ///< Counts the changes to `_parameters`.
    std::array<Voice, SoundDevice::VoiceCount> _voices;
    mutable std::array<Ref<SoundEmitter>, 64> _knownEmitters; ///< By a hash of the object's address.
    Random _chance{1};
};

} // namespace Qel::Platform
