/*
 * Holds named clips with their times and turns those into poses. Starting and stopping a clip
 * changes only its state; the objects move when `Advance` or `Sample` has the mixer apply what it
 * has gathered. `Advance` moves the playing states on, mixes them layer by layer, rewinds those
 * that have run out, applies the pose and only then tells listeners. Names are looked up among the
 * states, so `OnLoaded` must fill these before `OnEnabled` can start a clip.
 */
#include "platform/animation/clip_player.h"

#include <algorithm>

namespace Qel::Platform {
namespace {

void Rewind(ClipState& state) {
    state.isPlaying = false;
    state.time = 0;
}

// Played backwards, a clip ends at 0: with a speed of -1 it runs out on its first step unless its
// time was set above 0.
bool HasRunOut(const ClipState& state) {
    return state.wrap == WrapMode::Once && (state.speed < 0 ? state.time <= 0 : state.time >= state.Length());
}

} // namespace

void ClipPlayer::Describe(Fields& fields) {
    fields("clips", _clips);
    fields("autoPlay", _autoPlay);
}

void ClipPlayer::OnLoaded() {
    for (const AssetRef<AnimationClip>& clip : _clips) {
        ClipMixer::Verify(Object(), *clip);
        AddClip(clip.Shared());
    }
    if (!_autoPlay.empty()) {
        // Called only for its exception: a wrong name fails here, while `Play` would just return
        // false.
        State(_autoPlay);
    }
}

ClipState& ClipPlayer::AddClip(std::shared_ptr<const AnimationClip> clip, std::string name) {
    if (clip == nullptr) {
        throw ArgumentNullException("A clip is needed");
    }
    if (name.empty()) {
        name = clip->name;
    }
    if (ClipState* existing = FindState(name)) {
        return *existing;
    }
    // Read before the next line moves `clip` away.
    const WrapMode wrap = clip->wrap;
    return _states.emplace_back(ClipState{std::move(name), std::move(clip), wrap});
}

ClipState* ClipPlayer::FindState(std::string_view name) {
    const auto found = std::ranges::find(_states, name, &ClipState::name);
    return found != _states.end() ? &*found : nullptr;
}

ClipState& ClipPlayer::State(std::string_view name) {
    ClipState* state = FindState(name);
    if (state == nullptr) {
        throw KeyNotFoundException(Format("'{0}' has no clip '{1}'", Object().Path(), name));
    }
    return *state;
}

bool ClipPlayer::Play(std::string_view name) {
    // Comes first, so that an unknown name stops nothing.
    if (!Blend(name)) {
        return false;
    }
    const ClipState& played = State(name);
    for (ClipState& other : _states) {
        if (other.isPlaying && other.layer == played.layer && &other != &played) {
            Rewind(other);
        }
    }
    return true;
}

bool ClipPlayer::Play() {
    return !_states.empty() && Play(_states.front().name);
}

bool ClipPlayer::Blend(std::string_view name) {
    ClipState* state = FindState(name);
    if (state != nullptr) {
        state->isPlaying = true;
    }
    return state != nullptr;
}

void ClipPlayer::Stop(std::string_view name) {
    if (ClipState* state = FindState(name)) {
        Rewind(*state);
    }
}

void ClipPlayer::Stop() {
    std::ranges::for_each(_states, Rewind);
}

bool ClipPlayer::IsPlaying(std::string_view name) const {
    return std::ranges::any_of(_states,
                               [name](const ClipState& state) { return state.isPlaying && state.name == name; });
}

bool ClipPlayer::IsPlaying() const {
    return std::ranges::any_of(_states, &ClipState::isPlaying);
}

void ClipPlayer::Sample(std::string_view name, float normalizedTime) {
    const ClipState& state = State(name);
    _mixer.Bind(Object(), state.clip);
    _mixer.Sample(*state.clip, state.clip->MomentAt(normalizedTime * state.Length(), state.wrap), 1);
    _mixer.EndLayer(1);
    _mixer.Apply(ClipMixer::Write::Sampled);
}

void ClipPlayer::Advance(float seconds) {
    // With nothing playing, even advancing by 0 poses nothing.
    if (!IsPlaying()) {
        return;
    }
    std::vector<ClipEvent> events;
    for (ClipState& state : _states) {
        if (state.isPlaying) {
            // From 1 second, a step of 0.1 at speed 2 leads to 1.2, and the events are collected
            // between the two.
            const float before = std::exchange(state.time, state.time + seconds * state.speed);
            state.clip->CollectEvents(before, state.time, state.wrap, events);
        }
    }
    // Must precede the rewinding below, which would drop a finished clip from its last pose.
    MixPlayingClips();
    std::vector<std::string> finished;
    for (ClipState& state : _states) {
        if (state.isPlaying && HasRunOut(state)) {
            Rewind(state);
            finished.push_back(state.name);
        }
    }
    _mixer.Apply(ClipMixer::Write::Sampled);
    // Listeners run last: they find the new pose in place, and may add, play or stop clips, as no
    // loop over the states is under way.
    SendAnimationEvents(Object(), events);
    for (const std::string& name : finished) {
        Finished.Raise(name);
    }
}

void ClipPlayer::MixPlayingClips() {
    std::vector<const ClipState*>& playing = _playing;
    playing.clear();
    for (const ClipState& state : _states) {
        if (state.isPlaying) {
            _mixer.Bind(Object(), state.clip);
            // Keeps the list sorted by layer, equal ones in the order of `_states`: layers 1, 0, 1
            // become 0, 1, 1.
            playing.insert(std::ranges::upper_bound(playing, state.layer, {}, &ClipState::layer), &state);
        }
    }
    for (std::size_t i = 0; i < playing.size(); ++i) {
        const ClipState& state = *playing[i];
        _mixer.Sample(*state.clip, state.clip->MomentAt(state.time, state.wrap), state.weight);
        // A layer ends at its last clip: for layers 0, 0, 2, after the second and the third.
        if (i + 1 == playing.size() || playing[i + 1]->layer != state.layer) {
            _mixer.EndLayer(1);
        }
    }
}

void ClipPlayer::OnEnabled() {
    if (!_autoPlay.empty()) {
        // `Play` goes on from the state's time, so it is rewound first.
        Stop(_autoPlay);
        Play(_autoPlay);
    }
}

void ClipPlayer::OnAnimate() {
    Advance(Time().delta);
}

} // namespace Qel::Platform
