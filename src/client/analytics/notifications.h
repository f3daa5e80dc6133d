#pragma once

#include <string>

#include "client/core/localization/localization_manager.h"
#include "client/core/locked_content.h"
#include "client/meta/player_facade.h"
#include "platform/services/mobile_services.h"

namespace Qel::Lumo::Meta::Model {
class PlayerWeeklyCalendar;
}

namespace Qel::Lumo::Client {

/// Has the device remind the player of the calendars' rewards.
class NotificationsScheduler {
public:
    static constexpr const char* WeeklyCalendarRewardAvailableNotificationId =
        "notification_weekly_calendar_reward_available";
    static constexpr const char* WeeklyCalendarLastCallNotificationId = "notification_weekly_calendar_last_call";

    NotificationsScheduler(IPlayerManagerHighLevel& playerManager, ILocalizationManager& localization,
                           ILockedContentManager& lockedContent, ILocalNotifications& notifications)
        : _playerManager(playerManager), _localization(localization), _lockedContent(lockedContent),
          _notifications(notifications) {}

    /// Replaces all reminders. A failure is only logged.
    void RescheduleNotifications();

private:
    void ScheduleCalendar(const Model::PlayerWeeklyCalendar& calendar);
    void ScheduleNotification(const std::string& id, const std::string& message, DateTime time);

    IPlayerManagerHighLevel& _playerManager;
    ILocalizationManager& _localization;
    ILockedContentManager& _lockedContent;
    ILocalNotifications& _notifications;
};

namespace PushNotificationPayloadParser {
/// Throws for a payload that is not JSON.
Maybe<std::string> TryGetLaunchNotificationId(std::string_view payload);
} // namespace PushNotificationPayloadParser

} // namespace Qel::Lumo::Client
