/*
 * Follows analytics events from the client through its sinks to the SDK calls they end in. An
 * event is built by name, given parameters and completed; each sink then decides for itself
 * whether to take it, how to rename it and which parameters to pass on. The local SDKs record
 * every call in one shared list, which the tests read back by operation name. The fixture sets up
 * the real client with the sink settings from the game's content, while the console sink and the
 * SDK's start are tested on their own.
 */
#include <gmock/gmock.h>

#include "base/clock.h"
#include "base/files.h"
#include "client/analytics/marketing_sinks.h"
#include "client/analytics/mobile_analytics.h"
#include "client/app/game_content.h"
#include "platform/assets/assets.h"
#include "platform/scene/scene_world.h"
#include "support/log_guard.h"

namespace Qel::Lumo::Client {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

/// The names of a call's parameters, in order.
std::vector<std::string> Names(const SdkCall& call) {
    std::vector<std::string> names;
    for (const auto& [name, value] : call.parameters) {
        names.push_back(name);
    }
    return names;
}

/// The real sinks over the local SDKs, which keep what they are told.
class Sinks : public testing::Test {
protected:
    // The assets must be installed before the client is created, because the sink settings are
    // loaded from the content folder. The client is the last member, so it is destroyed before the
    // world, the services, the session and the signal that it was created with.
    Sinks() {
        Assets& assets = Assets::Install(world, Files::ContentFolder(), GameContent());
        client = AnalyticsClientModule::CreateClient(
            true, {assets.Load<AnalyticsSinksSettings>(AnalyticsSinksSettings::Path), services, session, authorized});
    }

    std::vector<SdkCall> Calls(std::string_view operation) const { return services.calls->Of(operation); }
    std::vector<std::string> NamesOf(std::string_view operation) const { return services.calls->NamesOf(operation); }
    // The builder's Set calls chain, and Complete ends the chain; the tests read the recorded
    // calls after it.
    std::unique_ptr<Analytics::Client::IAnalyticsEventBuilder> Event(const std::string& name) const {
        return client->CreateEvent(name);
    }

