/*
 * Fixes the strings under which config and player data are stored, so that the code that writes a
 * value and the code that reads it agree. Nested namespaces split many keys by subject and then by
 * stage: RawConfig for the source rows, IntermediateConfig for the form made from them, and Player
 * for progress. The same field often has a different string in each stage, so a key must come from
 * the namespace that fits the data at hand. Being inline, each constant is one object shared by
 * the files that include it.
 */
#pragma once

#include <string>

#include "meta_engine/model/keys.h"
#include "meta_model/items/faction.h"

namespace Qel::Lumo::Meta::Model {

/// The keys and ids that several parsers and player views share.
namespace Keys {

inline const BundleKey Progression{"progression"};
inline const BundleKey Modifiers{"modifiers"};
inline const BundleKey Asset{"Asset"};
/// The raw row that a compiled blueprint was made from.
inline const BundleKey OriginalData{"$$od"};
inline const BundleKey AbilityId{"Ability"};
inline const BundleKey PassiveAbilityId{"PassiveAbility"};
inline const BundleKey Hp{"hp"};
inline const BundleKey Weapons{"weapons"};
inline const BundleKey WeaponSlots{"weaponSlots"};
// Only one letter apart from the Weapons key above, yet a different key.
inline const BundleKey WeaponSlotDefaultWeapon{"weapon"};
inline const BundleKey WeaponSlotWeight{"weight"};
inline const BundleKey WeaponSlotAbilityActivation{"activation"};
inline const BundleKey Damage{"damage"};
inline const BundleKey Power{"power"};
inline const BundleKey MinRange{"minRange"};
inline const BundleKey MaxRange{"maxRange"};
inline const BundleKey FireRate{"firingRate"};
inline const BundleKey Reload{"reload"};
inline const BundleKey AmmoCapacity{"ammoCapacity"};

namespace Items {
/// The item id of a robot that no player owns, such as a bot's.
inline const ItemId None{"None"};
} // namespace Items

namespace Common {
inline const BundleKey Currency{"Currency"};
inline const BundleKey CurrencyAmount{"CurrencyAmount"};
} // namespace Common

namespace Reward {
// After this line plain Tag in this namespace means the constant, so the type has to be written
// Engine::Tag.
inline const Engine::Tag Tag{"reward"};

namespace RawConfig {
// A raw key joins a group and a field with a slash, while the intermediate keys below use the
// field alone: group/volume corresponds to volume.
inline const BundleKey GroupId{"group/id"};
inline const BundleKey GroupVolume{"group/volume"};
inline const BundleKey EntryWeight{"entry/weight"};
inline const BundleKey EntryCost{"entry/cost"};
inline const BundleKey ThingCategory{"thing/category"};
inline const BundleKey ThingName{"thing/name"};
inline const BundleKey ThingQuantity{"thing/quantity"};
} // namespace RawConfig

namespace IntermediateConfig {
inline const BundleKey Groups{"groups"};
inline const BundleKey Volume{"volume"};
inline const BundleKey Entries{"entries"};
inline const BundleKey Weight{"weight"};
inline const BundleKey Cost{"cost"};
inline const BundleKey Thing{"thing"};
inline const BundleKey Category{"category"};
inline const BundleKey Name{"name"};
inline const BundleKey Quantity{"quantity"};
} // namespace IntermediateConfig
} // namespace Reward

namespace AccountProgression {
inline const BlueprintId AccountProgressionBlueprintId{"account_progression"};
inline const ItemId AccountProgressionItemId{"account_progression"};

// A faction named x gives x_progression. The name is part of the id, so renaming a faction changes
// which blueprint and item are looked up.
inline BlueprintId FactionProgressionBlueprintId(Faction faction) {
    return BlueprintId(faction.Name() + "_progression");
}

inline ItemId FactionProgressionItemId(Faction faction) {
    // Derived from the blueprint id so that the two texts cannot drift apart.
    return ItemId(FactionProgressionBlueprintId(faction).Value());
}

namespace RawConfig {
inline const BundleKey Exp{"Exp"};
inline const BundleKey RewardsContainerId{"rewardsContainer"};
inline const BundleKey IconTemplate{"iconTemplate"};
} // namespace RawConfig

namespace Player {
// After a change to one of these strings, values saved under the old one would no longer be found.
inline const BundleKey Level{"level"};
inline const BundleKey Exp{"exp"};
inline const BundleKey LastViewedLevelUp{"last_viewed_level_up"};
inline const BundleKey IsUnlocked{"is_unlocked"};
} // namespace Player
} // namespace AccountProgression

namespace UnlockRequirements {
namespace RawConfig {
inline const BundleKey AccountLevel{"unlock/account/level"};
inline const BundleKey FactionName{"unlock/faction/name"};
inline const BundleKey FactionLevel{"unlock/faction/level"};
inline const BundleKey PriceCurrency{"unlock/price/currency"};
inline const BundleKey PriceAmount{"unlock/price/amount"};
} // namespace RawConfig

namespace IntermediateConfig {
inline const BundleKey Requirements{"unlockRequirements"};
inline const BundleKey Type{"type"};
// Has the same string as FactionLevel below, so one bundle can hold only one of the two levels: a
// second write would replace the first.
inline const BundleKey AccountLevel{"level"};
inline const BundleKey FactionName{"faction"};
inline const BundleKey FactionLevel{"level"};
inline const BundleKey CurrencyName{"currency"};
inline const BundleKey CurrencyAmount{"amount"};
} // namespace IntermediateConfig
} // namespace UnlockRequirements

namespace CurrencyShop {
namespace RawConfig {
// The raw packs have two blueprint ids, one for soft and one for hard. The intermediate form has a
// single blueprint id and a separate key for each kind of pack.
inline const BlueprintId SoftBlueprintId{"SoftPacksCurrencyShop"};
inline const BlueprintId HardBlueprintId{"HardPacksCurrencyShop"};
inline const BundleKey PackId{"Id"};
inline const BundleKey Reward{"Reward"};
inline const BundleKey Iap{"Iap"};
inline const BundleKey AppealLocalizedKey{"AppealLocalizedKey"};
inline const BundleKey HasHighlight{"HasHighlight"};
} // namespace RawConfig

namespace IntermediateConfig {
inline const BlueprintId ShopBlueprintId{"currency_shop"};
inline const BundleKey SoftPacks{"soft_packs"};
inline const BundleKey HardPacks{"hard_packs"};
inline const BundleKey Id{"id"};
inline const BundleKey Reward{"reward"};
inline const BundleKey Iap{"iap"};
inline const BundleKey PriceCurrencyName{"pc_name"};
inline const BundleKey PriceCurrencyAmount{"pc_amount"};
inline const BundleKey AppealLocalizedKey{"appeal_localized_key"};
inline const BundleKey HasHighlight{"has_highlight"};
} // namespace IntermediateConfig
} // namespace CurrencyShop

} // namespace Keys

} // namespace Qel::Lumo::Meta::Model
