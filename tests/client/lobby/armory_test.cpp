#include "client/app/states/lobby_state.h"
#include "client/gui/registry/gui_map.h"
#include "client/lobby/flow/armory_selection_service.h"
#include "client/lobby/flow/faction_view_service.h"
#include "client/lobby/flow/lobby_container.h"
#include "client/lobby/flow/lobby_fsm.h"
#include "client/lobby/guidance/content_highlight_controller.h"
#include "client/lobby/hangar/armory_hub.h"
#include "client/lobby/main/lobby_menu_tab.h"
#include "client/support/running_game.h"

namespace Qel::Lumo::Client {
namespace {

class Armory : public RunningGame {
protected:
    void EnterHub() {
        Start();
        ASSERT_TRUE(RunToLobbyState("MainScreenState"));
        RunFor(0.3F);
        Service<LobbyFsm>().ToState(LobbyStateId::ArmoryHubScreenState);
        ASSERT_TRUE(RunUntil([&] { return View(GuiMap::ArmoryHub) != nullptr; }));
        RunFor(0.3F);
    }

    bool Shown(std::string_view path) {
        const SceneObject* object = View(GuiMap::ArmoryHub)->FindDescendant(path);
        return object != nullptr && object->IsActiveInHierarchy();
    }

    IContentHighlightController& Highlights() { return Service<IContentHighlightController>(); }
};

TEST(ArmoryHub, HighlightsAreKeyedByTheTabNames) {
    EXPECT_EQ(GuiControllerArmoryHub::HighlightId(ArmoryTab::Characters), "CharactersHighlight");
    EXPECT_EQ(GuiControllerArmoryHub::HighlightId(ArmoryTab::LightWeapon), "LightWeaponHighlight");
    EXPECT_EQ(GuiControllerArmoryHub::HighlightId(ArmoryTab::MediumWeapon), "MediumWeaponHighlight");
    EXPECT_EQ(GuiControllerArmoryHub::HighlightId(ArmoryTab::HeavyWeapon), "HeavyWeaponHighlight");
}

// The tutorial lights one entry at a time, and the way back while it points anywhere but the armory.
TEST_F(Armory, TheHubLightsTheTutorialsTabAndItsBackButtonWhileTheTutorialPointsElsewhere) {
    EnterHub();
    const auto entryLit = [&](const char* entry) {
        return Shown(std::string("Content/Entries/") + entry + "/Highlight");
    };
    EXPECT_FALSE(entryLit("Characters"));
    EXPECT_FALSE(Shown("Content/Navigation/Back/Highlight"));

    Highlights().ArmoryTab().Set(ArmoryTab::MediumWeapon);
    RunFor(0.1F);
    EXPECT_FALSE(entryLit("Characters"));
    EXPECT_TRUE(entryLit("MediumWeapon"));
    Highlights().ArmoryTab().Set(ArmoryTab::Characters);
    RunFor(0.1F);
    EXPECT_TRUE(entryLit("Characters"));
    EXPECT_FALSE(entryLit("MediumWeapon"));
    Highlights().ArmoryTab().Set(Maybe<ArmoryTab>());
    RunFor(0.1F);
    EXPECT_FALSE(entryLit("Characters"));

    Highlights().MenuTab().Set(LobbyMenuTab::MainScreen);
    RunFor(0.1F);
    EXPECT_TRUE(Shown("Content/Navigation/Back/Highlight"));
    Highlights().MenuTab().Set(LobbyMenuTab::Armory);
    RunFor(0.1F);
    EXPECT_FALSE(Shown("Content/Navigation/Back/Highlight"));
}

// Back leads to the shop hub; the armory hub's screen and currencies close with the state.
TEST_F(Armory, BackLeavesTheHubAndClosesItsScreen) {
    EnterHub();
    Click(GuiMap::ArmoryHub, "Back");
    ASSERT_TRUE(RunUntil([&] { return game->LobbyStateName() == "ShopHubScreenState"; }));
    RunFor(0.3F);
    EXPECT_EQ(View(GuiMap::ArmoryHub), nullptr);
}

} // namespace
} // namespace Qel::Lumo::Client
