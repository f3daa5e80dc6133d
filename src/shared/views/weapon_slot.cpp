/*
 * Lists the content fields of a weapon mount and its turning limits; of these, the number and the
 * mount point must be given.
 */
#include "shared/views/weapon_slot.h"

#include "base/fields.h"
#include "platform/scene/scene_object.h"

namespace Qel::Lumo::Shared {

void WeaponDeviationLimits::Describe(Fields& fields) {
    fields("horizontalLeftDeviationDegrees", left);
    fields("horizontalRightDeviationDegrees", right);
    fields("verticalTopDeviationDegrees", top);
    fields("verticalBottomDeviationDegrees", bottom);
}

void WeaponSlotComponent::Describe(Fields& fields) {
    fields.Required("number", _number);
    fields("battleHudOrder", _battleHudOrder);
    fields("abilitySlot", _abilitySlot);
    fields.Required("mountPoint", _mountPoint);
    // Passes on the same fields, so the limit keys stand beside "number", not in a nested record.
    _limits.Describe(fields);
}

} // namespace Qel::Lumo::Shared
