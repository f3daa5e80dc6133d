#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/animation/animatable.h"
#include "platform/animation/ease.h"
#include "platform/math/curve.h"
#include "platform/scene/scene_object.h"

namespace Qel::Platform {

class Tweens;

/// What each further loop does: start over, run back, or go on from where the last one ended.
enum class LoopKind { Restart, Yoyo, Incremental };

/// Whether a tween that is killed first jumps to its end and reports its completion.
enum class Completion { Skip, Complete };

/// A change over time. It starts in the frame of its making, from the value that it finds then, and is over when it
/// completes, is killed, or loses its target. Keep it as a `Ref<Tween>`, which is alive exactly until then.
class Tween final : public Referable {
public:
    static constexpr int Forever = -1;

    Tween& SetEase(Ease ease);
    Tween& SetEase(Curve curve);
    Tween& SetDelay(float seconds);
    Tween& SetLoops(int count, LoopKind kind = LoopKind::Restart);

    /// Follows real time, whatever the world's time scale.
    Tween& SetUnscaled();
    Tween& OnUpdate(std::function<void()> callback);
    Tween& OnComplete(std::function<void()> callback);

    /// For a sequence: takes over a tween that has not started, to run after all so far, or along with the last.
    Tween& Append(Tween& step);
    Tween& Join(Tween& step);
    Tween& AppendInterval(float seconds);
    Tween& AppendCallback(std::function<void()> callback);

    void Kill(Completion completion = Completion::Skip);

private:
    friend class Tweens;

    /// Sets the value for a progress, which may overshoot [0, 1].
    using Apply = std::function<void(float progress)>;

    struct Step {
        float start;
        std::unique_ptr<Tween> tween;
    };

    Tween(Tweens& owner, const Referable* target, float seconds, std::function<Apply()> begin);

    Tween& Insert(float start, Tween& step);
    float TotalSeconds() const;
    bool HasLostTarget() const { return _hasTarget && !_target; }

    /// Shows the moment `seconds` after the tween's making.
    void Seek(double seconds);
    void SeekSteps(int loop, float seconds);
    float ProgressAt(int loop, float fraction) const;
    void Rewind();
    void Retire();

    Tweens& _owner;
    Ref<const Referable> _target;
    bool _hasTarget;
    float _duration;
    std::function<Apply()> _begin;
    Apply _apply;
    std::vector<Step> _steps;
    Ease _ease = Ease::Unset;
    Curve _curve;
    float _delay = 0;
    int _loops = 1;
    LoopKind _loopKind = LoopKind::Restart;
    bool _unscaled = false;
    std::function<void()> _onUpdate;
    std::function<void()> _onComplete;

    double _elapsed = 0;
    int _currentLoop = 0;
    bool _reachedEnd = false;
};

/// Kills the tween if it still is alive.
void Kill(const Ref<Tween>& tween, Completion completion = Completion::Skip);

/// A random trembling about the starting value.
struct Shake {
    Vector3 strength = Vector3::One; ///< The largest offset on each axis.
    int vibrato = 10;                ///< Swings a second.
    float randomness = 90;           ///< Degrees by which a swing may stray from straight back.
    bool fadeOut = true;
    bool snapping = false; ///< Rounds to whole numbers.
};

/// Makes and runs the tweens of a world: `World().Get<Tweens>().Scale(object, size, 0.2F).SetEase(Ease::OutBack)`.
class Tweens final : public WorldService {
public:
    explicit Tweens(SceneWorld& world);

    /// Any number, vector or colour. `target` is what the tween dies with and is killed by; it may be null.
    template <class T>
    Tween& To(const Referable* target, std::function<T()> get, std::function<void(T)> set, T to, float seconds) {
        return Add(target, seconds, [get = std::move(get), set = std::move(set), to]() -> Tween::Apply {
            return [from = get(), set, to](float t) { set(t == 1 ? to : LerpUnclamped(from, to, t)); };
        });
    }

    Tween& Float(const Referable* target, float from, float to, float seconds, std::function<void(float)> set);

    Tween& Move(SceneObject& object, Vector3 position, float seconds);
    Tween& MoveLocal(SceneObject& object, Vector3 position, float seconds);
    Tween& Scale(SceneObject& object, Vector3 scale, float seconds);

    /// To these local Euler angles, each the shorter way round.
    Tween& Rotate(SceneObject& object, Vector3 degrees, float seconds);

    /// By these local Euler angles, which may be whole turns.
    Tween& RotateBy(SceneObject& object, Vector3 degrees, float seconds);

    /// The "alpha" and the "color" of a component that is an `IAnimatable`.
    Tween& Fade(SceneComponent& component, float alpha, float seconds);
    Tween& Tint(SceneComponent& component, Color color, float seconds);

    /// Springs out by `punch` and dies down. `elasticity` is how far it swings back past the start, from 0 to 1.
    Tween& PunchScale(SceneObject& object, Vector3 punch, float seconds, int vibrato = 10, float elasticity = 1);
    Tween& ShakePosition(SceneObject& object, float seconds, const Shake& shake);
    Tween& ShakeRotation(SceneObject& object, float seconds, const Shake& shake);

    Tween& DelayedCall(const Referable* target, float seconds, std::function<void()> callback);
    Tween& Sequence(const Referable* target);

    /// Returns how many there were.
    int KillAll(const Referable& target, Completion completion = Completion::Skip);

    void OnPhase(FramePhase phase) override;

private:
    friend class Tween;

    Tween& Add(const Referable* target, float seconds, std::function<Tween::Apply()> begin);
    Tween& Property(SceneComponent& component, std::string_view property, Vector4 to, float seconds);
    std::unique_ptr<Tween> Release(Tween& tween);

    const FrameTime& _time;
    std::vector<std::unique_ptr<Tween>> _running; ///< With gaps, where a sequence has taken one over.
};

} // namespace Qel::Platform
