/*
 * Runs tweens on view objects in answer to model events, to a model flag, or to the opening of the
 * view. Settings structs hold the end value and timing of a tween and start it, while the
 * components decide when it starts and keep what they need to stop it. They stop a running tween
 * before starting the next, so two runs of one component do not compete for the same target, and
 * they stop it again when the view is unbound. AddTweenComponents registers the concrete classes
 * under their string names.
 */
#include "client/gui/binding/view_component.h"
#include "client/gui/gui_content.h"
#include "platform/animation/tweens.h"
#include "platform/assets/content_types.h"
#include "platform/scene/scene_world.h"
#include "platform/ui/graphic.h"

namespace Qel::Lumo::Client {
namespace {

/// How long a tween takes, and whether it follows a named ease or a curve.
struct Timing {
    float duration = 0.5F;
    bool useEase = true;
    // Used only while `useEase` is true; otherwise `easeCurve` shapes the tween and this value is
    // ignored.
    Ease ease = Ease::Unset;
    Curve easeCurve;

    // Not virtual: a derived struct hides it with its own Describe and must call this one, or its
    // timing settings are never read.
    void Describe(Fields& fields) {
        fields("duration", duration);
        fields("useEase", useEase);
        fields("ease", ease);
        fields("easeCurve", easeCurve);
    }

    // Returns the tween it was given, so that a Start method can create, shape and return it in
    // one expression.
    Tween& Shape(Tween& tween) const { return useEase ? tween.SetEase(ease) : tween.SetEase(easeCurve); }
};

struct ScalerSettings : Timing {
    Vector3 scale = Vector3::One;

    void Describe(Fields& fields) {
        fields("scale", scale);
        Timing::Describe(fields);
    }

    // Gives only the end scale, so the tween sets out from whatever scale the target has. A caller
    // that wants a fixed beginning sets it first, as GuiViewComponentStartTweenScale does.
    Tween& Start(SceneObject& target) const {
        return Shape(target.World().Get<Tweens>().Scale(target, scale, duration));
    }
};

struct FadeSettings : Timing {
    float alpha = 1;

    void Describe(Fields& fields) {
        fields("alpha", alpha);
        Timing::Describe(fields);
    }

    Tween& Start(Graphic& target) const { return Shape(target.World().Get<Tweens>().Fade(target, alpha, duration)); }
};

/// Base of the components that start over at every event, and stop where they are when unbound.
class TweenOnEventBase : public GuiViewComponentBase<ModelComponentEvent<>> {
protected:
    // Stop comes first, so an event during a run cuts that run short before the new one begins. A
    // derived class that overrides this must call it, or it never hears the event.
    void CustomInit() override {
        Subscriptions().ListenEvent(Model().OnEvent, [this] {
            Stop();
            Start(World().Get<Tweens>());
        });
    }

private:
    virtual void Start(Tweens& tweens) = 0;
    // Also runs before the very first Start, and at unbinding even if no event ever came, so it
    // must cope with nothing running.
    virtual void Stop() = 0;

    void CustomUninit() override { Stop(); }
};

class GuiViewComponentTweenEventMove final : public TweenOnEventBase {
    struct Settings {
        Ref<SceneObject> pivotFrom;
        Ref<SceneObject> pivotTo;
        Ref<SceneObject> moveTarget;
        float duration = 0.5F;
        Ease ease = Ease::Unset;

        void Describe(Fields& fields) {
            fields.Required("pivotFrom", pivotFrom);
            fields.Required("pivotTo", pivotTo);
            fields.Required("moveTarget", moveTarget);
            fields("duration", duration);
            fields("ease", ease);
        }
    };

    void DescribeSettings(Fields& fields) override { fields("moveTargets", _moveTargets); }

    void Start(Tweens& tweens) override {
        for (const Settings& move : _moveTargets) {
            // Puts the target at the beginning, since the tween is given only its end. Both pivots
            // are read when the event comes, so moving them later has no effect until the next
            // one. The positions are local and are copied as numbers, so the target lands on the
            // pivots only if its parent has the same local space as theirs.
            move.moveTarget->SetLocalPosition(move.pivotFrom->LocalPosition());
            tweens.MoveLocal(*move.moveTarget, move.pivotTo->LocalPosition(), move.duration).SetEase(move.ease);
        }
    }

