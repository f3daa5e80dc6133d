#pragma once

#include "meta_engine/model/player.h"
#include "meta_model/config/lazy_bundle.h"
#include "meta_model/economy/shops/loot_box_description.h"

namespace Qel::Lumo::Meta::Model {

class IMetaAnalytics;
class LumoWallet;

/// What a slot with a daily limit still gives in its present window.
struct DailyLimitState {
    int TotalCount = 0;
    int AvailableFreeCount = 0;
    int AvailableAdCount = 0;
    DateTime NextResetAt;

    int TotalAvailableCount() const { return AvailableFreeCount + AvailableAdCount; }
};

/// What a purchase needs of the running command.
struct LootBoxPurchase {
    DateTime Now;
    LumoWallet& Wallet;
    IMetaAnalytics& Analytics;
    IRewardsGranter& RewardsGranter;
    Maybe<std::string> VideoAdTrackId;
};

/// One player's purchases in one slot.
class PlayerLootBoxShopSlot {
public:
    PlayerLootBoxShopSlot(std::shared_ptr<const LootBoxShopSlotDescription> description, const LazyBundle& shop)
        : _description(std::move(description)), _backedBundle(shop, _description->Id) {}

    const LootBoxShopSlotDescription& Description() const { return *_description; }
    const std::string& Id() const { return _description->Id; }
    DateTime DayStartedAt() const;
    /// With a daily limit, only those of the present window.
    int PurchasesCount() const;
    /// What the box with that number, counted from 1, opens.
    const RewardsContainer& ContainerOf(int purchaseNumber) const;
    /// None without a limit. A window begins with its first box, not on the clock.
    Maybe<DailyLimitState> DailyLimit(DateTime now) const;

    /// Buys and opens one box.
    void Buy(const LootBoxPurchase& purchase, Random& random, bool isFree) const;

private:
    std::shared_ptr<const LootBoxShopSlotDescription> _description;
    LazyBundle _backedBundle;
};

/// A player's side of the loot-box shop. It keeps the seed of the last purchase, so that screens can replay it.
class PlayerLootBoxShop {
public:
    PlayerLootBoxShop(const Player& player, std::shared_ptr<const LootBoxShopDescription> description);

    const LootBoxShopDescription& Description() const { return *_description; }
    const OrderedMap<std::string, PlayerLootBoxShopSlot>& Slots() const { return _slots; }
    const PlayerLootBoxShopSlot& GetSlot(const std::string& id) const;
    int Seed() const;
    int LastOpenedCount() const;

    /// Returns how many boxes were opened, the free ones included. The caller checks `amount`.
    int Buy(const std::string& slotId, int amount, const LootBoxPurchase& purchase) const;
    /// What each box of the last purchase gave. `slotId` must be the slot of that purchase.
    std::vector<RewardThings> GetLastGrantedRewardsInGroup(const std::string& slotId) const;
    RewardThings GetLastGrantedRewards(const std::string& slotId) const;

private:
    std::shared_ptr<const LootBoxShopDescription> _description;
    LazyBundle _backedBundle;
    OrderedMap<std::string, PlayerLootBoxShopSlot> _slots;
};

} // namespace Qel::Lumo::Meta::Model
