/*
 * Turns a press or drag on a track into a value, and shows that value by moving the anchors of the
 * fill and handle. The pointer's place becomes a share of the rectangle, ValueAt maps the share to
 * a value, Constrain limits it and Show moves the parts. Listeners are told last, when the parts
 * already show the new value.
 */
#include "platform/ui/controls/slider.h"

#include "base/numbers.h"
#include "platform/ui/rect_transform.h"

namespace Qel::Platform {
namespace {

// Writes one axis of both anchors and keeps the other as it was. A part that is not set is
// skipped, so a slider can do without a fill or a handle.
void AnchorAlong(const Ref<SceneObject>& object, Axis axis, float from, float to) {
    if (!object) {
        return;
    }
    RectTransform& element = RectTransform::Of(*object);
    Vector2 min = element.AnchorMin();
    Vector2 max = element.AnchorMax();
    Along(axis, min) = from;
    Along(axis, max) = to;
    element.SetAnchors(min, max);
}

} // namespace

void TrackControl::SetValue(float value) {
    const float before = _value;
    SetValueWithoutNotify(value);
    // Compared after constraining, so dragging on past the end of the track raises nothing more.
    if (_value != before) {
        ValueChanged.Raise(_value);
    }
}

void TrackControl::SetValueWithoutNotify(float value) {
    _value = Constrain(value);
    Show();
}

void TrackControl::OnPointerDown(const PointerEvent& event) {
    Control::OnPointerDown(event);
    OnDrag(event);
}

void TrackControl::OnDrag(const PointerEvent& event) {
    if (IsUsable()) {
        const Rect rect = Element().LocalRect();
        const Vector2 point = Element().ScreenToLocal(event.position);
        SetValue(ValueAt({InverseLerp(rect.x, rect.Max().x, point.x), InverseLerp(rect.y, rect.Max().y, point.y)}));
    }
}

void Slider::Describe(Fields& fields) {
    fields("value", _value);
    fields("min", _min);
    fields("max", _max);
    fields("whole", _whole);
    fields("fill", _fill);
    fields("handle", _handle);
    Control::Describe(fields);
}

void Slider::SetMinValue(float min) {
    _min = min;
    // Setting the value again applies the new limit. With a maximum of 10 and a value of 2, a
    // minimum of 5 moves the value to 5 and raises ValueChanged.
    SetValue(_value);
}

void Slider::SetMaxValue(float max) {
    _max = max;
    SetValue(_value);
}

float Slider::Constrain(float value) const {
    // Rounding comes before the limits, so a limit that is not whole can still be reached: 2.6
    // rounds to 3, and a maximum of 2.5 makes it 2.5.
    return Clamp(_whole ? Round(value) : value, _min, _max);
}

void Slider::Show() {
    AnchorAlong(_fill, Axis::X, 0, NormalizedValue());
    AnchorAlong(_handle, Axis::X, NormalizedValue(), NormalizedValue());
}

void Scrollbar::Describe(Fields& fields) {
    fields("handle", _handle);
    fields("vertical", _vertical);
    fields("value", _value);
    fields("size", _size);
    Control::Describe(fields);
}

void Scrollbar::SetSize(float size) {
    _size = Clamp01(size);
    Show();
}

float Scrollbar::ValueAt(Vector2 share) const {
    // Puts the handle's middle under the pointer. With a size of 0.2 the middle travels from 0.1
    // to 0.9, so a share of 0.3 gives 0.25, and Show then spans 0.2 to 0.4.
    return InverseLerp(_size / 2, 1 - _size / 2, _vertical ? share.y : share.x);
}

void Scrollbar::Show() {
    const float start = _value * (1 - _size);
    AnchorAlong(_handle, _vertical ? Axis::Y : Axis::X, start, start + _size);
}

} // namespace Qel::Platform
