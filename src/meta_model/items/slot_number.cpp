/*
 * Checks a slot's number or index before it becomes the stored 0-based index: number 20 becomes
 * 19, while 21, which `Next` passes for the last slot, throws.
 */
#include "meta_model/items/slot_number.h"

#include "meta_engine/commons/ensure.h"

namespace Qel::Lumo::Meta::Model {

SlotNumber SlotNumber::ValueOf(int number) {
    Ensure::That(number > 0, "Slot number should be greater then 0.");
    Ensure::That(number <= MaxNumber, "Slot number is to large.");
    return SlotNumber(number - 1);
}

SlotNumber SlotNumber::FromIndex(int index) {
    Ensure::That(index >= 0, "Slot index should be greater or equals zero.");
    Ensure::That(index < MaxNumber, "Slot index is to large.");
    return SlotNumber(index);
}

} // namespace Qel::Lumo::Meta::Model
