#include "platform/ui/controls/joystick.h"

#include "platform/ui/rect_transform.h"

namespace Qel::Platform {

void Joystick::Describe(Fields& fields) {
    fields("stick", _stick); // the ring, with its pivot in the middle
    fields("knob", _knob);   // a child of the ring
    fields("floating", _floating);
    fields("deadZone", _deadZone);
}

void Joystick::OnPointerDown(const PointerEvent& event) {
    if (_pointerId) {
        return;
    }
    _pointerId = event.pointerId;
    if (_floating) {
        _stick->SetActive(true);
        _stick->SetPosition({event.position.x, event.position.y, 0});
    }
    OnDrag(event);
}

void Joystick::OnDrag(const PointerEvent& event) {
    if (_pointerId != event.pointerId) {
        return;
    }
    const RectTransform& stick = RectTransform::Of(*_stick);
    const float radius = std::max(stick.Size().x / 2, 1.0f);
    const Vector2 tilt = ClampLength(stick.ScreenToLocal(event.position) / radius, 1);
    _direction = Length(tilt) > _deadZone ? tilt : Vector2::Zero;
    RectTransform::Of(*_knob).SetAnchoredPosition(tilt * radius);
}

void Joystick::OnPointerUp(const PointerEvent& event) {
    if (_pointerId == event.pointerId) {
        Release();
    }
}

void Joystick::Release() {
    _pointerId.reset();
    _direction = {};
    RectTransform::Of(*_knob).SetAnchoredPosition({});
    _stick->SetActive(!_floating);
}

} // namespace Qel::Platform
