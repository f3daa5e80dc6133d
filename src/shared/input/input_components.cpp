/*
 * Lists the input's fields for the wire by name, with the seven that travel bound to their
 * members.
 */
#include "shared/input/input_components.h"

#include "shared/wire/wire_layout.h"

namespace Qel::Lumo::Shared {

void InputComponent::DescribeWire(WireLayout& wire) {
    wire("MoveDirection", MoveDirection);
    wire("ViewDirection", ViewDirection);
    wire("TriggerPressed", TriggerPressed);
    wire("ReloadPressed", ReloadPressed);
    wire("Ability1Pressed", Ability1Pressed);
    wire("SwitchTargetLockModePressed", SwitchTargetLockModePressed);
    wire("NextTargetPressed", NextTargetPressed);
    // Local entries give only a name and a type, so no member is bound to them.
    wire.Local("PreviousTargetPressed", "Boolean");
    wire.Local("ai", "Boolean");
    wire.Local("None", "InputComponent");
}

} // namespace Qel::Lumo::Shared
