#pragma once

#include "platform/ui/controls/control.h"

namespace Qel::Platform {

/// A control that is set by pressing or dragging somewhere along its rectangle.
class TrackControl : public Control {
public:
    Signal<float> ValueChanged;

    float Value() const { return _value; }
    void SetValue(float value);
    void SetValueWithoutNotify(float value);

    bool Takes(Gesture gesture) const override { return gesture != Gesture::Scroll; }
    void OnPointerDown(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;

protected:
    virtual float Constrain(float value) const = 0;
    /// `share` is the pointer's place in the rectangle, from (0, 0) at the bottom left to (1, 1).
    virtual float ValueAt(Vector2 share) const = 0;
    virtual void Show() = 0;

    void OnCreated() override { SetValueWithoutNotify(_value); }

    float _value = 0;
};

/// A value between two limits, left to right. The fill is stretched up to the value and the handle anchored at it.
class Slider final : public TrackControl {
public:
    void Describe(Fields& fields) override;

    float MinValue() const { return _min; }
    float MaxValue() const { return _max; }
    void SetMinValue(float min);
    void SetMaxValue(float max);
    float NormalizedValue() const { return InverseLerp(_min, _max, _value); }

private:
    float Constrain(float value) const override;
    float ValueAt(Vector2 share) const override { return Lerp(_min, _max, share.x); }
    void Show() override;

    float _min = 0;
    float _max = 1;
    bool _whole = false;
    Ref<SceneObject> _fill;
    Ref<SceneObject> _handle;
};

/// A handle that covers a share of its track. The value runs from 0, left or bottom, to 1.
class Scrollbar final : public TrackControl {
public:
    void Describe(Fields& fields) override;

    bool IsVertical() const { return _vertical; }
    float Size() const { return _size; }
    void SetSize(float size);

private:
    float Constrain(float value) const override { return Clamp01(value); }
    float ValueAt(Vector2 share) const override;
    void Show() override;

    bool _vertical = false;
    float _size = 0.2f;
    Ref<SceneObject> _handle;
};

} // namespace Qel::Platform
