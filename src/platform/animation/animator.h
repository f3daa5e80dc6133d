#pragma once

#include <optional>
#include <vector>

#include "platform/animation/animator_graph.h"
#include "platform/animation/clip_mixer.h"

namespace Qel::Platform {

/// Where a layer of an animator stands. During a cross-fade this is the state that is being faded to.
struct AnimatorStateInfo {
    std::int32_t nameHash = 0;
    float normalizedTime = 0; ///< Lengths played; it keeps growing while the state loops.
    float length = 0;         ///< Seconds.
    bool isFading = false;
};

/// Runs an `AnimatorGraph` on its object and those below it. A clip's track can drive one of its parameters by name.
/// Parameters that the graph lacks read as zero, and setting them does nothing.
class Animator final : public SceneComponent, public IAnimatable {
public:
    static constexpr int FirstLayerWithState = -1;

    void Describe(Fields& fields) override;
    void OnLoaded() override;
    void OnCopied(const SceneComponent& original) override;

    void SetFloat(AnimatorKey parameter, float value) { Set(parameter, value); }
    void SetInt(AnimatorKey parameter, int value) { Set(parameter, value); }
    void SetBool(AnimatorKey parameter, bool value) { Set(parameter, value ? 1 : 0); }
    float GetFloat(AnimatorKey parameter) const { return static_cast<float>(Value(parameter)); }
    int GetInt(AnimatorKey parameter) const;
    bool GetBool(AnimatorKey parameter) const { return Value(parameter) != 0; }

    /// It stays set until a transition uses it.
    void SetTrigger(AnimatorKey parameter) { Set(parameter, 1); }
    void ResetTrigger(AnimatorKey parameter) { Set(parameter, 0); }

    /// -1 if there is none; setting that layer's weight does nothing.
    int LayerIndex(std::string_view name) const;
    float LayerWeight(int layer) const;
    void SetLayerWeight(int layer, float weight);

    float Speed() const { return _speed; }
    void SetSpeed(float speed) { _speed = speed; }

    bool HasState(AnimatorKey state, int layer = 0) const;
    AnimatorStateInfo CurrentState(int layer = 0) const;

    /// The first clip of the current state, or null.
    const AnimationClip* CurrentClip(int layer = 0) const;

    /// Switches at once; the objects follow at the next advance. False if there is no such state.
    bool Play(AnimatorKey state, int layer = FirstLayerWithState, float normalizedTime = 0);
    bool CrossFade(AnimatorKey state, float seconds, int layer = FirstLayerWithState);

    /// Happens by itself every frame while the animator is running; a disabled one can be advanced by hand.
    /// Any span of time costs the same.
    void Advance(float seconds);

    std::optional<Vector4> AnimatedValue(std::string_view property) const override;
    void SetAnimatedValue(std::string_view property, Vector4 value) override;

private:
    /// Sets the parameters to their first values and each layer into its first state.
    void EnterFirstStates();
    using State = AnimatorGraph::State;
    using Transition = AnimatorGraph::Transition;

    struct Playback {
        const State* state = nullptr;
        double normalizedTime = 0;
    };

    struct LayerRun {
        const AnimatorGraph::Layer* layer = nullptr;
        float weight = 1;
        Playback current;
        Playback fadingOut;
        double fadeLength = 0;
        double fadeLeft = 0;
    };

    /// The two neighbouring clips of a state's blend, and the weight of the second.
    struct MotionPair {
        const AnimationClip* first = nullptr;
        const AnimationClip* second = nullptr;
        float share = 0;

        float Length() const { return first != nullptr ? Lerp(first->length, second->length, share) : 1; }
        WrapMode Wrap() const { return first != nullptr ? first->wrap : WrapMode::Once; }
    };

    struct Notice {
        const State* state;
        void (AnimatorStateAction::*callback)(Animator&) const;
    };

    void OnAnimate() override;

    double Value(AnimatorKey parameter) const;
    void Set(AnimatorKey parameter, double value);
    void BindClips();
    LayerRun* Switch(AnimatorKey state, int layer, float fadeSeconds);
    void Enter(LayerRun& run, const State& state, float fadeSeconds);
    void AdvanceLayer(LayerRun& run, double seconds);
    void Run(LayerRun& run, double seconds);
    bool IsOpen(const LayerRun& run, const Transition& transition, bool fromAnyState) const;
    double SecondsUntil(const Playback& playback, const Transition& transition) const;
    MotionPair MotionsOf(const State& state) const;
    double RateOf(const State& state) const;
    void Sample(const Playback& playback, float weight);

    AssetRef<AnimatorGraph> _graph;
    float _speed = 1;

    std::vector<AnimatorGraph::Parameter> _declared;
    std::vector<double> _values;
    std::vector<std::int32_t> _hashes; ///< Of the parameters' names, in the same order, as the graph looks them up.
    std::vector<LayerRun> _layers;
    ClipMixer _mixer;
    bool _bound = false;

    /// Held back until the advance is over, since their receivers may call back in.
    std::vector<Notice> _notices;
    std::vector<ClipEvent> _events;
    std::vector<Notice> _spareNotices; ///< Empty, and kept for their room.
    std::vector<ClipEvent> _spareEvents;
};

} // namespace Qel::Platform
