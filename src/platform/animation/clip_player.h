#pragma once

#include <deque>
#include <string>
#include <string_view>

#include "base/signal.h"
#include "platform/animation/clip_mixer.h"
#include "platform/assets/asset_fields.h"

namespace Qel::Platform {

/// How one clip of a player is being played. All of it may be changed at any time.
struct ClipState {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;
    WrapMode wrap = WrapMode::Once;
    int layer = 0; ///< Higher layers cover lower ones.
    float weight = 1;
    float speed = 1;
    float time = 0; ///< Seconds played; it keeps growing while the clip loops.
    bool isPlaying = false;

    float Length() const { return clip->length; }
    float NormalizedTime() const { return time / Length(); }
    void SetNormalizedTime(float fraction) { time = fraction * Length(); }
};

/// Plays named clips on its object and those below it.
class ClipPlayer final : public SceneComponent {
public:
    void Describe(Fields& fields) override;
    void OnLoaded() override;

    /// Under its own name, unless one is given. An existing name keeps its clip.
    ClipState& AddClip(std::shared_ptr<const AnimationClip> clip, std::string name = {});

    /// The states stay where they are for the player's life.
    ClipState* FindState(std::string_view name);
    ClipState& State(std::string_view name);
    std::deque<ClipState>& States() { return _states; }

    /// Plays the clip from its state's time, and stops the others on its layer. False if there is no such clip.
    bool Play(std::string_view name);

    /// Plays the first clip.
    bool Play();

    /// Plays the clip along with whatever is playing.
    bool Blend(std::string_view name);

    /// Stopping rewinds, and leaves the objects as they are.
    void Stop(std::string_view name);
    void Stop();

    bool IsPlaying(std::string_view name) const;
    bool IsPlaying() const;

    /// Poses the objects as the clip has them at a fraction of its length, whatever is playing.
    void Sample(std::string_view name, float normalizedTime);

    /// Happens by itself every frame while the player is running. Advancing by 0 applies the current times.
    void Advance(float seconds);

    /// Raised with the name of a clip that has played once to its end.
    Signal<const std::string&> Finished;

private:
    void OnEnabled() override;
    void OnAnimate() override;
    void MixPlayingClips();

    std::vector<AssetRef<AnimationClip>> _clips;
    std::string _autoPlay; ///< The clip to play whenever the player is enabled.

    std::deque<ClipState> _states;
    ClipMixer _mixer;
    std::vector<const ClipState*> _playing; ///< Room for `MixPlayingClips`, which nothing it calls can call back into.
};

} // namespace Qel::Platform
