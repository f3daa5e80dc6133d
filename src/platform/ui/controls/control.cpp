#include "platform/ui/controls/control.h"

#include "platform/scene/scene_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/painter.h"

namespace Qel::Platform {
namespace {

constexpr Shade Hovered{.brightness = 1.22f};
constexpr Shade Pressed{.brightness = 0.8f};
constexpr Shade Disabled{.alpha = 0.7f, .brightness = 0.7f, .saturation = 0.3f};

} // namespace

void Control::Describe(Fields& fields) {
    fields("interactable", _interactable);
    fields("shaded", _shaded); // false for a control that draws its states itself
}

bool Control::IsUsable() const {
    const auto allows = [](const CanvasGroup* group) { return group->Interactable() || !group->IsRunning(); };
    return IsRunning() && _interactable && std::ranges::all_of(Object().FindAllInParents<CanvasGroup>(), allows);
}

void Control::PrepareDraw(Painter& painter) {
    if (!_shaded) {
        return;
    }
    if (!_interactable) {
        painter.Tint(Disabled);
    } else if (_hovered && IsUsable()) {
        painter.Tint(_pressed ? Pressed : Hovered);
    }
}

void Button::OnPointerClick(const PointerEvent&) {
    if (IsUsable()) {
        Clicked.Raise();
    }
}

void Toggle::Describe(Fields& fields) {
    fields("on", _on);
    fields("whenOn", _whenOn);
    fields("whenOff", _whenOff);
    Control::Describe(fields);
}

void Toggle::SetOn(bool on) {
    if (on != _on) {
        SetOnWithoutNotify(on);
        ValueChanged.Raise(on);
    }
}

void Toggle::SetOnWithoutNotify(bool on) {
    _on = on;
    if (_whenOn) {
        _whenOn->SetActive(on);
    }
    if (_whenOff) {
        _whenOff->SetActive(!on);
    }
}

void Toggle::OnPointerClick(const PointerEvent&) {
    if (IsUsable()) {
        SetOn(!_on);
    }
}

} // namespace Qel::Platform
