/*
 * Rebuilds the device's reminders from the player's weekly calendars, and reads out of a push
 * payload which notification it names. Rescheduling clears what was there and then computes each
 * reminder's time and text from the current player state. A request first meets a check against
 * the UTC clock, and only then goes to the Android part, which sends it on one channel with its id
 * attached. The payload parser is separate from this path and keeps no state.
 */
#include "client/analytics/notifications.h"

#include "base/clock.h"
#include "base/document.h"
#include "client/core/localization/localization_extensions.h"
#include "meta_model/economy/lumo_player.h"
#include "shared/foundation/log.h"

namespace Qel::Lumo::Client {
namespace {

const Logger Log("Qel.Lumo.Client.Notifications.NotificationsScheduler");
const Logger ServiceLog("Qel.Lumo.Client.Notifications.EngineMobileNotificationService");

// Gives the same empty result for a null object, an object that is not a map, a missing member, a
// member that is not text and an empty text, so callers have one kind of absence to handle.
Maybe<std::string> TextOf(const Document* object, std::string_view name) {
    const Document* member = object != nullptr && object->IsMap() ? object->Find(name) : nullptr;
    return member != nullptr && member->IsText() && !member->AsText().empty() ? member->AsText() : Maybe<std::string>();
}

} // namespace

EngineMobileNotificationService::AndroidService::AndroidService(ILocalNotifications& notifications)
    : _notifications(notifications) {
    _notifications.RegisterChannel(
        {.id = NotificationChannelId, .name = "General", .description = "General game notifications", .importance = 3});
}

void EngineMobileNotificationService::AndroidService::ScheduleNotification(const std::string& notificationId,
                                                                           const std::string& message,
                                                                           DateTime timeframe) {
    // The id travels as intent data, which is where GetLaunchNotificationId looks for it after a
    // tap.
    _notifications.Send({.text = message, .fireTime = timeframe, .autoCancel = true, .intentData = notificationId},
                        NotificationChannelId);
}

void EngineMobileNotificationService::AndroidService::ClearAllScheduledNotifications() {
    _notifications.CancelAllDisplayed();
    _notifications.CancelAllScheduled();
}

void EngineMobileNotificationService::ScheduleNotification(const std::string& notificationId,
                                                           const std::string& message, DateTime timeframe) {
    const DateTime now = Clock::UtcNow();
    // The scheduler computes times without checking them and relies on this. With a notice of 3
    // hours and 2 hours left in the day, the reminder falls an hour ago and is dropped here.
    if (timeframe <= now) {
        ServiceLog.Info("Requested notification scheduling in the past. Aborting. NotificationId: {0}; Message: {1}; "
                        "RequestedDate(UTC): {2}; UtcNow: {3}",
                        notificationId, message, timeframe, now);
        return;
    }
    _platformSpecificService->ScheduleNotification(notificationId, message, timeframe);
    // The device keeps no time zone of its own here: its local time is UTC.
    ServiceLog.Info("Notification scheduled at {0} with message: '{1}'", timeframe, message);
}

void EngineMobileNotificationService::ClearAllScheduledNotifications() {
    _platformSpecificService->ClearAllScheduledNotifications();
    ServiceLog.Info("All scheduled notifications are canceled");
}

void NotificationsScheduler::RescheduleNotifications() {
    try {
        // Clearing comes before the lock check, so a player whose calendar is locked is left with
        // no reminders. If a later step throws, the old ones are already gone and those scheduled
        // so far stay.
        _notifications.ClearAllScheduledNotifications();
        if (_lockedContent.IsUnlocked(LockableContent::WeeklyCalendar)) {
            for (const Model::PlayerWeeklyCalendar& calendar : _playerManager.PlayerState().WeeklyCalendars) {
                ScheduleCalendar(calendar);
            }
        }
    } catch (...) {
        Log.Error(std::current_exception(), "Exception occured during notifications scheduling");
    }
}

void NotificationsScheduler::ScheduleCalendar(const Model::PlayerWeeklyCalendar& calendar) {
    const Model::WeeklyCalendarDescription& description = calendar.Description();
    const DateTime nextDay = calendar.NextTimeFrameStartedAt();
    // Schedules one reminder for each notice, counted back from the day's end: for an end at
    // 00:00, notices of 2 hours and 30 minutes fire at 22:00 and 23:30. The text names the notice,
    // which is the time left when the reminder appears, not when it is scheduled.
    const auto scheduleLastCall = [&](DateTime dayEnd) {
        for (const TimeSpan notice : description.Notify2) {
            const std::string left = LocalizationExtensions::GetTimerText(_localization, notice);
            _notifications.ScheduleNotification(
                NotificationsConsts::WeeklyCalendarLastCallNotificationId,
                _localization.GetTranslate("notification_message_weekly_calendar_last_call", left), dayEnd - notice);
        }
    };
    if (calendar.HasAvailableRewards()) {
        scheduleLastCall(nextDay);
    }
    if (description.Notify1) {
        _notifications.ScheduleNotification(
            NotificationsConsts::WeeklyCalendarRewardAvailableNotificationId,
            _localization.GetTranslate("notification_message_weekly_calendar_reward_available"),
            nextDay + *description.Notify1);
    }
    // The following time frame gets its last calls whether or not a reward is waiting now. If it
    // starts on Tuesday at 00:00 and lasts 24 hours, a 2-hour notice fires on Tuesday at 22:00.
    // Later frames get none until the next rescheduling.
    scheduleLastCall(nextDay + description.TimeFrame);
}

Maybe<std::string> PushNotificationPayloadParser::TryGetLaunchNotificationId(std::string_view payload) {
    constexpr std::string_view IdName = "notification_id";
    if (payload.empty()) {
        return {};
    }
    const Document root = Json::Parse(payload);
    if (const auto id = TextOf(root.Find("userdata"), IdName)) {
        return id;
    }
    // Here the user data is JSON kept as text inside the JSON, so it is parsed a second time, and
    // malformed inner text throws as well. This form is tried only when "userdata" gives no id.
    return TextOf(&root, "u").FlatMap([IdName](const std::string& text) {
        const Document userData = Json::Parse(text);
        return TextOf(&userData, IdName);
    });
}

} // namespace Qel::Lumo::Client
