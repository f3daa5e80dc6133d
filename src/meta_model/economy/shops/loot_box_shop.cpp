/*
 * Sells loot boxes and keeps the player's side of it in the player's items: a purchase count and
 * window start for each slot, and the seed and box count of the last purchase for the shop. Buying
 * draws all its boxes from one seeded Random, and the replay opens the same containers from the
 * same seed. Both must therefore go through the boxes in the same order and make the same draws.
 */
#include "meta_model/economy/shops/loot_box_shop.h"

#include "meta_model/config/bundle_companion.h"
#include "meta_model/economy/analytics_events.h"
#include "meta_model/economy/shops/loot_box_config.h"
#include "meta_model/economy/wallet.h"
#include "meta_model/economy/weighted_draw.h"
#include "meta_model/economy/within.h"

namespace Qel::Lumo::Meta::Model {
namespace {

const BundleKey SeedKey{"seed"};
const BundleKey LastOpenedCountKey{"lastOpenedCount"};
const BundleKey DayStartedAtKey{"day_started_at"};
const BundleKey PurchasesCountKey{"purchases"};

} // namespace

DateTime PlayerLootBoxShopSlot::DayStartedAt() const {
    // A slot with no stored start counts as started at the earliest date, so its window has long
    // ended and the full limit is available.
    return BundleValueProviderCompanion::FindAsDateTime(_backedBundle, DayStartedAtKey).GetOrElse(DateTime::MinValue());
}

int PlayerLootBoxShopSlot::PurchasesCount() const {
    return _backedBundle.GetAsInt(PurchasesCountKey, 0);
}

const RewardsContainer& PlayerLootBoxShopSlot::ContainerOf(int purchaseNumber) const {
    // Under a daily limit the numbering restarts with each window, so its first box opens
    // FirstReward again.
    return purchaseNumber == 1 && _description->FirstReward ? *_description->FirstReward : _description->Reward;
}

Maybe<DailyLimitState> PlayerLootBoxShopSlot::DailyLimit(DateTime now) const {
    return _description->DailyLimit.Map([&](const DailyLimitDescription& limit) -> DailyLimitState {
        const int total = limit.FreeCount + limit.AdCount;
        const DateTime windowEnd = DayStartedAt() + limit.TimeFrame;
        // At the exact end the old window still holds. Once it is over, the next reset is counted
        // from `now`, as if a box were bought at this moment.
        if (windowEnd < now) {
            return {total, limit.FreeCount, limit.AdCount, now + limit.TimeFrame};
        }
        // Purchases use up the free boxes first, however they were paid for. With 1 free, 2 for
        // advertisements and 2 bought, 0 free and 3 - 2 - 0 = 1 for an advertisement remain.
        const int free = std::max(limit.FreeCount - PurchasesCount(), 0);
        return {total, free, std::max(total - PurchasesCount() - free, 0), windowEnd};
    });
}

void PlayerLootBoxShopSlot::Buy(const LootBoxPurchase& purchase, Random& random, bool isFree) const {
    int number = PurchasesCount() + 1;
    if (const auto limit = DailyLimit(purchase.Now)) {
        Ensure::That(limit->TotalAvailableCount() > 0, "There are no more available purchases left");
        // A full allowance means that this box opens a new window. The count restarts at 1 even if
        // the ended window left a higher one in the bundle.
        if (limit->TotalAvailableCount() == limit->TotalCount) {
            _backedBundle.Set(DayStartedAtKey, purchase.Now);
            number = 1;
        }
    }
    _backedBundle.Set(PurchasesCountKey, number);

    ShopPurchaseEventBuilder event;
    event.SubCategory("token").LootBoxId(_description->Reward.Id);
    if (isFree || !_description->Price) {
        event.SpentNothing();
    } else {
        purchase.Wallet.Withdraw(*_description->Price, CurrencyMoveReason::BuyLootBoxInShop(_description->Rarity));
        event.Spent(*_description->Price);
    }
    if (purchase.VideoAdTrackId) {
        event.VideoAdTrackId(*purchase.VideoAdTrackId);
    }
    // Grant returns what the box gave, which the event has to include, so tracking comes last.
    event.RegisterGrantedCurrencies(purchase.RewardsGranter.Grant(ContainerOf(number), random));
    event.TrackTo(purchase.Analytics);
}

PlayerLootBoxShop::PlayerLootBoxShop(const Player& player, std::shared_ptr<const LootBoxShopDescription> description)
    : _description(std::move(description)),
      _backedBundle(player.Items(), ItemId(LootBoxShopConfig::DescriptionBlueprintId.Value())) {
    for (const auto& [id, slot] : _description->Slots) {
        _slots.try_emplace(id, Within(_description, slot), _backedBundle);
    }
}

const PlayerLootBoxShopSlot& PlayerLootBoxShop::GetSlot(const std::string& id) const {
    Ensure::That(_slots.contains(id), "Slot not found: id=" + id);
    return _slots.at(id);
}

int PlayerLootBoxShop::Seed() const {
    return _backedBundle.GetAsInt(SeedKey, 0);
}

int PlayerLootBoxShop::LastOpenedCount() const {
    return _backedBundle.GetAsInt(LastOpenedCountKey, 0);
}

int PlayerLootBoxShop::Buy(const std::string& slotId, int amount, const LootBoxPurchase& purchase) const {
    const PlayerLootBoxShopSlot& slot = GetSlot(slotId);
    const auto& everyNth = slot.Description().BuyXGetOneFree;
    // With 10 bought and one free for every 5, 10 + 10 / 5 = 12 boxes are opened. Integer division
    // drops an incomplete group: 9 bought give 1 free.
    const int opened = amount + (everyNth ? amount / *everyNth : 0);
    // The seed is stored first and read back for the draw, so the replay starts from the very same
    // value.
    _backedBundle.Set(SeedKey, FreshSeed());
    Random random(Seed());
    for (int box = 0; box < opened; ++box) {
        // The free boxes come last. They skip the payment but still count as purchases and against
        // the daily limit.
        slot.Buy(purchase, random, box >= amount);
    }
    _backedBundle.Set(LastOpenedCountKey, opened);
    return opened;
}

std::vector<RewardThings> PlayerLootBoxShop::GetLastGrantedRewardsInGroup(const std::string& slotId) const {
    const PlayerLootBoxShopSlot& slot = GetSlot(slotId);
    Random random(Seed());
    std::vector<RewardThings> boxes;
    // Recovers the purchase numbers from the slot's present count: with a count of 7 and 3 boxes
    // opened last, it opens numbers 5, 6 and 7. Nothing is granted or stored.
    for (int later = LastOpenedCount() - 1; later >= 0; --later) {
        boxes.push_back(slot.ContainerOf(slot.PurchasesCount() - later).Open(random));
    }
    return boxes;
}

RewardThings PlayerLootBoxShop::GetLastGrantedRewards(const std::string& slotId) const {
    // Picks the last box of the group, so it needs an earlier purchase.
    return At(GetLastGrantedRewardsInGroup(slotId), LastOpenedCount() - 1);
}

} // namespace Qel::Lumo::Meta::Model
