#pragma once

#include <vector>

#include "base/maybe.h"
#include "meta_engine/model/keys.h"
#include "meta_model/namespaces.h"

namespace Qel::Lumo::Meta::Model {

/// Something that can stand in one slot, and remembers which.
class IEquipment {
public:
    virtual const ItemId& Id() const = 0;
    virtual Maybe<int> SlotIndex() const = 0;
    virtual void SetSlotIndex(Maybe<int> index) const = 0;

    bool IsEquipped() const { return SlotIndex().HasValue(); }

protected:
    ~IEquipment() = default;
};

/// A place for one piece of equipment.
class IEquipmentSlot {
public:
    virtual int Index() const = 0;
    virtual Maybe<ItemId> TryGetEquipment() const = 0;
    virtual void SetEquipmentId(const Maybe<ItemId>& equipmentId) const = 0;

protected:
    ~IEquipmentSlot() = default;
};

/// Moves equipment between slots, keeping both sides of each link in step. It refers to the two ranges that it is
/// given.
class EquipBehaviour {
public:
    EquipBehaviour(const auto& slots, const auto& equipments) {
        for (const IEquipmentSlot& slot : slots) {
            _slots.push_back(&slot);
        }
        for (const IEquipment& equipment : equipments) {
            _equipments.push_back(&equipment);
        }
    }

    /// What stood in the slot is left without one.
    void EquipToSlot(int slotIndex, const ItemId& equipmentInstanceId) const;
    void ReleaseSlot(int slotIndex) const;
    void UnEquip(const ItemId& equipmentInstanceId) const;

private:
    const IEquipmentSlot& GetSlot(int index) const;
    const IEquipment& GetEquipment(const ItemId& id) const;

    std::vector<const IEquipmentSlot*> _slots;
    std::vector<const IEquipment*> _equipments;
};

} // namespace Qel::Lumo::Meta::Model
