/*
 * Runs changes of value over time, singly or nested in sequences. The service owns the running
 * tweens; in the Animate phase it adds the frame's time to each and calls `Seek`, which works out
 * loop and progress from the total seconds, then serves the apply function, the steps and the
 * callbacks, in that order. A step moves out of the running list into its sequence, which from
 * then on tells it the time. Ending has two stages: `Retire` marks a tween expired at once, and
 * the end of `OnPhase` frees it, so callbacks may kill tweens in the middle of a pass.
 */
#include "platform/animation/tweens.h"

#include <algorithm>
#include <cmath>

#include "base/exceptions.h"
#include "base/numbers.h"
#include "base/random.h"
#include "platform/scene/scene_world.h"

namespace Qel::Platform {
namespace {

// At least two, so that `Swings` has an offset between its resting ends: ten a second give 5
// swings in 0.5 seconds, but 2 instead of 1 in 0.1 seconds.
int SwingCount(int vibrato, float seconds) {
    constexpr int MostSwings = 1000;
    return std::clamp(SaturatingCast<int>(static_cast<float>(vibrato) * seconds), 2, MostSwings);
}

/// Offsets at even intervals, from rest and back to it, with eased swings between them.
class Swings {
public:
    // Asks for the offsets between the two ends in order, with an energy that falls in equal steps
    // from 1. Of five swings, numbers 1 to 4 get 1, 0.8, 0.6 and 0.4.
    template <class OffsetOf>
    Swings(int count, const OffsetOf& offsetOf) : _offsets(count + 1) {
        for (int swing = 1; swing < count; ++swing) {
            _offsets[swing] = offsetOf(swing, 1 - static_cast<float>(swing - 1) / static_cast<float>(count));
        }
    }

