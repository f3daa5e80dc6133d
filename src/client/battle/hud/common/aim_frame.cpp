/*
 * Moves and resizes the aim frame step by step, and drives its animator by named triggers.
 * UpdateRect notes the resting size before its first step; ResetRect and Rest go back to that
 * size, and leave the rectangle alone while there is none. Setup has to come before either kind of
 * step, as both read the settings.
 */
#include "client/battle/hud/common/aim_frame.h"

#include "platform/animation/animator.h"
#include "platform/ui/rect_transform.h"
#include "shared/services/sound_service.h"
#include "shared/targeting/aim_interfaces.h"

namespace Qel::Lumo::Client {

void GuiControllerAimFrame::Inject(DiContainer& container) {
    container.Fill(_soundService);
}

void GuiControllerAimFrame::CustomInit() {
    _transform = &ViewModel().Registry<ModelComponentTransform>("aimFrameTransform");
    _animator = &ViewModel().Registry<GuiModelComponentAnimator>("aimFrameAnimator");
}

void GuiControllerAimFrame::AnnounceShow() {
    _soundService->SendUISoundEvent(UISoundEventTypes::HudActivation);
}

void GuiControllerAimFrame::SetMode(Mode mode) {
    if (std::exchange(_mode, mode) == mode) {
        return;
    }
    SetTrigger(mode == Mode::Manual ? "Manual" : "Auto");
    if (mode == Mode::Manual) {
        _soundService->SendUISoundEvent(UISoundEventTypes::LockTarget);
    }
}

void GuiControllerAimFrame::UpdateRect(const Rect& rect, float deltaTime) {
    RectTransform* frame = FindFrame();
    if (!frame) {
        return;
    }
    // Only the first call keeps the size it reads; it must come before Approach, which changes the
    // size.
    _initialSize = _initialSize.GetOrElse(frame->Size());
    const auto limit = [this](float side) {
        return Clamp(side, _settings->MimAimFrameSize(), _settings->MaxAimFrameSize());
    };
    // Dividing by the scale turns a distance on screen into the parent's units: speed 600 over
    // 0.02 s is 12, which at scale 2 is 6.
    const float maxMove = _settings->AimFrameMoveSpeed() * deltaTime / frame->Object().WorldScale().x;
    Approach(*frame, frame->ParentElement()->ScreenToLocal(rect.Center()), maxMove,
             {limit(rect.width), limit(rect.height)}, deltaTime);
}

void GuiControllerAimFrame::ResetRect(float deltaTime) {
    if (RectTransform* frame = _initialSize ? FindFrame() : nullptr) {
        Approach(*frame, {}, _settings->AimFrameMoveSpeed() * deltaTime, *_initialSize, deltaTime);
    }
}

void GuiControllerAimFrame::Rest() {
    // Set directly and not by SetMode, so neither the "Auto" trigger nor a sound goes out.
    _mode = Mode::Auto;
    const Ref<SceneObject>& target = _transform->Target.Value();
    if (RectTransform* frame = _initialSize ? FindFrame() : nullptr) {
        frame->SetAnchoredPosition({});
        frame->SetSize(*_initialSize);
    }
    // Its first state, in which a new frame waits for "Show".
    if (Animator* animator = target ? target->Find<Animator>() : nullptr) {
        animator->Play("Hidden");
    }
}

void GuiControllerAimFrame::SetTrigger(const char* name) {
    _animator->SetTrigger.Dispatch(this, {std::make_shared<AnimateArgs>(), name});
}

RectTransform* GuiControllerAimFrame::FindFrame() const {
    const Ref<SceneObject>& target = _transform->Target.Value();
    return target ? target->Find<RectTransform>() : nullptr;
}

void GuiControllerAimFrame::Approach(RectTransform& frame, Vector2 position, float maxMove, Vector2 size,
                                     float deltaTime) const {
    // The position moves by at most `maxMove` and stops at its goal, while the size covers a share
    // of what is left: a setting of 0.2 gives 0.2 in a step of 1/30 s, and 0.1 in one of 1/60 s.
    frame.SetAnchoredPosition(MoveTowards(frame.AnchoredPosition(), position, maxMove));
    frame.SetSize(Lerp(frame.Size(), size, _settings->AimFrameSizeLerp() * DefaultFPS * deltaTime));
}

} // namespace Qel::Lumo::Client
