/*
 * Runs the whole game through the RunningGame fixture and reads from the MobileServices call log
 * what start-up, analytics events and reminders hand to the SDKs. Each test first brings the game
 * up and only then looks up its services. The expected reminders are worked out anew from the
 * calendar's description and compared with those sent.
 */
#include <gmock/gmock.h>

#include "base/clock.h"
#include "client/analytics/ads.h"
#include "client/analytics/mobile_analytics.h"
#include "client/analytics/notifications.h"
#include "client/core/locked_content.h"
#include "client/support/running_game.h"
#include "meta_model/economy/lumo_player.h"
#include "meta_model/liveops/weekly_calendar.h"
#include "platform/services/mobile_services.h"

namespace Qel::Lumo::Client {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsSupersetOf;
using testing::SizeIs;

using GameSinks = RunningGame;

TEST_F(GameSinks, StartUpWaitsForNoSdkAndEveryEventReachesTheSdks) {
    Launch();
    // Any SDK that kept start-up waiting would cost it 8 s.
    ASSERT_TRUE(RunToState("LobbyState", 7));
    const SdkCallLog& calls = *World().Get<MobileServices>().calls;
    const std::string& playerId = Facade().PlayerState().Id();

    EXPECT_THAT(calls.NamesOf("analytics.LogEvent"),
                IsSupersetOf({IMobileAnalyticsSdk::AppOpenEvent, "app_init_step", "player_device", "loading_step"}));
    // Only the last id is compared, which leaves room for earlier ones during start-up.
    EXPECT_EQ(calls.NamesOf("analytics.SetUserId").back(), playerId);
    EXPECT_THAT(calls.Of("social.Initialize"), SizeIs(1));
    EXPECT_THAT(calls.Of("ads.InitializeSdk"), SizeIs(1));
    EXPECT_THAT(calls.NamesOf("attribution.SetUserId"), ElementsAre(playerId));
    EXPECT_THAT(calls.NamesOf("notifications.RegisterChannel"), ElementsAre("general_channel"));
    EXPECT_THAT(calls.Of("notifications.CancelAllScheduled"), SizeIs(1));

    Service<IAnalyticsClient>().CreateEvent("Account-Level-Up")->Set("new_level", 2).Complete();
    EXPECT_THAT(calls.NamesOf("push.SetUserId"), Contains(playerId));
    // The push SDK gets the name in lower case with underscores. ElementsAre allows no other
    // event, so those of start-up must not have been posted to it.
    EXPECT_THAT(calls.NamesOf("push.PostEvent"), ElementsAre("account_level_up"));
    EXPECT_THAT(analytics->Values("Account-Level-Up", "new_level"), ElementsAre("2"));
}

TEST_F(GameSinks, RemindsOfTheWeeklyCalendarOnTheDevice) {
    // A new player in the meta tutorial, which has not unlocked the calendar yet.
    Launch();
    // Set before the run to the lobby, so that the tutorial is in force there and the lock checked
    // below holds.
    for (GameEnvironment& environment : Settings().environments) {
        environment.skipMetaTutor = false;
    }
    ASSERT_TRUE(RunToLobby());
    const Model::PlayerWeeklyCalendar& calendar = Facade().PlayerState().WeeklyCalendars.at(0);
    const Model::WeeklyCalendarDescription& description = calendar.Description();
    ASSERT_TRUE(description.Notify1 && description.Notify2 && calendar.HasAvailableRewards());
    const DateTime next = calendar.NextTimeFrameStartedAt();

    auto& locks = Service<ITutorialLockedContentManager>();
    ASSERT_TRUE(locks.IsLocked(LockableContent::WeeklyCalendar));
    Service<INotificationsScheduler>().RescheduleNotifications();
    EXPECT_THAT(World().Get<MobileServices>().calls->Of("notifications.Send"), testing::IsEmpty());
    locks.Unlock(LockableContent::WeeklyCalendar);
    Service<INotificationsScheduler>().RescheduleNotifications();
    std::vector<std::pair<std::string, DateTime>> sent;
    for (const SdkCall& call : World().Get<MobileServices>().calls->Of("notifications.Send")) {
        sent.emplace_back(call.name, DateTime(std::get<std::int64_t>(*call.Find("fireTime"))));
    }
    // For example, with next at 00:00, a frame of 24 h, Notify1 of 1 h and Notify2 of 2 h, the
    // reminders are due at 22:00 the evening before, then at 01:00 and 22:00 that day.
    const std::vector<std::pair<std::string, DateTime>> reminders = {
        {NotificationsConsts::WeeklyCalendarLastCallNotificationId, next - *description.Notify2},
        {NotificationsConsts::WeeklyCalendarRewardAvailableNotificationId, next + *description.Notify1},
        {NotificationsConsts::WeeklyCalendarLastCallNotificationId,
         next + description.TimeFrame - *description.Notify2}};
    // Each reschedule cancels what was there, and what would have been shown in the past is left out.
    std::vector<std::pair<std::string, DateTime>> expected;
    std::ranges::copy_if(reminders, std::back_inserter(expected),
                         [](const auto& reminder) { return reminder.second > Clock::UtcNow(); });
    // Late in a frame the first reminder may already be past; the other two belong to the next
    // frame, so at least two must remain.
    ASSERT_GE(expected.size(), 2U);
    ASSERT_GE(sent.size(), expected.size());
    // The log keeps every send so far, so only its end is compared.
    EXPECT_EQ(std::vector(sent.end() - std::ssize(expected), sent.end()), expected);
    // One at start-up and one for each of the two calls above, the first of which cancels although
    // the calendar is still locked.
    EXPECT_THAT(World().Get<MobileServices>().calls->Of("notifications.CancelAllScheduled"), SizeIs(3));
}

TEST_F(GameSinks, RewardedVideosAreNotAvailable) {
    Start();
    IAdService& ads = Service<IAdService>();
    EXPECT_TRUE(ads.IsInitComplete());
    Routine video = ads.ShowReward();
    // Ends on its first update, so a caller that waits for the routine is not held up.
    EXPECT_TRUE(video.Update(0));
    EXPECT_EQ(ads.RewardAnswerType(), RewardAnswerTypes::NotAvailable);
}

} // namespace
} // namespace Qel::Lumo::Client
