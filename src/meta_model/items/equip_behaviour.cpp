/*
 * Keeps a two-way link between equipment and slots: a slot stores the id of what stands in it, and
 * the equipment stores the index of its slot. Each operation changes both sides, because the next
 * one trusts either side to find the other. Slots and equipment are looked up in the given ranges,
 * and a lookup that finds nothing throws.
 */
#include "meta_model/items/equip_behaviour.h"

#include <algorithm>

#include "base/exceptions.h"

namespace Qel::Lumo::Meta::Model {

// Both arguments are looked up before the first write, so an unknown slot or id changes nothing.
void EquipBehaviour::EquipToSlot(int slotIndex, const ItemId& equipmentInstanceId) const {
    const IEquipment& equipment = GetEquipment(equipmentInstanceId);
    const IEquipmentSlot& slot = GetSlot(slotIndex);
    // The former slot is emptied before the target is examined. When something is equipped again
    // to its own slot, the target then looks empty, and the link is simply written anew.
    if (const auto formerIndex = equipment.SlotIndex()) {
        GetSlot(*formerIndex).SetEquipmentId({});
    }
    if (const auto displaced = slot.TryGetEquipment()) {
        GetEquipment(*displaced).SetSlotIndex({});
    }
    equipment.SetSlotIndex(slotIndex);
    slot.SetEquipmentId(equipmentInstanceId);
}

// An empty slot is left alone, but an unknown index throws.
void EquipBehaviour::ReleaseSlot(int slotIndex) const {
    const IEquipmentSlot& slot = GetSlot(slotIndex);
    if (const auto equipmentId = slot.TryGetEquipment()) {
        GetEquipment(*equipmentId).SetSlotIndex({});
        slot.SetEquipmentId({});
    }
}

// Starts from the equipment's side of the link, where ReleaseSlot starts from the slot's.
// Equipment without a slot is left as it is.
void EquipBehaviour::UnEquip(const ItemId& equipmentInstanceId) const {
    const IEquipment& equipment = GetEquipment(equipmentInstanceId);
    if (const auto slotIndex = equipment.SlotIndex()) {
        GetSlot(*slotIndex).SetEquipmentId({});
        equipment.SetSlotIndex({});
    }
}

const IEquipmentSlot& EquipBehaviour::GetSlot(int index) const {
    // Matches the slot's own Index, not its position in the list, so the slots may be given in any
    // order.
    const auto found = std::ranges::find(_slots, index, &IEquipmentSlot::Index);
    if (found == _slots.end()) {
        throw InvalidOperationException(Format("Slot with specified index not found: {0}", index));
    }
    return **found;
}

const IEquipment& EquipBehaviour::GetEquipment(const ItemId& id) const {
    const auto found = std::ranges::find(_equipments, id, &IEquipment::Id);
    if (found == _equipments.end()) {
        throw InvalidOperationException(Format("Equipment with specified id not found: {0}", id));
    }
    return **found;
}

} // namespace Qel::Lumo::Meta::Model
