/*
 * Runs the real game and checks that the lobby's attention badges agree with the counts behind
 * them. Badges are looked up in the live scene by the id they follow, while counts are asked of
 * the marker service by way of a named resolver. Each test that looks at the screen first brings
 * up the lobby state that holds the badge, then runs the game briefly so the badge can catch up.
 * Player commands or a shop click then change the state, and the test reads the badge or the count
 * again. The last test builds track resolvers from YAML and calls them directly.
 */
#include "base/yaml.h"
#include "client/app/lobby_container.h"
#include "client/app/states/lobby_state.h"
#include "client/gui/registry/gui_map.h"
#include "client/lobby/flow/lobby_fsm.h"
#include "client/lobby/flow/weekly_calendar_state.h"
#include "client/lobby/guidance/attention_markers.h"
#include "client/lobby/shops/loot_boxes_shop.h"
#include "client/lobby/shops/loot_boxes_shop_view_service.h"
#include "client/lobby/shops/shop_opener_info.h"
#include "client/screens/lobby_state_ids.h"
#include "client/screens/quest_tab.h"
#include "client/support/running_game.h"
#include "meta_model/commands/cheat_commands.h"
#include "meta_model/commands/reward_commands.h"
#include "meta_model/economy/lumo_player.h"
#include "platform/assets/assets.h"
#include "platform/assets/content_reader.h"
#include "platform/ui/label.h"

