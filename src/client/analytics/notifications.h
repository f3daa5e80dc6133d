#pragma once

#include <memory>
#include <string>

#include "client/core/localization/localization_manager.h"
#include "client/core/locked_content.h"
#include "client/meta/player_facade.h"
#include "platform/services/mobile_services.h"

namespace Qel::Lumo::Meta::Model {
class PlayerWeeklyCalendar;
}

namespace Qel::Lumo::Client {

namespace NotificationsConsts {
inline constexpr const char* WeeklyCalendarRewardAvailableNotificationId =
    "notification_weekly_calendar_reward_available";
inline constexpr const char* WeeklyCalendarLastCallNotificationId = "notification_weekly_calendar_last_call";

namespace Analytics {
inline constexpr const char* PushNotificationOpenEventName = "push_notification_open";
inline constexpr const char* PushNotificationOpenEventNotificationIdParam = "notification_id";
} // namespace Analytics
} // namespace NotificationsConsts

/// Reminders that the device shows at a time, even while the game is closed.
class INotificationService {
public:
    virtual ~INotificationService() = default;
    virtual void ScheduleNotification(const std::string& notificationId, const std::string& message,
                                      DateTime timeframe) = 0;
    /// Also those already shown.
    virtual void ClearAllScheduledNotifications() = 0;
    /// Of the reminder that opened the game; empty if none did.
    virtual std::string GetLaunchNotificationId() const = 0;
};

/// The device's own reminders. A time that has passed is refused with a line in the log.
class EngineMobileNotificationService final : public INotificationService {
public:
    /// The part of one kind of phone: its reminders go on one channel, and carry their id back when tapped.
    class AndroidService final : public INotificationService {
    public:
        static constexpr const char* NotificationChannelId = "general_channel";

        explicit AndroidService(ILocalNotifications& notifications);
        void ScheduleNotification(const std::string& notificationId, const std::string& message,
                                  DateTime timeframe) override;
        void ClearAllScheduledNotifications() override;
        std::string GetLaunchNotificationId() const override { return _notifications.LaunchIntentData(); }

    private:
        ILocalNotifications& _notifications;
    };

    explicit EngineMobileNotificationService(ILocalNotifications& notifications)
        : _platformSpecificService(std::make_unique<AndroidService>(notifications)) {}

    void ScheduleNotification(const std::string& notificationId, const std::string& message,
                              DateTime timeframe) override;
    void ClearAllScheduledNotifications() override;
    std::string GetLaunchNotificationId() const override { return _platformSpecificService->GetLaunchNotificationId(); }

private:
    std::unique_ptr<INotificationService> _platformSpecificService;
};

/// For a device without reminders.
class DumbNotificationService final : public INotificationService {
public:
    void ScheduleNotification(const std::string&, const std::string&, DateTime) override {}
    void ClearAllScheduledNotifications() override {}
    std::string GetLaunchNotificationId() const override { return {}; }
};

class INotificationsScheduler {
public:
    virtual ~INotificationsScheduler() = default;
    /// Replaces all reminders. A failure is only logged.
    virtual void RescheduleNotifications() = 0;
};

/// Has the device remind the player of the calendars' rewards.
class NotificationsScheduler final : public INotificationsScheduler {
public:
    NotificationsScheduler(IPlayerManagerHighLevel& playerManager, ILocalizationManager& localization,
                           ILockedContentManager& lockedContent, INotificationService& notifications)
        : _playerManager(playerManager), _localization(localization), _lockedContent(lockedContent),
          _notifications(notifications) {}

    void RescheduleNotifications() override;

private:
    void ScheduleCalendar(const Model::PlayerWeeklyCalendar& calendar);

    IPlayerManagerHighLevel& _playerManager;
    ILocalizationManager& _localization;
    ILockedContentManager& _lockedContent;
    INotificationService& _notifications;
};

namespace PushNotificationPayloadParser {
/// Throws for a payload that is not JSON.
Maybe<std::string> TryGetLaunchNotificationId(std::string_view payload);
} // namespace PushNotificationPayloadParser

} // namespace Qel::Lumo::Client
