/*
 * Enters the account progression screen in a running game and compares its view models with the
 * experience granted, with rewards made by hand and with the highlighted menu tab. The helpers at
 * the top read nested models by id and key, so a test can follow the path from a tab or track down
 * to a single text. Experience is granted before the screen is entered, and the screen belongs to
 * the running game, so references to its parts must not outlive it.
 */
#include "client/app/states/lobby_state.h"
#include "client/gui/registry/gui_map.h"
#include "client/lobby/flow/account_progression_state.h"
#include "client/lobby/flow/lobby_fsm.h"
#include "client/lobby/hangar/hangar_navigation_widget.h"
#include "client/lobby/main/progression_screen.h"
#include "client/screens/content_highlight_controller.h"
#include "client/support/running_game.h"
#include "meta_model/commands/cheat_commands.h"
#include "meta_model/economy/lumo_player.h"
#include "meta_model/economy/price.h"
#include "platform/ui/label.h"

namespace Qel::Lumo::Client {
namespace {

// An unset text reads as empty, so a missing value fails a comparison instead of stopping the
// test.
std::string TextOf(const ModelsComponentContainer& model, const std::string& id) {
    return model.Get<ModelComponentText>(id).TextOrEmpty();
}

// The entry is dereferenced unchecked: the key has to be in the container, which the tests
// establish with Keys where it may vary.
const ModelsComponentContainer& Entry(const ModelsComponentContainer& model, const std::string& container,
                                      const std::string& key) {
    return *model.Get<ModelComponentDictionaryComponentsContainer>(container).Model[key];
}

// The tests compare the keys as a list, so their order counts as well.
std::vector<std::string> Keys(const ModelsComponentContainer& model, const std::string& container) {
    return model.Get<ModelComponentDictionaryComponentsContainer>(container).Model.Keys();
}

// Makes one group for each number, with that many entries. Amounts run on across groups, so each
// entry can be told by its own: {2, 1} gives 100 and 101 in the first group and 102 in the second.
Model::RewardsContainer Groups(std::initializer_list<int> entries) {
    Model::RewardsContainer container{.Id = "test_level"};
    int amount = 100;
    for (const int count : entries) {
        Model::RewardsGroup& group = container.Groups.emplace_back();
        for (int entry = 0; entry < count; ++entry) {
            group.Entries.push_back({.Thing = Model::RewardThingCurrency{Model::Currencies::Soft, amount++}});
        }
    }
    return container;
}

class Progression : public RunningGame {
protected:
    // Expects rather than asserts that the view came, because a function that returns a reference
    // cannot use ASSERT_TRUE.
    GuiControllerProgressionScreen& Enter() {
        Service<LobbyFsm>().ToState(LobbyStateId::AccountProgressionState);
        EXPECT_TRUE(RunUntil([&] { return View(GuiMap::AccountProgressionScreenMobile) != nullptr; }));
        RunFor(0.3F);
        // The cast to a reference throws if the lobby is in some other state, so a wrong screen is
        // never returned.
        return *dynamic_cast<AccountProgressionState&>(*Service<LobbyFsm>().Current()).Screen();
    }
};

// Vezavid at its fourth level of ten: its tab comes first and shows 4, the track has the levels 2 to 10 with those up
// to 4 reached, and selects the next one, 5. At the last level the track selects that level; counts are grouped.
TEST_F(Progression, TheTrackSelectsTheNextLevelToReachOrTheLastOne) {
    // The texts are kept as they are shown, with grouped digits. The number reached leaves out
    // level 1, which the track does not list: level 4 means 2, 3 and 4, so 3.
    struct Case {
        int exp;
        const char* level;
        const char* current;
        const char* next;
        const char* selected;
        int reached;
    };
    for (const Case& stage : {Case{600, "4", "600", "1,000", "5", 3}, Case{7000, "10", "6,300", "6,300", "10", 9}}) {
        SCOPED_TRACE(stage.exp);
        // Each pass has a data folder of its own, so the second starts from a new player and its
        // 7000 is not added to the 600 of the first.
        const TemporaryFolder folder;
        options.dataFolder = folder.Path();
        Start();
        ASSERT_TRUE(RunToLobbyState("MainScreenState"));
        RunFor(1); // for the main screen's own commands to end
        Await(Facade().ExecuteCommand(
            Model::GrantFactionExpCheatCommand::Create(Model::Faction::Vezavid, stage.exp, true)));

        GuiControllerProgressionScreen& screen = Enter();
        EXPECT_EQ(screen.Tabs().SelectedTabId(), "vezavid");
        EXPECT_EQ(Keys(screen.Tabs().SubModel(), "tabs"),
                  (std::vector<std::string>{"vezavid", "hermit", "empyreal", "account"}));
        const ModelsComponentContainer& tab = Entry(screen.Tabs().SubModel(), "tabs", "vezavid");
        EXPECT_EQ(TextOf(tab, "level"), stage.level);
        EXPECT_EQ(TextOf(tab, "progressionCountCurrent"), stage.current);
        EXPECT_EQ(TextOf(tab, "progressionCountMax"), stage.next);
        const ModelsComponentContainer& track = screen.RewardsWidget().SubModel();
        EXPECT_EQ(Keys(track, "items"), (std::vector<std::string>{"2", "3", "4", "5", "6", "7", "8", "9", "10"}));
        int received = 0;
        for (const std::string& key : Keys(track, "items")) {
            received += Entry(track, "items", key).Get<ModelComponentBool>("received").Value.Value() ? 1 : 0;
        }
        EXPECT_EQ(received, stage.reached);
        // The model and the label are both checked, so a value that is right but not bound to the
        // view is noticed.
        EXPECT_EQ(TextOf(screen.DetailRewards().SubModel(), "level"), stage.selected);
        EXPECT_EQ(
            View(GuiMap::AccountProgressionScreenMobile)->FindDescendant("Detail/Header/Level")->Find<Label>()->Text(),
            stage.selected);

        // Another tab rebuilds the track for its own progression.
        screen.Tabs().Select("hermit");
        // Hermit was granted nothing, so its next level is the first on the track. The details
        // change within Select, with no frame run between.
        EXPECT_EQ(TextOf(screen.DetailRewards().SubModel(), "level"), "2");
        // Ends the game while its data folder is still in scope; the references taken above are
        // dead from here on.
        game.reset();
    }
    // The account tab belongs to no faction, and asking for one throws.
    EXPECT_THROW(ProgressionConstants::Tabs::GetFaction("account"), NotImplementedException);
}

// One group gives one main reward, two give two, and more give the first and the others' entries in one list.
TEST_F(Progression, TheDetailsShowTheMainRewardsAndListTheRest) {
    Start();
    ASSERT_TRUE(RunToLobbyState("MainScreenState"));
    // The same component is synced for each case in turn, so the keys also show that the items of
    // the case before were removed.
    GuiControllerProgressionDetailRewardsComponent& detail = Enter().DetailRewards();
    const ModelsComponentContainer& model = detail.SubModel();
    const auto cases = {
        std::pair{Groups({1}), std::vector<std::string>{"mainReward_0"}},
        std::pair{Groups({1, 1}), std::vector<std::string>{"mainReward_0", "mainReward_1"}},
        std::pair{Groups({2, 1, 3, 2}), std::vector<std::string>{"mainReward_0", "rewardList"}},
    };
    for (const auto& [container, keys] : cases) {
        detail.Sync("hermit", container, 2, false);
        RunFor(0.2F);
        EXPECT_EQ(Keys(model, "items"), keys);
        // The level is passed counting from zero and shown counting from one: 2 becomes 3.
        EXPECT_EQ(TextOf(model, "level"), "3");
        EXPECT_EQ(TextOf(Entry(model, "items", "mainReward_0"), "viewDescription"),
                  "UI/Progression/Detail/DetailMainReward_Hermit");
    }
    // The model still holds the last case, {2, 1, 3, 2}. Its first group is the main reward, and
    // the other three are joined into 1 + 3 + 2 = 6 entries.
    const ModelsComponentContainer& list = Entry(model, "items", "rewardList");
    EXPECT_EQ(Keys(list, "items"), (std::vector<std::string>{"0", "1", "2", "3", "4", "5"}));
    // The first group took 100 and 101, so the list runs from 102 to 107 and its entry 5 is the
    // last.
    EXPECT_EQ(TextOf(Entry(list, "items", "5"), "count"), "107");
}

// The back button glows while the guidance points at another tab of the menu, and not for this one.
TEST_F(Progression, TheBackButtonGlowsWhileTheGuidancePointsElsewhere) {
    Start();
    ASSERT_TRUE(RunToLobbyState("MainScreenState"));
    GuiControllerHangarNavigationWidget& navigation = Enter().NavigationWidget();
    // This is the value that the guidance itself sets. The button follows it at once, so no frames
    // are run between the changes and the checks.
    auto& highlighted = Service<IContentHighlightController>().MenuTab();
    EXPECT_FALSE(navigation.IsBackButtonHighlighted());
    highlighted.Set(LobbyMenuTab::Hangar);
    EXPECT_TRUE(navigation.IsBackButtonHighlighted());
    highlighted.Set(LobbyMenuTab::AccountProgression);
    EXPECT_FALSE(navigation.IsBackButtonHighlighted());
    // An empty value means that no tab is pointed at, which must not count as another tab.
    highlighted.Set({});
    EXPECT_FALSE(navigation.IsBackButtonHighlighted());
    Click(GuiMap::AccountProgressionScreenMobile, "Navigation/Back");
    EXPECT_TRUE(RunToLobbyState("MainScreenState"));
    EXPECT_EQ(View(GuiMap::AccountProgressionScreenMobile), nullptr);
}

} // namespace
} // namespace Qel::Lumo::Client
