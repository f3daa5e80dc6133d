/*
 * Runs the layers of a state graph and turns their states into a weighted mix of clips on the
 * object. An advance binds the clips if needed, moves each layer through its transitions, samples
 * the leaving and the current state into the mixer and applies the result. State notices and clip
 * events met on the way are only queued; they go out after the pose is written, state actions
 * first. Parameters are numbers shared by the layers, found by hash from outside and by index from
 * the graph.
 */
#include "platform/animation/animator.h"

#include <algorithm>
#include <cmath>

#include "base/numbers.h"

namespace Qel::Platform {
namespace {

/// States that lead to each other in a ring would otherwise be walked round for as long as the advance lasts.
constexpr int MostTransitionsPerAdvance = 8;

template <class Visit>
void ForEachClip(const AnimatorGraph& graph, const Visit& visit) {
    for (const AnimatorGraph::Layer& layer : graph.layers) {
        for (const AnimatorGraph::State& state : layer.states) {
            for (const AnimatorGraph::Motion& motion : state.motions) {
                visit(motion.clip);
            }
        }
    }
}

} // namespace

void Animator::Describe(Fields& fields) {
    fields("graph", _graph);
    fields("speed", _speed);
}

void Animator::OnLoaded() {
    EnterFirstStates();
    if (_graph) {
        ForEachClip(*_graph, [this](const AssetRef<AnimationClip>& clip) { ClipMixer::Verify(Object(), *clip); });
    }
}

void Animator::OnCopied(const SceneComponent&) {
    EnterFirstStates();
}

// Appends to the lists without clearing them, so it expects an animator that has not entered its
// states yet.
void Animator::EnterFirstStates() {
    if (!_graph) {
        return;
    }
    // The three lists share one index per parameter, the one that the graph's conditions, blends
    // and speeds use.
    for (const auto& [name, parameter] : _graph->parameters) {
        _declared.push_back(parameter);
        _values.push_back(parameter.initial);
        _hashes.push_back(AnimatorHash(name));
    }
    for (const AnimatorGraph::Layer& layer : _graph->layers) {
        Enter(_layers.emplace_back(LayerRun{&layer, layer.weight, {}, {}}), layer.states.front(), 0);
    }
}

int Animator::GetInt(AnimatorKey parameter) const {
    return SaturatingCast<int>(Value(parameter));
}

int Animator::LayerIndex(std::string_view name) const {
    const auto found = std::ranges::find_if(_layers, [name](const LayerRun& run) { return run.layer->name == name; });
    return found != _layers.end() ? static_cast<int>(found - _layers.begin()) : -1;
}

float Animator::LayerWeight(int layer) const {
    return layer >= 0 && layer < std::ssize(_layers) ? _layers[layer].weight : 0;
}

void Animator::SetLayerWeight(int layer, float weight) {
    if (layer >= 0 && layer < std::ssize(_layers)) {
        _layers[layer].weight = weight;
    }
}

bool Animator::HasState(AnimatorKey state, int layer) const {
    return layer >= 0 && layer < std::ssize(_layers) && _layers[layer].layer->FindState(state);
}

AnimatorStateInfo Animator::CurrentState(int layer) const {
    const LayerRun& run = At(_layers, layer);
    return {AnimatorHash(run.current.state->name), static_cast<float>(run.current.normalizedTime),
            MotionsOf(*run.current.state).Length(), run.fadeLeft > 0};
}

const AnimationClip* Animator::CurrentClip(int layer) const {
    return MotionsOf(*At(_layers, layer).current.state).first;
}

bool Animator::Play(AnimatorKey state, int layer, float normalizedTime) {
    LayerRun* run = Switch(state, layer, 0);
    if (run != nullptr) {
        run->current.normalizedTime = normalizedTime;
    }
    return run != nullptr;
}

bool Animator::CrossFade(AnimatorKey state, float seconds, int layer) {
    return Switch(state, layer, seconds) != nullptr;
}

void Animator::Advance(float seconds) {
    BindClips();
    for (LayerRun& run : _layers) {
        AdvanceLayer(run, std::max(0.0, static_cast<double>(seconds) * _speed));
        // With 0.1 s left of a 0.4 s fade, the leaving state gets 0.25 and the current one 0.75.
        const float leaving = run.fadeLeft > 0 ? static_cast<float>(run.fadeLeft / run.fadeLength) : 0;
        Sample(run.fadingOut, leaving);
        Sample(run.current, 1 - leaving);
        _mixer.EndLayer(run.weight);
    }
    _mixer.Apply(ClipMixer::Write::All);
    // Each list goes back to being the spare once its receivers are done, so that the frames reuse two buffers.
    std::vector<Notice> notices = std::exchange(_notices, std::move(_spareNotices));
    // The loop walks a local list, so an action that switches the state adds its notices to
    // _notices for the next Advance instead of growing the list being walked.
    for (const Notice& notice : notices) {
        for (const AssetRef<AnimatorStateAction>& action : notice.state->actions) {
            std::invoke(notice.callback, *action, *this);
        }
    }
    notices.clear();
    _spareNotices = std::move(notices);
    std::vector<ClipEvent> events = std::exchange(_events, std::move(_spareEvents));
    SendAnimationEvents(Object(), events);
    events.clear();
    _spareEvents = std::move(events);
}

std::optional<Vector4> Animator::AnimatedValue(std::string_view property) const {
    const std::optional<std::size_t> index = _graph ? _graph->FindParameter(property) : std::nullopt;
    if (!index) {
        return std::nullopt;
    }
    return Vector4{*index < _values.size() ? static_cast<float>(_values[*index]) : 0};
}

void Animator::SetAnimatedValue(std::string_view property, Vector4 value) {
    SetFloat(property, value.x);
}

void Animator::OnAnimate() {
    Advance(Time().delta);
}

double Animator::Value(AnimatorKey parameter) const {
    const auto found = std::ranges::find(_hashes, parameter.hash);
    return found != _hashes.end() ? _values[found - _hashes.begin()] : 0;
}

void Animator::Set(AnimatorKey parameter, double value) {
    if (const auto found = std::ranges::find(_hashes, parameter.hash); found != _hashes.end()) {
        _values[found - _hashes.begin()] = value;
    }
}

void Animator::BindClips() {
    // The graph is tested first so that _bound stays false until there is one; after that the
    // clips are bound once.
    if (_graph && !std::exchange(_bound, true)) {
        ForEachClip(*_graph, [this](const AssetRef<AnimationClip>& clip) { _mixer.Bind(Object(), clip.Shared()); });
    }
}

Animator::LayerRun* Animator::Switch(AnimatorKey state, int layer, float fadeSeconds) {
    for (int index = 0; index < std::ssize(_layers); ++index) {
        LayerRun& run = _layers[index];
        if (const auto found = run.layer->FindState(state); found && (layer == index || layer == FirstLayerWithState)) {
            Enter(run, run.layer->states[*found], fadeSeconds);
            return &run;
        }
    }
    return nullptr;
}

void Animator::Enter(LayerRun& run, const State& state, float fadeSeconds) {
    if (run.current.state != nullptr) {
        _notices.push_back({run.current.state, &AnimatorStateAction::OnStateExit});
    }
    _notices.push_back({&state, &AnimatorStateAction::OnStateEnter});

    // When a fade is cut short, whichever state showed more is the one to fade from.
    if (run.fadeLeft <= run.fadeLength / 2) {
        // With 0.3 s left of a 0.4 s fade the older state still shows 0.75, so it stays in
        // fadingOut and the newer one is dropped at once.
        run.fadingOut = run.current;
    }
    run.current = {&state, 0};
    run.fadeLength = run.fadeLeft = fadeSeconds;
}

// Spends the given seconds piece by piece, up to one transition after another. With 0.5 s to spend
// and a transition that opens after 0.2 s, the old state runs for 0.2 s and the new one has 0.3 s
// left, in which a further exit time may fall.
void Animator::AdvanceLayer(LayerRun& run, double seconds) {
    for (int taken = 0; taken < MostTransitionsPerAdvance; ++taken) {
        const Transition* next = nullptr;
        double wait = 0;
        for (const auto* transitions : {&run.layer->fromAnyState, &run.current.state->transitions}) {
            for (const Transition& transition : *transitions) {
                // Conditions alone move a layer one step an advance, so that each state shows.
                const bool mayTake = (taken == 0 || transition.exitTime) &&
                                     IsOpen(run, transition, transitions == &run.layer->fromAnyState);
                const double until = mayTake ? SecondsUntil(run.current, transition) : Infinity;
                // The earliest transition wins. On a tie the first one found stays, so those from
                // any state go before the state's own, and otherwise the graph's order decides.
                if (until <= seconds && (next == nullptr || until < wait)) {
                    next = &transition;
                    wait = until;
                }
            }
        }
        if (next == nullptr) {
            break;
        }
        Run(run, wait);
        seconds -= wait;
        for (const AnimatorGraph::Condition& condition : next->when) {
            // A trigger is spent by the transition that it opened. Layers share the values, so a
            // layer advanced later no longer sees it; other parameters keep theirs.
            if (_declared[condition.parameter].isTrigger) {
                _values[condition.parameter] = 0;
            }
        }
        Enter(run, run.layer->states[next->target], next->fade);
    }
    Run(run, seconds);
}

void Animator::Run(LayerRun& run, double seconds) {
    if (run.fadeLeft > 0) {
        // The leaving state goes on playing while it fades, but its events are not collected.
        run.fadingOut.normalizedTime += seconds * RateOf(*run.fadingOut.state);
        run.fadeLeft = std::max(0.0, run.fadeLeft - seconds);
    }
    const double before = run.current.normalizedTime;
    // The time is not wrapped here: a looping state goes on past 1, and the wrap mode comes in
    // when the clip is sampled or its events are collected.
    run.current.normalizedTime += seconds * RateOf(*run.current.state);

    const MotionPair motions = MotionsOf(*run.current.state);
    // Events come from one clip of the blend, the one with the larger share, or the first at an
    // even split. A layer of weight 0 sends none.
    const AnimationClip* loudest = motions.share > 0.5F ? motions.second : motions.first;
    if (loudest != nullptr && run.weight > 0) {
        loudest->CollectEvents(before * loudest->length, run.current.normalizedTime * loudest->length, loudest->wrap,
                               _events);
    }
}

bool Animator::IsOpen(const LayerRun& run, const Transition& transition, bool fromAnyState) const {
    const auto holds = [this](const auto& condition) { return condition.Holds(_values[condition.parameter]); };
    const auto isTrigger = [this](const auto& condition) { return _declared[condition.parameter].isTrigger; };

    // A standing condition must not restart the state that it has led to; a trigger may.
    const bool restarts = fromAnyState && &run.layer->states[transition.target] == run.current.state;
    // A transition without conditions counts as open, except one from any state that would restart
    // the current state.
    return std::ranges::all_of(transition.when, holds) &&
           (!restarts || std::ranges::any_of(transition.when, isTrigger));
}

double Animator::SecondsUntil(const Playback& playback, const Transition& transition) const {
    if (!transition.exitTime) {
        return 0;
    }
    double ahead = *transition.exitTime - playback.normalizedTime;
    if (ahead < 0 && MotionsOf(*playback.state).Wrap() == WrapMode::Loop) {
        // In a loop, a passed exit time means its next occurrence: at 2.9 with an exit time of
        // 0.75, ahead goes from -2.15 to 0.85, which leads to 3.75.
        ahead -= std::floor(ahead);
    }
    const double rate = RateOf(*playback.state);
    // Outside a loop a passed exit time opens at once. One still ahead is never reached by a state
    // whose rate is not positive.
    return ahead <= 0 ? 0 : (rate > 0 ? ahead / rate : Infinity);
}

Animator::MotionPair Animator::MotionsOf(const State& state) const {
    if (state.motions.empty()) {
        return {};
    }
    const float value = state.blendParameter ? static_cast<float>(_values[*state.blendParameter]) : 0;
    // The search needs the motions in ascending order of at. With motions at 0, 1 and 4, a value
    // of 2 falls between the last two with a share of 1/3. Outside the range both ends are the
    // same clip, whose two shares still add up to 1.
    const auto above = std::ranges::upper_bound(state.motions, value, {}, &AnimatorGraph::Motion::at);
    const AnimatorGraph::Motion& first = above == state.motions.begin() ? *above : *(above - 1);
    const AnimatorGraph::Motion& second = above == state.motions.end() ? first : *above;
    return {first.clip.Get(), second.clip.Get(), InverseLerp(first.at, second.at, value)};
}

// In lengths per second: speed 1.5 over a blend 3 seconds long gives 0.5.
double Animator::RateOf(const State& state) const {
    return state.speed * (state.speedParameter ? _values[*state.speedParameter] : 1) / MotionsOf(state).Length();
}

void Animator::Sample(const Playback& playback, float weight) {
    // Weight 0 skips the lookup, which also covers a fadingOut that has no state yet, as after the
    // first entry.
    const MotionPair motions = weight > 0 ? MotionsOf(*playback.state) : MotionPair{};
    for (const auto& [clip, share] :
         {std::pair(motions.first, 1 - motions.share), std::pair(motions.second, motions.share)}) {
        if (clip != nullptr) {
            // Both clips are taken at the same fraction of their own lengths, which keeps them in
            // step. Weight 0.75 with a share of 1/3 gives them 0.5 and 0.25.
            _mixer.Sample(*clip, clip->MomentAt(playback.normalizedTime * clip->length, clip->wrap), weight * share);
        }
    }
}

} // namespace Qel::Platform
