#pragma once

#include <string_view>
#include <vector>

#include "base/maybe.h"
#include "client/core/events/game_event.h"
#include "client/meta/player_facade.h"
#include "meta_model/liveops/weekly_calendar.h"

namespace Qel::Platform {
class Preferences;
}

namespace Qel::Lumo::Client {

class IDateTimeProvider;

/// What every calendar view asks of the player's weekly calendars. Searches keep the player's calendar order.
namespace SubscriptionCalendarExtensions {

const std::vector<Model::PlayerWeeklyCalendar>& AllCalendars(const IPlayerManagerHighLevel& playerManager);
/// Ignores case; none when no calendar has that id.
Maybe<Model::PlayerWeeklyCalendar> GetCalendar(const IPlayerManagerHighLevel& playerManager,
                                               std::string_view calendarId);
bool IsCalendarUnlocked(const IPlayerManagerHighLevel& playerManager, const Model::PlayerWeeklyCalendar& calendar);
bool CanClaimCalendarReward(const IPlayerManagerHighLevel& playerManager, const Model::PlayerWeeklyCalendar& calendar);
bool HasAnyCalendarReward(const IPlayerManagerHighLevel& playerManager);
/// The earliest start of a next day among the calendars that still move (not completed, no event or an active one);
/// none when every calendar is completed or bound to an event that is over.
Maybe<DateTime> GetCalendarsUpdateDate(const IPlayerManagerHighLevel& playerManager);
/// The time until the nearest of those dates that is still ahead; none when there is none. A date that has passed is
/// no update: a calendar the player cannot reach keeps its old date, and waiting for it would refresh again and again.
Maybe<TimeSpan> GetTimeSpanToUpdateCalendars(const IPlayerManagerHighLevel& playerManager);
/// 0 without a subscription tier, else the tier's number.
int GetCalendarPriority(const Model::PlayerWeeklyCalendar& calendar);
/// The first locked calendar of the lowest locked tier; none when all are unlocked.
Maybe<Model::PlayerWeeklyCalendar> GetNextLockedCalendar(const IPlayerManagerHighLevel& playerManager);
/// The first locked calendar of the highest locked tier; none when all are unlocked.
Maybe<Model::PlayerWeeklyCalendar> GetBetterCalendar(const IPlayerManagerHighLevel& playerManager);

} // namespace SubscriptionCalendarExtensions

/// When the player last looked at each calendar, kept on the device (not per player).
class VisitedCalendarsStorage {
public:
    static constexpr std::string_view KeyPrefix = "WeeklyCalendar.LastVisitDate_";

    VisitedCalendarsStorage(Platform::Preferences& preferences, const IDateTimeProvider& dateTimeProvider)
        : _preferences(preferences), _dateTimeProvider(dateTimeProvider) {}

    void MarkCalendarVisited(std::string_view id);
    /// Visited means seen since the calendar's current day began. A stored value that is no tick count is no visit.
    bool WasCalendarVisited(std::string_view id, const Model::PlayerWeeklyCalendar& calendar) const;

    GameEvent<> OnCalendarVisited;

private:
    Platform::Preferences& _preferences;
    const IDateTimeProvider& _dateTimeProvider;
};

/// Whether a calendar deserves the player's attention: a reward to claim, or not seen today.
class CalendarNotificationsHelper {
public:
    CalendarNotificationsHelper(const IPlayerManagerHighLevel& playerManager,
                                const VisitedCalendarsStorage& visitedCalendarsStorage)
        : _playerManager(playerManager), _visitedCalendarsStorage(visitedCalendarsStorage) {}

    bool HasNotification(const Model::PlayerWeeklyCalendar& calendar) const;

private:
    const IPlayerManagerHighLevel& _playerManager;
    const VisitedCalendarsStorage& _visitedCalendarsStorage;
};

} // namespace Qel::Lumo::Client
