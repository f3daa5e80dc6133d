#pragma once

#include <cstdint>
#include <string>

#include "base/ordered_map.h"
#include "meta_model/economy/price.h"
#include "meta_model/economy/rewards_container.h"

namespace Qel::Lumo::Meta::Model {

/// How precious a loot box looks.
enum class Rarity : std::int32_t { None, Tier1, Tier2, Tier3 };
QEL_ENUM_NAMES(Rarity, None, Tier1, Tier2, Tier3);

/// How many boxes a slot gives in one window.
struct DailyLimitDescription {
    static constexpr TimeSpan DefaultTimeFrame = TimeSpan::FromHours(24);

    int FreeCount = 0;
    /// Further boxes, paid for by watching an advertisement.
    int AdCount = 0;
    TimeSpan TimeFrame = DefaultTimeFrame;
};

/// One kind of box on sale.
struct LootBoxShopSlotDescription {
    std::string Id;
    Model::Rarity Rarity = Rarity::None;
    RewardsContainer Reward;
    /// Opened in place of `Reward` by the slot's purchase number 1.
    Maybe<RewardsContainer> FirstReward;
    int MaxAmountPerOnePurchase = 1;
    Maybe<int> BuyXGetOneFree;
    /// Of one box.
    Maybe<Model::Price> Price;
    Maybe<DailyLimitDescription> DailyLimit;
};

/// The slots of the loot-box shop, by id.
struct LootBoxShopDescription {
    OrderedMap<std::string, LootBoxShopSlotDescription> Slots;

    bool IsEnabled() const { return !Slots.empty(); }
};

} // namespace Qel::Lumo::Meta::Model
