#pragma once

#include "base/signal.h"
#include "platform/ui/pointer_target.h"

namespace Qel::Platform {

/// Something the player operates. With everything inside it, it lights up under the pointer, darkens while pressed,
/// and turns grey when it is not interactable; then it still stops the pointer but does nothing.
class Control : public PointerTarget {
public:
    void Describe(Fields& fields) override;

    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable) { _interactable = interactable; }
    /// Running and interactable, and so are all groups around it.
    bool IsUsable() const;
    bool IsHovered() const { return _hovered; }
    bool IsPressed() const { return _pressed; }

    void OnPointerEnter(const PointerEvent&) override { _hovered = true; }
    void OnPointerExit(const PointerEvent&) override { _hovered = false; }
    void OnPointerDown(const PointerEvent&) override { _pressed = true; }
    void OnPointerUp(const PointerEvent&) override { _pressed = false; }
    void PrepareDraw(Painter& painter) override;

private:
    bool _interactable = true;
    bool _shaded = true;
    bool _hovered = false;
    bool _pressed = false;
};

class Button : public Control {
public:
    Signal<> Clicked;

    void OnPointerClick(const PointerEvent& event) override;
};

/// A switch that shows one object while on and another while off.
class Toggle final : public Control {
public:
    Signal<bool> ValueChanged;

    void Describe(Fields& fields) override;

    bool IsOn() const { return _on; }
    void SetOn(bool on);
    void SetOnWithoutNotify(bool on);

    void OnPointerClick(const PointerEvent& event) override;

private:
    void OnCreated() override { SetOnWithoutNotify(_on); }

    bool _on = false;
    Ref<SceneObject> _whenOn;
    Ref<SceneObject> _whenOff;
};

/// Hands the raw presses and hovering of its element to code.
class PointerRelay : public PointerTarget {
public:
    Signal<const PointerEvent&> Entered, Exited, Pressed, Released, Clicked;

    void OnPointerEnter(const PointerEvent& event) override { Entered.Raise(event); }
    void OnPointerExit(const PointerEvent& event) override { Exited.Raise(event); }
    void OnPointerDown(const PointerEvent& event) override { Pressed.Raise(event); }
    void OnPointerUp(const PointerEvent& event) override { Released.Raise(event); }
    void OnPointerClick(const PointerEvent& event) override { Clicked.Raise(event); }
};

} // namespace Qel::Platform