    Vector3 At(float progress) const {
        const float position = Clamp01(progress) * static_cast<float>(_offsets.size() - 1);
        // Progress 1 lands on the last offset, which has no successor, so the last interval is
        // used at its far end. With five swings, progress 0.5 is position 2.5, midway between
        // offsets 2 and 3.
        const std::size_t swing = std::min(static_cast<std::size_t>(position), _offsets.size() - 2);
        return Lerp(_offsets[swing], _offsets[swing + 1], SmoothStep(0, 1, position - static_cast<float>(swing)));
    }

private:
    std::vector<Vector3> _offsets;
};

// Each heading builds on the one before, half a circle on give or take `randomness`, so the
// offsets must be drawn in order. They are drawn when the tween is made, and its loops repeat the
// same shake.
Swings ShakeSwings(const Shake& shake, float seconds) {
    Random& random = Random::Shared();
    float heading = random.NextFloat(0, 360);
    return Swings(SwingCount(shake.vibrato, seconds), [&](int, float energy) {
        heading += 180 + random.NextFloat(-shake.randomness, shake.randomness);
        const Quaternion turn = Quaternion::Euler(0, random.NextFloat(-shake.randomness, shake.randomness), heading);
        return Scale(turn * Vector3::Right, shake.strength) * (shake.fadeOut ? energy : 1);
    });
}

} // namespace

// `_hasTarget` is kept apart because a lost target leaves `_target` as empty as one that was never
// given, and only the loss may end the tween.
Tween::Tween(Tweens& owner, const Referable* target, float seconds, std::function<Apply()> begin)
    : _owner(owner), _target(target), _hasTarget(target != nullptr), _duration(std::max(0.0F, seconds)),
      _begin(std::move(begin)) {}

Tween& Tween::SetEase(Ease ease) {
    _ease = ease;
    // `ProgressAt` prefers a curve that is not empty, so an earlier one has to go for the ease to
    // count.
    _curve = {};
    return *this;
}

Tween& Tween::SetEase(Curve curve) {
    _curve = std::move(curve);
    return *this;
}

// The delay comes once, before the first loop, and not again between loops.
Tween& Tween::SetDelay(float seconds) {
    _delay = seconds;
    return *this;
}

Tween& Tween::SetLoops(int count, LoopKind kind) {
    // Any negative count means forever, and 0 still plays once.
    _loops = count < 0 ? Forever : std::max(1, count);
    _loopKind = kind;
    return *this;
}

Tween& Tween::SetUnscaled() {
    _unscaled = true;
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
    _onUpdate = std::move(callback);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    _onComplete = std::move(callback);
    return *this;
}

Tween& Tween::Append(Tween& step) {
    // `_duration` is the end of all so far, intervals included: after a step of 1 second and an
    // interval of 0.5, the next starts at 1.5.
    return Insert(_duration, step);
}

Tween& Tween::Join(Tween& step) {
    return Insert(_steps.empty() ? 0 : _steps.back().start, step);
}

Tween& Tween::AppendInterval(float seconds) {
    _duration += seconds;
    return *this;
}

Tween& Tween::AppendCallback(std::function<void()> callback) {
    return Append(_owner.DelayedCall(nullptr, 0, std::move(callback)));
}

void Tween::Kill(Completion completion) {
    if (IsExpired()) {
        return;
    }
    // Seeking to infinity shows the end of the last loop and runs the callbacks, unless the end
    // was reached before. A tween that loops forever has no last loop and just stops.
    if (completion == Completion::Complete && _loops != Forever) {
        Seek(Infinity);
    }
    Retire();
}

Tween& Tween::Insert(float start, Tween& step) {
    if (step._loops == Forever || &step == this) {
        throw ArgumentException("A sequence cannot hold itself or a tween that never ends");
    }
    _steps.push_back({start, _owner.Release(step)});
    _duration = std::max(_duration, start + step.TotalSeconds());
    return *this;
}

float Tween::TotalSeconds() const {
    return _delay + _duration * static_cast<float>(_loops);
}

void Tween::Seek(double seconds) {
    if (_reachedEnd || IsExpired() || HasLostTarget() || seconds < _delay) {
        return;
    }
    // With a delay of 0.5 and a duration of 2, second 3.5 is 1.5 loops: loop 1, fraction 0.5. The
    // end is shown as fraction 1 of the last loop, not as the start of one too many. A duration of
    // 0 ends at once, even when looping forever.
    const double loopsPlayed = _duration > 0 ? (seconds - _delay) / _duration : Infinity;
    _reachedEnd = _duration == 0 || (_loops != Forever && loopsPlayed >= _loops);
    const int loop = _reachedEnd ? std::max(0, _loops - 1) : SaturatingCast<int>(loopsPlayed);
    const float fraction = _reachedEnd ? 1 : static_cast<float>(loopsPlayed - loop);
    if (_begin) {
        // Captures the starting value on the first arrival past the delay. `_begin` is emptied for
        // good, so a rewound step starts again from that same value.
        _apply = std::exchange(_begin, nullptr)();
    }
    if (_apply) {
        _apply(ProgressAt(loop, fraction));
    }
    SeekSteps(loop, _reachedEnd ? Infinity : fraction * _duration);

    // Copies are called, since a callback may replace itself.
    if (_onUpdate && !IsExpired()) {
        std::invoke(std::function{_onUpdate});
    }
    // Expiry is checked again, since `_onUpdate` may have killed the tween.
    if (_reachedEnd && _onComplete && !IsExpired()) {
        std::invoke(std::function{_onComplete});
    }
}

void Tween::SeekSteps(int loop, float seconds) {
    // Steps are first brought to the end of the old loop, so that a long frame does not skip their
    // last values and completions. The inner call finds `_currentLoop` already set and goes no
    // deeper. Several loops passed in one frame finish the steps once, not once per loop.
    if (const int previous = std::exchange(_currentLoop, loop); previous != loop) {
        SeekSteps(loop, Infinity);
        for (const Step& step : _steps) {
            step.tween->Rewind();
        }
    }
    // Goes by index, since a step's callback may append to this sequence and move the list's
    // storage.
    for (std::size_t i = 0; i < _steps.size(); ++i) {
        _steps[i].tween->Seek(seconds - _steps[i].start);
    }
}

// Yoyo mirrors the fraction before easing, so two loops end back at progress 0. Incremental adds
// the loop's number: loop 2 at an eased 0.25 gives 2.25. A curve is stretched to fit, whatever its
// own length. Steps do not see this result; they get plain seconds.
float Tween::ProgressAt(int loop, float fraction) const {
    if (_loopKind == LoopKind::Yoyo && loop % 2 == 1) {
        fraction = 1 - fraction;
    }
    const float eased = _curve.IsEmpty() ? Eased(_ease, fraction) : _curve.Evaluate(fraction * _curve.Duration());
    return _loopKind == LoopKind::Incremental ? static_cast<float>(loop) + eased : eased;
}

void Tween::Rewind() {
    _reachedEnd = false;
    _currentLoop = 0;
    for (const Step& step : _steps) {
        step.tween->Rewind();
    }
}

// Expires the steps too, so that references to them end together with the sequence. The memory
// stays until `OnPhase` clears up.
void Tween::Retire() {
    Expire();
    for (const Step& step : _steps) {
        step.tween->Retire();
    }
}

void Kill(const Ref<Tween>& tween, Completion completion) {
    if (tween) {
        tween->Kill(completion);
    }
}

Tweens::Tweens(SceneWorld& world) : _time(world.Time()) {}

Tween& Tweens::Float(const Referable* target, float from, float to, float seconds, std::function<void(float)> set) {
    return To<float>(target, [from] { return from; }, std::move(set), to, seconds);
}

// The position to start from is read when the tween begins, not here. The object is also the
// target, so `Seek` stops before these functions would run on a lost one.
Tween& Tweens::Move(SceneObject& object, Vector3 position, float seconds) {
    return To<Vector3>(&object, std::bind_front(&SceneObject::Position, &object),
                       std::bind_front(&SceneObject::SetPosition, &object), position, seconds);
}

Tween& Tweens::MoveLocal(SceneObject& object, Vector3 position, float seconds) {
    return To<Vector3>(&object, std::bind_front(&SceneObject::LocalPosition, &object),
                       std::bind_front(&SceneObject::SetLocalPosition, &object), position, seconds);
}

Tween& Tweens::Scale(SceneObject& object, Vector3 scale, float seconds) {
    return To<Vector3>(&object, std::bind_front(&SceneObject::LocalScale, &object),
                       std::bind_front(&SceneObject::SetLocalScale, &object), scale, seconds);
}

Tween& Tweens::Rotate(SceneObject& object, Vector3 degrees, float seconds) {
    return Add(&object, seconds, [&object, degrees]() -> Tween::Apply {
        const Vector3 from = object.LocalEulerAngles();
        // From 350 to 10 degrees this is a turn of 20, which ends at 370 rather than going back
        // through 180.
        const Vector3 turn{DeltaAngle(from.x, degrees.x), DeltaAngle(from.y, degrees.y), DeltaAngle(from.z, degrees.z)};
        return [&object, from, turn](float t) { object.SetLocalEulerAngles(from + turn * t); };
    });
}

Tween& Tweens::RotateBy(SceneObject& object, Vector3 degrees, float seconds) {
    return Add(&object, seconds, [&object, degrees]() -> Tween::Apply {
        return [&object, from = object.LocalRotation(), degrees](float t) {
            // The turn is built from scaled angles each time, because a blend between two
            // rotations could not tell 360 degrees from none.
            object.SetLocalRotation(from * Quaternion::Euler(degrees * t));
        };
    });
}

Tween& Tweens::Fade(SceneComponent& component, float alpha, float seconds) {
    return Property(component, "alpha", {alpha}, seconds);
}

Tween& Tweens::Tint(SceneComponent& component, Color color, float seconds) {
    return Property(component, "color", ToVector(color), seconds);
}

Tween& Tweens::PunchScale(SceneObject& object, Vector3 punch, float seconds, int vibrato, float elasticity) {
    // Odd swings go out, even ones back. With an elasticity of 0.5, five swings reach 1, -0.4, 0.6
    // and -0.2 times the punch before coming to rest.
    const Swings swings(SwingCount(vibrato, seconds), [&](int swing, float energy) {
        return punch * energy * (swing % 2 == 1 ? 1 : -Clamp01(elasticity));
    });
    const auto begin = [&object, swings]() -> Tween::Apply {
        return [&object, swings, rest = object.LocalScale()](float t) { object.SetLocalScale(rest + swings.At(t)); };
    };
    // `Swings` eases between its offsets itself; another ease on top would make the swings uneven
    // in time.
    return Add(&object, seconds, begin).SetEase(Ease::Linear);
}

Tween& Tweens::ShakePosition(SceneObject& object, float seconds, const Shake& shake) {
    const auto begin = [&object, swings = ShakeSwings(shake, seconds), snapping = shake.snapping]() -> Tween::Apply {
        return [&object, swings, snapping, rest = object.LocalPosition()](float t) {
            const Vector3 offset = swings.At(t);
            // Only the offset is rounded, so a resting position with fractions keeps them.
            object.SetLocalPosition(rest +
                                    (snapping ? Vector3{Round(offset.x), Round(offset.y), Round(offset.z)} : offset));
        };
    };
    return Add(&object, seconds, begin).SetEase(Ease::Linear);
}

Tween& Tweens::ShakeRotation(SceneObject& object, float seconds, const Shake& shake) {
    const auto begin = [&object, swings = ShakeSwings(shake, seconds)]() -> Tween::Apply {
        return [&object, swings, rest = object.LocalRotation()](float t) {
            // The offsets serve as Euler angles here, so the strength is in degrees.
            object.SetLocalRotation(rest * Quaternion::Euler(swings.At(t)));
        };
    };
    return Add(&object, seconds, begin).SetEase(Ease::Linear);
}

// The wait is the duration of a tween that changes nothing, and the callback is its completion. It
// is therefore dropped if the target is lost first, and run early by a kill that completes.
Tween& Tweens::DelayedCall(const Referable* target, float seconds, std::function<void()> callback) {
    return Add(target, seconds, nullptr).OnComplete(std::move(callback));
}

Tween& Tweens::Sequence(const Referable* target) {
    return Add(target, 0, nullptr);
}

int Tweens::KillAll(const Referable& target, Completion completion) {
    int killed = 0;
    // The count is taken beforehand, so tweens that completion callbacks make for the same target
    // survive. Steps inside sequences are not looked at; only the sequence's own target is
    // compared.
    for (std::size_t i = 0, count = _running.size(); i < count; ++i) {
        if (Tween* tween = _running[i].get();
            tween != nullptr && !tween->IsExpired() && tween->_target.Get() == &target) {
            tween->Kill(completion);
            ++killed;
        }
    }
    return killed;
}

void Tweens::OnPhase(FramePhase phase) {
    if (phase != FramePhase::Animate) {
        return;
    }
    // Those that callbacks make wait for the next frame.
    for (std::size_t i = 0, count = _running.size(); i < count; ++i) {
        Tween* tween = _running[i].get();
        if (tween == nullptr) {
            continue;
        }
        tween->_elapsed += tween->_unscaled ? _time.unscaledDelta : _time.delta;
        // Stays true if `Seek` throws, so a failing tween is retired instead of failing again
        // every frame.
        bool failed = true;
        RunGuarded("A tween failed", [&] {
            tween->Seek(tween->_elapsed);
            failed = false;
        });
        if (failed || tween->_reachedEnd || tween->HasLostTarget()) {
            tween->Retire();
        }
    }
    // Freed only once the list is in order again, since what their callbacks hold may kill other tweens as it dies.
    std::vector<std::unique_ptr<Tween>> over;
    for (auto& tween : _running) {
        if (tween != nullptr && tween->IsExpired()) {
            over.push_back(std::move(tween));
        }
    }
    // Removes the gaps left by `Release` along with those just made.
    std::erase(_running, nullptr);
}

// With an expired target the tween is retired at once but stays in the list until the next
// clearing up, so the caller can still chain settings on it.
Tween& Tweens::Add(const Referable* target, float seconds, std::function<Tween::Apply()> begin) {
    Tween& tween = *_running.emplace_back(new Tween(*this, target, seconds, std::move(begin)));
    if (target != nullptr && target->IsExpired()) {
        tween.Retire();
    }
    return tween;
}

Tween& Tweens::Property(SceneComponent& component, std::string_view property, Vector4 to, float seconds) {
    auto* animatable = dynamic_cast<IAnimatable*>(&component);
    if (animatable == nullptr || !animatable->AnimatedValue(property)) {
        throw ArgumentException(Format("{0} has no '{1}' to tween", ReadableName(typeid(component)), property));
    }
    // The functions keep the view of the name, not a copy, so its text must outlive the tween;
    // `Fade` and `Tint` pass literals.
    return To<Vector4>(
        &component, [=] { return animatable->AnimatedValue(property).value(); },
        [=](Vector4 value) { animatable->SetAnimatedValue(property, value); }, to, seconds);
}

std::unique_ptr<Tween> Tweens::Release(Tween& tween) {
    const auto slot = std::ranges::find(_running, &tween, &std::unique_ptr<Tween>::get);
    if (slot == _running.end()) {
        throw ArgumentException("The tween already is part of a sequence");
    }
    // Leaves an empty slot instead of erasing it, so that the loops in `OnPhase` and `KillAll`
    // keep their places when a callback builds a sequence.
    return std::move(*slot);
}

} // namespace Qel::Platform