namespace Qel::Lumo::Client {
namespace {

class AttentionMarkers : public RunningGame {
protected:
    /// The badge of the first shown view that follows this id; null when none does.
    SceneObject* Badge(const std::string& id) {
        for (AttentionMarkerIdTracker* tracker : World().FindAll<AttentionMarkerIdTracker>()) {
            // The id is wrapped in a Maybe because a tracker's own id is optional; one that has
            // none set simply does not match.
            if (tracker->TrackId.Value() == Maybe<std::string>(id)) {
                return tracker->Object().FindDescendant("Badge");
            }
        }
        return nullptr;
    }
    // False for an absent badge as well as for an inactive one. Where a test must know that the
    // badge exists but is dark, it asserts Badge(id) first, as the quest test does for "quests".
    bool Lit(const std::string& id) {
        SceneObject* badge = Badge(id);
        return badge != nullptr && badge->IsActive();
    }
};

TEST_F(AttentionMarkers, AClaimableQuestLightsItsCardItsTabAndTheMenuUntilItIsClaimed) {
    Start();
    ASSERT_TRUE(RunToLobbyState("MainScreenState"));
    RunFor(0.3F);
    ASSERT_NE(Badge("quests"), nullptr);
    EXPECT_FALSE(Lit("quests"));
    Await(Facade().ExecuteCommand(Model::CompleteQuestCheatCommand{{}, "main_first_battle"}));
    RunFor(0.1F);
    // The menu's count asks the quests' resolver from inside its own.
    EXPECT_TRUE(Lit("quests"));
    EXPECT_EQ(Badge("quests")->FindDescendant("Count")->Find<Label>()->Text(), "1");

    // The card's and tabs' badges are looked up only once the quest screen's view exists, which
    // may be some frames after the state change.
    Service<LobbyFsm>().ToState(LobbyStateId::QuestScreenState, Maybe<QuestTab>(QuestTab::Main()));
    ASSERT_TRUE(RunUntil([this] { return View(GuiMap::QuestsScreen) != nullptr; }));
    RunFor(0.3F);
    EXPECT_TRUE(Lit("main_first_battle"));
    EXPECT_TRUE(Lit("quests_window_main_tab"));
    // The finished quest belongs to the main tab, so this shows that a tab does not light for
    // another tab's quest.
    EXPECT_FALSE(Lit("quests_window_daily_tab"));

    Model::ClaimQuestRewardCommand claim;
    claim.QuestId = "main_first_battle";
    Await(Facade().ExecuteCommand(claim));
    RunFor(0.1F);
    // The quest screen is still open here, so its badges must go dark by following the player's
    // state, without being reopened.
    EXPECT_FALSE(Lit("main_first_battle"));
    EXPECT_FALSE(Lit("quests_window_main_tab"));
    Service<LobbyFsm>().ToState(LobbyStateId::MainScreenState);
    RunFor(0.5F);
    ASSERT_NE(Badge("quests"), nullptr);
    EXPECT_FALSE(Lit("quests"));
}

TEST_F(AttentionMarkers, ABadgeAsksOnlyARegisteredResolver) {
    Start();
    auto& service = Service<IAttentionMarkerService>();
    ASSERT_NE(service.FindResolver("Quests"), nullptr);
    EXPECT_EQ(service.FindResolver("Nobody"), nullptr);
    EXPECT_EQ(service.GetAttentionsCount(*service.FindResolver("Quests"), "no_such_id"), 0);
    // Answers 1 for every id, so a service that merely forwarded the question would return 1
    // instead of throwing. It is never registered.
    struct Stranger final : IAttentionMarkerResolver {
        int Get(const std::string&) const override { return 1; }
        void Inject(DiContainer&) override {}
        const std::string& Name() const override { return name; }
        std::string name = "Stranger";
    } stranger;
    EXPECT_THROW(static_cast<void>(service.GetAttentionsCount(stranger, "x")), Exception);
}

TEST_F(AttentionMarkers, TheShopsBadgesCountTheBoxesThatAreFreeOrForAVideoToday) {
    Start();
    ASSERT_TRUE(RunToLobbyState("MainScreenState"));
    RunFor(0.3F);
    auto& service = Service<IAttentionMarkerService>();
    const IAttentionMarkerResolver& chests = *service.FindResolver("Chests");
    // The free slot gives two boxes a day for nothing and three for a video; the others have no daily limit.
    EXPECT_EQ(service.GetAttentionsCount(chests, "free"), 5);
    EXPECT_EQ(service.GetAttentionsCount(chests, "gold"), 0);
    // The shop's total agrees with its slots: 5 from "free" and 0 from "gold".
    EXPECT_EQ(service.GetAttentionsCount(chests, "lootBoxes"), 5);
    EXPECT_TRUE(Lit("shopsHub"));
    EXPECT_EQ(Badge("shopsHub")->FindDescendant("Count")->Find<Label>()->Text(), "5");

    Service<LobbyFsm>().ToState(LobbyStateId::LootBoxesShopState, ShopOpenerInfo::ShopsHub());
    ASSERT_TRUE(RunUntil([this] { return View(GuiMap::LootBoxesShop) != nullptr; }));
    RunFor(0.3F);
    EXPECT_TRUE(Lit("free"));
    EXPECT_FALSE(Lit("gold"));
    // Raises the screen's buy event directly with the slot's id, in place of a click on the card.
    Service<LootBoxesShopViewService>().Screen()->OnBuyLootBoxClick.Dispatch(nullptr, std::string("free"));
    // The purchase takes some frames to reach the count. One of the 2 + 3 = 5 boxes is used up,
    // which leaves 4.
    ASSERT_TRUE(RunUntil([&] { return service.GetAttentionsCount(chests, "free") == 4; }));
    EXPECT_EQ(service.GetAttentionsCount(chests, "lootBoxes"), 4);
}

TEST_F(AttentionMarkers, NoBoxCountsWhileTheMetaTutorialRuns) {
    Launch();
    // Set between Launch and RunToLobby, so that the lobby is entered with the tutorial on. Every
    // environment is changed, so it does not matter which one the game uses.
    for (GameEnvironment& environment : Settings().environments) {
        environment.skipMetaTutor = false;
    }
    ASSERT_TRUE(RunToLobby());
    auto& service = Service<IAttentionMarkerService>();
    const IAttentionMarkerResolver& chests = *service.FindResolver("Chests");
    EXPECT_EQ(service.GetAttentionsCount(chests, "free"), 0);
    EXPECT_EQ(service.GetAttentionsCount(chests, "lootBoxes"), 0);
}

TEST_F(AttentionMarkers, EachCalendarTabFollowsItsOwnCalendar) {
    Start();
    ASSERT_TRUE(RunToLobbyState("MainScreenState"));
    Service<LobbyFsm>().ToState(LobbyStateId::WeeklyCalendarState,
                                WeeklyCalendarOpenData(true, "weekly_calendar", LobbyStateId::MainScreenState));
    ASSERT_TRUE(RunUntil([this] { return View(GuiMap::WeeklyCalendarScreen) != nullptr; }));
    RunFor(0.5F);
    auto& service = Service<IAttentionMarkerService>();
    const IAttentionMarkerResolver& calendars = *service.FindResolver("WeeklyCalendar");
    int tabs = 0;
    for (const Model::PlayerWeeklyCalendar& calendar : Facade().PlayerState().WeeklyCalendars) {
        SCOPED_TRACE(calendar.Id());
        // A calendar with no badge on the screen has nothing to compare.
        if (Badge(calendar.Id()) == nullptr) {
            continue;
        }
        ++tabs;
        // Compares the badge with the service in both directions, so the test does not depend on
        // which calendars can be claimed.
        EXPECT_EQ(Lit(calendar.Id()), service.GetAttentionsCount(calendars, calendar.Id()) > 0);
    }
    // Keeps the loop from passing without having compared anything; with two tabs, a badge
    // following the wrong calendar can also show up.
    EXPECT_GE(tabs, 2);
}

TEST_F(AttentionMarkers, TrackResolversAddTheTrackersOfAnIdToTheCallersList) {
    Start();
    ASSERT_TRUE(RunToLobbyState("MainScreenState"));
    auto& service = Service<IAttentionMarkerService>();
    ContentReader reader(World().Get<Assets>());
    DiContainer& lobby = game->Lobby()->Container()->Container();
    // Builds a resolver from the first YAML document, with "type" choosing the class, and injects
    // the lobby's services before anyone uses it.
    const auto read = [&reader, &lobby](const std::string& yaml) {
        auto resolver =
            FromDocument<Polymorphic<NewActionTrackerResolver>>(Yaml::ParseAll(yaml, "Track").at(0), reader.Options());
        resolver->Inject(lobby);
        return resolver;
    };
    const auto tree =
        read(R"({type: TreeTrackResolver, node: {id: all, actionTracker: {type: EmptyAttentionMarkerLogicNode},
        nodes: [{id: daily, actionTracker: {type: QuestAttentionMarkerLogicNodeByGroupType, questType: Daily},
                 nodes: [{id: activity, actionTracker: {type: ActivityRewardAttentionMarkerNode, questType: Daily}}]}]}})");
    const auto calendars = read("{type: DirectCalendarIdTrackResolver}");

