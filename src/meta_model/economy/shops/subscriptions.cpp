/*
 * Answers what a list of bonuses grants, finds configured subscriptions and store products, and
 * keeps one player's subscription as an id and an end time in a bundle of the player's items. The
 * bundle holds no tier or bonuses: those are looked up in the configured collection on each read,
 * so they follow the configuration and not the moment of the grant. Both forms of granting end in
 * `SetActiveSubscription`, which overwrites the stored pair, so there is no history of earlier
 * subscriptions.
 */
#include "meta_model/economy/shops/subscriptions.h"

#include <algorithm>
#include <utility>

#include "meta_model/config/bundle_companion.h"
#include "meta_model/economy/sequences.h"

namespace Qel::Lumo::Meta::Model {

namespace {

const ItemId BackedItemId{"subscriptions"};
const BundleKey ExistedSubscriptionId{"subscription_id"};
const BundleKey ExistedSubscriptionEndAt{"end_at"};

// Gives the first bonus of the type, or null; later ones of the same type are not looked at. The
// pointer leads into `bonuses`, so it must not outlive that list or a change to it.
template <class TBonus>
const TBonus* FirstBonus(const SubscriptionBonuses& bonuses) {
    const auto found =
        std::ranges::find_if(bonuses, [](const auto& bonus) { return std::holds_alternative<TBonus>(bonus); });
    return found == bonuses.end() ? nullptr : &std::get<TBonus>(*found);
}

} // namespace

bool HasWeeklyCalendarAccess(const SubscriptionBonuses& bonuses, std::string_view weeklyCalendarId) {
    // Looks through the bonuses directly and not with `FirstBonus`, because a list may open
    // several calendars and the wanted one need not come first.
    return std::ranges::any_of(bonuses, [weeklyCalendarId](const SubscriptionBonus& bonus) {
        const auto* calendar = std::get_if<AdditionalWeeklyCalendarBonus>(&bonus);
        return calendar != nullptr && Text::EqualsIgnoreCase(calendar->CalendarId, weeklyCalendarId);
    });
}

bool HasContinuousWeeklyCalendar(const SubscriptionBonuses& bonuses) {
    return FirstBonus<ContinuousWeeklyCalendar>(bonuses) != nullptr;
}

bool HasAdditionalQuests(const SubscriptionBonuses& bonuses) {
    return FirstBonus<AdditionalQuestsBonus>(bonuses) != nullptr;
}

bool HasRentContent(const SubscriptionBonuses& bonuses, int& limit) {
    const auto* rent = FirstBonus<RentContentBonus>(bonuses);
    limit = rent != nullptr ? rent->Limit : 0;
    return rent != nullptr;
}

const SubscriptionDescription* SubscriptionsCollection::FindById(std::string_view id) const {
    return FindSingle(Entries, [id](const auto& entry) { return Text::EqualsIgnoreCase(entry.Id, id); });
}

const SubscriptionDescription* SubscriptionsCollection::FindByTier(SubscriptionTier tier) const {
    return FindSingle(Entries, [tier](const auto& entry) { return entry.Tier == tier; });
}

const SubscriptionsShop::Entry* SubscriptionsShop::FindBySku(std::string_view sku) const {
    return FindSingle(Entries, [sku](const Entry& entry) { return Text::EqualsIgnoreCase(entry.Sku, sku); });
}

PlayerSubscriptions::PlayerSubscriptions(const Player& player,
                                         std::shared_ptr<const SubscriptionsCollection> subscriptions)
    : _subscriptions(std::move(subscriptions)), _backedBundle(player.Items(), BackedItemId) {}

Maybe<ActiveSubscription> PlayerSubscriptions::GetActiveSubscription(DateTime now) const {
    auto last = GetLastSubscription();
    return last && last->EndAt >= now ? last : std::nullopt;
}

Maybe<ActiveSubscription> PlayerSubscriptions::GetLastSubscription() const {
    const auto endAt = BundleValueProviderCompanion::FindAsDateTime(_backedBundle, ExistedSubscriptionEndAt);
    const auto id = _backedBundle.FindAsString(ExistedSubscriptionId);
    // Both stored values and a configured description are needed. An id that the configuration no
    // longer has gives an empty result, though `HadSubscription` still returns true for it.
    const SubscriptionDescription* description = endAt && id ? _subscriptions->FindById(*id) : nullptr;
    if (description == nullptr) {
        return {};
    }
    return ActiveSubscription{description->Id, description->Tier, *endAt, description->Bonuses};
}

bool PlayerSubscriptions::HadSubscription() const {
    return _backedBundle.Contains(ExistedSubscriptionId);
}

bool PlayerSubscriptions::HasAdditionalQuestsBonus(DateTime now) const {
    const auto active = GetActiveSubscription(now);
    return active && HasAdditionalQuests(active->Bonuses);
}

void PlayerSubscriptions::GrantSubscription(DateTime now, const SubscriptionDescription& subscription,
                                            TimeSpan duration) {
    const auto active = GetActiveSubscription(now);
    // With Tier1 ending on day 10, 30 days of Tier1 granted on day 3 start at day 10 and end on
    // day 40. 30 days of Tier2 granted on day 3 start at once and end on day 33, and the 7 days
    // left of Tier1 are dropped.
    const DateTime start = active && active->Tier >= subscription.Tier ? active->EndAt : now;
    SetActiveSubscription(subscription.Id, start + duration);
}

void PlayerSubscriptions::GrantSubscription(DateTime now, const std::string& subscriptionId, TimeSpan duration) {
    const SubscriptionDescription* subscription = _subscriptions->FindById(subscriptionId);
    Ensure::That(subscription != nullptr, "Subscription not found: " + subscriptionId);
    GrantSubscription(now, *subscription, duration);
}

void PlayerSubscriptions::SetActiveSubscription(const std::string& id, DateTime endAt) {
    _backedBundle.Set(ExistedSubscriptionId, id);
    _backedBundle.Set(ExistedSubscriptionEndAt, endAt);
}

void PlayerSubscriptions::FinishSubscription(DateTime now) {
    // Moves only the end and keeps the id, so `HadSubscription` does not change and
    // `GetLastSubscription` can still describe what the player held.
    _backedBundle.Set(ExistedSubscriptionEndAt, now);
}

} // namespace Qel::Lumo::Meta::Model
