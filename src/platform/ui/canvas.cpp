#include "platform/ui/canvas.h"

#include "platform/input/screen.h"
#include "platform/scene/scene_world.h"
#include "platform/ui/painter.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace Qel::Platform {

void Canvas::Describe(Fields& fields) {
    fields("reference", _referenceResolution);
    fields("match", _match);
    fields("order", _order);
}

void Canvas::FitToScreen() {
    const Vector2 screen = Max(World().Get<Screen>().Size(), Vector2::One);
    const Vector2 reference = Max(_referenceResolution, Vector2::One);
    const float scale = std::pow(screen.x / reference.x, 1 - _match) * std::pow(screen.y / reference.y, _match);
    if (scale == _scale && screen == _screenSize) {
        return;
    }
    _scale = scale;
    _screenSize = screen;
    Object().SetLocalScale(Vector3::One * scale);
    Element().SetSize(screen / scale);
    Element().SetAnchoredPosition(screen / 2);
}

void Canvas::OnEnabled() {
    UiComponent::OnEnabled();
    Ui().Add(*this);
    FitToScreen();
}

void Canvas::OnDisabled() {
    Ui().Remove(*this);
    UiComponent::OnDisabled();
}

void CanvasGroup::Describe(Fields& fields) {
    fields("alpha", _alpha);
    fields("interactable", _interactable);
    fields("blocksPointer", _blocksPointer);
}

std::optional<Vector4> CanvasGroup::AnimatedValue(std::string_view property) const {
    return property == "alpha" ? std::optional(Vector4{_alpha}) : std::nullopt;
}

void CanvasGroup::SetAnimatedValue(std::string_view property, Vector4 value) {
    if (property == "alpha") {
        SetAlpha(value.x);
    }
}

void CanvasGroup::PrepareDraw(Painter& painter) {
    painter.Tint({.alpha = _alpha});
}

PointerVerdict CanvasGroup::JudgePointer(Vector2) const {
    return _blocksPointer ? PointerVerdict::Pass : PointerVerdict::Refuse;
}

} // namespace Qel::Platform
