#pragma once

#include "base/fields.h"
#include "meta_model/economy/meta_analytics.h"
#include "meta_model/economy/price.h"
#include "meta_model/economy/reward_source.h"
#include "meta_model/economy/reward_things.h"

namespace Qel::Lumo::Meta::Model {

class LumoPlayer;
struct ItemDescription;

/// One granted thing, as analytics lists it.
struct RewardThingDto {
    std::string Category;
    std::string Name;
    int Quantity = 0;

    void Describe(Fields& fields);
};

/// The event of one grant. An empty grant, or one from the void source, is not recorded.
class RewardReceivedEvent {
public:
    RewardReceivedEvent(RewardSource source, std::string rewardContainerId)
        : _source(std::move(source)), _rewardContainerId(std::move(rewardContainerId)) {}

    void RegisterGrantedCurrency(const Currency& currency, int amount);
    void RegisterGrantedFactionExp(Faction faction, int amount);
    void TrackTo(IMetaAnalytics& analytics) const;

private:
    RewardSource _source;
    std::string _rewardContainerId;
    std::vector<RewardThingDto> _receivedThings;
};

/// The event of one purchase. A later call overwrites what an earlier one said.
class ShopPurchaseEventBuilder {
public:
    ShopPurchaseEventBuilder& Spent(const Price& price) { return Spent(price.Currency.Name(), price.Amount); }
    ShopPurchaseEventBuilder& Spent(std::string_view currency, int amount);
    ShopPurchaseEventBuilder& SpentNothing() { return Spent("free", 0); }
    ShopPurchaseEventBuilder& SpentIap(std::string_view sku, std::string_view currencyCode, double amount);
    ShopPurchaseEventBuilder& PurchasedItem(const ItemDescription& description, bool isRented);
    ShopPurchaseEventBuilder& SubCategory(std::string_view subCategory) { return With("sub_category", subCategory); }
    ShopPurchaseEventBuilder& ItemId(std::string_view itemId) { return With("item_id", itemId); }
    ShopPurchaseEventBuilder& LootBoxId(std::string_view id) { return With("reward_id", id); }
    ShopPurchaseEventBuilder& VideoAdTrackId(std::string_view trackId) { return With("video_ad_track_id", trackId); }
    /// Lists the currencies among the things.
    ShopPurchaseEventBuilder& RegisterGrantedCurrencies(const RewardThings& things);
    void TrackTo(IMetaAnalytics& analytics);

private:
    ShopPurchaseEventBuilder& With(const BundleKey& key, BundleValue value);

    Bundle _eventAttributes;
    std::vector<RewardThingDto> _rewards;
};

/// The names of the events that screens report themselves.
namespace AnalyticsKeys {

namespace WindowResult {
inline constexpr std::string_view EventName = "window_result";
inline constexpr std::string_view WindowId = "window";
inline constexpr std::string_view Result = "result";
inline constexpr std::string_view TimeSpend = "time_spend";
} // namespace WindowResult

namespace ShopOpen {
inline constexpr std::string_view EventName = "shop_tab_open";
inline constexpr std::string_view ShopName = "tab";
inline constexpr std::string_view SourceName = "source";
} // namespace ShopOpen

} // namespace AnalyticsKeys

/// The events that install attribution is told of.
namespace MarketingEvents {

inline constexpr std::string_view CoreTutorialCompleted = "core_tutorial_completed";
inline constexpr std::string_view MatchPlayed = "battle";
inline constexpr std::string_view Retention = "ret";
inline constexpr std::string_view UpgradeCharacter = "upgrade_character";
inline constexpr std::string_view UpgradeWeapon = "upgrade_weapon";
inline constexpr std::array<std::string_view, 14> AllEvents{CoreTutorialCompleted,
                                                            MatchPlayed,
                                                            "battle1",
                                                            "battle3",
                                                            "battle5",
                                                            "battle10",
                                                            Retention,
                                                            "ret1d",
                                                            "ret3d",
                                                            "ret7d",
                                                            "ret14d",
                                                            "ret30d",
                                                            UpgradeCharacter,
                                                            UpgradeWeapon};

} // namespace MarketingEvents

namespace MarketingRetentionHandler {

bool IsSignificantDay(int daysFromRegDate);
/// Records, once, that the player came back on one of those days.
void TrackSignificantRetentionDate(LumoPlayer& player);

} // namespace MarketingRetentionHandler

} // namespace Qel::Lumo::Meta::Model
