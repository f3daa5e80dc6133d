/*
 * Works out which of the player's weekly calendars are unlocked, which have a reward to claim,
 * when the next time frame begins and which locked calendar comes next. These answers are computed
 * on each call from the facade's state, clock and active subscription. Visits are kept apart from
 * that, as tick counts in the preferences, and the notification check joins the two: a claimable
 * reward or no visit in the present frame.
 */
#include "client/meta/subscription_calendar_extensions.h"

#include <algorithm>

#include "base/text.h"
#include "client/meta/date_time_provider.h"
#include "client/meta/player_queries.h"
#include "platform/services/preferences.h"

namespace Qel::Lumo::Client::SubscriptionCalendarExtensions {

namespace {

bool StillMoves(const IPlayerManagerHighLevel& playerManager, const Model::PlayerWeeklyCalendar& calendar) {
    const Maybe<std::string>& event = calendar.Description().Event;
    return !calendar.IsCompleted() && (!event || PlayerManagerExtensions::EventIsActive(playerManager, *event));
}

/// Stable, so the player's order decides among calendars of one tier.
template <class TBefore>
Maybe<Model::PlayerWeeklyCalendar> FirstLocked(const IPlayerManagerHighLevel& playerManager, TBefore before) {
    // Pointers into the player's own list spare copying whole calendars for the sort and leave the
    // player's order untouched; only the answer is copied.
    std::vector<const Model::PlayerWeeklyCalendar*> ordered;
    for (const Model::PlayerWeeklyCalendar& calendar : AllCalendars(playerManager)) {
        ordered.push_back(&calendar);
    }
    // For tiers 2, none and 1 the priorities are 2, 0 and 1: std::less visits them as 0, 1, 2 and
    // std::greater as 2, 1, 0.
    std::ranges::stable_sort(ordered, [&](const auto* a, const auto* b) {
        return before(GetCalendarPriority(*a), GetCalendarPriority(*b));
    });
    for (const Model::PlayerWeeklyCalendar* calendar : ordered) {
        if (!IsCalendarUnlocked(playerManager, *calendar)) {
            return *calendar;
        }
    }
    return {};
}

} // namespace

const std::vector<Model::PlayerWeeklyCalendar>& AllCalendars(const IPlayerManagerHighLevel& playerManager) {
    return playerManager.PlayerState().WeeklyCalendars;
}

Maybe<Model::PlayerWeeklyCalendar> GetCalendar(const IPlayerManagerHighLevel& playerManager,
                                               std::string_view calendarId) {
    for (const Model::PlayerWeeklyCalendar& calendar : AllCalendars(playerManager)) {
        if (Text::EqualsIgnoreCase(calendar.Id(), calendarId)) {
            return calendar;
        }
    }
    return {};
}

// Tier numbers are not compared here. A calendar with a tier opens only if the bonuses of the
// active subscription grant this calendar's id, so a high tier alone is not enough.
bool IsCalendarUnlocked(const IPlayerManagerHighLevel& playerManager, const Model::PlayerWeeklyCalendar& calendar) {
    if (!calendar.Description().SubscriptionTier) {
        return true;
    }
    const Maybe<Model::ActiveSubscription> active = PlayerManagerExtensions::GetActiveSubscription(playerManager);
    return active && Model::HasWeeklyCalendarAccess(active->Bonuses, calendar.Id());
}

// An available reward cannot be claimed while the calendar is locked or once its event is no
// longer active.
bool CanClaimCalendarReward(const IPlayerManagerHighLevel& playerManager, const Model::PlayerWeeklyCalendar& calendar) {
    const Maybe<std::string>& event = calendar.Description().Event;
    return calendar.HasAvailableRewards() && IsCalendarUnlocked(playerManager, calendar) &&
           (!event || PlayerManagerExtensions::EventIsActive(playerManager, *event));
}

bool HasAnyCalendarReward(const IPlayerManagerHighLevel& playerManager) {
    return std::ranges::any_of(AllCalendars(playerManager), [&](const Model::PlayerWeeklyCalendar& calendar) {
        return CanClaimCalendarReward(playerManager, calendar);
    });
}

Maybe<DateTime> GetCalendarsUpdateDate(const IPlayerManagerHighLevel& playerManager) {
    Maybe<DateTime> earliest;
    for (const Model::PlayerWeeklyCalendar& calendar : AllCalendars(playerManager)) {
        if (StillMoves(playerManager, calendar)) {
            // May lie in the past, as it is not compared with the clock here;
            // GetTimeSpanToUpdateCalendars does that.
            const DateTime next = calendar.NextTimeFrameStartedAt();
            earliest = earliest ? std::min(*earliest, next) : next;
        }
    }
    return earliest;
}

Maybe<TimeSpan> GetTimeSpanToUpdateCalendars(const IPlayerManagerHighLevel& playerManager) {
    // Read once, so that all calendars are measured against the same instant.
    const DateTime now = playerManager.Now();
    Maybe<TimeSpan> nearest;
    for (const Model::PlayerWeeklyCalendar& calendar : AllCalendars(playerManager)) {
        const TimeSpan left = calendar.NextTimeFrameStartedAt() - now;
        // At 12:00, with dates at 11:00, 15:00 and 18:00, the first is dropped and the answer is 3
        // hours. A date exactly now is dropped too, so the result is above zero.
        if (StillMoves(playerManager, calendar) && left > TimeSpan::Zero()) {
            nearest = nearest ? std::min(*nearest, left) : left;
        }
    }
    return nearest;
}

int GetCalendarPriority(const Model::PlayerWeeklyCalendar& calendar) {
    return calendar.Description()
        .SubscriptionTier.Map([](Model::SubscriptionTier tier) { return static_cast<int>(tier); })
        .GetOrElse(0);
}

Maybe<Model::PlayerWeeklyCalendar> GetNextLockedCalendar(const IPlayerManagerHighLevel& playerManager) {
    return FirstLocked(playerManager, std::less<int>());
}

Maybe<Model::PlayerWeeklyCalendar> GetBetterCalendar(const IPlayerManagerHighLevel& playerManager) {
    return FirstLocked(playerManager, std::greater<int>());
}

} // namespace Qel::Lumo::Client::SubscriptionCalendarExtensions

