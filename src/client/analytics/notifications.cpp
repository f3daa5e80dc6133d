#include "client/analytics/notifications.h"

#include "base/clock.h"
#include "base/document.h"
#include "client/core/localization/localization_extensions.h"
#include "meta_model/economy/lumo_player.h"
#include "shared/foundation/log.h"

namespace Qel::Lumo::Client {
namespace {

const Logger Log("Qel.Lumo.Client.Notifications.NotificationsScheduler");

Maybe<std::string> TextOf(const Document* object, std::string_view name) {
    const Document* member = object != nullptr && object->IsMap() ? object->Find(name) : nullptr;
    return member != nullptr && member->IsText() && !member->AsText().empty() ? member->AsText() : Maybe<std::string>();
}

} // namespace

void NotificationsScheduler::RescheduleNotifications() {
    try {
        _notifications.CancelAll();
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
    const auto scheduleLastCall = [&](DateTime dayEnd) {
        for (const TimeSpan notice : description.Notify2) {
            const std::string left = LocalizationExtensions::GetTimerText(_localization, notice);
            ScheduleNotification(WeeklyCalendarLastCallNotificationId,
                                 _localization.GetTranslate("notification_message_weekly_calendar_last_call", left),
                                 dayEnd - notice);
        }
    };
    if (calendar.HasAvailableRewards()) {
        scheduleLastCall(nextDay);
    }
    if (description.Notify1) {
        ScheduleNotification(WeeklyCalendarRewardAvailableNotificationId,
                             _localization.GetTranslate("notification_message_weekly_calendar_reward_available"),
                             nextDay + *description.Notify1);
    }
    scheduleLastCall(nextDay + description.TimeFrame);
}

void NotificationsScheduler::ScheduleNotification(const std::string& id, const std::string& message, DateTime time) {
    if (time > Clock::UtcNow()) {
        _notifications.Schedule(id, message, time);
    }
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
    return TextOf(&root, "u").FlatMap([IdName](const std::string& text) {
        const Document userData = Json::Parse(text);
        return TextOf(&userData, IdName);
    });
}

} // namespace Qel::Lumo::Client
