/*
 * Adds to a joystick a flag that tells whether its press began inside a given rectangle. The flag
 * is decided once, on pointer down, and holds until pointer up, so dragging across the rectangle's
 * edge does not change it.
 */
#include "client/battle/hud/controls/shooting_joystick.h"

#include "platform/assets/asset_fields.h"

namespace Qel::Lumo::Client {

void ShootingJoystick::Describe(Fields& fields) {
    Joystick::Describe(fields);
    fields.Required("shootArea", _shootArea);
}

void ShootingJoystick::OnPointerDown(const PointerEvent& event) {
    Joystick::OnPointerDown(event);
    _isShoot = IsInShootArea(event.position);
}

void ShootingJoystick::OnPointerUp(const PointerEvent& event) {
    Joystick::OnPointerUp(event);
    _isShoot = false;
}

bool ShootingJoystick::IsInShootArea(Vector2 position) const {
    const auto corners = _shootArea->WorldCorners();
    // Corner 0 serves as the minimum and corner 2 as the maximum, so this expects an area that is
    // not rotated. Points on the edges count as inside.
    return position.x >= corners[0].x && position.x <= corners[2].x && position.y >= corners[0].y &&
           position.y <= corners[2].y;
}

} // namespace Qel::Lumo::Client