    // Stands in the list beforehand, to prove that resolving appends to the caller's list and does
    // not replace it.
    struct Listed final : IAttentionMarkerTracker {
        int GetAttentionsCount() const override { return 0; }
    } listed;
    std::vector<IAttentionMarkerTracker*> trackers{&listed};
    EXPECT_TRUE(tree->TryResolveId("daily", trackers));
    // One entry was there already and "daily", which has the node "activity" beneath it, adds two:
    // 1 + 2 = 3.
    ASSERT_EQ(trackers.size(), 3U);
    EXPECT_EQ(trackers[0], &listed);
    // Summing the two new trackers leaves their order open, and ties the tree to the count that
    // the daily tab shows.
    EXPECT_EQ(trackers[1]->GetAttentionsCount() + trackers[2]->GetAttentionsCount(),
              service.GetAttentionsCount(*service.FindResolver("Quests"), "quests_window_daily_tab"));
    EXPECT_FALSE(tree->TryResolveId("weekly", trackers));
    // True means that the id is a calendar's, not that a tracker was added: the list still holds 3
    // entries at the end.
    EXPECT_TRUE(calendars->TryResolveId("weekly_calendar", trackers));
    EXPECT_FALSE(calendars->TryResolveId("daily", trackers));
    EXPECT_EQ(trackers.size(), 3U);
}

} // namespace
} // namespace Qel::Lumo::Client
