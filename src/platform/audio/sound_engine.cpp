/*
 * Plays named events on scene objects through a fixed set of voices, each mirrored by the device
 * voice of the same index. Post checks the event and its emitter, Start mixes a new voice and
 * FindRoom picks whose place it takes; OnPhase then ends and remixes voices once a frame. Without
 * a device the same bookkeeping runs, just silently. Voices and clips refer to events by their
 * address in _table, so the table must not change after construction.
 */
#include "platform/audio/sound_engine.h"

#include <bit>
#include <cstdint>
#include <span>

#include "platform/assets/assets.h"
#include "platform/graphics/camera.h"
#include "platform/graphics/graphics.h"
#include "platform/scene/scene_world.h"

namespace Qel::Platform {
namespace {

/// Full within a twelfth of the range, then falling with distance, and nothing at its end.
float Attenuation(float distance, float range) {
    // With a range of 120, near is 10. At a distance of 40 the root gives 0.5 and the linear part
    // 80/110, together about 0.36. The range must be above 0, which Hear checks before it calls.
    const float near = range / 12;
    return std::sqrt(near / std::max(distance, near)) * InverseLerp(range, near, distance);
}

// Null tells a value that was never set from one that was set to 0.
const float* FindValue(const std::map<std::string, float>& values, const std::string& name) {
    const auto found = values.find(name);
    return found != values.end() ? &found->second : nullptr;
}

/// Sets the value and tells whether it changed, to the bit.
bool Change(std::map<std::string, float>& values, const std::string& name, float value) {
    const auto [entry, added] = values.try_emplace(name, value);
    if (added) {
        return true;
    }
    // Comparing bits makes a repeated NaN count as unchanged, where == would report a change each
    // time and force a new mix.
    if (std::bit_cast<std::uint32_t>(entry->second) == std::bit_cast<std::uint32_t>(value)) {
        return false;
    }
    entry->second = value;
    return true;
}

std::string UnknownEvent(const std::string& event) {
    return "unknown sound event '" + event + "'";
}

} // namespace

void SoundEmitter::Describe(Fields& fields) {
    fields("event", _event);
}

// An unknown event in content fails at load, whereas Post only logs one.
void SoundEmitter::OnLoaded() {
    if (!_event.empty() && !World().Get<SoundEngine>().HasEvent(_event)) {
        throw KeyNotFoundException(UnknownEvent(_event));
    }
}

void SoundEmitter::OnEnabled() {
    // Must come before Post, which ignores an emitter that is not registered.
    _registered = true;
    if (!_event.empty()) {
        World().Get<SoundEngine>().Post(_event, Object());
    }
}

SoundEngine::SoundEngine(SceneWorld& world) : _world(world) {
    Assets& assets = world.Get<Assets>();
    for (const std::string& path : assets.List("Sounds")) {
        _table.Merge(assets.Read<SoundTable>(path));
    }
    // Linking waits until all tables are merged, since an event may name one from another file.
    _table.Link();
}

// Voices are stopped while the old device is still there to be told, and clips are dropped because
// their names belong to it. A null device leaves the engine silent.
void SoundEngine::SetDevice(std::unique_ptr<SoundDevice> device) {
    StopAll();
    _clips.clear();
    _device = std::move(device);
    for (const auto& [name, event] : _table.events) {
        // An event without layers, such as one that just stops others, has nothing to play and
        // gets no clip.
        if (_device && !event.recipe.layers.empty()) {
            _clips[&event] = _device->AddClip(Synthesise(event.recipe));
        }
    }
}

void SoundEngine::Register(SceneObject& object) {
    object.GetOrAdd<SoundEmitter>()._registered = true;
}

// Looks in a small cache before searching the object. Two objects that share a slot merely push
// each other out, which costs a search and not a wrong answer. A failed search is not remembered,
// so an emitter added later is found.
SoundEmitter* SoundEngine::FindEmitter(const SceneObject& object) const {
    constexpr std::uint64_t Spread = 0x9E3779B97F4A7C15ULL;
    const std::uint64_t address = reinterpret_cast<std::uintptr_t>(&object);
    // The product mixes the address into its upper bits, and the shift keeps the top six, an index
    // from 0 to 63.
    Ref<SoundEmitter>& known = _knownEmitters[(address * Spread) >> 58];
    // A live component's object is alive too, and is the one that it was found on.
    if (SoundEmitter* emitter = known.Get(); emitter != nullptr && &emitter->Object() == &object) {
        return emitter;
    }
    auto* found = object.Find<SoundEmitter>();
    if (found != nullptr) {
        known = found;
    }
    return found;
}

bool SoundEngine::IsRegistered(const SceneObject& object) const {
    const auto* emitter = FindEmitter(object);
    return emitter != nullptr && emitter->_registered;
}

// Only clears the flag: the object's loops end at the next end of frame, and its short sounds play
// out.
void SoundEngine::Unregister(SceneObject& object) {
    if (auto* emitter = FindEmitter(object)) {
        emitter->_registered = false;
    }
}

void SoundEngine::UnregisterAll() {
    for (SoundEmitter* emitter : _world.FindAll<SoundEmitter>(Inactive::Include)) {
        emitter->_registered = false;
    }
}

// An event first stops those it names, on this emitter alone, and then plays its own layers if it
// has some. Listeners of Posted hear of it even when no voice had room, but not when the event is
// unknown or the object is unregistered.
void SoundEngine::Post(const std::string& event, SceneObject& object) {
    const auto known = _table.events.find(event);
    if (known == _table.events.end()) {
        LogSink::Write(LogLevel::Error, UnknownEvent(event));
        return;
    }
    SoundEmitter* const found = FindEmitter(object);
    if (found == nullptr || !found->_registered) {
        return;
    }
    const SoundEvent& posted = known->second;
    SoundEmitter& emitter = *found;
    const auto stop = [&](const SoundEvent& ended) {
        StopWhere([&](const Voice& voice) { return voice.event == &ended && voice.emitter.Get() == &emitter; });
    };
    for (const std::string& name : posted.stops) {
        stop(_table.events.at(name));
    }
    // Posting a loop again restarts it instead of laying a second one over the first.
    if (posted.recipe.loop > 0) {
        stop(posted);
    }
    if (!posted.recipe.layers.empty()) {
        Start(posted, emitter);
    }
    Posted.Raise(event, object);
}

// Asks about the event on any object. A name that is not in the table throws.
bool SoundEngine::IsPlaying(const std::string& event) const {
    return std::ranges::count(_voices, &_table.events.at(event), &Voice::event) > 0;
}

void SoundEngine::StopAll() {
    StopWhere([](const Voice&) { return true; });
}

void SoundEngine::StopAll(const SceneObject& object) {
    // A voice whose emitter is gone matches no object and is left to play out.
    StopWhere([&](const Voice& voice) { return voice.emitter && &voice.emitter->Object() == &object; });
}

void SoundEngine::SetParameter(const std::string& name, float value) {
    // The revision tells Hear that stored mixes are stale. Setting the same value again leaves
    // them in use.
    if (Change(_parameters, name, value)) {
        ++_parametersRevision;
    }
}

void SoundEngine::SetParameter(const std::string& name, float value, SceneObject& object) {
    // An object without an emitter is passed over; none is added for it.
    if (auto* emitter = FindEmitter(object); emitter != nullptr && Change(emitter->_parameters, name, value)) {
        ++emitter->_parametersRevision;
    }
}

// Start reads the switches once, so a change affects later sounds and not those already playing.
void SoundEngine::SetSwitch(const std::string& group, const std::string& value, SceneObject& object) {
    if (auto* emitter = FindEmitter(object)) {
        emitter->_switches[group] = value;
    }
}

void SoundEngine::OnPhase(FramePhase phase) {
    if (phase != FramePhase::EndOfFrame) {
        return;
    }
    // A loop lasts as long as its emitter is alive, running and registered. A short sound lasts
    // for its length, even if the emitter goes first.
    StopWhere([](const Voice& voice) {
        const SoundEmitter* emitter = voice.emitter.Get();
        const bool sustained = emitter != nullptr && emitter->IsRunning() && emitter->_registered;
        return voice.event->recipe.loop > 0 ? !sustained : voice.played > voice.length;
    });
    const Camera* ears = _world.Get<Graphics>().ScreenCamera();
    for (Voice& voice : _voices) {
        if (voice.event != nullptr) {
            const VoiceMix mix = Hear(voice, ears);
            // Progress is measured in the clip's own time: at pitch 2, a frame of 0.1 seconds uses
            // up 0.2 seconds of it. Unscaled time keeps this independent of the game's speed.
            voice.played += _world.Time().unscaledDelta * mix.pitch;
            if (_device) {
                _device->Adjust(IndexOf(voice), mix);
            }
        }
    }
}

// Pitch varies around the event's own: pitch 1 with variety 0.05 gives 0.95 to 1.05. Each switch
// set on the emitter may then scale the gain, and a group or value that the table does not know
// changes nothing.
void SoundEngine::Start(const SoundEvent& event, SoundEmitter& emitter) {
    Voice voice{.event = &event,
                .emitter = &emitter,
                .position = emitter.Object().Position(),
                .pitch = event.pitch * (1 + _chance.NextFloat(-event.variety, event.variety)),
                .length = event.recipe.Duration()};
    for (const auto& [group, value] : emitter._switches) {
        const auto known = _table.switches.find(group);
        if (known == _table.switches.end()) {
            continue;
        }
        if (const auto variation = known->second.find(value); variation != known->second.end()) {
            voice.variation.gain *= variation->second.gain;
            // One switch without a place is enough to make the voice unplaced, unless the event
            // insists on its place.
            voice.variation.placed &= variation->second.placed || event.alwaysPlaced;
        }
    }
    // Must run before FindRoom, which weighs the newcomer by the gain that Hear stores in it.
    const VoiceMix mix = Hear(voice, _world.Get<Graphics>().ScreenCamera());
    // Without room the sound is dropped. Otherwise the newcomer overwrites the voice, and the
    // device stops what it played there as it starts the clip.
    if (Voice* room = FindRoom(voice)) {
        *room = voice;
        if (_device) {
            _device->Start(IndexOf(*room), _clips.at(&event), event.recipe.loop > 0, mix);
        }
    }
}

// Gives the voice to replace, or null if all the candidates are worth more than the newcomer. A
// tie goes to the newcomer.
SoundEngine::Voice* SoundEngine::FindRoom(const Voice& newcomer) {
    // What would be missed: a short sound less the further it has played, a loop as much as it can be heard.
    const auto worth = [](const Voice& voice) {
        if (voice.event == nullptr) {
            // Below any audible voice, so a free one is taken first.
            return -1.0F;
        }
        // A short sound with gain 0.8 that has played 1.5 of its 2 seconds is worth 0.2, while a
        // loop with that gain is worth 3.2.
        return voice.event->recipe.loop > 0 ? voice.gain * 4 : voice.gain * InverseLerp(voice.length, 0, voice.played);
    };
    // The first of the least worth, each worked out once, in one walk that also counts the newcomer's own voices: an
    // event that has as many as it allows may take only the place of one of them, the others then being worth all.
    int own = 0;
    Voice* least = &_voices.front();
    Voice* leastOwn = least;
    float leastWorth = worth(*least);
    // Infinity stands for "none of its own yet". With a limit of 0 it remains, so the event gets
    // no voice.
    float leastOwnWorth = least->event == newcomer.event ? leastWorth : Infinity;
    own += least->event == newcomer.event ? 1 : 0;
    for (Voice& voice : std::span(_voices).subspan(1)) {
        const float one = worth(voice);
        if (one < leastWorth) {
            least = &voice;
            leastWorth = one;
        }
        if (voice.event == newcomer.event) {
            ++own;
            if (one < leastOwnWorth) {
                leastOwn = &voice;
                leastOwnWorth = one;
            }
        }
    }
    // At its limit an event may not even take a free voice.
    if (own >= newcomer.event->limit) {
        least = leastOwn;
        leastWorth = leastOwnWorth;
    }
    return leastWorth <= worth(newcomer) ? least : nullptr;
}

// Visits the responses that have a value, those of the whole table first and then the event's own.
// A value set on the emitter hides the global one of the same name. The visitor gets the stored
// value by reference, so it may keep its address, and ends the walk by returning false.
template <class Visit>
void SoundEngine::ForEachHeard(const Voice& voice, const SoundEmitter* emitter, Visit visit) const {
    for (const auto* responses : {&_table.parameters, &voice.event->parameters}) {
        for (const auto& [name, response] : *responses) {
            const float* value = emitter != nullptr ? FindValue(emitter->_parameters, name) : nullptr;
            if (value == nullptr) {
                value = FindValue(_parameters, name);
            }
            if (value != nullptr && !visit(response, *value)) {
                return;
            }
        }
    }
}

VoiceMix SoundEngine::MixParameters(Voice& voice, const SoundEmitter* emitter) const {
    const std::size_t emitterKeys = emitter != nullptr ? emitter->_parameters.size() : 0;
    // The pairs kept in heard stay good while values change, because a map's entries do not move.
    // They are gathered again when a key has been added or the emitter has gone, as its values
    // went with it.
    if (!voice.isHeard || voice.heardWithEmitter != (emitter != nullptr) || voice.heardKeys != _parameters.size() ||
        voice.heardEmitterKeys != emitterKeys) {
        voice.heardCount = 0;
        voice.isHeard = true;
        ForEachHeard(voice, emitter, [&](const SoundResponse& response, const float& value) {
            // If the pairs do not fit, isHeard turns false and the mix walks the maps directly
            // instead.
            voice.isHeard = voice.heardCount < voice.heard.size();
            if (voice.isHeard) {
                voice.heard[voice.heardCount++] = {&response, &value};
            }
            return voice.isHeard;
        });
        voice.heardWithEmitter = emitter != nullptr;
        voice.heardKeys = _parameters.size();
        voice.heardEmitterKeys = emitterKeys;
    }
    // Responses multiply: an event gain of 0.5, a variation of 0.8 and a response of 0.5 give 0.2.
    VoiceMix mix{voice.event->gain * voice.variation.gain, voice.pitch};
    const auto apply = [&mix](const SoundResponse& response, float value) {
        mix.gain *= response.gain.Evaluate(value);
        mix.pitch *= response.pitch.Evaluate(value);
        return true;
    };
    if (voice.isHeard) {
        for (const Heard& heard : std::span(voice.heard).first(voice.heardCount)) {
            apply(*heard.response, *heard.value);
        }
    } else {
        ForEachHeard(voice, emitter, apply);
    }
    return mix;
}

// Splits the mix in two: the part from parameters is stored and redone when a revision or the
// emitter's presence changes, while the part from place is worked out on each call, since voice
// and listener may move.
VoiceMix SoundEngine::Hear(Voice& voice, const Camera* ears) const {
    const SoundEmitter* emitter = voice.emitter.Get();
    // A voice's emitter, once gone, stays gone, and its own values then no longer count.
    const std::uint32_t emitterRevision = emitter != nullptr ? emitter->_parametersRevision : 0;
    if (!voice.isMixed || voice.mixedRevision != _parametersRevision ||
        voice.heardWithEmitter != (emitter != nullptr) || voice.mixedEmitterRevision != emitterRevision) {
        voice.mixed = MixParameters(voice, emitter);
        voice.mixedRevision = _parametersRevision;
        voice.mixedEmitterRevision = emitterRevision;
        voice.isMixed = true;
    }
    VoiceMix mix{voice.mixed.gain, voice.mixed.pitch};
    // Otherwise the voice keeps its last position, so a sound outlives its object where that was.
    if (emitter != nullptr && emitter->IsRunning()) {
        voice.position = emitter->Object().Position();
    }
    // Without a camera, a range or a place, the sound keeps its full gain and treble and has no
    // direction.
    if (ears != nullptr && voice.event->range > 0 && voice.variation.placed) {
        mix.direction = ears->Object().InverseTransformDirection(voice.position - ears->Object().Position());
        const float share = Attenuation(Length(mix.direction), voice.event->range);
        mix.gain *= share;
        // Far sounds are dull as well as faint, which lets near ones stand out of a fight.
        mix.treble = share;
    }
    // Kept for FindRoom, which compares voices by how loud they were at their last mix.
    voice.gain = mix.gain;
    return mix;
}

void SoundEngine::StopWhere(const std::function<bool(const Voice&)>& matches) {
    for (Voice& voice : _voices) {
        // Free voices are skipped, so a test may use voice.event without checking it for null.
        if (voice.event != nullptr && matches(voice)) {
            voice = {};
            if (_device) {
                _device->Stop(IndexOf(voice));
            }
        }
    }
}

} // namespace Qel::Platform
