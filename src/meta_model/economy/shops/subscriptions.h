#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/enum_names.h"
#include "meta_engine/model/player.h"
#include "meta_model/config/lazy_bundle.h"

namespace Qel::Lumo::Meta::Model {

/// A higher tier is a better one.
enum class SubscriptionTier : std::int32_t { Tier1 = 1, Tier2 = 2 };
QEL_ENUM_NAMES(SubscriptionTier, Tier1, Tier2);

namespace SubscriptionTierHelper {

inline constexpr std::array All{SubscriptionTier::Tier1, SubscriptionTier::Tier2};

} // namespace SubscriptionTierHelper

/// Opens one more calendar.
struct AdditionalWeeklyCalendarBonus {
    std::string CalendarId;
};

/// Opens the quests for subscribers.
struct AdditionalQuestsBonus {};

/// Lets the player rent up to `Limit` of each robot and weapon.
struct RentContentBonus {
    int Limit = 0;
};

/// Keeps the calendar days that the player missed.
struct ContinuousWeeklyCalendar {};

/// A bonus of a newer configuration. It has no effect.
struct UnknownSubscriptionBonus {};

using SubscriptionBonus = std::variant<AdditionalWeeklyCalendarBonus, AdditionalQuestsBonus, RentContentBonus,
                                       ContinuousWeeklyCalendar, UnknownSubscriptionBonus>;
using SubscriptionBonuses = std::vector<SubscriptionBonus>;

bool HasWeeklyCalendarAccess(const SubscriptionBonuses& bonuses, std::string_view weeklyCalendarId);
bool HasContinuousWeeklyCalendar(const SubscriptionBonuses& bonuses);
bool HasAdditionalQuests(const SubscriptionBonuses& bonuses);
/// `limit` receives the first rent bonus's limit, or 0.
bool HasRentContent(const SubscriptionBonuses& bonuses, int& limit);

/// One kind of membership.
struct SubscriptionDescription {
    std::string Id;
    SubscriptionTier Tier = SubscriptionTier::Tier1;
    SubscriptionBonuses Bonuses;
    /// For display only.
    int AdditionalGold = 0;
    int AdditionalSilver = 0;
};

/// The configured subscriptions. A search gives null when nothing matches.
struct SubscriptionsCollection {
    std::vector<SubscriptionDescription> Entries;

    /// Ignores case.
    const SubscriptionDescription* FindById(std::string_view id) const;
    const SubscriptionDescription* FindByTier(SubscriptionTier tier) const;
};

/// The subscriptions that the platform's store lists.
struct SubscriptionsShop {
    /// One store product.
    struct Entry {
        SubscriptionDescription Subscription;
        TimeSpan Duration;
        std::string Sku;
        /// Sold only through an offer.
        bool IsOffer = false;
        /// A label for its card.
        Maybe<std::string> Value;
    };

    /// With this much time left, a subscription is no longer offered.
    Maybe<TimeSpan> MaxDuration;
    std::vector<Entry> Entries;

    /// Ignores case; null when there is none.
    const Entry* FindBySku(std::string_view sku) const;
};

/// A subscription as one player holds it.
struct ActiveSubscription {
    std::string Id;
    SubscriptionTier Tier = SubscriptionTier::Tier1;
    /// Inclusive.
    DateTime EndAt;
    SubscriptionBonuses Bonuses;
};

/// The one subscription that a player holds or held last.
class PlayerSubscriptions {
public:
    PlayerSubscriptions(const Player& player, std::shared_ptr<const SubscriptionsCollection> subscriptions);

    Maybe<ActiveSubscription> GetActiveSubscription(DateTime now) const;
    /// Whether or not it has ended.
    Maybe<ActiveSubscription> GetLastSubscription() const;
    bool HadSubscription() const;
    bool HasAdditionalQuestsBonus(DateTime now) const;

    /// Adds to the time of an equal or better tier, and replaces a worse one at once.
    void GrantSubscription(DateTime now, const SubscriptionDescription& subscription, TimeSpan duration);
    void GrantSubscription(DateTime now, const std::string& subscriptionId, TimeSpan duration);
    void SetActiveSubscription(const std::string& id, DateTime endAt);
    void FinishSubscription(DateTime now);

private:
    std::shared_ptr<const SubscriptionsCollection> _subscriptions;
    LazyBundle _backedBundle;
};

} // namespace Qel::Lumo::Meta::Model