namespace Qel::Lumo::Client {

namespace {

// Writing and reading a visit must build the same key, so both go through here.
std::string VisitKey(std::string_view id) {
    return std::string(VisitedCalendarsStorage::KeyPrefix) + std::string(id);
}

} // namespace

void VisitedCalendarsStorage::MarkCalendarVisited(std::string_view id) {
    // Saved before the event goes out, so a listener that asks WasCalendarVisited at once finds
    // the new visit.
    _preferences.SetString(VisitKey(id), std::to_string(_dateTimeProvider.Now().Ticks()));
    OnCalendarVisited.Dispatch(this);
}

bool VisitedCalendarsStorage::WasCalendarVisited(std::string_view id,
                                                 const Model::PlayerWeeklyCalendar& calendar) const {
    const std::string stored = _preferences.GetString(VisitKey(id));
    if (stored.empty()) {
        return false;
    }
    const std::optional<std::int64_t> ticks = Text::TryParseLong(stored);
    if (!ticks) {
        return false;
    }
    // The present frame began one frame length before the next one. If frames last a day and the
    // next starts on Tuesday at 00:00, a visit on Monday at 00:00 counts and one on Sunday at
    // 23:59 does not.
    const DateTime frameStart = calendar.NextTimeFrameStartedAt() - calendar.Description().TimeFrame;
    return *ticks >= frameStart.Ticks();
}

// A visit alone does not silence a calendar with a claimable reward; the notification stays until
// the reward can no longer be claimed.
bool CalendarNotificationsHelper::HasNotification(const Model::PlayerWeeklyCalendar& calendar) const {
    return SubscriptionCalendarExtensions::CanClaimCalendarReward(_playerManager, calendar) ||
           !_visitedCalendarsStorage.WasCalendarVisited(calendar.Id(), calendar);
}

} // namespace Qel::Lumo::Client
