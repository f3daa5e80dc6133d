/*
 * Builds the attributes that explain a currency move to analytics. Item moves go through
 * ItemAttributes, which reads the blueprint, and most others go through Generic, which takes plain
 * strings. Either way a bundle is filled first and the reason receives a snapshot of it.
 * UnlockFaction uses neither helper and carries the faction alone.
 */
#include "meta_model/economy/currency_move_reason.h"

#include "meta_model/config/bundle_companion.h"
#include "meta_model/economy/shops/loot_box_description.h"

namespace Qel::Lumo::Meta::Model {

namespace {

constexpr std::string_view Unknown = "unknown";

// Weapon is tried first, so a blueprint with both tags is a weapon. The views point at string
// literals and stay valid after the return.
std::string_view GetItemType(const Blueprint& blueprint) {
    for (const std::string_view type : {"weapon", "character"}) {
        if (blueprint.HasTag(Tag(type))) {
            return type;
        }
    }
    return Unknown;
}

std::string GetFaction(const Blueprint& blueprint) {
    const auto faction = Faction::Of(blueprint);
    return faction ? faction->Name() : std::string(Unknown);
}

Bundle ItemAttributes(const Blueprint& blueprint, std::string_view category) {
    return Bundle(BundleSnapshot{{"item_id", blueprint.Id().Value()},
                                 {"category", category},
                                 {"sub_category", GetItemType(blueprint)},
                                 {"faction", GetFaction(blueprint)}});
}

} // namespace

CurrencyMoveReason CurrencyMoveReason::Generic(std::string_view id, std::string_view category,
                                               const Maybe<std::string>& subCategory) {
    const Bundle attributes(BundleSnapshot{{"item_id", id}, {"category", category}});
    // Without a sub category the key is left out, whereas ItemAttributes writes unknown for a type
    // it cannot tell.
    BundleCompanion::SetIfPresent(attributes, "sub_category", subCategory);
    return CurrencyMoveReason(attributes.CreateSnapshot());
}

CurrencyMoveReason CurrencyMoveReason::BuyItem(const Blueprint& itemBlueprint) {
    return CurrencyMoveReason(ItemAttributes(itemBlueprint, "buy").CreateSnapshot());
}

CurrencyMoveReason CurrencyMoveReason::UpgradeItem(const Item& item, int newLevel, Maybe<int> perkBranch,
                                                   Maybe<int> perkLevel) {
    // The item must have a blueprint, as it is dereferenced here. The level and the perks have to
    // be set before the snapshot is taken.
    const Bundle attributes = ItemAttributes(*item.Blueprint(), "upgrade");
    attributes.Set("level", newLevel);
    BundleCompanion::SetIfPresent(attributes, "perk_branch", perkBranch);
    BundleCompanion::SetIfPresent(attributes, "perk_level", perkLevel);
    return CurrencyMoveReason(attributes.CreateSnapshot());
}

CurrencyMoveReason CurrencyMoveReason::Quest(std::string_view questId, QuestType questType) {
    return Generic(questId, "quest", AnalyticsNameOf(questType));
}

CurrencyMoveReason CurrencyMoveReason::Unlock(std::string_view id, std::string_view category) {
    // The category argument moves down to the sub category, because the main one is fixed: id x
    // with category mech gives item_id x, category unlock, sub_category mech.
    return Generic(id, "unlock", std::string(category));
}

CurrencyMoveReason CurrencyMoveReason::UnlockFaction(Faction faction) {
    return CurrencyMoveReason(BundleSnapshot{{"faction", faction.Name()}});
}

CurrencyMoveReason CurrencyMoveReason::BuyLootBoxInShop(Rarity rarity) {
    // The fixed word fills item_id and the rarity name fills category.
    return Generic("loot_box_shop", EnumName(rarity));
}

CurrencyMoveReason CurrencyMoveReason::CurrencyPack(std::string_view packId) {
    return Generic("currency_pack", packId);
}

CurrencyMoveReason CurrencyMoveReason::Iap(std::string_view productId) {
    return Generic("iap", productId);
}

} // namespace Qel::Lumo::Meta::Model
