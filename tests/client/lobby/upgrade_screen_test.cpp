#include "client/app/states/lobby_state.h"
#include "client/core/localization/localization_manager.h"
#include "client/gui/core/gui_setup.h"
#include "client/gui/registry/gui_map.h"
#include "client/lobby/flow/hangar_drop_team_overview_state.h"
#include "client/lobby/flow/hangar_model.h"
#include "client/lobby/flow/hangar_overview_selected_character_state.h"
#include "client/lobby/flow/hangar_state.h"
#include "client/lobby/flow/lobby_fsm.h"
#include "client/lobby/flow/upgrade_item_states.h"
#include "client/support/gui_stage.h"
#include "client/support/pictured_game.h"
#include "meta_model/commands/cheat_commands.h"
#include "meta_model/commands/hangar_commands.h"
#include "meta_model/economy/lumo_player.h"
#include "meta_model/economy/price.h"
#include "meta_model/items/upgrade_tokens.h"
#include "platform/ui/canvas.h"
#include "platform/ui/controls/control.h"
#include "platform/ui/label.h"

namespace Qel::Lumo::Client {
namespace {

constexpr const char* Screen = GuiMap::Upgrades::UpgradeScreen;
constexpr const char* Confirmation = GuiMap::Upgrades::UpgradeConfirmationDialog;
constexpr const char* FirstBranch = "Content/Branches/First";
constexpr const char* SecondBranch = "Content/Branches/Second";

/// A robot of the player's current faction on the upgrade screen, opened from the hangar as its screens open it. With
/// LUMO_PICTURES set to a folder the game has a window of LUMO_PICTURE_SIZE ("1280x720" unless told) and photographs
/// what it shows.
class UpgradeScreen : public PicturedGame {
protected:
    void SetUp() override {
        Start();
        ASSERT_TRUE(RunToLobbyState("MainScreenState"));
        Grant(Model::Currencies::Soft, 100'000);
        const auto robots = Facade().PlayerState().Characters.GetCharactersOf(Facade().PlayerState().CurrentFaction());
        ASSERT_GE(robots.size(), 2U);
        robot = robots[0].Id();
        other = robots[1].Id();
        token = Model::UpgradeTokens::CurrencyOf(Facade().PlayerState().CurrentFaction(),
                                                 Model::ProgressionType::Character);
    }

    void Grant(const Engine::Currency& currency, int amount) {
        Await(Facade().ExecuteCommand(Model::GrantCurrencyCheatCommand{{}, currency.Name(), amount}));
    }

    /// Raises the robot through these levels' branches (0 for none), paying with tokens granted for it.
    void Raise(const Engine::ItemId& id, const std::vector<int>& branches) {
        for (const int branch : branches) {
            const auto* next = Robot(id).UpgradableTrait().FindNextLevelEntry();
            Grant(token, next->Price.front().Amount);
            Await(Facade().ExecuteCommand(Model::UpgradeItemCommandV1{
                .ItemId = id.AsInt(), .Branch = branch == 0 ? Maybe<int>() : Maybe<int>(branch)}));
        }
    }

    Model::Character Robot(const Engine::ItemId& id) { return Facade().PlayerState().Characters.GetCharacter(id); }
    int Tokens() { return Facade().PlayerState().Wallet.Get(token); }

    HangarState& Hangar() { return dynamic_cast<HangarState&>(Service<LobbyFsm>().StateOf(typeid(HangarState))); }

    void Open() {
        Service<LobbyFsm>().ToState(LobbyStateId::HangarState);
        ASSERT_TRUE(RunUntil([&] { return game->LobbyStateName() == "HangarState"; }));
        RunFor(0.5F);
        Hangar().HangarMachine()->ToState<UpgradeCharacterState>(
            HangarUpgradeRequest{&typeid(HangarDropTeamOverviewState), robot});
        ASSERT_TRUE(RunUntil([&] { return View(Screen) != nullptr; }));
        RunFor(0.5F);
    }

    /// Back to the hangar's overview, and in again: the screen reads the wallet as it opens.
    void Reopen() {
        Click(Screen, "Content/Navigation/Back");
        ASSERT_TRUE(RunUntil([&] { return View(Screen) == nullptr; }));
        Hangar().HangarMachine()->ToState<UpgradeCharacterState>(
            HangarUpgradeRequest{&typeid(HangarDropTeamOverviewState), robot});
        ASSERT_TRUE(RunUntil([&] { return View(Screen) != nullptr; }));
        RunFor(0.5F);
    }

    SceneObject& Part(std::string_view path, const char* view = Screen) {
        SceneObject* object = View(view)->FindDescendant(path);
        if (object == nullptr) {
            throw InvalidOperationException(Format("no {0} on the upgrade screen", path));
        }
        return *object;
    }
    std::string TextOf(std::string_view path, const char* view = Screen) {
        return Part(path, view).Get<Label>().Text();
    }
    bool Shows(std::string_view path) { return Part(path).IsActiveInHierarchy(); }
    bool Usable(std::string_view path) { return Part(path).Get<Button>().Interactable(); }
    std::string Block(const char* branch, std::string_view path) { return Format("{0}/Block/{1}", branch, path); }

    /// The level of the ribbon's selected cell, or "" for none.
    std::string SelectedLevel() {
        for (SceneObject* cell : Part("Content/Ribbon/Levels").Children()) {
            if (cell->FindDescendant("Plate/Current")->IsActiveInHierarchy()) {
                return cell->FindDescendant("Plate/Level")->Get<Label>().Text();
            }
        }
        return "";
    }

    /// Runs on, keeping the brightest that the upgrade banner has been.
    void WatchBanner(float seconds) {
        const auto& banner = Part("Content/Stage/Upgraded").Get<CanvasGroup>();
        EXPECT_FALSE(RunUntil(
            [&] {
                bannerSeen = std::max(bannerSeen, banner.Alpha());
                return false;
            },
            seconds));
    }

    std::string Translated(const std::string& key) { return Service<ILocalizationManager>().GetTranslate(key); }

    /// The controller of the open dialog of that template, which goes once nothing holds it.
    std::weak_ptr<IGuiViewController> ControllerOf(const char* view) {
        const auto& history = dynamic_cast<GUIManager&>(Service<IGuiManager>()).Factory().GetHistory();
        for (const DialogHistoryEntry& entry : history.AllControllersHistory()) {
            if (entry->Description.PathToTemplate() == view) {
                return entry->Controller;
            }
        }
        return {};
    }

    Engine::ItemId robot;
    Engine::ItemId other;
    Engine::Currency token;
    float bannerSeen = 0;
};

// 25 tokens of 40 leave the button shown but dead; with 40 it raises the robot, the banner plays, and the ribbon moves
// on to the next level.
TEST_F(UpgradeScreen, TwentyFiveTokensOfFortyDisableTheUpgradeAndFortyRaiseTheLevel) {
    Raise(robot, {0, 1, 0, 0, 2, 0});
    ASSERT_EQ(Robot(robot).Level(), 7);
    Grant(token, 25 - Tokens());
    Open();
    EXPECT_EQ(SelectedLevel(), "8");
    EXPECT_EQ(TextOf("Content/Info/Level/Number"), "7");
    EXPECT_EQ(TextOf(Block(FirstBranch, "Cost/Tokens/Held")), "25");
    EXPECT_EQ(TextOf(Block(FirstBranch, "Cost/Tokens/Needed")), "40");
    EXPECT_TRUE(Shows(Block(FirstBranch, "Action/Upgrade")));
    EXPECT_FALSE(Usable(Block(FirstBranch, "Action/Upgrade")));
    EXPECT_FALSE(Shows(SecondBranch)) << "a stat-up level has one branch";
    Photograph("upgrade_screen");

    Grant(token, 15);
    Reopen();
    EXPECT_EQ(TextOf(Block(FirstBranch, "Cost/Tokens/Held")), "40");
    ASSERT_TRUE(Usable(Block(FirstBranch, "Action/Upgrade")));
    const int soft = Facade().PlayerState().Wallet.Get(Model::Currencies::Soft);
    Click(Screen, Block(FirstBranch, "Action/Upgrade"));
    WatchBanner(3);
    EXPECT_EQ(Robot(robot).Level(), 8);
    EXPECT_GT(bannerSeen, 0.5F);
    EXPECT_EQ(Tokens(), 0);
    EXPECT_EQ(Facade().PlayerState().Wallet.Get(Model::Currencies::Soft), soft - 4400);
    EXPECT_EQ(SelectedLevel(), "9");
    EXPECT_EQ(TextOf("Content/Info/Level/Number"), "8");
    EXPECT_FALSE(Shows("Blocker"));

    // A past level shows what it gave, with no button; one two ahead names the level to reach first.
    Click(Screen, "Content/Ribbon/Levels/RibbonLevel(Clone)");
    RunFor(0.3F);
    EXPECT_EQ(SelectedLevel(), "2");
    EXPECT_TRUE(Shows(Block(FirstBranch, "Action/Upgraded")));
    EXPECT_FALSE(Shows(Block(FirstBranch, "Action/Upgrade")));

    Click(Screen, Block(FirstBranch, "Cost/Info"));
    ASSERT_TRUE(RunUntil([&] { return View(GuiMap::TokensInfoPopUp) != nullptr; }));
    RunFor(0.3F);
    EXPECT_EQ(View(GuiMap::TokensInfoPopUp)->FindDescendant("Tokens")->Children().size(), 6U);
    Click(GuiMap::TokensInfoPopUp, "Actions/Close");
    ASSERT_TRUE(RunUntil([&] { return View(GuiMap::TokensInfoPopUp) == nullptr; }));

    Click(Screen, "Content/Navigation/Back");
    ASSERT_TRUE(RunUntil([&] { return View(Screen) == nullptr; }));
    EXPECT_NE(dynamic_cast<HangarDropTeamOverviewState*>(Hangar().HangarMachine()->Current()), nullptr);
}

// The first perk choice asks first, naming the chosen branch at perk level 1 and the declined one with 2, and the
// choice is the one recorded. Each branch says what its perk does at the level offered.
TEST_F(UpgradeScreen, TheFirstPerkChoiceNamesTheChosenBranchWithOneAndTheDeclinedWithTwo) {
    Raise(robot, {0});
    Grant(token, 8);
    Open();
    EXPECT_EQ(SelectedLevel(), "3");
    ASSERT_TRUE(Shows(SecondBranch));
    const std::string faction = Facade().PlayerState().CurrentFaction().Name();
    const std::string first = Translated("perk_" + faction + "_0");
    const std::string second = Translated("perk_" + faction + "_1");
    EXPECT_EQ(TextOf(std::string(SecondBranch) + "/Head/Title"), second);
    EXPECT_EQ(TextOf(std::string(FirstBranch) + "/Description"), Translated("perk_" + faction + "_0_level_1"));
    EXPECT_EQ(TextOf(std::string(SecondBranch) + "/Description"), Translated("perk_" + faction + "_1_level_1"));
    Photograph("upgrade_screen_perk");

    Click(Screen, Block(SecondBranch, "Action/Upgrade"));
    ASSERT_TRUE(RunUntil([&] { return View(Confirmation) != nullptr; }));
    RunFor(0.3F);
    const std::string message = TextOf("Message", Confirmation);
    EXPECT_THAT(message, testing::HasSubstr(second + " 1"));
    EXPECT_THAT(message, testing::HasSubstr(first + " 2"));
    EXPECT_EQ(Robot(robot).Level(), 2) << "nothing is sent before the confirmation";
    Photograph("upgrade_confirmation");

    Click(Confirmation, "Actions/Confirm");
    WatchBanner(3);
    EXPECT_EQ(View(Confirmation), nullptr);
    EXPECT_EQ(Robot(robot).Level(), 3);
    EXPECT_EQ(Robot(robot).UpgradableTrait().GetUpgradeBranch(3), Maybe<int>(2));
    EXPECT_GT(bannerSeen, 0.5F);
    EXPECT_EQ(SelectedLevel(), "4");
}

// The confirmation closes itself from either button, and nothing keeps it after.
TEST_F(UpgradeScreen, AConfirmationClosedByItsButtonsGoes) {
    Raise(robot, {0});
    Grant(token, 8);
    Open();
    for (const char* button : {"Actions/Cancel", "Actions/Confirm"}) {
        Click(Screen, Block(FirstBranch, "Action/Upgrade"));
        ASSERT_TRUE(RunUntil([&] { return View(Confirmation) != nullptr; }));
        const std::weak_ptr<IGuiViewController> dialog = ControllerOf(Confirmation);
        ASSERT_FALSE(dialog.expired());
        RunFor(0.3F);
        Click(Confirmation, button);
        RunFor(0.5F);
        EXPECT_TRUE(dialog.expired()) << button;
    }
    EXPECT_EQ(Robot(robot).Level(), 3);
}

// The tokens go elsewhere while the choice is confirmed, so the server refuses: the player is told, no banner plays,
// and the screen shows the level and balance that the player really has, with every control answering again.
TEST_F(UpgradeScreen, ARefusedUpgradePlaysNothingAndLeavesTheScreenAsThePlayerStands) {
    Raise(robot, {0});
    Grant(token, 8 - Tokens());
    Open();
    Click(Screen, Block(FirstBranch, "Action/Upgrade"));
    ASSERT_TRUE(RunUntil([&] { return View(Confirmation) != nullptr; }));
    RunFor(0.3F);
    Await(Facade().ExecuteCommand(Model::UpgradeItemCommandV1{.ItemId = other.AsInt()}));
    ASSERT_EQ(Tokens(), 3);

    Click(Confirmation, "Actions/Confirm");
    WatchBanner(1);
    EXPECT_EQ(log.TakeErrors("Unexpected error"), 1);
    ASSERT_NE(View(GuiMap::PopUpDialog), nullptr);
    Click(GuiMap::PopUpDialog, "Action");
    WatchBanner(3);
    EXPECT_EQ(bannerSeen, 0) << "no banner for a refused upgrade";
    EXPECT_EQ(Robot(robot).Level(), 2);
    EXPECT_EQ(TextOf(Block(FirstBranch, "Cost/Tokens/Held")), "3");
    EXPECT_FALSE(Usable(Block(FirstBranch, "Action/Upgrade"))) << "3 tokens of 8";
    EXPECT_FALSE(Shows("Blocker"));
    Click(Screen, "Content/Navigation/Back");
    ASSERT_TRUE(RunUntil([&] { return View(Screen) == nullptr; }));
}

// The ultimate level takes no branch and asks nothing: one click raises the robot to its last level.
TEST_F(UpgradeScreen, TheUltimateLevelUpgradesAtOnceWithoutABranch) {
    Raise(robot, {0, 1, 0, 0, 2, 0, 0, 0});
    ASSERT_EQ(Robot(robot).Level(), 9);
    Grant(token, 66);
    Open();
    EXPECT_EQ(SelectedLevel(), "10");
    ASSERT_TRUE(Usable(Block(FirstBranch, "Action/Upgrade")));
    Click(Screen, Block(FirstBranch, "Action/Upgrade"));
    WatchBanner(3);
    EXPECT_EQ(View(Confirmation), nullptr);
    EXPECT_EQ(Robot(robot).Level(), 10);
    EXPECT_GT(bannerSeen, 0.5F);
    EXPECT_EQ(SelectedLevel(), "10") << "the last level, reached";
    EXPECT_TRUE(Shows(Block(FirstBranch, "Action/Upgraded")));
}

// The robot's overview in the hangar opens its upgrade, and back leads to that overview again.
TEST_F(UpgradeScreen, TheRobotsOverviewOpensItsUpgradeAndBackReturnsThere) {
    Service<LobbyFsm>().ToState(LobbyStateId::HangarState);
    ASSERT_TRUE(RunUntil([&] { return game->LobbyStateName() == "HangarState"; }));
    RunFor(0.5F);
    const Maybe<int> slot = Robot(robot).SlotIndex();
    ASSERT_TRUE(slot.HasValue()) << "the robot stands in the drop team";
    Service<HangarModel>().ChangeSelectedCharacter(Model::SlotNumber::FromIndex(*slot), robot);
    Hangar().HangarMachine()->ToState<HangarOverviewSelectedCharacterState>();
    Click(GuiMap::HangarOverviewSelectedCharacterScreen, "Actions/Upgrade");
    ASSERT_TRUE(RunUntil([&] { return View(Screen) != nullptr; }));
    RunFor(0.5F);
    EXPECT_EQ(SelectedLevel(), "2");

    Click(Screen, "Content/Navigation/Back");
    ASSERT_TRUE(RunUntil([&] { return View(GuiMap::HangarOverviewSelectedCharacterScreen) != nullptr; }));
    EXPECT_EQ(View(Screen), nullptr);
    EXPECT_NE(dynamic_cast<HangarOverviewSelectedCharacterState*>(Hangar().HangarMachine()->Current()), nullptr);
}

// A weapon's level shows the damage it brings, and its upgrade never asks.
TEST_F(UpgradeScreen, AWeaponShowsItsDamageAndUpgradesWithoutAsking) {
    // The first that the player can see: a robot's ability weapons come with it, and are not upgraded apart.
    const auto weapons = Facade().PlayerState().Weapons.GetWeaponsOf(Facade().PlayerState().CurrentFaction());
    const Model::Weapon weapon =
        *std::ranges::find_if(weapons, [](const Model::Weapon& each) { return !each.Description().Hidden; });
    const Engine::Currency weaponToken =
        Model::UpgradeTokens::CurrencyOf(Facade().PlayerState().CurrentFaction(), Model::ProgressionType::Weapon);
    Grant(weaponToken, weapon.UpgradableTrait().FindNextLevelEntry()->Price.front().Amount);
    Service<LobbyFsm>().ToState(LobbyStateId::HangarState);
    ASSERT_TRUE(RunUntil([&] { return game->LobbyStateName() == "HangarState"; }));
    RunFor(0.5F);
    Hangar().HangarMachine()->ToState<UpgradeWeaponState>(
        HangarUpgradeRequest{&typeid(HangarDropTeamOverviewState), weapon.Id()});
    ASSERT_TRUE(RunUntil([&] { return View(Screen) != nullptr; }));
    RunFor(0.5F);
    EXPECT_EQ(SelectedLevel(), "2");
    EXPECT_TRUE(Shows("Content/Navigation/Title/Weapon"));
    EXPECT_EQ(TextOf(std::string(FirstBranch) + "/Figures/ParamRow(Clone)/Header"), Translated("hangar_param_damage"));
    Photograph("upgrade_screen_weapon");

    Click(Screen, Block(FirstBranch, "Action/Upgrade"));
    WatchBanner(3);
    EXPECT_EQ(View(Confirmation), nullptr);
    EXPECT_EQ(Facade().PlayerState().Weapons.GetWeapon(weapon.Id()).Level(), 2);
    EXPECT_GT(bannerSeen, 0.5F);
    EXPECT_EQ(SelectedLevel(), "3");
}

} // namespace
} // namespace Qel::Lumo::Client
