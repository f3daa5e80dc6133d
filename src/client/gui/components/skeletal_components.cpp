/*
 * Plays animations of a SkeletalGraphic in answer to a model's events, a boolean, or a step of a
 * state change. The model-driven components go through Skeleton, which shows the object and
 * restarts the track in one call. The rich one also lets the controller hold a first frame, then
 * leaves a routine in the model that runs until the figure is done. The tween behaviour drives its
 * graphic directly and reports through its return value when the animation has ended.
 */
#include "client/core/routines/animation_skip.h"
#include "client/gui/binding/view_component.h"
#include "client/gui/components/tween_behaviour.h"
#include "client/gui/gui_content.h"
#include "client/gui/widgets/skeletal_graphic.h"
#include "platform/assets/content_types.h"

namespace Qel::Lumo::Client {
namespace {

/// A figure, and when it is to be seen.
struct Skeleton {
    Ref<SkeletalGraphic> skeletonGraphic;
    /// Hidden until it first plays.
    bool controlSkeletonVisibility = false;
    // Passed to RestartAnimation at each Play; nothing in this struct hides the object at the end.
    // It works independently of controlSkeletonVisibility.
    bool autoHideObjectAfterAnimationFinish = false;

    void Describe(Fields& fields) {
        fields.Required("skeletonGraphic", skeletonGraphic);
        fields("controlSkeletonVisibility", controlSkeletonVisibility);
        fields("autoHideObjectAfterAnimationFinish", autoHideObjectAfterAnimationFinish);
    }

    // Without visibility control the object's active state is left as it is, so callers need not
    // check the option themselves.
    void SetVisible(bool visible) const {
        if (controlSkeletonVisibility) {
            skeletonGraphic->Object().SetActive(visible);
        }
    }

    void Play(const std::string& animationName, bool isLoop) const {
        // Comes before the restart, so that an object hidden at init is already active when its
        // track begins.
        SetVisible(true);
        skeletonGraphic->RestartAnimation(animationName, isLoop, autoHideObjectAfterAnimationFinish);
    }
};

/// Base of the components that play one animation of a figure whenever their model asks.
template <class TModelComponent>
class BaseGuiViewComponentSkeletalEventAnimator : public GuiViewComponentBase<TModelComponent> {
protected:
    // An override has to call this one, or a figure with visibility control could be seen before
    // its first play.
    void CustomInit() override { _skeleton.SetVisible(false); }
    void CustomUninit() override { ResetAnimation(); }

    void HandleEvent() { _skeleton.Play(_animationName, false); }
    void ResetAnimation() { _skeleton.skeletonGraphic->ClearTrack(); }