    Testing::LogGuard log;
    SceneWorld world;
    MobileServices services;
    SessionManager session;
    Signal<const Model::LumoPlayer&> authorized;
    std::shared_ptr<Analytics::Client::AnalyticsClient> client;
};

TEST_F(Sinks, AppAnalyticsNumbersEveryEventAndCleansOnlyParameterNames) {
    client->SetGlobalProperty("environment", "Release");
    // The event's name goes out as it stands, while "tab-name %" becomes "tab_name_": the hyphen
    // turns into an underscore, and the space and percent sign together into one. A date is sent
    // as its 64-bit tick count.
    Event("shop-tab open")->Set("tab-name %", "hangar").Set("when", DateTime(2026, 2, 1)).Complete();
    // All three parameters become user properties, in the order in which they were set, but
    // battles and level_hermit are taken out of the event itself.
    Event("battle")->Set("battles", 4).Set("level_hermit", 2).Set("league_rating", 30).Complete();

    const auto events = Calls("analytics.LogEvent");
    ASSERT_THAT(events, SizeIs(2));
    EXPECT_EQ(events[0].name, "shop-tab open");
    EXPECT_THAT(Names(events[0]),
                ElementsAre("environment", "tab_name_", "when", "qel_event_number", "qel_session_id", "qel_funnel_id"));
    EXPECT_EQ(std::get<std::int64_t>(*events[0].Find("when")), DateTime(2026, 2, 1).Ticks());
    EXPECT_EQ(std::get<std::int64_t>(*events[0].Find("qel_event_number")), 1);
    EXPECT_EQ(std::get<std::string>(*events[0].Find("qel_session_id")), session.SessionId());
    EXPECT_EQ(std::get<std::int64_t>(*events[1].Find("qel_event_number")), 2);
    // The player's standing becomes user properties; of those, only the league goes with the event as well.
    EXPECT_THAT(Names(events[1]),
                ElementsAre("environment", "league_rating", "qel_event_number", "qel_session_id", "qel_funnel_id"));
    EXPECT_THAT(NamesOf("analytics.SetUserProperty"), ElementsAre("battles", "level_hermit", "league_rating"));
}

// The battle's end has as many figures of its own as the SDK leaves room for, once the name is known too.
TEST_F(Sinks, AppAnalyticsKeepsThePlayersNameAsAUserPropertyOutOfEveryEvent) {
    client->SetGlobalProperty(AnalyticsCompanion::PlayerNameProperty, "Ann");
    const auto event = Event("player_battle_finish");
    // The sink adds three parameters of its own: the event number, the session and the funnel.
    // With a limit of 25 that leaves 22 here, so the event is exactly full, and a player name sent
    // along would make it 26 and bring the warning.
    for (int i = 0; i < MobileAnalyticsAnalyticsStorage::MaxParametersCount - 3; ++i) {
        event->Set(Format("p{0}", i), i);
    }
    event->Complete();

    const auto events = Calls("analytics.LogEvent");
    EXPECT_THAT(events.at(0).parameters, SizeIs(MobileAnalyticsAnalyticsStorage::MaxParametersCount));
    EXPECT_THAT(Names(events.at(0)), testing::Not(testing::Contains("player_name")));
    const auto properties = Calls("analytics.SetUserProperty");
    ASSERT_THAT(properties, SizeIs(1));
    EXPECT_EQ(properties[0].name, "player_name");
    EXPECT_FALSE(log.Contains("Event parameters more then expected"));
}

TEST_F(Sinks, AppAnalyticsWarnsOfMoreParametersThanItTakesButSendsThemAll) {
    // The three parameters that the sink adds make these 25 and 26. The first is at the limit and
    // passes quietly; the second is one over, so it is logged, but nothing is cut from it.
    for (const int own : {22, 23}) {
        const auto event = Event(Format("wide{0}", own));
        for (int i = 0; i < own; ++i) {
            event->Set(Format("p{0}", i), i);
        }
        event->Complete();
    }
    const auto events = Calls("analytics.LogEvent");
    EXPECT_THAT(events[0].parameters, SizeIs(25));
    EXPECT_THAT(events[1].parameters, SizeIs(26));
    EXPECT_TRUE(
        log.Contains("Event parameters more then expected (event_name=wide23,params_count=26,max_params_count=25)"));
    EXPECT_FALSE(log.Contains("event_name=wide22"));
}

TEST_F(Sinks, AppAnalyticsTellsOfANewPlayerOnce) {
    client->SetGlobalProperty(AnalyticsCompanion::PlayerIdProperty, "player-1");
    Event("first")->Complete();
    Event("second")->Complete();
    // A changed id makes the sink announce the player again, so a second player_device comes
    // between "second" and "third". The event "second" got none, because the id was still the
    // same.
    client->SetGlobalProperty(AnalyticsCompanion::PlayerIdProperty, "player-2");
    Event("third")->Complete();

    EXPECT_THAT(NamesOf("analytics.SetUserId"), ElementsAre("player-1", "player-2"));
    EXPECT_THAT(NamesOf("analytics.SetCrashUserId"), ElementsAre("player-1", "player-2"));
    EXPECT_THAT(NamesOf("analytics.LogEvent"),
                ElementsAre("player_device", "first", "second", "player_device", "third"));
    const SdkCall device = Calls("analytics.LogEvent").at(0);
    EXPECT_THAT(Names(device),
                ElementsAre("graphics_device_name", "graphics_device_type", "graphics_memory_size", "processor_type",
                            "system_memory_size", "battery_level", "battery_status", "os"));
    // The id travels through the user id calls and is kept out of the events' own parameters.
    EXPECT_THAT(Names(Calls("analytics.LogEvent").at(1)), testing::Not(testing::Contains("id")));
}

TEST_F(Sinks, AttributionHearsOnlyOfMarketingMilestonesWithAllTheirParameters) {
    // Names are matched with their case, so "Battle10" below is passed over. A
    // player_battle_finish with 10 battles is not taken for the milestone either: the name
    // decides, not the figures. The flag arrives as the 32-bit number 1, while the score stays a
    // double.
    Event("battle10")->Set("first-win", true).Set("score", 1.5).Complete();
    Event("Battle10")->Complete();
    Event("player_battle_finish")->Set("battles", 10).Complete();

    const auto recorded = Calls("attribution.RecordEvent");
    ASSERT_THAT(NamesOf("attribution.RecordEvent"), ElementsAre("battle10"));
    EXPECT_THAT(Names(recorded[0]), ElementsAre("first_win", "score"));
    EXPECT_EQ(std::get<std::int32_t>(*recorded[0].Find("first_win")), 1);
    EXPECT_EQ(std::get<double>(*recorded[0].Find("score")), 1.5);
}

TEST_F(Sinks, AttributionLosesAnEventWhoseNamesCleanToOneButTheOthersGetIt) {
    // Both names clean to "a_b", which the attribution sink cannot hold twice, so it drops the
    // whole event rather than one value. The failure is logged once and stays within that sink:
    // app analytics still records the event.
    Event("ret1d")->Set("a-b", 1).Set("a_b", 2).Complete();
    EXPECT_THAT(Calls("attribution.RecordEvent"), IsEmpty());
    EXPECT_EQ(log.TakeErrors("Unexpected error on add event to analytics storage"), 1);
    EXPECT_THAT(NamesOf("analytics.LogEvent"), ElementsAre("ret1d"));
}

TEST_F(Sinks, TheSocialNetworkHearsOfFourMilestonesUnderItsOwnNames) {
    Event("core_tutorial_completed")->Complete();
    // Of the two levels the new one alone is sent, renamed to "Level". The day of ret7d is dropped
    // altogether, and the tutorial's event gains a "Success" that was not set here.
    Event("account_level_up")->Set("new_level", 7).Set("old_level", 6).Complete();
    Event("ret7d")->Set("day", 7).Complete();
    Event("battle10")->Complete();
    Event("battle5")->Complete();
    // The differing case keeps this out, as battle5 is kept out for not being among the four.
    Event("Account_Level_Up")->Set("new_level", 8).Complete();

    const auto sent = Calls("social.LogAppEvent");
    EXPECT_THAT(NamesOf("social.LogAppEvent"), ElementsAre("Complete tutorial", "Achieve level", "Ret7d", "Battle10"));
    EXPECT_EQ(std::get<bool>(*sent[0].Find("Success")), true);
    EXPECT_THAT(Names(sent[1]), ElementsAre("Level"));
    EXPECT_EQ(std::get<std::int32_t>(*sent[1].Find("Level")), 7);
    EXPECT_THAT(sent[2].parameters, IsEmpty());
    EXPECT_TRUE(log.Contains("(name=Achieve level,parameters=[Level: 7])"));
}

TEST_F(Sinks, PushTakesItsEventsInItsOwnFormWithTheirFewParameters) {
    client->SetGlobalProperty(AnalyticsCompanion::PlayerIdProperty, "player-1");
    client->SetGlobalProperty(AnalyticsCompanion::BattleCountProperty, 12);
    // Push does not take this event, and so has not been told the user id either; that call waits
    // for the first event it does take and is not repeated for the second.
    Event("shop_tab_open")->Complete();
    EXPECT_THAT(Calls("push.SetUserId"), IsEmpty());

    // Push lowers the case and turns hyphens into underscores before it matches, so this counts as
    // account_level_up. Each event has its own list of parameters: old_level and kills are
    // dropped, and the battle count, set as a global property, goes with the battle's end alone.
    Event("ACCOUNT-LEVEL-UP")->Set("new_level", 4).Set("old_level", 3).Complete();
    Event("player_battle_finish")->Set("kills", 3.0).Set("platform", "forged").Complete();

    EXPECT_THAT(NamesOf("push.SetUserId"), ElementsAre("player-1"));
    const auto posted = Calls("push.PostEvent");
    ASSERT_THAT(NamesOf("push.PostEvent"), ElementsAre("account_level_up", "player_battle_finish"));
    EXPECT_THAT(Names(posted[0]), ElementsAre("user_id", "new_level", "platform"));
    EXPECT_THAT(Names(posted[1]), ElementsAre("battles", "user_id", "platform"));
    // The device's value replaces the "forged" one that the event brought, so an event cannot set
    // its own platform.
    EXPECT_EQ(std::get<std::string>(*posted[1].Find("platform")), services.device.operatingSystem);
    EXPECT_EQ(std::get<std::int32_t>(*posted[1].Find("battles")), 12);
}

TEST(ConsoleSink, WritesEachEventWithItsParameters) {
    Testing::LogGuard log;
    AnalyticsToConsoleStorage console;
    // The event is made by hand and given straight to the sink, with no client in between to add
    // global properties, so the count of 2 is exact.
    AnalyticsEvent event{"battle", DateTime(2026, 1, 5), {}};
    event.Parameters.insert_or_assign("kills", 3);
    event.Parameters.insert_or_assign("map", std::string("Suburb"));
    console.AddEvent(event);
    EXPECT_TRUE(
        log.Contains("Analytics event: \n- name: battle [parameters_count=2]\n-- p.kills: 3\n-- p.map: Suburb"));
}

TEST(MobileAnalyticsStart, ReportsReadyOnceTheSdkHasAnswered) {
    Testing::LogGuard log;
    MobileServices services;
    const auto isReady = std::make_shared<bool>(false);
    Routine start = MobileAnalyticsModule::Initialize(services.analytics, "device-1", isReady);
    // The local SDK's answer is there by the first update, so the routine finishes at once. The
    // flag is shared, and the caller sees it change through its own pointer.
    EXPECT_TRUE(start.Update(0));
    EXPECT_TRUE(*isReady);
    EXPECT_THAT(services.calls->NamesOf("analytics.SetUserId"), ElementsAre("device-1"));
    EXPECT_THAT(services.calls->NamesOf("analytics.LogEvent"), ElementsAre(IMobileAnalyticsSdk::AppOpenEvent));
}

TEST(MobileAnalyticsStart, GivesUpAfterEightSecondsOfNoAnswer) {
    struct Mute final : IMobileAnalyticsSdk {
        // Keeps the callback without calling it, so the test can give the answer later, after the
        // wait has ended.
        void CheckAndFixDependencies(std::function<void(DependencyStatus)> later) override { answer = later; }
        std::string DefaultAppName() const override { return "mute"; }
        void SetAnalyticsCollectionEnabled(bool) override {}
        void LogEvent(const std::string&, const SdkParameters&) override {}
        void LogEvent(const std::string&) override {}
        void SetUserId(const std::string&) override {}
        void SetUserProperty(const std::string&, const std::string&) override {}
        bool IsCrashCollectionEnabled() const override { return false; }
        void SetCrashUserId(const std::string&) override {}
        void SetReportUncaughtExceptionsAsFatal(bool) override {}
        std::function<void(DependencyStatus)> answer;
    };
    Testing::LogGuard log;
    ManualClock clock;
    const ScopedClock usesClock(clock);
    const auto sdk = std::make_shared<Mute>();
    // Starts as true, so the false expected at the end has to be written by the start itself.
    const auto isReady = std::make_shared<bool>(true);
    Routine start = MobileAnalyticsModule::Initialize(sdk, "device-1", isReady);
    // The updates pass 0, so the waiting time must come from the clock: at 7.9 seconds the routine
    // still waits, at 8 it is done.
    EXPECT_FALSE(start.Update(0));
    clock.Advance(TimeSpan::FromSeconds(7.9));
    EXPECT_FALSE(start.Update(0));
    clock.Advance(TimeSpan::FromSeconds(0.1));
    EXPECT_TRUE(start.Update(0));
    EXPECT_FALSE(*isReady);

    // The answer arrives after the routine has finished. The callback must still be fit to call
    // then; it logs the failed status and leaves the flag false.
    sdk->answer(IMobileAnalyticsSdk::DependencyStatus::UnavailableMissing);
    EXPECT_FALSE(*isReady);
    EXPECT_EQ(log.TakeErrors("Could not resolve all app analytics dependencies (status=UnavailableMissing)"), 1);
}

} // namespace
} // namespace Qel::Lumo::Client
