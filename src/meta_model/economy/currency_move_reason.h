/*
 * Offers static factories that wrap the cause of a currency move as an AnalyticsReason, so callers
 * pass ids and levels and need not know the attribute names.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "meta_model/economy/meta_analytics.h"
#include "meta_model/items/faction.h"
#include "meta_model/liveops/quests/quest_type.h"

namespace Qel::Lumo::Meta::Model {

// The fixed underlying type makes the enum complete here, so it can be passed by value without its
// full header. The definition has to repeat the same type.
enum class Rarity : std::int32_t;

/// Why currency entered or left the wallet.
class CurrencyMoveReason : public AnalyticsReason {
public:
    using AnalyticsReason::AnalyticsReason;

    static CurrencyMoveReason Null() { return {}; }
    static CurrencyMoveReason Generic(std::string_view id, std::string_view category,
                                      const Maybe<std::string>& subCategory = {});
    static CurrencyMoveReason BuyItem(const Blueprint& itemBlueprint);
    // An empty perk branch or level leaves its attribute out.
    static CurrencyMoveReason UpgradeItem(const Item& item, int newLevel, Maybe<int> perkBranch, Maybe<int> perkLevel);
    static CurrencyMoveReason Quest(std::string_view questId, QuestType questType);
    static CurrencyMoveReason Unlock(std::string_view id, std::string_view category);
    static CurrencyMoveReason UnlockFaction(Faction faction);
    static CurrencyMoveReason BuyLootBoxInShop(Rarity rarity);
    static CurrencyMoveReason CurrencyPack(std::string_view packId);
    static CurrencyMoveReason Iap(std::string_view productId);
};

} // namespace Qel::Lumo::Meta::Model
