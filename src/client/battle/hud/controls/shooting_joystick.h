#pragma once

#include "platform/ui/controls/joystick.h"
#include "platform/ui/rect_transform.h"
#include "shared/namespaces.h"

namespace Qel::Lumo::Client {

/// A joystick that knows whether the finger on it came down in its shoot area.
class ShootingJoystick final : public Joystick {
public:
    void Describe(Fields& fields) override;

    bool IsShoot() const { return _isShoot; }

    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;

private:
    bool IsInShootArea(Vector2 position) const;

    Ref<RectTransform> _shootArea;
    bool _isShoot = false;
};

} // namespace Qel::Lumo::Client
