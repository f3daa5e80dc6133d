/*
 * Checks which lobby calendars are open, claimable, offered next or marked with a badge. The tests
 * build a MetaGame from the shipped configuration, often with YAML documents added, and ask the
 * calendar functions about an OfflinePlayer made from it. When a command changes the game, the
 * test makes a new OfflinePlayer before asking again. The visit tests add preferences, which
 * VisitedCalendarsStorage reads and writes and on which CalendarNotificationsHelper relies through
 * that storage.
 */
#include <gmock/gmock.h>

#include "client/lobby/guidance/attention_markers.h"
#include "client/meta/player_queries.h"
#include "client/meta/subscription_calendar_extensions.h"
#include "client/support/offline_player.h"
#include "meta_model/commands/cheat_commands.h"
#include "meta_model/economy/lumo_player.h"
#include "platform/services/preferences.h"

namespace Qel::Lumo::Client {
namespace {

using namespace SubscriptionCalendarExtensions;
using Testing::MetaGame;

/// A calendar of three days that gives a little silver each, of the given columns.
std::string Calendar(std::string_view id, std::string_view firstRowColumns = "") {
    // Doubled braces come out of Format as single ones, and the leading separator starts a new
    // YAML document, so results can be joined by plain concatenation. The extra columns land
    // inside the first row and must bring their own comma: ", SubscriptionTier: Tier2" gives
    // {Reward: calendar_silver, SubscriptionTier: Tier2}.
    return Format("\n---\n{{id: {0}, tags: [weekly_calendar], rows: [{{Reward: calendar_silver{1}}}, "
                  "{{Reward: calendar_silver}}, {{Reward: calendar_silver}}]}}",
                  id, firstRowColumns);
}

// The week must lie wholly before the MetaGame's time, since the tests use this event as one that
// has ended. It has no separator at its end because Calendar() begins with one.
const std::string OverFair = "{id: fair, tags: [event], rows: [{start: !utc 2025-12-01, end: !utc 2025-12-08}]}";

TEST(CalendarRules, TheNextUpdateIsTheNearestDayAheadOfACalendarThatStillMoves) {
    MetaGame shipped;
    const OfflinePlayer player(shipped);
    // The odd capitals are deliberate: the result is dereferenced at once, so the lookup has to
    // find the calendar whatever the case of its id.
    const Model::PlayerWeeklyCalendar general = *GetCalendar(player, "WEEKLY_calendar");
    const Model::PlayerWeeklyCalendar premium = *GetCalendar(player, "premium_calendar");
    ASSERT_FALSE(IsCalendarUnlocked(player, premium));
    // The locked calendar keeps a day long gone; it is no update, the general calendar's next day is.
    ASSERT_LT(premium.NextTimeFrameStartedAt(), player.Now());
    // The two functions differ here. The date takes the locked calendar's past day into account
    // and returns it, while the time span passes over that day and counts to the general calendar,
    // so it stays above zero.
    EXPECT_EQ(GetCalendarsUpdateDate(player), premium.NextTimeFrameStartedAt());
    EXPECT_EQ(GetTimeSpanToUpdateCalendars(player), general.NextTimeFrameStartedAt() - player.Now());
    EXPECT_GT(*GetTimeSpanToUpdateCalendars(player), TimeSpan::Zero());

    // The unlocked calendars bound to an event that is over: only the locked one is left, and it gives no update.
    MetaGame overAndLocked(OverFair + Calendar("weekly_calendar", ", eventId: fair") +
                           Calendar("season_calendar", ", eventId: fair"));
    // With no calendar left to wait for, the result is empty and not a span of zero, so callers
    // must check it before dereferencing.
    EXPECT_FALSE(GetTimeSpanToUpdateCalendars(OfflinePlayer(overAndLocked)));

    // Now the locked calendar is bound to the finished event too. That takes away the date as well
    // as the span, so a locked calendar supplies a date only while its event is not over.
    MetaGame allOver(OverFair + Calendar("weekly_calendar", ", eventId: fair") +
                     Calendar("season_calendar", ", eventId: fair") +
                     Calendar("premium_calendar", ", SubscriptionTier: Tier1, eventId: fair"));
    const OfflinePlayer over(allOver);
    EXPECT_FALSE(GetCalendarsUpdateDate(over));
    EXPECT_FALSE(GetTimeSpanToUpdateCalendars(over));
    EXPECT_FALSE(HasAnyCalendarReward(over));
    // An unknown id gives an empty result. The other tests dereference GetCalendar directly
    // because their ids are known to exist.
    EXPECT_FALSE(GetCalendar(over, "no_such_calendar"));
}

TEST(CalendarRules, LockedCalendarsAreOfferedByTierAndOpenedByTheSubscriptionThatNamesThem) {
    // Adds a second subscription, of Tier2, whose bonus names gold_calendar. With two locked
    // calendars of different tiers the test can tell the next one from the best one, and one
    // subscription's bonus from another's.
    MetaGame game("{id: elite, tags: [subscription], rows: [{tier: Tier2, additionalGold: 1, additionalSilver: 1, "
                  "bonusType: WeeklyCalendar, bonusValue: gold_calendar}]}" +
                  Calendar("gold_calendar", ", SubscriptionTier: Tier2"));
    {
        const OfflinePlayer player(game);
        // The next locked calendar is the nearest step up, the better one the highest. While both
        // are locked these are premium_calendar and gold_calendar; once premium_calendar opens,
        // both answers are gold_calendar.
        EXPECT_EQ(GetNextLockedCalendar(player)->Id(), "premium_calendar");
        EXPECT_EQ(GetBetterCalendar(player)->Id(), "gold_calendar");
        // The priority follows the tier: Tier2 gives 2, and the general weekly calendar gives 0.
        EXPECT_EQ(GetCalendarPriority(*GetCalendar(player, "gold_calendar")), 2);
        EXPECT_EQ(GetCalendarPriority(*GetCalendar(player, "weekly_calendar")), 0);
        EXPECT_TRUE(CanClaimCalendarReward(player, *GetCalendar(player, "weekly_calendar")));
        EXPECT_FALSE(CanClaimCalendarReward(player, *GetCalendar(player, "premium_calendar")));
    }
    // The shipped subscription opens "premium_calendar" only.
    game.Execute(Model::GrantFactionExpCheatCommand::Create(Model::Faction::Vezavid, 1600, false));
    const OfflinePlayer subscribed(game);
    // The subscription comes indirectly, from faction experience, so the test makes sure it is
    // active before drawing conclusions from what it unlocks.
    ASSERT_TRUE(PlayerManagerExtensions::HasActiveSubscription(subscribed));
    EXPECT_TRUE(IsCalendarUnlocked(subscribed, *GetCalendar(subscribed, "premium_calendar")));
    EXPECT_FALSE(IsCalendarUnlocked(subscribed, *GetCalendar(subscribed, "gold_calendar")));
    EXPECT_EQ(GetNextLockedCalendar(subscribed)->Id(), "gold_calendar");
    EXPECT_EQ(GetBetterCalendar(subscribed)->Id(), "gold_calendar");

    // An unlocked calendar is not kept: once the subscription ends, the same calendar is locked
    // again.
    game.Execute(Model::FinishSubscriptionCheatCommand{});
    const OfflinePlayer expired(game);
    EXPECT_FALSE(IsCalendarUnlocked(expired, *GetCalendar(expired, "premium_calendar")));
}

TEST(CalendarRules, AVisitCountsFromTheStartOfTheCalendarsDay) {
    MetaGame game;
    const OfflinePlayer player(game);
    const Model::PlayerWeeklyCalendar calendar = *GetCalendar(player, "weekly_calendar");
    // The start of the current calendar day is found backwards, from the start of the next one
    // less the length of a day. If the next day starts at 08:00 tomorrow and a day lasts 24 hours,
    // visits count from 08:00 today, not from midnight.
    const DateTime dayStart = calendar.NextTimeFrameStartedAt() - calendar.Description().TimeFrame;
    Platform::Preferences preferences;
    VisitedCalendarsStorage storage(preferences, player);
    const CalendarNotificationsHelper helper(player, storage);
    // Spelled out by hand instead of being asked from the storage, so a change in how keys are
    // built fails here.
    const std::string key = "WeeklyCalendar.LastVisitDate_weekly_calendar";
    int visits = 0;
    // A wrong sender adds 100 instead of 1, so the single check for 1 below proves both that the
    // event came once and that the storage sent it.
    storage.OnCalendarVisited.AddSubscription(
        [&](Sender sender, const GameEventArgs&) { visits += sender == &storage ? 1 : 100; });

    EXPECT_FALSE(storage.WasCalendarVisited("weekly_calendar", calendar));
    // The boundary is inclusive: a visit at the very first tick of the day counts, one tick
    // earlier belongs to the day before. Text that is not a number counts as no visit and must not
    // throw.
    const std::vector<std::pair<std::string, bool>> stored = {
        {std::to_string(dayStart.Ticks()), true},
        {std::to_string(dayStart.Ticks() - 1), false},
        {"yesterday", false},
    };
    for (const auto& [value, visited] : stored) {
        // The value is written past the storage, so WasCalendarVisited has to read the preferences
        // on every call; a cached answer would fail from the second entry on.
        preferences.SetString(key, value);
        EXPECT_EQ(storage.WasCalendarVisited("weekly_calendar", calendar), visited) << value;
    }
    // A reward to claim wants attention even after a visit.
    storage.MarkCalendarVisited("weekly_calendar");
    EXPECT_EQ(visits, 1);
    EXPECT_EQ(preferences.GetString(key), std::to_string(player.Now().Ticks()));
    EXPECT_TRUE(storage.WasCalendarVisited("weekly_calendar", calendar));
    EXPECT_TRUE(helper.HasNotification(calendar));
    // The locked calendar has nothing to claim, so its notification rests on the visit alone and
    // goes out once it is marked, unlike the weekly one above.
    const Model::PlayerWeeklyCalendar premium = *GetCalendar(player, "premium_calendar");
    EXPECT_TRUE(helper.HasNotification(premium));
    storage.MarkCalendarVisited("premium_calendar");
    EXPECT_FALSE(helper.HasNotification(premium));
}

// Not seen today is enough for the calendars' own screen to open on a calendar, but a badge asks nothing of a calendar
// whose event is over.
TEST(CalendarRules, ACalendarOfAnEventThatIsOverWearsNoBadgeThoughNeverSeen) {
    MetaGame game(OverFair + Calendar("weekly_calendar", ", eventId: fair") +
                  Calendar("premium_calendar", ", SubscriptionTier: Tier1"));
    const OfflinePlayer player(game);
    Platform::Preferences preferences;
    const VisitedCalendarsStorage storage(preferences, player);
    const CalendarNotificationsHelper helper(player, storage);
    // The locked one cannot be claimed either, but it is still there to be had.
    for (const auto& [id, badge] : {std::pair{"weekly_calendar", false}, std::pair{"premium_calendar", true}}) {
        SCOPED_TRACE(id);
        const Model::PlayerWeeklyCalendar calendar = *GetCalendar(player, id);
        // Neither calendar can be claimed, so a notification from the helper can come only from
        // the missing visit. The helper says yes to both; HasCalendarNotification then drops the
        // one whose event is over.
        ASSERT_FALSE(CanClaimCalendarReward(player, calendar));
        EXPECT_TRUE(helper.HasNotification(calendar));
        EXPECT_EQ(HasCalendarNotification(player, helper, calendar), badge);
    }
}

} // namespace
} // namespace Qel::Lumo::Client