    void Stop() override {
        for (const Settings& move : _moveTargets) {
            // No handles are kept for these moves, so they are found by their target.
            World().Get<Tweens>().KillAll(*move.moveTarget);
        }
    }

    std::vector<Settings> _moveTargets;
};

/// Every punch starts from the scale that the target had when it was bound, so that it never drifts.
class GuiViewComponentTweenEventPunchScale final : public TweenOnEventBase {
    struct Punch {
        Ref<SceneObject> target;
        Vector3 punch = Vector3::One;
        float duration = 0.5F;
        int vibrato = 10;
        float elasticity = 1;
        // Filled at binding and not described as a setting, so a template cannot set it.
        Vector3 originalScale;

        void Describe(Fields& fields) {
            fields.Required("target", target);
            fields("punch", punch);
            fields("duration", duration);
            fields("vibrato", vibrato);
            fields("elasticity", elasticity);
        }
    };

    void DescribeSettings(Fields& fields) override { fields("targets", _targets); }

    // The scales are stored before the base subscribes, because the first event already calls
    // Stop, which writes them back. Otherwise it could write a scale that was never read from the
    // target.
    void CustomInit() override {
        for (Punch& one : _targets) {
            one.originalScale = one.target->LocalScale();
        }
        TweenOnEventBase::CustomInit();
    }

    void Start(Tweens& tweens) override {
        for (const Punch& one : _targets) {
            tweens.PunchScale(*one.target, one.punch, one.duration, one.vibrato, one.elasticity);
        }
    }

    void Stop() override {
        for (const Punch& one : _targets) {
            World().Get<Tweens>().KillAll(*one.target);
            // Killing a punch leaves the target in mid-swing. If it stood at 1.15 on its way back
            // to 1, the next punch would take 1.15 as its rest scale, and repeated events would
            // add up. Writing the stored scale back prevents that, but also drops a scale that
            // something else has set since binding.
            one.target->SetLocalScale(one.originalScale);
        }
    }

    std::vector<Punch> _targets;
};

/// Fades in, holds, and fades out.
class GuiViewComponentTweenPunchFade final : public TweenOnEventBase {
    void DescribeSettings(Fields& fields) override {
        fields.Required("target", _target);
        fields("showState", _showState);
        fields("hideState", _hideState);
        fields("intervalBetweenPunches", _intervalBetweenPunches);
    }

    void Start(Tweens& tweens) override {
        // The steps run one after another, so with the default timings a run takes 0.5 + 0.5 + 0.5
        // = 1.5 seconds. Both states default to an alpha of 1, so a template has to lower that of
        // `hideState` for the target to fade out. Only the sequence is kept, as Stop ends the run
        // through it.
        _tween = tweens.Sequence(_target.Get())
                     .Append(_showState.Start(*_target))
                     .AppendInterval(_intervalBetweenPunches)
                     .Append(_hideState.Start(*_target));
    }

    void Stop() override { Kill(_tween); }

    Ref<Graphic> _target;
    FadeSettings _showState;
    FadeSettings _hideState;
    float _intervalBetweenPunches = 0.5F;
    Ref<Tween> _tween;
};

/// The curve runs over seconds, or with `isNormalizedCurve` from 0 to 1.
class GuiViewComponentScaleOverLifetime final : public TweenOnEventBase {
    void DescribeSettings(Fields& fields) override {
        fields.Required("target", _target);
        fields.Required("scaleCurve", _scaleCurve);
        fields("duration", _duration);
        fields("isNormalizedCurve", _isNormalizedCurve);
    }

    void Start(Tweens& tweens) override {
        // The tween always lasts `duration` and only the range differs: with a duration of 2, the
        // curve is read from 0 to 2, or from 0 to 1 if normalized. The callback owns a copy of the
        // curve but only a reference to the target, so the target must exist for as long as the
        // tween runs.
        _tween = tweens.Float(_target.Get(), 0, _isNormalizedCurve ? 1 : _duration, _duration,
                              [&target = *_target, curve = _scaleCurve](float progress) {
                                  target.SetLocalScale(Vector3::One * curve.Evaluate(progress));
                              });
    }

    void Stop() override { Kill(_tween); }

