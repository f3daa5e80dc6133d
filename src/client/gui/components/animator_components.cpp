/*
 * Drives animators from the GUI model. In the main component each request passes through Serve,
 * which stores the request's arguments, may push the running animation to its end, sets the
 * parameter and reports that it is done. A separate routine advances the animator by hand each
 * frame, at the speed those stored arguments provide. The smaller components forward a single flag
 * or speed.
 */
#include "client/gui/binding/animator_model.h"
#include "client/gui/binding/view_component.h"
#include "client/gui/gui_content.h"
#include "platform/animation/animator.h"
#include "platform/assets/content_types.h"

namespace Qel::Lumo::Client {
namespace {

/// Sets an animator's parameters on request. With custom update the animator stands still until the first one, and
/// then runs at the speed of the latest.
class GuiViewComponentAnimator final : public GuiViewComponentBase<GuiModelComponentAnimator> {
    void DescribeSettings(Fields& fields) override {
        fields.Required("animator", _animator);
        fields("enableCustomUpdate", _enableCustomUpdate);
        fields("forceEndAnimationOnSetSomething", _forceEndAnimationOnSetSomething);
    }

    void CustomInit() override {
        // A disabled animator does not update itself, so under custom update time passes only
        // through explicit Advance calls. Left enabled, it would be moved on twice in a frame.
        _animator->SetEnabled(!_enableCustomUpdate);
        if (_enableCustomUpdate) {
            Run(Advance());
        }
        Serve(Model().SetTrigger, [this](const auto& request) { _animator->SetTrigger(request.name); });
        Serve(Model().SetBool, [this](const auto& request) { _animator->SetBool(request.name, request.value); });
        Serve(Model().SetFloat, [this](const auto& request) { _animator->SetFloat(request.name, request.value); });
        Serve(Model().SetInt, [this](const auto& request) { _animator->SetInt(request.name, request.value); });
    }

    template <class T>
    void Serve(GameEvent<AnimatorArgs<T>>& requests, Apply<AnimatorArgs<T>> apply) {
        Subscriptions().ListenEvent(requests, [this, apply](const AnimatorArgs<T>& request) {
            // A request without arguments gets fresh default ones, so the speed of an earlier
            // request does not carry over and the pointer is never null after the first request.
            _animateArgs = request.animate ? request.animate : std::make_shared<AnimateArgs>();
            _animateArgs->Handle();
            // Comes before apply, so that the old animation is finished and not the one this
            // request is about to start.
            if (_forceEndAnimationOnSetSomething) {
                AnimationEndInstantly();
            }
            apply(request);
            // Reported as soon as the parameter is set, without waiting for the resulting
            // animation to play.
            _animateArgs->Done();
        });
    }

    /// Once for a transition that is due, and once for the state that it leads to.
    void AnimationEndInstantly() {
        constexpr float Forever = 2147483648.0F;
        _animator->Advance(Forever);
        _animator->Advance(Forever);
    }

    Routine Advance() {
        for (;;) {
            co_yield NextFrame;
            if (_animateArgs) {
                // The speed is asked for each frame, so a change takes effect in the middle of an
                // animation.
                _animator->Advance(Processes().DeltaTime() * _animateArgs->speedProvider->Speed());
            }
        }
    }

    Ref<Animator> _animator;
    bool _enableCustomUpdate = true;
    bool _forceEndAnimationOnSetSomething = true;
    // Null until the first request, which is what holds Advance back.
    std::shared_ptr<AnimateArgs> _animateArgs;
};

// Sets the parameter only: time and transitions are left to the animator. The name has to match a
// bool parameter of the animator.
class GuiViewComponentAnimatorShowHide final : public GuiViewComponentBoolBase {
    void DescribeTargets(Fields& fields) override {
        fields.Required("animator", _animator);
        fields("paramName", _paramName);
    }
    void SetValue(bool shown) override { _animator->SetBool(_paramName, shown); }

    Ref<Animator> _animator;
    std::string _paramName = "IsActive";
};

class GuiViewComponentAnimatorSpeed final : public GuiViewComponentSetFloatBase {
    void DescribeSettings(Fields& fields) override { fields.Required("animator", _animator); }
    void SetValue(float speed) override { _animator->SetSpeed(speed); }

    Ref<Animator> _animator;
};

using GuiViewComponentAnimation = GuiViewComponentBase<ModelComponentAnimation>;

} // namespace

// GuiViewComponentAnimation is an alias of the plain base and adds no behavior of its own to it.
void AddAnimatorComponents(ContentTypes& types) {
    types.Add<GuiViewComponentAnimation>("GuiViewComponentAnimation");
    types.Add<GuiViewComponentAnimator>("GuiViewComponentAnimator");
    types.Add<GuiViewComponentAnimatorShowHide>("GuiViewComponentAnimatorShowHide");
    types.Add<GuiViewComponentAnimatorSpeed>("GuiViewComponentAnimatorSpeed");
}

} // namespace Qel::Lumo::Client
