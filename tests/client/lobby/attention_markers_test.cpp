#include "client/app/states/lobby_state.h"
#include "client/gui/registry/gui_map.h"
#include "client/lobby/flow/lobby_fsm.h"
#include "client/lobby/flow/lobby_state_ids.h"
#include "client/lobby/guidance/attention_markers.h"
#include "client/lobby/main/quest_tab.h"
#include "client/support/running_game.h"
#include "meta_model/commands/cheat_commands.h"
#include "meta_model/commands/reward_commands.h"
#include "meta_model/economy/lumo_player.h"
#include "platform/ui/label.h"

namespace Qel::Lumo::Client {
namespace {

class AttentionMarkers : public RunningGame {
protected:
    /// The badge of the first shown view that follows this id; null when none does.
    SceneObject* Badge(const std::string& id) {
        for (AttentionMarkerIdTracker* tracker : World().FindAll<AttentionMarkerIdTracker>()) {
            if (tracker->TrackId.Value() == Maybe<std::string>(id)) {
                return tracker->Object().FindDescendant("Badge");
            }
        }
        return nullptr;
    }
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

    Service<LobbyFsm>().ToState(LobbyStateId::QuestScreenState, Maybe<QuestTab>(QuestTab::Main()));
    ASSERT_TRUE(RunUntil([this] { return View(GuiMap::QuestsScreen) != nullptr; }));
    RunFor(0.3F);
    EXPECT_TRUE(Lit("main_first_battle"));
    EXPECT_TRUE(Lit("quests_window_main_tab"));
    EXPECT_FALSE(Lit("quests_window_daily_tab"));

    Model::ClaimQuestRewardCommand claim;
    claim.QuestId = "main_first_battle";
    Await(Facade().ExecuteCommand(claim));
    RunFor(0.1F);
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
    struct Stranger final : IAttentionMarkerResolver {
        int Get(const std::string&) const override { return 1; }
        void Inject(DiContainer&) override {}
        const std::string& Name() const override { return name; }
        std::string name = "Stranger";
    } stranger;
    EXPECT_THROW(static_cast<void>(service.GetAttentionsCount(stranger, "x")), Exception);
}

} // namespace
} // namespace Qel::Lumo::Client
