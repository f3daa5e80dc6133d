#include "client/app/states/lobby_state.h"
#include "client/gui/registry/gui_map.h"
#include "client/lobby/flow/armory_selection_service.h"
#include "client/lobby/flow/faction_view_service.h"
#include "client/lobby/flow/lobby_container.h"
#include "client/lobby/flow/lobby_fsm.h"
#include "client/lobby/guidance/content_highlight_controller.h"
#include "client/lobby/hangar/armory_hub.h"
#include "client/lobby/hangar/shop_scene.h"
#include "client/lobby/main/lobby_menu_tab.h"
#include "client/support/running_game.h"
#include "platform/assets/assets.h"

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

// Without the shop hub in this lobby, back leads home; the hub's screen and currencies close with the state.
TEST_F(Armory, BackLeavesTheHubAndClosesItsScreen) {
    EnterHub();
    Click(GuiMap::ArmoryHub, "Back");
    ASSERT_TRUE(RunUntil([&] { return game->LobbyStateName() == "MainScreenState"; }));
    RunFor(0.3F);
    EXPECT_EQ(View(GuiMap::ArmoryHub), nullptr);
}

// The showcase shows one kind at a time under its own lights, turns both turntables, and dresses its backdrop in the
// faction on the shelf.
TEST_F(Armory, TheShowcaseShowsOneKindAtATimeAndDressesItsBackdropForTheFaction) {
    Start();
    ASSERT_TRUE(RunToLobbyState("MainScreenState"));
    RunFor(0.3F);
    auto& showcase = Service<IShopSceneController>();
    ShopSceneReferences* references = showcase.SceneReferences();
    ASSERT_NE(references, nullptr);
    EXPECT_FALSE(references->ShowcaseCamera->Object().IsActiveInHierarchy()) << "off until a screen shows it";

    const auto robot = World().Get<Assets>().Load<SceneObject>("Portraits/brawler");
    const auto weapon = World().Get<Assets>().Load<SceneObject>("Weapons/empyreals_railgun");
    ShopItemViewSettings settings;
    settings.modelOffset = {0, 1, 0};
    settings.modelScale = {2, 2, 2};
    settings.modelInitialRotation = 90;
    SceneObject& shownRobot = showcase.SpawnCharacter("brawler", *robot, nullptr);
    EXPECT_EQ(shownRobot.LocalPosition(), Vector3(0, 0, 0));
    EXPECT_EQ(shownRobot.LocalScale(), Vector3(1, 1, 1));
    EXPECT_TRUE(references->CharacterLights->IsActiveInHierarchy());
    EXPECT_TRUE(references->IsCharacter);

    showcase.RotateModel({30, 70});
    EXPECT_NEAR(showcase.CharacterPlatform().LocalEulerAngles().y, 30, 0.01);
    EXPECT_NEAR(showcase.WeaponPlatform().LocalEulerAngles().y, 30, 0.01);

    showcase.SpawnWeapon("Empyreals_Railgun", *weapon, &settings);
    RunFor(0.1F);
    EXPECT_FALSE(showcase.CharacterPlatform().IsActiveInHierarchy());
    EXPECT_FALSE(references->CharacterLights->IsActiveInHierarchy());
    EXPECT_TRUE(showcase.WeaponPlatform().IsActiveInHierarchy());
    EXPECT_TRUE(references->WeaponLights->IsActiveInHierarchy());
    EXPECT_FALSE(references->IsCharacter);
    EXPECT_EQ(references->CurrentItemId, "Empyreals_Railgun");
    EXPECT_NEAR(showcase.WeaponPlatform().LocalEulerAngles().y, 0, 0.01) << "a new model starts facing home";
    SceneObject& shownWeapon = *references->CurrentItemObject;
    EXPECT_EQ(shownWeapon.LocalPosition(), Vector3(0, 1, 0));
    EXPECT_EQ(shownWeapon.LocalScale(), Vector3(2, 2, 2));
    EXPECT_NEAR(shownWeapon.LocalEulerAngles().y, 90, 0.01);

    ShopSceneReferenceExtension::ChangeActiveSceneObjects(*references, true);
    ShopSceneReferenceExtension::UpdateFactionSceneSceneObjects(*references, "hermit");
    const auto shown = [&](const char* faction) {
        return references->Object().FindDescendant(std::string("Backdrop/") + faction)->IsActiveInHierarchy();
    };
    EXPECT_TRUE(shown("Hermit"));
    EXPECT_FALSE(shown("Vezavid"));
    ShopSceneReferenceExtension::UpdateFactionSceneSceneObjects(*references, "nobody");
    EXPECT_FALSE(shown("Hermit"));
    ShopSceneReferenceExtension::ChangeActiveSceneObjects(*references, false);
    EXPECT_FALSE(references->Object().FindDescendant("Backdrop")->IsActiveInHierarchy());
}

} // namespace
} // namespace Qel::Lumo::Client
