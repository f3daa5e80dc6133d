#include "base/scope_exit.h"
#include "client/app/lobby_container.h"
#include "client/app/states/lobby_state.h"
#include "client/core/settings/player_settings.h"
#include "client/gui/core/gui_manager_companion.h"
#include "client/gui/registry/gui_map.h"
#include "client/lobby/flow/change_nickname_controller.h"
#include "client/lobby/flow/faction_view_service.h"
#include "client/lobby/flow/lobby_fsm.h"
#include "client/lobby/main/drop_team_widget.h"
#include "client/lobby/main/main_screen.h"
#include "client/meta/player_queries.h"
#include "client/screens/reward_screen.h"
#include "client/screens/reward_screens_queue.h"
#include "client/screens/reward_view_descriptions.h"
#include "client/support/command_gate.h"
#include "client/support/pictured_game.h"
#include "client/support/running_battle.h"
#include "meta_model/commands/cheat_commands.h"
#include "meta_model/commands/reward_commands.h"
#include "meta_model/economy/lumo_player.h"
#include "platform/ui/canvas.h"
#include "platform/ui/controls/control.h"
#include "platform/ui/controls/input_field.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"

namespace Qel::Lumo::Client {
namespace {

using Home = RunningBattle;

TEST_F(Home, AFreshPlayerLandsOnTheMainScreenWithTheTeamOfTheCurrentFaction) {
    Start();
    ASSERT_TRUE(RunToLobbyState("MainScreenState"));
    RunFor(0.3F);
    ASSERT_NE(View(GuiMap::MainScreen), nullptr);
    ASSERT_NE(View(GuiMap::LobbyPlayerPanel), nullptr);
    ASSERT_NE(View(GuiMap::LobbyMenuScreen), nullptr);
}

/// The main screen, photographed as `PicturedGame` does.
using MainScreen = PicturedGame;

// The dialog lists the other factions first. Picking a faction that the player has not unlocked keeps the current
// one, which the server would refuse, and says why as the hangar's locked tab does: at which level the next faction
// opens. The selection stays open for another choice.
TEST_F(MainScreen, PickingALockedDropTeamKeepsTheCurrentFactionAndSaysWhenOneOpens) {
    Start();
    ASSERT_TRUE(RunToLobbyState("MainScreenState"));
    RunFor(0.3F);
    const Model::Faction current = Facade().PlayerState().CurrentFaction();
    Model::Faction locked = current;
    for (const Model::Faction faction : Model::Faction::All) {
        if (PlayerManagerFactionExtensions::IsFactionLocked(Facade(), faction)) {
            locked = faction;
            break;
        }
    }
    ASSERT_NE(locked, current) << "a fresh player has a locked faction";
    const Maybe<int> level = PlayerManagerFactionExtensions::GetNextFactionUnlockLevel(Facade());
    ASSERT_TRUE(level.HasValue());

    Click(GuiMap::MainScreen, "Card");
    ASSERT_TRUE(RunUntil([&] { return View(GuiMap::DropTeamSelectionDialog) != nullptr; }));
    RunFor(0.3F);
    // The first card is the first other faction's: the locked one.
    Click(GuiMap::DropTeamSelectionDialog, "Card");
    ASSERT_TRUE(RunUntil([&] { return View(GuiMap::LockedFactionInfoPopUp) != nullptr; }));
    RunFor(0.3F);
    const SceneObject& info = *View(GuiMap::LockedFactionInfoPopUp);
    EXPECT_EQ(info.FindDescendant("Faction")->Get<Label>().Text(), locked.Name());
    EXPECT_EQ(info.FindDescendant("Level/Value")->Get<Label>().Text(), ToText(*level + 1));
    EXPECT_NE(View(GuiMap::DropTeamSelectionDialog), nullptr);
    Photograph("drop_team_locked");
    auto& factions = game->Lobby()->Container()->Container().Resolve<FactionViewService>();
    EXPECT_EQ(factions.CurrentFaction().Value(), current);

    Click(GuiMap::LockedFactionInfoPopUp, "Close");
    ASSERT_TRUE(RunUntil([&] { return View(GuiMap::LockedFactionInfoPopUp) == nullptr; }));
    ASSERT_NE(View(GuiMap::DropTeamSelectionDialog), nullptr);
    Click(GuiMap::DropTeamSelectionDialog, "Close");
    ASSERT_TRUE(RunUntil([&] { return View(GuiMap::DropTeamSelectionDialog) == nullptr; }));
    RunFor(0.3F);
    EXPECT_EQ(factions.CurrentFaction().Value(), current);
    EXPECT_EQ(Facade().PlayerState().CurrentFaction(), current);
}

// The quest widget's card has a button of its own, which leads where a click on the card does: to the hangar, for a
// new player's quest to fight a battle.
TEST_F(Home, TheQuestWidgetsGoLeadsWhereTheQuestDoes) {
    Start();
    ASSERT_TRUE(RunToLobbyState("MainScreenState"));
    RunFor(0.3F);
    Click(GuiMap::MainScreen, "Go");
    EXPECT_TRUE(RunToLobbyState("HangarState"));
}

/// With LUMO_PICTURES set, photographs the reward screens of a chain.
class LevelUps : public PicturedGame {
protected:
    void RaiseVezavidTo(int level) {
        const int missing = Facade().PlayerState().AccountProgression[Model::Faction::Vezavid].ExpToLevel(level);
        Await(Facade().ExecuteCommand(
            Model::GrantFactionExpCheatCommand::Create(Model::Faction::Vezavid, missing, false)));
    }

