#pragma once

#include <memory>
#include <vector>

#include "meta_model/items/owned_items.h"

namespace Qel::Meta::Engine {
class Player;
}

namespace Qel::Lumo::Meta::Model {

class Character;
struct LumoGameConfig;

/// A weapon that a player holds.
class Weapon final : public UpgradableItem {
public:
    static inline const Engine::Tag& Tag = WeaponDescription::Tag;

    /// Makes a weapon of a new item.
    static Weapon Init(const Item& item, const std::shared_ptr<const WeaponDescription>& description);
    Weapon(const Item& item, const std::shared_ptr<const WeaponDescription>& description, bool readonly);

    const WeaponDescription& Description() const {
        return static_cast<const WeaponDescription&>(UpgradableItem::Description());
    }

    /// The robot that carries it.
    Maybe<ItemId> HolderId() const;
    bool IsEquipped() const { return HolderId().HasValue(); }

    /// These change the weapon's side only; the robot keeps its own record.
    void MarkEquipped(const Character& holder) const;
    void UnmarkEquipped() const;

private:
    bool _readonly;
};

/// A player's weapons.
class WeaponsCollection : public OwnedItems<Weapon, WeaponDescription> {
public:
    /// An item whose blueprint is gone is logged and left out. `config` must outlive the collection.
    WeaponsCollection(const Player& player, const LumoGameConfig& config, bool readonly);

    Weapon CreateNewWeapon(const BlueprintId& weaponDescriptionId) { return Create(weaponDescriptionId); }
    Weapon GetUnequippedWeaponOrCreateNew(const BlueprintId& weaponBlueprintId);

    Maybe<Weapon> TryGetWeapon(const ItemId& weaponId) const { return Find(weaponId); }
    Weapon GetWeapon(const ItemId& weaponId) const;
    std::vector<Weapon> GetWeaponsOf(Faction faction) const { return Of(faction); }
};

} // namespace Qel::Lumo::Meta::Model
