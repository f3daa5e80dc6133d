/*
 * Runs the notification service and AttributionController over MobileServices, whose call log
 * records what is handed to the device's SDKs. The tests compare that log in order, so a call that
 * is refused, repeated or out of place shows up as a difference. Product prices come from a store
 * catalogue instead and fall back to an empty text.
 */
#include <gmock/gmock.h>

#include "base/clock.h"
#include "client/analytics/attribution_controller.h"
#include "client/analytics/notifications.h"
#include "support/log_guard.h"

namespace Qel::Lumo::Client {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// One text per call, the operation and then its name if it has one, so that ElementsAre can check
// the whole order at once.
std::vector<std::string> Operations(const SdkCallLog& calls) {
    std::vector<std::string> operations;
    for (const SdkCall& call : calls.All()) {
        operations.push_back(call.operation + (call.name.empty() ? "" : " " + call.name));
    }
    return operations;
}

TEST(LocalNotifications, ScheduleOnTheGeneralChannelAndRefuseThePast) {
    Testing::LogGuard log;
    ManualClock clock(DateTime(2026, 3, 2, 12));
    const ScopedClock usesClock(clock);
    MobileServices services;
    EngineMobileNotificationService notifications(*services.notifications);

    // Three hours behind the clock's 12:00, so it leaves only a log entry; the one for 14:00 is
    // sent.
    notifications.ScheduleNotification("notification_weekly_calendar_last_call", "Last call", DateTime(2026, 3, 2, 9));
    notifications.ScheduleNotification("notification_weekly_calendar_reward_available", "Claim it",
                                       DateTime(2026, 3, 2, 14));
    notifications.ClearAllScheduledNotifications();

    EXPECT_THAT(Operations(*services.calls),
                ElementsAre("notifications.RegisterChannel general_channel",
                            "notifications.Send notification_weekly_calendar_reward_available",
                            "notifications.CancelAllDisplayed", "notifications.CancelAllScheduled"));
    const SdkCall sent = services.calls->Of("notifications.Send").at(0);
    EXPECT_EQ(std::get<std::string>(*sent.Find("text")), "Claim it");
    EXPECT_EQ(std::get<std::int64_t>(*sent.Find("fireTime")), DateTime(2026, 3, 2, 14).Ticks());
    EXPECT_EQ(std::get<std::string>(*sent.Find("channel")), "general_channel");
    EXPECT_TRUE(log.Contains("Requested notification scheduling in the past. Aborting. NotificationId: "
                             "notification_weekly_calendar_last_call; Message: Last call;"));
    EXPECT_TRUE(log.Contains("All scheduled notifications are canceled"));
    EXPECT_EQ(notifications.GetLaunchNotificationId(), "");
}

TEST(AttributionController, StartsTheSdkOnceAndNeedsItStarted) {
    MobileServices services;
    AttributionController controller(*services.attribution, *services.store);
    // The inner catch checks the message and throws on, so that EXPECT_THROW can still check the
    // type.
    EXPECT_THROW(
        {
            try {
                controller.SetUserId("player-1");
            } catch (const InvalidOperationException& error) {
                EXPECT_STREQ(error.what(), "AttributionController not initialized yet.");
                throw;
            }
        },
        InvalidOperationException);
    controller.Initialize();
    controller.Initialize();
    // A blank id is refused before it reaches the SDK, so the log below holds only player-1; the
    // second Initialize adds nothing to it either.
    EXPECT_THROW(controller.SetUserId(" "), ArgumentException);
    controller.SetUserId("player-1");

    EXPECT_THAT(Operations(*services.calls), ElementsAre("attribution.Initialize", "attribution.SetUserId player-1"));
    EXPECT_EQ(AttributionPriceExtensions::GetProductPrice(controller, "com.lumo.gems_small"), "");
}

TEST(AttributionController, ShowsTheStoresPriceWhereItHasOne) {
    // Gives the three results a lookup can have: a product with a price, one without, and no
    // product at all. The last two both end as an empty price.
    struct Store final : IStoreCatalogue {
        Maybe<Product> FindProduct(const std::string& id) const override {
            if (id == "priced") {
                return Product{id, std::string("4,99 €")};
            }
            return id == "unpriced" ? Maybe<Product>(Product{id, {}}) : Maybe<Product>();
        }
    };
    MobileServices services;
    const Store store;
    AttributionController controller(*services.attribution, store);
    EXPECT_EQ(AttributionPriceExtensions::GetProductPrice(controller, "priced"), "4,99 €");
    EXPECT_EQ(AttributionPriceExtensions::GetProductPrice(controller, "unpriced"), "");
    EXPECT_EQ(AttributionPriceExtensions::GetProductPrice(controller, "unknown"), "");
}

} // namespace
} // namespace Qel::Lumo::Client