    /// Claims every reward screen as it opens, and notes the level of each level-up screen, until none is left.
    std::vector<std::string> ClaimAll() {
        std::vector<std::string> levels;
        auto& queue = game->Lobby()->Container()->Container().Resolve<RewardScreensQueue>();
        EXPECT_TRUE(RunUntil([&] { return queue.HasScreensInQueue(); }));
        while (queue.HasScreensInQueue()) {
            if (!RunUntil([&] { return queue.OpenScreen() != nullptr || !queue.HasScreensInQueue(); })) {
                break;
            }
            GuiControllerRewardScreen* screen = queue.OpenScreen();
            if (!screen) {
                break;
            }
            const bool isLevelUp = View(GuiMap::RewardsScreens::LevelUp) != nullptr;
            const std::string path = isLevelUp ? GuiMap::RewardsScreens::LevelUp : GuiMap::RewardsScreens::Rewards;
            if (isLevelUp) {
                levels.push_back(screen->ViewModel().Get<ModelComponentText>("level").Text.Value().GetOrElse(""));
            }
            RunFor(0.1F);
            Click(path, "Skip");
            RunFor(0.1F);
            Click(path, "Claim");
            EXPECT_TRUE(RunUntil([&] { return queue.OpenScreen() != screen; }));
        }
        return levels;
    }
};

// A faction last viewed at 3 and now at 5, with the account fully viewed: one mark as seen, then the screens of 4 and
// 5, and nothing of the account's.
TEST_F(LevelUps, TheUnseenLevelsOfAFactionShowInOrderAfterOneMarkAsSeen) {
    std::shared_ptr<CommandGate> gate;
    options.interceptsLocalGateway = [&gate](std::shared_ptr<Engine::IGatewayTransport> server) {
        return gate = std::make_shared<CommandGate>(std::move(server));
    };
    Start();
    ASSERT_TRUE(RunToLobbyState("MainScreenState"));
    RunFor(0.3F);
    RaiseVezavidTo(3);
    ClaimAll();
    ASSERT_EQ(Facade().PlayerState().AccountProgression[Model::Faction::Vezavid].LastViewedLevelUp(), 3);

    // The account rises with its factions: its new levels are marked as seen while nobody shows them.
    LevelUpControllerSetup::SetDisableMessagesInCurrentSession(true);
    ScopeExit shows([] { LevelUpControllerSetup::SetDisableMessagesInCurrentSession(false); });
    RaiseVezavidTo(5);
    const int accountLevel = Facade().PlayerState().AccountProgression.Level();
    Await(Facade().ExecuteCommand(Model::SetLastViewedLevelUpCommand::ForAccount(accountLevel)));
    LevelUpControllerSetup::SetDisableMessagesInCurrentSession(false);
    ASSERT_EQ(Facade().PlayerState().AccountProgression.LastViewedLevelUp(), accountLevel);
    const int marks = gate->Sent("SetLastViewedLevelUpCommand");

    Await(Facade().ExecuteCommand(Model::GrantCurrencyCheatCommand{{}, "soft", 1}));
    const std::vector<std::string> levels = ClaimAll();
    EXPECT_THAT(levels, testing::ElementsAre("4", "5"));
    EXPECT_EQ(gate->Sent("SetLastViewedLevelUpCommand") - marks, 1);
    EXPECT_EQ(Facade().PlayerState().AccountProgression[Model::Faction::Vezavid].LastViewedLevelUp(), 5);
}

/// A row of balances that shows: the texts of its amounts, hard currency first, and the height of its middle.
struct ShownWallet {
    std::string path;
    std::vector<std::string> amounts;
    float height;
};

std::vector<ShownWallet> ShownWallets(SceneWorld& world) {
    const auto alphaOf = [](const SceneObject& object) {
        float alpha = 1;
        for (const SceneObject* up = &object; up != nullptr; up = up->Parent()) {
            if (const CanvasGroup* group = up->Find<CanvasGroup>()) {
                alpha *= group->Alpha();
            }
        }
        return alpha;
    };
    OrderedMap<const SceneObject*, ShownWallet> wallets;
    for (Label* label : world.FindAll<Label>()) {
        const SceneObject& amount = label->Object();
        const SceneObject* rows = amount.Parent() != nullptr ? amount.Parent()->Parent() : nullptr;
        if (amount.Name() != "Amount" || rows == nullptr || rows->Name() != "Rows" || alphaOf(amount) < 0.02F) {
            continue;
        }
        if (!wallets.Find(rows)) {
            wallets.Add(rows, {rows->Path(), {}, rows->Get<RectTransform>().ScreenRect().Center().y});
        }
        wallets.Find(rows)->amounts.push_back(label->Text());
    }
    std::vector<ShownWallet> shown;
    for (const auto& [rows, wallet] : wallets) {
        shown.push_back(wallet);
    }
    return shown;
}

// Faction levels with silver, some with an unlock, make a chain of level-up and reward screens, played through
// without a skip, over the main screen and over the quests. Their wallet goes on from one screen to the next: it
// climbs, one step a silver card, from before the first reward to the wallet after the last, shows on one screen at a
// time, and stands where the main screen's does. No other wallet shows beside it, neither the main screen's nor the
// one that a screen of the lobby opens above its own. No screen is drawn whole for a frame before it fades in.
TEST_F(LevelUps, TheWalletOfAChainOfRewardScreensOnlyClimbs) {
    Start();
    ASSERT_TRUE(RunToLobbyState("MainScreenState"));
    RunFor(0.3F);
    const std::vector<ShownWallet> lobbyWallets = ShownWallets(World());
    ASSERT_EQ(lobbyWallets.size(), 1U);
    const float mainHeight = lobbyWallets.front().height;

    const auto playChain = [&](int level, const std::string& over) {
        SCOPED_TRACE(over);
        RaiseVezavidTo(level);
        const int after = Facade().Wallet().Get(Model::Currencies::Soft);
        auto& queue = game->Lobby()->Container()->Container().Resolve<RewardScreensQueue>();
        ASSERT_TRUE(RunUntil([&] { return queue.HasScreensInQueue(); }));
        std::vector<int> steps;
        int screens = 0;
        std::set<float> heights;
        int framesWithTwo = 0;
        std::set<std::string> others;
        std::set<std::string> photographed;
        std::vector<float> firstAlphas;
        GuiControllerRewardScreen* open = nullptr;
        int openedAt = 0;
        for (int frame = 0; frame < 60 * 120 && queue.HasScreensInQueue(); ++frame) {
            RunFor(FrameSeconds);
            std::vector<std::string> shown;
            int rewardWallets = 0;
            for (const ShownWallet& wallet : ShownWallets(World())) {
                shown.push_back(wallet.path);
                if (wallet.path.find("GuiPopUp_") == std::string::npos) {
                    continue;
                }
                ++rewardWallets;
                heights.insert(wallet.height);
                const int soft = Text::TryParseInt(Text::Replace(wallet.amounts.back(), " ", "")).value_or(-1);
                if (steps.empty() || steps.back() != soft) {
                    steps.push_back(soft);
                }
                // Each kind of screen once, as its balances come up to count.
                const std::string picture =
                    (wallet.path.find("NewLevelRewards") != std::string::npos ? "reward_chain_level_up"
                                                                              : "reward_chain_rewards") +
                    (over == "main screen" ? "" : "_over_" + over);
                if (photographed.insert(picture).second) {
                    Photograph(picture);
                }
            }
            framesWithTwo += rewardWallets > 1 ? 1 : 0;
            if (rewardWallets > 0 && std::cmp_greater(shown.size(), rewardWallets)) {
                others.insert(shown.begin(), shown.end());
            }

            // Each screen is claimed once its show has played, so that its closing collects card by card.
            if (queue.OpenScreen() != open) {
                open = queue.OpenScreen();
                openedAt = frame;
                screens += open != nullptr ? 1 : 0;
                for (const char* path : {GuiMap::RewardsScreens::LevelUp, GuiMap::RewardsScreens::Rewards}) {
                    if (const SceneObject* view = open != nullptr ? View(path) : nullptr) {
                        firstAlphas.push_back(view->Get<CanvasGroup>().Alpha());
                    }
                }
            }
            if (open == nullptr || frame < openedAt + 10 ||
                open->ViewModel().Get<ModelComponentBool>("hasSkipAnimationButton").Value.Value()) {
                continue;
            }
            for (const char* path : {GuiMap::RewardsScreens::LevelUp, GuiMap::RewardsScreens::Rewards}) {
                const SceneObject* claim = View(path) != nullptr ? View(path)->FindDescendant("Claim") : nullptr;
                const Button* button = claim != nullptr ? claim->FindInChildren<Button>() : nullptr;
                if (button != nullptr && button->Interactable()) {
                    Click(path, "Claim");
                }
            }
        }
        ASSERT_FALSE(queue.HasScreensInQueue());
        EXPECT_GE(screens, 4) << "level-up screens and reward screens";
        EXPECT_GE(steps.size(), 4U) << "a step a silver card";
        EXPECT_TRUE(std::ranges::is_sorted(steps)) << testing::PrintToString(steps);
        EXPECT_EQ(steps.empty() ? 0 : steps.back(), after) << testing::PrintToString(steps);
        EXPECT_EQ(framesWithTwo, 0);
        EXPECT_THAT(others, testing::IsEmpty()) << "wallets shown beside the counting one";
        EXPECT_THAT(firstAlphas, testing::Each(testing::Lt(0.5F))) << "each screen fades in from its first frame";
        EXPECT_EQ(heights, std::set<float>{mainHeight}) << "every wallet in the top right corner";
        // The lobby's wallet is back once the chain is over.
        RunFor(0.5F);
        EXPECT_EQ(ShownWallets(World()).size(), 1U);
    };
    playChain(4, "main screen");
    Service<LobbyFsm>().ToState(LobbyStateId::QuestScreenState);
    ASSERT_TRUE(RunToLobbyState("QuestScreenState"));
    RunFor(0.3F);
    playChain(7, "quests");
}

/// Knows the look of no reward, so that every card fails to fill.
struct NoLooks final : IProgressionViewDescription {
    const ViewDescriptionComponent* TryGetAny(std::string_view, const Model::RewardsContainer*,
                                              const Model::RewardThing*) const override {
        return nullptr;
    }
    const ViewDescriptionComponent* TryGetAnyForContainer(std::string_view, const Model::RewardsContainer*,
                                                          const Model::RewardThing*, bool) const override {
        return nullptr;
    }
};

// A card that cannot be filled is logged and passed over: the show still ends with the claim button usable.
TEST_F(Home, ARewardThatCannotBeShownLeavesTheClaimButtonUsable) {
    Start();
    ASSERT_TRUE(RunToLobbyState("MainScreenState"));
    RunFor(0.3F);
    const auto screen = GuiManagerCompanion::CreateLobbyScreen<GuiControllerRewardScreen>(
        Service<IGuiManager>(), GuiMap::RewardsScreens::Rewards);
    screen->LoadResources(ResourcesContextsMap::Lobby);
    screen->SetProgressionDescription(std::make_shared<NoLooks>());
    const Model::RewardsContainer container =
        Model::RewardsContainer::Single("box", Model::RewardThingCurrency{Model::Currencies::Soft, 100});
    screen->InitRewards(RewardsCollection(container, {Model::RewardThingCurrency{Model::Currencies::Soft, 100},
                                                      Model::RewardThingFactionExp{Model::Faction::Hermit, 5}}),
                        WalletCache::Create(Facade()));
    RunFor(3);
    EXPECT_EQ(screen->Cards().size(), 2U);
    const auto* claim = View(GuiMap::RewardsScreens::Rewards)->FindDescendant("Claim")->Find<Button>();
    ASSERT_NE(claim, nullptr);
    EXPECT_TRUE(claim->Interactable());
    EXPECT_EQ(log.TakeErrors("Reward isn't supported yet"), 2);
    screen->Close();
}

// Skipped, the show is over: Claim leaves the screen at once. Unskipped, it first plays the cards out.
TEST_F(Home, SkipThenClaimLeavesTheRewardScreenAtOnce) {
    Start();
    ASSERT_TRUE(RunToLobbyState("MainScreenState"));
    RunFor(0.3F);
    auto& queue = game->Lobby()->Container()->Container().Resolve<RewardScreensQueue>();
    for (const bool skips : {true, false}) {
        SCOPED_TRACE(skips);
        const Model::RewardThings things{Model::RewardThingCurrency{Model::Currencies::Soft, 100},
                                         Model::RewardThingCurrency{Model::Currencies::Hard, 5}};
        queue.ShowRewards(Model::RewardsContainer::Single("box", things.front()), things,
                          WalletCache::Create(Facade()));
        ASSERT_TRUE(RunUntil([&] { return queue.OpenScreen() != nullptr; }));
        if (skips) {
            Click(GuiMap::RewardsScreens::Rewards, "Skip");
            RunFor(2 * FrameSeconds);
            EXPECT_EQ(queue.OpenScreen()->Cards().size(), 2U);
        } else {
            RunFor(3);
        }
        Click(GuiMap::RewardsScreens::Rewards, "Claim");
        RunFor(2 * FrameSeconds);
        EXPECT_EQ(View(GuiMap::RewardsScreens::Rewards) == nullptr, skips);
        ASSERT_TRUE(RunUntil([&] { return !queue.HasScreensInQueue(); }, 5));
        EXPECT_EQ(View(GuiMap::RewardsScreens::Rewards), nullptr);
    }
}

class Nickname : public RunningBattle {
protected:
    ChangeNicknameController& Controller() {
        return game->Lobby()->Container()->Container().Resolve<ChangeNicknameController>();
    }