    Ref<SceneObject> _target;
    Curve _scaleCurve;
    float _duration = 0;
    bool _isNormalizedCurve = false;
    Ref<Tween> _tween;
};

/// Turns the target while the flag is set: to `rotation`, or endlessly by that much a loop.
class GuiViewComponentTweenRotator final : public GuiViewComponentBoolBase {
    struct RotatorSettings {
        bool isInfinite = true;
        Vector3 rotation;
        float duration = 1;
        bool useEase = true;
        // An even speed hides the seam between endless loops; an ease that slows down at the end
        // would make the target falter at each one.
        Ease ease = Ease::Linear;

        void Describe(Fields& fields) {
            fields("isInfinite", isInfinite);
            fields("rotation", rotation);
            fields("duration", duration);
            fields("useEase", useEase);
            fields("ease", ease);
        }
    };

    void DescribeTargets(Fields& fields) override {
        fields.Required("target", _target);
        fields("settings", _settings);
    }

    void SetValue(bool shown) override {
        // Runs for both values of the flag. When it is cleared, the target stays at the angle it
        // has reached and is not turned back.
        Kill(_tween);
        if (!shown) {
            return;
        }
        auto& tweens = World().Get<Tweens>();
        // An incremental loop begins where the last one ended: a rotation of (0, 0, 90) over 1
        // second stands at 90 degrees after the first loop and at 180 after the second. In the
        // finite case the same setting is the angle to end at, not an amount to add.
        _tween = _settings.isInfinite ? tweens.RotateBy(*_target, _settings.rotation, _settings.duration)
                                            .SetLoops(Tween::Forever, LoopKind::Incremental)
                                      : tweens.Rotate(*_target, _settings.rotation, _settings.duration);
        _tween->SetEase(_settings.useEase ? _settings.ease : Ease::Unset);
    }

    void CustomUninit() override { Kill(_tween); }

    Ref<SceneObject> _target;
    RotatorSettings _settings;
    Ref<Tween> _tween;
};

class GuiViewComponentTweenScaler final : public GuiViewComponentBoolBase {
    void DescribeTargets(Fields& fields) override {
        fields.Required("target", _target);
        fields("showState", _showState);
        fields("hideState", _hideState);
    }

    void SetValue(bool shown) override {
        // The old tween is killed where it stands, and the new one sets out from that scale, so a
        // flag that flips halfway causes no jump. If showing had reached 0.6 and `hideState` has a
        // scale of 0, the target goes from 0.6 to 0 and takes the full duration of `hideState` for
        // it.
        Kill(_tween);
        _tween = (shown ? _showState : _hideState).Start(*_target);
    }

    void CustomUninit() override { Kill(_tween); }

    Ref<SceneObject> _target;
    ScalerSettings _showState;
    ScalerSettings _hideState;
    Ref<Tween> _tween;
};

/// Scales a panel up as its view opens.
class GuiViewComponentStartTweenScale final : public SceneComponent, public IGuiViewAnimationComponent {
    void Describe(Fields& fields) override {
        fields.Required("target", _target);
        fields("startScale", _startScale);
        fields("showState", _showState);
    }

    void Init(IProcessAggregator&) override {
        Kill(_tween);
        // Set before the tween starts, because the tween sets out from the present scale. With the
        // defaults the panel grows from 0.8 to 1 in half a second. Each opening begins here again,
        // so it does not matter at what scale Uninit stopped the last one.
        _target->SetLocalScale(_startScale);
        _tween = _showState.Start(*_target);
    }

    void Uninit() override { Kill(_tween); }

    Ref<SceneObject> _target;
    Vector3 _startScale = Vector3::One * 0.8F;
    ScalerSettings _showState;
    Ref<Tween> _tween;
};

} // namespace

// Only classes that a template can name are added; TweenOnEventBase is abstract and stays out.
void AddTweenComponents(ContentTypes& types) {
    types.Add<GuiViewComponentScaleOverLifetime>("GuiViewComponentScaleOverLifetime");
    types.Add<GuiViewComponentStartTweenScale>("GuiViewComponentStartTweenScale");
    types.Add<GuiViewComponentTweenEventMove>("GuiViewComponentTweenEventMove");
    types.Add<GuiViewComponentTweenEventPunchScale>("GuiViewComponentTweenEventPunchScale");
    types.Add<GuiViewComponentTweenPunchFade>("GuiViewComponentTweenPunchFade");
    types.Add<GuiViewComponentTweenRotator>("GuiViewComponentTweenRotator");
    types.Add<GuiViewComponentTweenScaler>("GuiViewComponentTweenScaler");
}

} // namespace Qel::Lumo::Client
