/*
 * Presents a player's tagged inventory items as weapons. Whether a weapon is equipped is stored in
 * the item itself, as a tag and a holder id, so it is not tied to the life of a Weapon object. The
 * collection loads the tagged items when it is built, and can hand out a free weapon before
 * creating another.
 */
#include "meta_model/items/weapon.h"

#include "meta_engine/commons/log.h"
#include "meta_engine/model/player.h"
#include "meta_model/config/lumo_game_config.h"
#include "meta_model/config/meta_setup.h"
#include "meta_model/items/character.h"

namespace Qel::Lumo::Meta::Model {
namespace {

const Logger Log("WeaponsCollection");

const BundleKey HolderKey{"holder"};

constexpr std::string_view ReadonlyMessage = "Can't mutate readonly player";

} // namespace

Weapon Weapon::Init(const Item& item, const std::shared_ptr<const WeaponDescription>& description) {
    // The collection's constructor finds weapons by this tag, so an untagged item would not be
    // loaded the next time.
    item.AddTag(Tag);
    return {item, description, false};
}

Weapon::Weapon(const Item& item, const std::shared_ptr<const WeaponDescription>& description, bool readonly)
    : UpgradableItem(item, description, readonly), _readonly(readonly) {}

Maybe<ItemId> Weapon::HolderId() const {
    return BackedItem().Self().TryGetAsItemId(HolderKey);
}

// Const because the state lives in the backing item; only the runtime check guards a readonly
// weapon. IsEquipped looks at the holder key and not at the tag, so the two must be set and
// removed together.
void Weapon::MarkEquipped(const Character& holder) const {
    Ensure::That(!_readonly, ReadonlyMessage);
    BackedItem().AddTag(Tags::Equipped);
    BackedItem().Set(HolderKey, holder.Id());
}

void Weapon::UnmarkEquipped() const {
    Ensure::That(!_readonly, ReadonlyMessage);
    BackedItem().RemoveTag(Tags::Equipped);
    BackedItem().Remove(HolderKey);
}

WeaponsCollection::WeaponsCollection(const Player& player, const LumoGameConfig& config, bool readonly)
    : OwnedItems("Weapon", player.Items(), config.Weapons, readonly) {
    for (const Item& item : player.Items().FindByTag(Weapon::Tag)) {
        if (item.Blueprint()) {
            Load(item);
        } else {
            Log.E(Format("Weapon without blueprint: {0}", item.Id()));
        }
    }
}

// The weapon returned is not marked as equipped, so a second call before MarkEquipped can return
// the same one.
Weapon WeaponsCollection::GetUnequippedWeaponOrCreateNew(const BlueprintId& weaponBlueprintId) {
    for (const Weapon& weapon : *this) {
        if (!weapon.IsEquipped() && weapon.Description().Id == weaponBlueprintId) {
            return weapon;
        }
    }
    return CreateNewWeapon(weaponBlueprintId);
}

Weapon WeaponsCollection::GetWeapon(const ItemId& weaponId) const {
    if (const auto weapon = Find(weaponId)) {
        return *weapon;
    }
    throw InvalidOperationException(Format("Weapon not found (weapon_id={0})", weaponId));
}

} // namespace Qel::Lumo::Meta::Model
