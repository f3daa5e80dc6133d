/*
 * Binds a slot's fields to their names; the number and mount point are required, since the slot's
 * id and transform come from them.
 */
#include "client/scene/meta_weapon_slot_component.h"

#include "base/fields.h"
#include "platform/scene/scene_object.h"

namespace Qel::Lumo::Client {

void MetaWeaponSlotComponent::Describe(Fields& fields) {
    fields.Required("number", number);
    fields.Required("mountPoint", mountPoint);
    fields("uiCharacterWeaponsOrder", uiCharacterWeaponsOrder);
    fields("overviewCamera", overviewCamera);
}

} // namespace Qel::Lumo::Client