    Skeleton _skeleton;
    // Not fixed in the rich animation: SetFirstFrame overwrites it.
    std::string _animationName;

private:
    void DescribeSettings(Fields& fields) override {
        _skeleton.Describe(fields);
        fields("animationName", _animationName);
    }
};

class GuiViewComponentSkeletalEventAnimator final
    : public BaseGuiViewComponentSkeletalEventAnimator<ModelComponentEvent<>> {
    void CustomInit() override {
        BaseGuiViewComponentSkeletalEventAnimator::CustomInit();
        Subscriptions().ListenEvent(Model().OnEvent, [this] { HandleEvent(); });
    }
};

using GuiViewComponentSkeletalClickAnimator = GuiViewComponentSkeletalEventAnimator;

/// The controller can hold the first frame, choose the animation, and wait for its end.
class GuiViewComponentSkeletalRichAnimation final
    : public BaseGuiViewComponentSkeletalEventAnimator<ModelComponentRichAnimation> {
    void CustomInit() override {
        BaseGuiViewComponentSkeletalEventAnimator::CustomInit();
        Subscriptions().ListenEvent(Model().PlayRequest, [this] { Play(); });
        Subscriptions().ListenEvent(Model().PrepareAnimationRequest,
                                    [this](const SkeletalRichAnimationArgs& args) { SetFirstFrame(args); });
        Subscriptions().ListenEvent(Model().CompleteAnimationRequest, [this] { ResetAnimation(); });
        // This event is static rather than the model's, so one skip request reaches every bound
        // instance.
        Subscriptions().ListenEvent(AnimationSkipController::OnAnimationSkipRequested(), [this] { ResetAnimation(); });
    }

    // Restarts the animation, then leaves in the model a function that starts the wait, or null
    // when there is nothing to wait for. Writing null also drops the function left by an earlier
    // play.
    void Play() {
        HandleEvent();
        if (AnimationSkipController::IsSkippingAnimation()) {
            // The figure may stay frozen, so there is nothing to wait for.
            Model().animationProcess = nullptr;
            return;
        }
        // Undoes the freeze of SetFirstFrame; a figure still frozen would not reach its end, and
        // WaitForEnd would go on yielding.
        _skeleton.skeletonGraphic->SetFreeze(false);
        // Captures the graphic and not this component, so the wait does not depend on the
        // component staying alive.
        Model().animationProcess = [graphic = _skeleton.skeletonGraphic] { return WaitForEnd(graphic); };
    }

    void SetFirstFrame(const SkeletalRichAnimationArgs& args) {
        // A given name is kept for the following Play; without one the last name stays. After a
        // request with "win", a second request without a name prepares "win" again.
        _animationName = args.AnimationName.GetOrElse(_animationName);
        _skeleton.skeletonGraphic->RestartAnimation(_animationName, false);
        _skeleton.skeletonGraphic->SetFreeze(true);
    }

    // The routine holds its own Ref across frames and tests it each time, so a figure that is gone
    // ends the wait.
    static Routine WaitForEnd(Ref<SkeletalGraphic> graphic) {
        while (graphic && !graphic->IsComplete()) {
            co_yield NextFrame;
        }
    }
};

/// With visibility control it starts hidden, and shows at the first change.
class GuiViewComponentSkeletalBoolAnimator final : public GuiViewComponentBoolBase {
    void DescribeTargets(Fields& fields) override {
        _skeleton.Describe(fields);
        fields("onAnimationName", _onAnimationName);
        fields("offAnimationName", _offAnimationName);
        fields("isLoop", _isLoop);
    }

    void CustomInit() override {
        GuiViewComponentBoolBase::CustomInit();
        // Done after the base's init, so that nothing the base does there can leave the figure
        // visible.
        _skeleton.SetVisible(false);
    }

    // Both values play something and show the figure; false does not hide it. The loop setting
    // holds for both animations.
    void SetValue(bool shown) override { _skeleton.Play(shown ? _onAnimationName : _offAnimationName, _isLoop); }
    void CustomUninit() override { _skeleton.skeletonGraphic->ClearTrack(); }

    Skeleton _skeleton;
    std::string _onAnimationName;
    std::string _offAnimationName;
    bool _isLoop = false;
};

/// Shows the figure for one animation, as a step of a state change.
class SkeletalAnimationTweenBehaviour final : public BaseTweenBehaviour {
    void Describe(Fields& fields) override {
        fields.Required("skeletonGraphic", _skeletonGraphic);
        fields("animationName", _animationName);
    }

    // Speed and dt are ignored: the animation runs at its own pace, and this only starts it and
    // asks whether it is over. Returning true also clears _isPlaying, so the next call begins a
    // new run.
    bool Tween(float, float) override {
        if (!_isPlaying) {
            _skeletonGraphic->Object().SetActive(true);
            _skeletonGraphic->RestartAnimation(_animationName, false, true);
        }
        _isPlaying = !_skeletonGraphic->IsComplete();
        return !_isPlaying;
    }

    Ref<SkeletalGraphic> _skeletonGraphic;
    std::string _animationName;
    bool _isPlaying = false;
};

} // namespace

void AddSkeletalComponents(ContentTypes& types) {
    types.Add<GuiViewComponentSkeletalBoolAnimator>("GuiViewComponentSkeletalBoolAnimator");
    // An alias of the event animator, so both names create the same class.
    types.Add<GuiViewComponentSkeletalClickAnimator>("GuiViewComponentSkeletalClickAnimator");
    types.Add<GuiViewComponentSkeletalEventAnimator>("GuiViewComponentSkeletalEventAnimator");
    types.Add<GuiViewComponentSkeletalRichAnimation>("GuiViewComponentSkeletalRichAnimation");
    types.Add<SkeletalAnimationTweenBehaviour>("SkeletalAnimationTweenBehaviour");
    types.Add<SkeletalGraphic>("SkeletalGraphic");
}

} // namespace Qel::Lumo::Client
