#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "meta_model/items/equip_behaviour.h"
#include "meta_model/items/weapon.h"

namespace Qel::Lumo::Meta::Model {

/// The weapon item in one slot of a robot.
struct CharacterWeaponRef {
    SlotNumber Slot;
    ItemId WeaponId;

    bool operator==(const CharacterWeaponRef&) const = default;
};

/// A robot that a player holds.
class Character final : public UpgradableItem, public IEquipment, private MetaModelBase {
public:
    static inline const Engine::Tag& Tag = CharacterDescription::Tag;

    /// Makes a robot of a new item.
    static Character Init(const Item& item, const std::shared_ptr<const CharacterDescription>& description);
    Character(const Item& item, const std::shared_ptr<const CharacterDescription>& description, bool readonly);

    const ItemId& Id() const override { return UpgradableItem::Id(); }
    const CharacterDescription& Description() const {
        return static_cast<const CharacterDescription&>(UpgradableItem::Description());
    }

    /// At its present level and perks.
    int Hp() const { return _hp(); }
    int Speed() const { return _speed(); }

    /// Its place in its faction's drop team.
    Maybe<int> SlotIndex() const override;
    void SetSlotIndex(Maybe<int> index) const override;

    /// What the equipment slots hold, in slot order.
    std::vector<CharacterWeaponRef> GetEquippedWeapons() const { return _equippedWeapons(); }
    std::vector<CharacterWeaponRef> GetAbilityWeapons() const { return _abilityWeapons(); }
    /// Only for an equipment slot.
    Maybe<ItemId> TryGetWeaponBySlot(SlotNumber slot) const;

    /// Frees the weapon that the slot held. It does not take `weapon` off another robot, nor ask whether this robot
    /// has such a slot.
    void EquipWeapon(SlotNumber weaponSlot, const Weapon& weapon, const WeaponsCollection& playerWeapons) const;
    void UnEquipWeapon(SlotNumber weaponSlot, const WeaponsCollection& playerWeapons) const;
    /// Empties the slot without touching its weapon.
    void ReleaseSlot(SlotNumber slot) const;

private:
    void UnmarkWeaponIn(SlotNumber weaponSlot, const WeaponsCollection& playerWeapons) const;

    Bundle _weapons;
    std::function<int()> _hp;
    std::function<int()> _speed;
    std::function<std::vector<CharacterWeaponRef>()> _equippedWeapons;
    std::function<std::vector<CharacterWeaponRef>()> _abilityWeapons;
};

/// A player's robots.
class CharactersCollection : public OwnedItems<Character, CharacterDescription> {
public:
    /// `config` must outlive the collection.
    CharactersCollection(const Player& player, const LumoGameConfig& config, bool readonly);

    Character CreateNewCharacter(const BlueprintId& characterDescriptionId) { return Create(characterDescriptionId); }

    Maybe<Character> FindCharacter(const ItemId& characterId) const { return Find(characterId); }
    Character GetCharacter(const ItemId& characterId) const;
    std::vector<Character> GetCharactersOf(Faction faction) const { return Of(faction); }
};

} // namespace Qel::Lumo::Meta::Model
