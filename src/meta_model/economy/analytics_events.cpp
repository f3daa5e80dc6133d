/*
 * Turns grants, shop purchases and return days into events for IMetaAnalytics. A grant or purchase
 * is gathered first: the Register calls append things to a list, and the builder's other calls set
 * attributes. TrackTo then writes the list as JSON and sends the event, so it has to come last.
 * Retention gathers nothing: it compares the player's dates with the last tracked day, which is
 * stored on the player.
 */
#include "meta_model/economy/analytics_events.h"

#include "meta_model/config/bundle_companion.h"
#include "meta_model/economy/lumo_player.h"

namespace Qel::Lumo::Meta::Model {
namespace {

std::string AsJson(const std::vector<RewardThingDto>& things) {
    return ToJson(things, {});
}

} // namespace

void RewardThingDto::Describe(Fields& fields) {
    fields("Category", Category);
    fields("Name", Name);
    fields("Quantity", Quantity);
}

RewardSource RewardSource::QuestsActivityReward(const PlayerActivityReward& activityReward) {
    return {"quests_activity_reward", activityReward.Description().Id, activityReward.GetCurrentState().TargetPoints};
}

RewardSource RewardSource::LeagueDivision(const LeaguesDivision& division) {
    return {"league_division", division.DivisionId.Value};
}

RewardSource RewardSource::WeeklyCalendar(const std::string& calendarId, int dayNumber) {
    // Days count from 1, so 0 and negative numbers throw before a source is built.
    if (dayNumber < 1) {
        throw ArgumentOutOfRangeException(Format("The value must be greater than 0 (dayNumber={0})", dayNumber));
    }
    return {"reward_calendar", calendarId, dayNumber};
}

// A slot with a price yields the void source, which makes RewardReceivedEvent::TrackTo send
// nothing. Only a free slot is reported as a reward.
RewardSource RewardSource::LootBoxShop(const LootBoxShopSlotDescription& slot) {
    return slot.Price ? Void() : RewardSource{"shop_reward", "free"};
}

void RewardReceivedEvent::RegisterGrantedCurrency(const Currency& currency, int amount) {
    _receivedThings.push_back({"currency", currency.Name(), amount});
}

void RewardReceivedEvent::RegisterGrantedFactionExp(Faction faction, int amount) {
    _receivedThings.push_back({"factionExp", faction.Name(), amount});
}

void RewardReceivedEvent::TrackTo(IMetaAnalytics& analytics) const {
    if (_source.IsVoid() || _receivedThings.empty()) {
        return;
    }
    const Bundle attributes(BundleSnapshot{
        {"source", _source.Source}, {"reward_id", _rewardContainerId}, {"reward", AsJson(_receivedThings)}});
    // Bundle can be changed through a const object, so the optional parameters are added after
    // construction.
    BundleCompanion::SetIfPresent(attributes, "source_param_string", _source.StringParam);
    BundleCompanion::SetIfPresent(attributes, "source_param_int", _source.IntParam);
    analytics.Track("reward_received", attributes);
}

ShopPurchaseEventBuilder& ShopPurchaseEventBuilder::Spent(std::string_view currency, int amount) {
    return With("currency", currency).With("value", amount).With("category", "buy");
}

ShopPurchaseEventBuilder& ShopPurchaseEventBuilder::SpentIap(std::string_view sku, std::string_view currencyCode,
                                                             double amount) {
    return With("currency", currencyCode).With("value", amount).With("category", "inapp").With("sku", sku);
}

ShopPurchaseEventBuilder& ShopPurchaseEventBuilder::PurchasedItem(const ItemDescription& description, bool isRented) {
    // Whatever lacks the weapon tag counts as a mech.
    return SubCategory(description.Base->HasTag(WeaponDescription::Tag) ? "weapon" : "mech")
        .ItemId(description.Id.Value())
        .With("access_type", isRented ? "subscription" : "default");
}

// Things other than currencies are skipped. Entries add up over calls, and a currency granted
// twice stays as two entries.
ShopPurchaseEventBuilder& ShopPurchaseEventBuilder::RegisterGrantedCurrencies(const RewardThings& things) {
    for (const RewardThing& thing : things) {
        if (const auto* money = std::get_if<RewardThingCurrency>(&thing)) {
            _rewards.push_back({"currency", money->Currency.Name(), money->Amount});
        }
    }
    return *this;
}

void ShopPurchaseEventBuilder::TrackTo(IMetaAnalytics& analytics) {
    // Without granted currencies the event has no reward key, rather than an empty list.
    if (!_rewards.empty()) {
        With("reward", AsJson(_rewards));
    }
    analytics.Track("shop_purchase", _eventAttributes);
}

ShopPurchaseEventBuilder& ShopPurchaseEventBuilder::With(const BundleKey& key, BundleValue value) {
    _eventAttributes.Set(key, std::move(value));
    return *this;
}

bool MarketingRetentionHandler::IsSignificantDay(int daysFromRegDate) {
    // Each day becomes part of an event name, so these must match the names from ret1d to ret30d
    // in MarketingEvents::AllEvents.
    constexpr std::array Days{1, 3, 7, 14, 30};
    return std::ranges::count(Days, daysFromRegDate) > 0;
}

void MarketingRetentionHandler::TrackSignificantRetentionDate(LumoPlayer& player) {
    const auto createdAt = player.CreatedAt();
    // An unknown creation date gives 0, which is not a significant day, so nothing is sent.
    // Calendar dates are compared, so 23:50 to 00:10 the next day counts as 1.
    const int days = createdAt ? (player.Now.Date() - createdAt->Date()).Days() : 0;
    // On day 7 with 3 stored, ret and ret7d are sent and 7 is stored. A second call that day finds
    // 7 and sends nothing.
    if (IsSignificantDay(days) && days != player.TrackedRetentionDay()) {
        player.Analytics.Track(MarketingEvents::Retention, Bundle(BundleSnapshot{{"day", days}}));
        player.Analytics.Track(Format("{0}{1}d", MarketingEvents::Retention, days), Bundle());
        player.SetTrackedRetentionDay(days);
    }
}

} // namespace Qel::Lumo::Meta::Model
