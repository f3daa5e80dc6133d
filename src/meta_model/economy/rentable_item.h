#pragma once

#include "meta_engine/model/items.h"
#include "meta_model/namespaces.h"

namespace Qel::Lumo::Meta::Model {

/// A robot or weapon, which the player may hold by rent rather than own.
class IRentableItem {
public:
    virtual const Item& BackedItem() const = 0;

protected:
    ~IRentableItem() = default;
};

namespace RentableItemMixin {

inline const BundleKey RentedAttr{"rented"};

inline bool IsRented(const IRentableItem& item) {
    const BundleValue* rented = item.BackedItem().TryGet(RentedAttr);
    return rented != nullptr && rented->AsBool();
}

inline void SetRented(const IRentableItem& item, bool value) {
    item.BackedItem().Set(RentedAttr, value);
}

} // namespace RentableItemMixin

} // namespace Qel::Lumo::Meta::Model
