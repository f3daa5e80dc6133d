/*
 * Plays two short animations of alpha and scale, one for a hit and one for a kill. Model events
 * only set a progress to 0; the update of every frame then moves it on and applies the curves
 * until it reaches 1.
 */
#include "client/gui/components/hit_visualizer.h"

#include "platform/ui/canvas.h"

namespace Qel::Lumo::Client {

void GuiComponentHitVisualizer::Widget::Advance(float seconds) {
    // Without progress nothing is playing, and alpha and scale are left untouched.
    if (!progress) {
        return;
    }
    const float reached = Clamp01(*progress + speedChange * seconds);
    canvasGroup->SetAlpha(alphaBehaviour.Evaluate(reached));
    viewRoot->SetLocalScale(Vector3::One * scaleBehaviour.Evaluate(reached));
    // Cleared only after the curves were applied at 1, so the end of both is shown. At a speed of
    // 2 that takes half a second.
    progress = reached < 1 ? Some(reached) : std::nullopt;
}

void GuiComponentHitVisualizer::Widget::Hide() {
    progress = {};
    canvasGroup->SetAlpha(0);
}

void GuiComponentHitVisualizer::DescribeSettings(Fields& fields) {
    fields("hitAlphaBehaviour", _hit.alphaBehaviour);
    fields("hitScaleBehaviour", _hit.scaleBehaviour);
    fields("hitSpeedChange", _hit.speedChange);
    fields.Required("hitCanvasGroup", _hit.canvasGroup);
    fields.Required("hitViewRoot", _hit.viewRoot);
    fields("updateMaxFrequency", _updateMaxFrequency);
    fields("killAlphaBehaviour", _kill.alphaBehaviour);
    fields("killScaleBehaviour", _kill.scaleBehaviour);
    fields("killSpeedChange", _kill.speedChange);
    fields.Required("killCanvasGroup", _kill.canvasGroup);
    fields.Required("killViewRoot", _kill.viewRoot);
}

void GuiComponentHitVisualizer::CustomInit() {
    _hit.Hide();
    _kill.Hide();
    Subscriptions().ListenEvent(Model().OnHit, [this] {
        // With a pause of 0.1 seconds, a hit at 5.00 is shown, one at 5.05 dropped and one at 5.12
        // shown. The initial minus infinity lets the first hit through.
        if (Time().now > _possibleVisualizeHitTime) {
            _hit.progress = 0.0F;
            _possibleVisualizeHitTime = Time().now + _updateMaxFrequency;
        }
    });
    Subscriptions().ListenEvent(Model().OnKill, [this] {
        // Kills have no such pause: a new one cuts off the animation of the last and starts over
        // from invisible.
        _kill.Hide();
        _kill.progress = 0.0F;
    });
}

void GuiComponentHitVisualizer::CustomUninit() {
    for (Widget* widget : {&_hit, &_kill}) {
        widget->Hide();
        widget->viewRoot->SetLocalPosition({});
    }
}

void GuiComponentHitVisualizer::OnUpdate() {
    _hit.Advance(Time().delta);
    _kill.Advance(Time().delta);
}

} // namespace Qel::Lumo::Client
