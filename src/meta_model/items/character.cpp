/*
 * Gives a stored item the behaviour of a robot. The slots' weapons and the drop team place live in
 * the item's own data, the weapons as a bundle from zero-based slot index to weapon item id. A new
 * item has to pass through Init, because the constructor expects that bundle to exist. Equipping
 * keeps two records in step, the id in the slot and the mark on the weapon. The collection gathers
 * a player's robots by tag.
 */
#include "meta_model/items/character.h"

#include "meta_engine/model/player.h"
#include "meta_model/config/bundle_companion.h"
#include "meta_model/config/interval.h"
#include "meta_model/config/lumo_game_config.h"

namespace Qel::Lumo::Meta::Model {
namespace {

using WeaponRefs = std::vector<CharacterWeaponRef>;

const BundleKey WeaponsKey{"weapon"};
const BundleKey DropTeamSlotKey{"dropteam_slot"};

int ActualInt(const UpgradableTrait& trait, const BundleKey& attribute) {
    return MaybeExtensions::Get(trait.GetActualValue(attribute)).AsInt();
}

// The result follows the order of `slots` and leaves out empty ones, so a position in it is not a
// slot index. With weapons at indexes 0 and 2 of three slots, the second entry has index 2.
WeaponRefs WeaponsIn(const Bundle& weapons, const std::vector<CharacterWeaponSlot>& slots) {
    WeaponRefs found;
    for (const CharacterWeaponSlot& slot : slots) {
        if (const auto weaponId = weapons.TryGetAsItemId(slot.Number.Index())) {
            found.push_back({slot.Number, *weaponId});
        }
    }
    return found;
}

} // namespace

Character Character::Init(const Item& item, const std::shared_ptr<const CharacterDescription>& description) {
    item.AddTag(Tag);
    // Must come before the return below, whose constructor reads this key as a bundle.
    item.Set(WeaponsKey, Bundle());
    return {item, description, false};
}

// The functions hold copies rather than `this`, since a character is itself copied.
Character::Character(const Item& item, const std::shared_ptr<const CharacterDescription>& description, bool readonly)
    : UpgradableItem(item, description, readonly), MetaModelBase(readonly, "Character"),
      _weapons(item[WeaponsKey].AsBundle()),
      _hp(CacheIfReadonly<int>(
          std::bind_front(ActualInt, UpgradableTrait(), MetaPredefinedAttributes::Character.HitPoints))),
      _speed(CacheIfReadonly<int>(
          std::bind_front(ActualInt, UpgradableTrait(), MetaPredefinedAttributes::Character.MaxSpeed))),
      _equippedWeapons(
          CacheIfReadonly<WeaponRefs>(std::bind_front(WeaponsIn, _weapons, description->WeaponSlotsForEquipment))),
      _abilityWeapons(
          CacheIfReadonly<WeaponRefs>(std::bind_front(WeaponsIn, _weapons, description->WeaponSlotsForAbilities))) {}

Maybe<int> Character::SlotIndex() const {
    return BundleValueProviderCompanion::FindAsInt(BackedItem(), DropTeamSlotKey);
}

void Character::SetSlotIndex(Maybe<int> index) const {
    BundleCompanion::SetOrRemove(BackedItem(), DropTeamSlotKey, index);
}

Maybe<ItemId> Character::TryGetWeaponBySlot(SlotNumber slot) const {
    // Compares slot numbers instead of indexing, since the list has no entries for empty slots.
    for (const CharacterWeaponRef& equipped : GetEquippedWeapons()) {
        if (equipped.Slot == slot) {
            return equipped.WeaponId;
        }
    }
    return {};
}

void Character::EquipWeapon(SlotNumber weaponSlot, const Weapon& weapon, const WeaponsCollection& playerWeapons) const {
    // Goes first because it finds the old weapon through the id that the next line overwrites. It
    // also makes the checks, before anything has changed. If the slot already holds `weapon`, that
    // weapon is unmarked here and marked again at the end.
    UnmarkWeaponIn(weaponSlot, playerWeapons);
    _weapons.Set(weaponSlot.Index(), weapon.Id());
    weapon.MarkEquipped(*this);
}

void Character::UnEquipWeapon(SlotNumber weaponSlot, const WeaponsCollection& playerWeapons) const {
    // Releasing the slot drops the id that this call needs, so the order matters.
    UnmarkWeaponIn(weaponSlot, playerWeapons);
    ReleaseSlot(weaponSlot);
}

void Character::ReleaseSlot(SlotNumber slot) const {
    _weapons.Remove(slot.Index());
}

void Character::UnmarkWeaponIn(SlotNumber weaponSlot, const WeaponsCollection& playerWeapons) const {
    EnsureNotReadonly();
    Ensure::That(weaponSlot.Number() <= CharacterDescription::MaxWeaponSlots, "Weapon slot number to large");
    // An empty slot has no weapon to unmark, and the caller simply goes on.
    if (const auto weaponId = _weapons.TryGetAsItemId(weaponSlot.Index())) {
        playerWeapons.GetWeapon(*weaponId).UnmarkEquipped();
    }
}

CharactersCollection::CharactersCollection(const Player& player, const LumoGameConfig& config, bool readonly)
    : OwnedItems("Character", player.Items(), config.Characters, readonly) {
    for (const Item& item : player.Items().FindByTag(Character::Tag)) {
        // One such item fails the whole collection instead of being left out of it.
        if (!item.Blueprint()) {
            throw InvalidOperationException(Format("Character without blueprint: {0}", item.Id()));
        }
        Load(item);
    }
}

Character CharactersCollection::GetCharacter(const ItemId& characterId) const {
    if (const auto character = Find(characterId)) {
        return *character;
    }
    throw InvalidOperationException(Format("Character not found (character_id={0})", characterId));
}

} // namespace Qel::Lumo::Meta::Model
