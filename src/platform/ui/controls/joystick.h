#pragma once

#include <optional>

#include "platform/ui/pointer_target.h"

namespace Qel::Platform {

/// An on-screen stick, operated anywhere in its element. A floating one appears under the finger and hides when it
/// is let go.
class Joystick : public PointerTarget {
public:
    void Describe(Fields& fields) override;

    /// At most 1 long; zero at rest.
    Vector2 Direction() const { return _direction; }
    void Release();

    bool Takes(Gesture gesture) const override { return gesture != Gesture::Scroll; }
    void OnPointerDown(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;

private:
    void OnCreated() override { Release(); }

    Ref<SceneObject> _stick;
    Ref<SceneObject> _knob;
    bool _floating = false;
    float _deadZone = 0.1f;
    std::optional<int> _pointerId;
    Vector2 _direction;
};

} // namespace Qel::Platform