    void TypeAndAccept(const std::string& name) {
        ASSERT_TRUE(RunUntil([&] { return View(GuiMap::ChangeNickname) != nullptr; }));
        RunFor(0.2F);
        View(GuiMap::ChangeNickname)
            ->FindDescendant("Name")
            ->FindInChildren<InputField>(Inactive::Include)
            ->SetText(name);
        Click(GuiMap::ChangeNickname, "Accept");
        RunFor(0.5F);
    }
};

// The stored name typed again between spaces changes nothing on the server and still closes the dialog.
TEST_F(Nickname, TheSameNameClosesWithoutACommandAndAnEmptyOneIsRefused) {
    Start();
    ASSERT_TRUE(RunToLobbyState("MainScreenState"));
    int closed = 0;
    int changed = 0;
    SubscribeAggregator events;
    events.ListenEvent(Controller().OnClose, [&] { ++closed; });
    events.ListenEvent(Controller().OnNickChanged, [&] { ++changed; });
    const std::string stored = Service<ManagerPlayerSettings>().NickName();

    Controller().ChangeNickName();
    TypeAndAccept("   ");
    EXPECT_NE(View(GuiMap::PopUpDialog), nullptr);
    EXPECT_TRUE(Controller().IsOpen());
    Click(GuiMap::PopUpDialog, "Action");
    RunFor(0.3F);

    TypeAndAccept("  " + stored + " ");
    EXPECT_FALSE(Controller().IsOpen());
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(changed, 0);
    EXPECT_EQ(Facade().PlayerState().Name(), stored);
}

// A new name reaches the server, and the panel shows it once the controller reports it.
TEST_F(Nickname, ANewNameIsSentAndShownOnThePanel) {
    Start();
    ASSERT_TRUE(RunToLobbyState("MainScreenState"));
    RunFor(0.3F);
    Click(GuiMap::LobbyPlayerPanel, "Info");
    TypeAndAccept("Ranger Five");
    ASSERT_TRUE(RunUntil([&] { return Facade().PlayerState().Name() == "Ranger Five"; }));
    EXPECT_EQ(Service<ManagerPlayerSettings>().NickName(), "Ranger Five");
    RunFor(0.2F);
    const auto* panel = game->Lobby()->Container()->Container().Resolve<LobbyPlayerPanelService>().Panel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->PlayerInfoWidget().SubModel().Get<ModelComponentText>("nickname").Text.Value(),
              Maybe<std::string>("Ranger Five"));
}

TEST(PlayerInfo, TheTagTakesTheFirstEightCharactersAndAnEmptyNameShowsNoLetter) {
    // Counted in characters, not bytes.
    const std::string longId = "\xC3\xA9"
                               "bcdefghij";
    EXPECT_EQ(MainScreenExtensions::Tag(longId), "#\xC3\xA9"
                                                 "bcdefgh");
    EXPECT_EQ(MainScreenExtensions::Tag("abc"), "#abc");
    EXPECT_EQ(MainScreenExtensions::FirstLetter(""), "");
    EXPECT_EQ(MainScreenExtensions::FirstLetter("\xC3\xA9"
                                                "lan"),
              "\xC3\xA9");
}

} // namespace
} // namespace Qel::Lumo::Client
