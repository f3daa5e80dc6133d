/*
 * Plays the hangar through a running game and checks three things after each story: the screens
 * that are open, the models behind them, and the player's state with the wallet. The fixture's
 * helpers turn a slot into a click at a point of the scene, a card into a click on its frame, and
 * a screen's name into its live model. The order of the set-up counts: tables are edited before
 * the game starts, cheat commands come once the lobby is reached, and the hangar is entered after
 * them. Screens open over several frames, so a view is waited for before it is used. Two stories
 * go on into a battle, to see that what was equipped is what the robot carries there.
 */
#include "client/app/lobby_container.h"
#include "client/app/states/lobby_state.h"
#include "client/gui/binding/componented_view.h"
#include "client/gui/binding/model_components.h"
#include "client/gui/registry/gui_map.h"
#include "client/lobby/flow/faction_view_service.h"
#include "client/lobby/flow/hangar_model.h"
#include "client/lobby/flow/lobby_fsm.h"
#include "client/lobby/hangar/hangar_item_details.h"
#include "client/lobby/hangar/hangar_view_controller.h"
#include "client/lobby/hangar/meta_character_view.h"
#include "client/lobby/main/lobby_menu.h"
#include "client/meta/player_queries.h"
#include "client/scene/camera_manager.h"
#include "client/screens/item_view_descriptions.h"
#include "client/support/command_gate.h"
#include "client/support/running_battle.h"
#include "meta_model/commands/cheat_commands.h"
#include "meta_model/commands/hangar_commands.h"
#include "meta_model/economy/lumo_player.h"
#include "platform/graphics/camera.h"
#include "platform/scene/scene_world.h"
#include "platform/support/ui_driver.h"
#include "platform/ui/canvas.h"
#include "shared/entities/core_components.h"
#include "shared/weapons/weapon_components.h"

namespace Qel::Lumo::Client {
namespace {

using Model::SlotNumber;

// Outlined compares layers with this number, so it must be the layer that the hangar gives to
// outlined models. With another number the checks for an outline would fail, while the checks for
// no outline would pass without testing anything.
constexpr int OutlineLayer = 24;

/// Vezavid's fifth slot starts open, with no robot for it.
std::string FifthSlotOpen(std::string table) {
    // The row is searched for together with the separator after it, so it matches only as the last
    // row of its team. A Spitfire with the same weapons higher up in a list is left alone.
    const std::string fifth = "  - {character: Spitfire, Weapon1: Vezavid_Chaingun, Weapon2: Vezavid_FlakCannon}\n---";
    const std::size_t at = table.find(fifth);
    // An edit that finds nothing must stop the test here. Returned unchanged, the table would
    // leave a robot in the fifth slot, and the failure would show up much later as a screen that
    // never opens.
    if (at == std::string::npos) {
        throw std::runtime_error("the Vezavid drop team has changed");
    }
    // The separator is written back with the empty row, since it was part of the text taken out;
    // without it this team would run into the next part of the table.
    return table.replace(at, fifth.size(), "  - {}\n---");
}

// 2.5, 3.5 and 1.25 are exact in binary, so they are true ties and the last digit kept decides:
// 2.5 goes down to 2, 3.5 goes up to 4, and 1.25 at one place goes down to 1.2. Rounding halves up
// would give 3 and 1.3 instead. 1250000 comes out with no separator between its thousands, unlike
// the prices that the armory shows.
TEST(HangarItemParams, ValuesAreCutHalvesToEvenAndWrittenWithoutGroups) {
    const struct {
        // The most decimals that are written, not a fixed width: 7 with two places stays 7, not
        // 7.00.
        int decimalPlaces;
        // The table spells out the integer types, so that 32-bit and 64-bit integers are both
        // covered beside floating point and text. The text passes through as it is.
        Engine::BundleValue value;
        const char* shown;
    } cases[] = {
        {0, 2.5, "2"},
        {0, 3.5, "4"},
        {1, 1.25, "1.2"},
        {2, std::int32_t{7}, "7"},
        {0, std::int32_t{1250000}, "1250000"},
        {0, std::int64_t{-20000}, "-20000"},
        {1, 12.5, "12.5"},
        {0, "fast", "fast"},
    };
    for (const auto& [decimalPlaces, value, shown] : cases) {
        // All the cases fail at the same line, so the expected text in the trace tells which one
        // it was.
        SCOPED_TRACE(shown);
        EXPECT_EQ(
            GuiControllerParamsComponent::GetCustomValueText({.name = "x", .decimalPlaces = decimalPlaces}, value),
            shown);
    }
}

/// The hangar's robot and weapon screens, reached as a player reaches them: a robot picked on its pad, a slot clicked.
class HangarItems : public RunningBattle {
protected:
    // Asks the game for its lobby at each call instead of keeping the container, so the helpers
    // built on it need a lobby to be there: RunToLobby comes first.
    DiContainer& LobbyDi() { return game->Lobby()->Container()->Container(); }
    IHangarViewService& Views() { return LobbyDi().Resolve<IHangarViewService>(); }
    HangarModel& Model() { return LobbyDi().Resolve<HangarModel>(); }
    // The faction that the lobby has in view. Together with a slot's index it finds the slot of
    // the drop team in the player's state.
    Model::Faction Faction() { return LobbyDi().Resolve<FactionViewService>().CurrentFaction().Value(); }
    Camera& LobbyCamera() { return LobbyDi().Resolve<IMetaCameraManager>().Camera().Camera(); }

    // Enters the state through the lobby's state machine, with no menu click. It runs to the lobby
    // itself, and callers that were already there to give commands may still call it. A failed
    // ASSERT in here returns from this helper alone and the caller goes on, so a caller that
    // cannot continue asks HasFatalFailure.
    void EnterHangar() {
        ASSERT_TRUE(RunToLobby());
        LobbyDi().Resolve<LobbyFsm>().ToState(LobbyStateId::HangarState);
        ASSERT_TRUE(RunUntil([this] { return View(GuiMap::HangarScreen) != nullptr; }));
        // The screen is found as soon as it exists; the frames after that let it settle before
        // anything is clicked.
        RunFor(0.3F);
    }

    /// The hangar of a player who owns every robot, its fifth slot open and empty.
    void EnterHangarOwningEveryRobot() {
        // The edit has to come before Start, and the robots before the hangar, so that the slots
        // and the robots are in place when the hangar's views are built.
        Edit("Tables/DropTeams/slots.yaml", FifthSlotOpen);
        Start();
        ASSERT_TRUE(RunToLobby());
        // Owning robots that stand in no slot is what changes the click on the open slot: it then
        // leads to the choice of a robot, whereas with no robot free it leads to the armory.
        Await(Facade().ExecuteCommand(Model::GrantAllCharactersCheatCommand{}));
        EnterHangar();
    }

    /// The armory that a click on the fifth slot opens in the hangar, the slot open and empty and the player holding
    /// silver enough for any robot.
    void OpenTheFifthSlotsArmory() {
        Edit("Tables/DropTeams/slots.yaml", FifthSlotOpen);
        Start();
        ASSERT_TRUE(RunToLobby());
        // Silver is set before the hangar opens, and no robot is granted: a free robot would send
        // the click below to the choice of robots instead of the armory.
        SetSilver(1000000);
        EnterHangar();
        // Entering may have failed and returned early. Without this check the next line would look
        // up a slot in a hangar that never opened.
        ASSERT_FALSE(HasFatalFailure());
        ClickInTheScene(Views().GetViewEntityBySlot(SlotNumber::ValueOf(5)).Object().Position() + Vector3{0, 1, 0});
        ASSERT_TRUE(RunUntil([this] { return View(GuiMap::HangarArmoryShop) != nullptr; }));
        RunFor(0.3F);
    }

    /// Runs no further than the frame of the click.
    void ClickInTheScene(Vector3 point) {
        // The point is projected once, before the pointer moves, so the click lands on it only
        // while the camera rests. The point must also be in front of the camera and within the
        // window, and no panel may cover it there.
        const Vector3 screen = LobbyCamera().WorldToScreen(point);
        // The driver advances the game through this callback, one frame at a time, so that the
        // move, the press and the release are seen by the game as input. Callers run further
        // frames themselves when they need the result.
        Testing::UiDriver driver(World(), [this] { game->Frame(FrameSeconds, false); });
        driver.MoveTo({screen.x, screen.y});
        driver.Press();
        driver.Release();
    }

    // How far the lobby's camera still is from where the scene places the overview camera of the
    // slot. It falls to zero as the glide ends, which lets a test watch the movement without
    // knowing its duration.
    float CameraDistanceTo(SlotNumber slot) {
        const HangarSceneReferences& references = *LobbyDi().Resolve<ISceneReferencesManager>().HangarSceneReference();
        const Vector3 target = references.GetPlacementForSlot(slot, Settings()).overviewCamera->Object().Position();
        return Distance(LobbyCamera().Object().Position(), target);
    }

    // The slot must hold a robot, since its equipment is read without a check. Index counts from 0
    // where the slot's number counts from 1, so slot 1 is read at index 0. Ask again after a
    // purchase or a change of weapon rather than relying on an earlier result.
    Model::Character RobotIn(SlotNumber slot) {
        const auto& team = Facade().PlayerState().DropTeams.GetSlot(Faction(), slot.Index());
        return Facade().PlayerState().Characters.GetCharacter(*team.TryGetEquipment());
    }

    /// Picks the robot of the slot and waits for its overview.
    void OpenOverview(SlotNumber slot) {
        // Aims two units above the robot's position, at its body rather than the floor between its
        // feet. The camera must be at rest, as for every click in the scene.
        ClickInTheScene(Views().GetViewEntityBySlot(slot).Object().Position() + Vector3{0, 2, 0});
        RunFor(0.2F);
        ASSERT_TRUE(RunUntil([this] { return View(GuiMap::HangarOverviewSelectedCharacterScreen) != nullptr; }));
        RunFor(0.3F);
    }

    /// Clicks the nth of the cards that a list of a screen shows, in the list's order.
    void ClickCard(const char* screen, std::string_view list, std::size_t index) {
        // The index counts the children of the list's object, and callers take it from the
        // position in the screen's model, so cards and model entries must stand in the same order.
        // An index past the end fails here with an assertion before the child is read.
        ASSERT_TRUE(RunUntil([&] { return View(screen) != nullptr; }));
        SceneObject* items = View(screen)->FindDescendant(list);
        ASSERT_NE(items, nullptr) << list;
        ASSERT_LT(index, items->Children().size());
        // The click goes to the card's Frame, not to the card's own object, so each card must have
        // a descendant of that name.
        Testing::UiDriver(World(), [this] {
            game->Frame(FrameSeconds, false);
        }).Click(*Ref<SceneObject>(items->Children()[index]->FindDescendant("Frame")));
        RunFor(0.3F);
    }

    /// The weapons of the robot that the player drops from that slot of the battle's spawn panel.
    std::vector<std::string> WeaponsInBattle(int slotNumber) {
        // Weapons are entities of their own in battle, found by the robot's identity as their
        // parent. The names come back sorted because the order of entities says nothing about
        // slots, so the expected list must be sorted too. Duplicates stay: a robot with the same
        // weapon twice gives the name twice.
        std::vector<std::string> weapons;
        const ClientEntity& robot = Spawn(slotNumber);
        for (const ClientEntity& part : Ecs().client().GetEntitiesWithParent(robot.entityIdentity().value)) {
            // The weapons of its ability come with the robot; nobody equips them.
            if (part.hasWeapon() && !part.hasActivateByAbility()) {
                weapons.push_back(part.weapon().id.Value());
            }
        }
        std::ranges::sort(weapons);
        return weapons;
    }

    // The cheat adds to the wallet, so the difference is granted, and it may be negative: from
    // 1000000 down to 300 it grants -999700. The check afterwards makes sure that later sums start
    // from the amount asked for.
    void SetSilver(int amount) {
        const int now = Facade().Wallet().Get(Model::Currencies::Soft);
        Await(Facade().ExecuteCommand(Model::GrantCurrencyCheatCommand{{}, "soft", amount - now}));
        ASSERT_EQ(Facade().Wallet().Get(Model::Currencies::Soft), amount);
    }

    /// The price that the armory's screen shows, and asks in its first currency.
    int ShownPrice(const char* screen) {
        // Prices are written with a space between thousands, and std::stoi stops at the first
        // character that is no digit: "1 500" would be read as 1. With the spaces erased it gives
        // 1500. An empty text makes std::stoi throw, so the screen must be showing a price.
        std::string text = ModelOf(screen).Get<ModelComponentText>("itemPrice").TextOrEmpty();
        std::erase(text, ' ');
        return std::stoi(text);
    }

    /// The remove button of a screen's robot card, pressed as its view would press it.
    void PressRemove(const char* screen, const char* card) {
        // The card is a container nested in the screen's model under its own key. Dispatching the
        // button's event there starts the same routine as a click but involves no pointer, so it
        // works wherever the button lies on the screen.
        const SharedModels detail =
            ModelOf(screen).Get<GuiModelComponentSubComponentContainer>(card).ComponentContainer.Value();
        detail->Get<ModelComponentClicked>("removeButton").OnEvent.Dispatch(this);
        RunFor(0.3F);
    }

    // The screen must be open, since its view is used without a check. The result refers to the
    // live model, not a copy: values read through it later are those the screen has by then.
    ModelsComponentContainer& ModelOf(const char* screen) {
        return *View(screen)->Get<GuiViewComponentContainer>().Model();
    }

    /// The objects of a robot's model that are drawn with the outline.
    std::vector<const SceneObject*> Outlined(SlotNumber slot) {
        // Walks the whole tree of the object standing on the slot, that object included, and
        // gathers what lies on the outline's layer. Calling it again after a change is needed, as
        // the list holds the objects of that moment.
        std::vector<const SceneObject*> outlined;
        const std::function<void(const SceneObject&)> walk = [&](const SceneObject& object) {
            if (object.Layer() == OutlineLayer) {
                outlined.push_back(&object);
            }
            for (const SceneObject* child : object.Children()) {
                walk(*child);
            }
        };
        walk(Views().GetViewEntityBySlot(slot).Object());
        return outlined;
    }
};

// Follows one change of weapon through all its places: the camera, the overview, the list of
// weapons, the outline on the model, the player's state, the wallet and at last the battle.
TEST_F(HangarItems, APickedRobotShowsItsSlotsAndAChangedWeaponIsOutlinedEquippedAndAnnounced) {
    Start();
    EnterHangar();
    const SlotNumber slot = SlotNumber::ValueOf(1);
    const Model::Character robot = RobotIn(slot);
    // The camera glides to the robot's slot rather than jumping there.
    const float far = CameraDistanceTo(slot);
    ClickInTheScene(Views().GetViewEntityBySlot(slot).Object().Position() + Vector3{0, 2, 0});
    // Three frames into the glide the camera must be between both ends. A camera that jumped would
    // already be within 0.1 of its goal, and one that never started would be as far away as
    // before.
    RunFor(FrameSeconds * 3);
    const float between = CameraDistanceTo(slot);
    EXPECT_GT(between, 0.1F);
    EXPECT_LT(between, far);
    // The glide has to end before OpenOverview, which clicks the robot once more and aims through
    // this camera.
    ASSERT_TRUE(RunUntil([&] { return CameraDistanceTo(slot) < 0.01F; }, 5));
    OpenOverview(slot);
    EXPECT_EQ(Model().SelectedCharacterId, robot.Id());
    auto& slots = ModelOf(GuiMap::HangarOverviewSelectedCharacterScreen)
                      .Get<ModelComponentDictionaryComponentsContainer>("weapons");
    // One entry for each slot that the robot's description gives it, whether or not a weapon is in
    // it.
    EXPECT_EQ(slots.Model.Count(), robot.Description().WeaponSlotsForEquipment.size());
    EXPECT_TRUE(Outlined(slot).empty());

    // Gives the list a second weapon to choose from. Silver is read after the grant, so that a
    // difference at the end can come only from equipping.
    Await(Facade().ExecuteCommand(Model::GrantAllWeaponsCheatCommand{}));
    const int silver = Facade().Wallet().Get(Model::Currencies::Soft);
    // The first slot of the description is taken to be the first card of the row; the check of
    // SelectedWeaponSlot after the click confirms that they are the same slot.
    const SlotNumber weaponSlot = robot.Description().WeaponSlotsForEquipment.front().Number;
    ClickCard(GuiMap::HangarOverviewSelectedCharacterScreen, "Weapons/Row", 0);
    ASSERT_TRUE(RunUntil([this] { return View(GuiMap::HangarChangeWeaponScreen) != nullptr; }));
    EXPECT_EQ(View(GuiMap::HangarOverviewSelectedCharacterScreen), nullptr);
    EXPECT_EQ(Model().SelectedWeaponSlot, weaponSlot);
    const auto& view = Views().GetViewEntityBySlot(slot).Object().Get<MetaCharacterView>();
    // Climbs from each outlined object through its parents until it meets the weapon; an object
    // that reaches the root instead lies outside it. The list must not be empty, because all_of
    // holds for an empty range and a missing outline would then pass.
    const auto outlinedOnlyIn = [&](const SceneObject& weapon) {
        const std::vector<const SceneObject*> outlined = Outlined(slot);
        return !outlined.empty() && std::ranges::all_of(outlined, [&weapon](const SceneObject* object) {
            for (const SceneObject* at = object; at != nullptr; at = at->Parent()) {
                if (at == &weapon) {
                    return true;
                }
            }
            return false;
        });
    };
    EXPECT_TRUE(outlinedOnlyIn(view.GetWeapon(weaponSlot)));

    // The weapon in the slot comes first and is marked; the second of the list is another of the same weight.
    auto& list = ModelOf(GuiMap::HangarChangeWeaponScreen).Get<ModelComponentDictionaryComponentsContainer>("weapons");
    // Two entries are needed, since the second is the one chosen. Its key is the item's id as
    // text, which is turned back into a number to find the weapon in the player's state.
    ASSERT_GE(list.Model.Count(), 2U);
    const std::string chosenKey = std::next(list.Model.begin())->first;
    ClickCard(GuiMap::HangarChangeWeaponScreen, "Weapons/Strip/Items", 1);
    const Model::Weapon chosen =
        Facade().PlayerState().Weapons.GetWeapon(Engine::ItemId::ValueOf(std::stoi(chosenKey)));
    EXPECT_EQ(chosen.Description().Weight, robot.Description().WeaponSlotsForEquipment.front().Weight);
    // The weapon in the slot is asked for anew, because the preview now stands in place of the
    // model checked before.
    EXPECT_TRUE(outlinedOnlyIn(view.GetWeapon(weaponSlot))) << "the preview is outlined in place of the old weapon";
    EXPECT_TRUE(ModelOf(GuiMap::HangarChangeWeaponScreen).Get<ModelComponentBool>("canSwitch").Value.Value());

    Click(GuiMap::HangarChangeWeaponScreen, "Actions/Switch");
    ASSERT_TRUE(RunUntil([this] { return View(GuiMap::HangarOverviewSelectedCharacterScreen) != nullptr; }));
    // Read from the player's state rather than the screen, so the change is known to have been
    // made and not only shown.
    EXPECT_EQ(RobotIn(slot).TryGetWeaponBySlot(weaponSlot), chosen.Id());
    EXPECT_TRUE(Outlined(slot).empty()) << "the outline goes with the screen";
    EXPECT_EQ(Facade().Wallet().Get(Model::Currencies::Soft), silver) << "equipping is free";

    // The next battle arms the robot with it.
    std::vector<std::string> expected;
    const Model::Character equipped = RobotIn(slot);
    // The battle names weapons by their description, while the robot refers to them by item id, so
    // each id is looked up first. The list is sorted below in the same way as the one from
    // WeaponsInBattle.
    for (const Model::CharacterWeaponRef& weapon : equipped.GetEquippedWeapons()) {
        expected.push_back(Facade().PlayerState().Weapons.GetWeapon(weapon.WeaponId).Description().Id.Value());
    }
    std::ranges::sort(expected);
    Click(GuiMap::HangarOverviewSelectedCharacterScreen, "Navigation/Back");
    ASSERT_TRUE(RunUntil([this] { return View(GuiMap::HangarScreen) != nullptr; }));
    Click(GuiMap::HangarScreen, "Battle/Button");
    // Match-making and loading lie between the button and the battle, hence the longer limit of
    // 60.
    ASSERT_TRUE(RunUntil([this] { return game->StateName() == "GameState"; }, 60));
    EXPECT_EQ(WeaponsInBattle(slot.Number()), expected);
}

TEST_F(HangarItems, ARobotsUpgradeOpensFromItsOverviewAndLeadsBackThere) {
    Start();
    EnterHangar();
    OpenOverview(SlotNumber::ValueOf(2));
    Click(GuiMap::HangarOverviewSelectedCharacterScreen, "Actions/Upgrade");
    ASSERT_TRUE(RunUntil([this] { return View(GuiMap::Upgrades::UpgradeScreen) != nullptr; }));
    EXPECT_EQ(View(GuiMap::HangarOverviewSelectedCharacterScreen), nullptr);
    Click(GuiMap::Upgrades::UpgradeScreen, "Content/Navigation/Back");
    ASSERT_TRUE(RunUntil([this] { return View(GuiMap::HangarOverviewSelectedCharacterScreen) != nullptr; }));
    // The second slot is used because a way back that fell to the first slot would otherwise go
    // unnoticed.
    EXPECT_EQ(Model().SelectedCharacterSlot, SlotNumber::ValueOf(2));
}

// Takes one empty slot all the way to a battle: a robot bought into it, a weapon bought into the
// robot, and both prices taken from the silver set at the start.
TEST_F(HangarItems, ARobotBoughtIntoAnEmptySlotGetsABoughtWeaponAndFightsWithIt) {
    Edit("Tables/DropTeams/slots.yaml", FifthSlotOpen);
    Start();
    ASSERT_TRUE(RunToLobby());
    SetSilver(1000000);
    EnterHangar();
    const SlotNumber slot = SlotNumber::ValueOf(5);
    // The first tag tells what stands on the pad: "slot" for an empty one and "character" for a
    // robot. It turns to "character" below as soon as the armory opens, because the robot on offer
    // is shown there before it is paid for.
    ASSERT_STREQ(Views().GetViewEntityBySlot(slot).Object().Get<TagsContainer>().tags.front().c_str(), "slot");

    // No robot is free, so the empty slot opens the armory of robots, the first one shown on the slot.
    ClickInTheScene(Views().GetViewEntityBySlot(slot).Object().Position() + Vector3{0, 1, 0});
    ASSERT_TRUE(RunUntil([this] { return View(GuiMap::HangarArmoryShop) != nullptr; }));
    RunFor(0.3F);
    EXPECT_EQ(game->LobbyStateName(), "HangarState");
    EXPECT_STREQ(Views().GetViewEntityBySlot(slot).Object().Get<TagsContainer>().tags.front().c_str(), "character");
    auto& robots = ModelOf(GuiMap::HangarArmoryShop).Get<ModelComponentDictionaryComponentsContainer>("characters");
    ASSERT_GE(robots.Model.Count(), 2U);
    // The spitfire, whose first slot takes the medium weapons that a new player may buy.
    const std::string robotId = "spitfire";
    // The robot is found by its key in the model, and its distance from the beginning is the
    // number of its card. The order of the robots may change without breaking the test.
    const auto card = std::ranges::find(robots.Model, robotId, [](const auto& entry) { return entry.first; });
    ASSERT_NE(card, robots.Model.end());
    ClickCard(GuiMap::HangarArmoryShop, "Content/Items/Robots/Items",
              static_cast<std::size_t>(std::distance(robots.Model.begin(), card)));
    EXPECT_EQ(ModelOf(GuiMap::HangarArmoryShop).Get<ModelComponentText>("itemId").TextOrEmpty(), robotId);
    // Read once the card is chosen, since the price on the screen belongs to the item that is
    // shown.
    const int robotPrice = ShownPrice(GuiMap::HangarArmoryShop);

    Click(GuiMap::HangarArmoryShop, "Content/Offer/Deal/Actions/Buy");
    Click(GuiMap::ItemPurchaseConfirmationPopUp, "Actions/Purchase");
    ASSERT_TRUE(RunUntil([this] { return View(GuiMap::HangarOverviewSelectedCharacterScreen) != nullptr; }));
    EXPECT_EQ(Facade().Wallet().Get(Model::Currencies::Soft), 1000000 - robotPrice);
    const Model::Character bought = RobotIn(slot);
    EXPECT_EQ(bought.Description().Id.Value(), robotId);
    EXPECT_EQ(Model().SelectedCharacterId, bought.Id());

    // Its first weapon slot, and from there the armory of weapons that fit it.
    ClickCard(GuiMap::HangarOverviewSelectedCharacterScreen, "Weapons/Row", 0);
    ASSERT_TRUE(RunUntil([this] { return View(GuiMap::HangarChangeWeaponScreen) != nullptr; }));
    // Kept now, because the purchase of the weapon leads to an overview with no weapon slot
    // selected, and the slot is needed to look the weapon up.
    const SlotNumber weaponSlot = *Model().SelectedWeaponSlot;
    // Asks for the weapons' armory by the menu's own request, with the robot and its weapon slot
    // still selected.
    Service<ILobbyMenuStates>().OnChangeStateRequest().Dispatch(this, std::string(LobbyMenuTab::ArmoryWeaponsId));
    ASSERT_TRUE(RunUntil([this] { return View(GuiMap::HangarArmoryShop) != nullptr; }));
    RunFor(0.3F);
    auto& weapons = ModelOf(GuiMap::HangarArmoryShop).Get<ModelComponentDictionaryComponentsContainer>("weapons");
    ASSERT_GE(weapons.Model.Count(), 1U);
    // The first that is not locked.
    const auto isLocked = [this] {
        return ModelOf(GuiMap::HangarArmoryShop).Get<ModelComponentBool>("isContentLocked").Value.Value();
    };
    // The lock is read again before each card. If the item shown first is not locked, no card is
    // clicked at all; if all are locked, the loop runs out and the assertion after it fails.
    for (std::size_t at = 0; at < static_cast<std::size_t>(weapons.Model.Count()) && isLocked(); ++at) {
        ClickCard(GuiMap::HangarArmoryShop, "Content/Items/Weapons/Items", at);
    }
    ASSERT_FALSE(isLocked());
    const std::string weaponId = ModelOf(GuiMap::HangarArmoryShop).Get<ModelComponentText>("itemId").TextOrEmpty();
    const int weaponPrice = ShownPrice(GuiMap::HangarArmoryShop);
    Click(GuiMap::HangarArmoryShop, "Content/Offer/Deal/Actions/Buy");
    Click(GuiMap::ItemPurchaseConfirmationPopUp, "Actions/Purchase");
    ASSERT_TRUE(RunUntil([this] { return View(GuiMap::HangarOverviewSelectedCharacterScreen) != nullptr; }));
    // Both prices leave the wallet exactly once. With prices of 5000 and 2000, for example, 993000
    // would remain.
    EXPECT_EQ(Facade().Wallet().Get(Model::Currencies::Soft), 1000000 - robotPrice - weaponPrice);
    const Maybe<Engine::ItemId> inSlot = RobotIn(slot).TryGetWeaponBySlot(weaponSlot);
    ASSERT_TRUE(inSlot);
    EXPECT_EQ(Facade().PlayerState().Weapons.GetWeapon(*inSlot).Description().Id.Value(), weaponId);
    EXPECT_FALSE(Model().SelectedWeaponSlot) << "the overview starts with no weapon slot chosen";

    std::vector<std::string> expected;
    for (const Model::CharacterWeaponRef& weapon : RobotIn(slot).GetEquippedWeapons()) {
        expected.push_back(Facade().PlayerState().Weapons.GetWeapon(weapon.WeaponId).Description().Id.Value());
    }
    std::ranges::sort(expected);
    Click(GuiMap::HangarOverviewSelectedCharacterScreen, "Navigation/Back");
    ASSERT_TRUE(RunUntil([this] { return View(GuiMap::HangarScreen) != nullptr; }));
    Click(GuiMap::HangarScreen, "Battle/Button");
    // Its second slot is still empty: the player goes anyway.
    ASSERT_TRUE(RunUntil([this] { return View(GuiMap::NotAllSlotAssignedDialog) != nullptr; }));
    Click(GuiMap::NotAllSlotAssignedDialog, "ToBattle");
    ASSERT_TRUE(RunUntil([this] { return game->StateName() == "GameState"; }, 60));
    EXPECT_EQ(WeaponsInBattle(slot.Number()), expected);
}

// The same question is left open on two screens in turn, the overview and the choice of a robot,
// since each of them starts the removal on its own.
TEST_F(HangarItems, LeavingARobotScreenWhileItAsksAboutDestroyingClosesTheQuestionAndEndsItsRoutine) {
    EnterHangarOwningEveryRobot();
    const int robots = static_cast<int>(Facade().PlayerState().Characters.size());
    // Changes the state while the question is still unanswered, checks that it is gone on the main
    // screen, and enters the hangar afresh for the next part.
    const auto leaveAndComeBack = [this] {
        LobbyDi().Resolve<LobbyFsm>().ToState(LobbyStateId::MainScreenState);
        RunFor(0.3F);
        EXPECT_EQ(View(GuiMap::DestroyItemConfirmationPopUp), nullptr) << "the question went with the state";
        EnterHangar();
    };

    // The selected robot's overview.
    OpenOverview(SlotNumber::ValueOf(1));
    PressRemove(GuiMap::HangarOverviewSelectedCharacterScreen, "characterDetailWidget");
    ASSERT_NE(View(GuiMap::DestroyItemConfirmationPopUp), nullptr);
    leaveAndComeBack();
    OpenOverview(SlotNumber::ValueOf(1));
    // The second press is the proof that the first routine ended: the question must come up again
    // for the same robot. It is cancelled afterwards, so that the next part starts with nothing
    // open.
    PressRemove(GuiMap::HangarOverviewSelectedCharacterScreen, "characterDetailWidget");
    EXPECT_NE(View(GuiMap::DestroyItemConfirmationPopUp), nullptr) << "a new removal may start";
    Click(GuiMap::DestroyItemConfirmationPopUp, "Cancel");
    RunFor(0.3F);

    // The choice of a robot for the open slot, which the free robots lead to.
    leaveAndComeBack();
    ClickInTheScene(Views().GetViewEntityBySlot(SlotNumber::ValueOf(5)).Object().Position() + Vector3{0, 1, 0});
    ASSERT_TRUE(RunUntil([this] { return View(GuiMap::HangarChangeCharacterScreen) != nullptr; }));
    RunFor(0.3F);
    PressRemove(GuiMap::HangarChangeCharacterScreen, "characterDetailWidget");
    ASSERT_NE(View(GuiMap::DestroyItemConfirmationPopUp), nullptr);
    leaveAndComeBack();
    EXPECT_EQ(static_cast<int>(Facade().PlayerState().Characters.size()), robots) << "nothing was destroyed";
}

// The choice lists the slot's robot first: once destroyed, that one is no longer the slot's.
TEST_F(HangarItems, ARobotDestroyedFromTheChoiceForItsSlotLeavesTheSlotAndTheChoiceOpensAgainWithoutIt) {
    EnterHangarOwningEveryRobot();
    const int robots = static_cast<int>(Facade().PlayerState().Characters.size());

    // A click on the open slot equips a free robot there and opens the choice with it.
    const SlotNumber slot = SlotNumber::ValueOf(5);
    ClickInTheScene(Views().GetViewEntityBySlot(slot).Object().Position() + Vector3{0, 1, 0});
    ASSERT_TRUE(RunUntil([this] { return View(GuiMap::HangarChangeCharacterScreen) != nullptr; }));
    RunFor(0.3F);
    // Taken before the removal, because afterwards the slot is empty and RobotIn could not read
    // it.
    const Model::Character destroyed = RobotIn(slot);
    PressRemove(GuiMap::HangarChangeCharacterScreen, "characterDetailWidget");
    ASSERT_NE(View(GuiMap::DestroyItemConfirmationPopUp), nullptr);
    Click(GuiMap::DestroyItemConfirmationPopUp, "Destroy");
    // The choice is open both before and after the removal, so there is no view to wait for; a
    // second of frames gives the command and the reopening their time.
    RunFor(1);
    EXPECT_EQ(static_cast<int>(Facade().PlayerState().Characters.size()), robots - 1);
    // The robot must be gone from three places: the player's robots, the slot that held it and the
    // hangar's selection. An id left in any of them would refer to a robot that no longer exists.
    EXPECT_FALSE(Facade().PlayerState().Characters.FindCharacter(destroyed.Id()));
    EXPECT_FALSE(Facade().PlayerState().DropTeams.GetSlot(Faction(), slot.Index()).TryGetEquipment());
    EXPECT_EQ(Model().SelectedCharacterId, Maybe<Engine::ItemId>());
    EXPECT_NE(View(GuiMap::HangarChangeCharacterScreen), nullptr);
}

// Opened from a robot's overview, the choice leads back there; once that robot is destroyed from it, its overview has
// nothing left to show, and back leads to the drop team's.
TEST_F(HangarItems, BackFromTheChoiceOfARobotsOverviewOnceThatRobotIsDestroyedLeadsToTheDropTeam) {
    EnterHangarOwningEveryRobot();
    const SlotNumber slot = SlotNumber::ValueOf(1);
    OpenOverview(slot);
    Click(GuiMap::HangarOverviewSelectedCharacterScreen, "Actions/Switch");
    ASSERT_TRUE(RunUntil([this] { return View(GuiMap::HangarChangeCharacterScreen) != nullptr; }));
    RunFor(0.3F);
    PressRemove(GuiMap::HangarChangeCharacterScreen, "characterDetailWidget");
    Click(GuiMap::DestroyItemConfirmationPopUp, "Destroy");
    RunFor(1);
    ASSERT_FALSE(Facade().PlayerState().DropTeams.GetSlot(Faction(), slot.Index()).TryGetEquipment());
    ASSERT_NE(View(GuiMap::HangarChangeCharacterScreen), nullptr);

    Click(GuiMap::HangarChangeCharacterScreen, "Navigation/Back");
    // Waits for the choice to close, not for a particular screen to open. Going back to the wrong
    // one is then reported by the checks below instead of by a wait that runs out.
    ASSERT_TRUE(RunUntil([this] { return View(GuiMap::HangarChangeCharacterScreen) == nullptr; }));
    RunFor(0.3F);
    EXPECT_EQ(View(GuiMap::HangarOverviewSelectedCharacterScreen), nullptr);
    EXPECT_NE(View(GuiMap::HangarScreen), nullptr);
}

TEST_F(HangarItems, ARefusedPurchaseLeavesTheArmoryAsItWasAndUsableAndTheWalletChangesByThePriceAlone) {
    OpenTheFifthSlotsArmory();
    ASSERT_FALSE(HasFatalFailure());
    const SlotNumber slot = SlotNumber::ValueOf(5);
    const int price = ShownPrice(GuiMap::HangarArmoryShop);

    // The wallet falls short between the confirmation and the purchase: the server refuses.
    Click(GuiMap::HangarArmoryShop, "Content/Offer/Deal/Actions/Buy");
    // The confirmation has to be open before the silver is lowered, so that the purchase is
    // started while it can be paid and refused only when it is sent.
    ASSERT_TRUE(RunUntil([this] { return View(GuiMap::ItemPurchaseConfirmationPopUp) != nullptr; }));
    SetSilver(price - 1);
    Click(GuiMap::ItemPurchaseConfirmationPopUp, "Actions/Purchase");
    // The player facade tells the player; no stamp celebrates anything.
    const auto& stamp = View(GuiMap::HangarArmoryShop)->FindDescendant("Content/Purchased")->Get<CanvasGroup>();
    // The highest opacity seen so far, kept across both watches.
    float stampSeen = 0;
    // The condition gives false on purpose, so RunUntil goes on for its whole second and the stamp
    // is looked at each time the condition is asked. A stamp that came and went within that second
    // would still be caught, which a single look at the end would miss.
    const auto watchStamp = [&] {
        EXPECT_FALSE(RunUntil(
            [&] {
                stampSeen = std::max(stampSeen, stamp.Alpha());
                return false;
            },
            1));
    };
    watchStamp();
    EXPECT_EQ(log.TakeErrors("Unexpected error"), 1);
    // The stamp is watched once more after the message is dismissed, in case the armory celebrates
    // only when it goes on.
    Click(GuiMap::PopUpDialog, "Action");
    watchStamp();
    EXPECT_EQ(stampSeen, 0);
    EXPECT_NE(View(GuiMap::HangarArmoryShop), nullptr) << "the armory stays";
    EXPECT_EQ(View(GuiMap::HangarOverviewSelectedCharacterScreen), nullptr);
    EXPECT_FALSE(Facade().PlayerState().DropTeams.GetSlot(Faction(), slot.Index()).TryGetEquipment());
    EXPECT_EQ(Facade().Wallet().Get(Model::Currencies::Soft), price - 1);
    ModelsComponentContainer& screen = ModelOf(GuiMap::HangarArmoryShop);
    EXPECT_FALSE(screen.Get<ModelComponentBool>("hasOthersDialog").Value.Value()) << "the buttons are back";
    // One silver short, the screen says so, and yet the purchase button below must not be left
    // disabled by the refused attempt.
    EXPECT_FALSE(screen.Get<ModelComponentBool>("isEnoughCurrency").Value.Value());
    EXPECT_FALSE(screen.Get<GuiModelComponentSubComponentContainer>("purchaseButton")
                     .ComponentContainer.Value()
                     ->Get<ModelComponentBool>("disable")
                     .Value.Value());

    // Paid for, it goes through, for its price exactly.
    SetSilver(price);
    Click(GuiMap::HangarArmoryShop, "Content/Offer/Deal/Actions/Buy");
    Click(GuiMap::ItemPurchaseConfirmationPopUp, "Actions/Purchase");
    ASSERT_TRUE(RunUntil([this] { return View(GuiMap::HangarOverviewSelectedCharacterScreen) != nullptr; }));
    EXPECT_EQ(Facade().Wallet().Get(Model::Currencies::Soft), 0);
    EXPECT_TRUE(Facade().PlayerState().DropTeams.GetSlot(Faction(), slot.Index()).TryGetEquipment());
}

// Only the acknowledgement of the analytics events after the purchase is refused: the robot is bought and in the slot,
// so the armory leads on to it as after any purchase, rather than offering it again.
TEST_F(HangarItems, ARobotBoughtWhileTheAcknowledgementAfterItIsRefusedIsShownInItsSlot) {
    // The gate is set up before the game starts, which happens inside the helper on the next line.
    const std::shared_ptr<CommandGate>& gate = GateCommands();
    OpenTheFifthSlotsArmory();
    ASSERT_FALSE(HasFatalFailure());
    const SlotNumber slot = SlotNumber::ValueOf(5);
    const int price = ShownPrice(GuiMap::HangarArmoryShop);

    // Refused from here on only, so that the commands of the set-up go through untouched.
    gate->refused = {"PlayerAnalyticsRemoveSentEventsCommand"};
    Click(GuiMap::HangarArmoryShop, "Content/Offer/Deal/Actions/Buy");
    Click(GuiMap::ItemPurchaseConfirmationPopUp, "Actions/Purchase");
    ASSERT_TRUE(RunUntil([this] { return View(GuiMap::PopUpDialog) != nullptr; }));
    Click(GuiMap::PopUpDialog, "Action");
    ASSERT_TRUE(RunUntil([this] { return View(GuiMap::HangarOverviewSelectedCharacterScreen) != nullptr; }));
    EXPECT_GE(gate->Sent("PlayerAnalyticsRemoveSentEventsCommand"), 1);
    // Exactly one purchase was sent: the failure reported after it must not make the armory buy a
    // second time. The acknowledgement is only counted as at least one.
    EXPECT_EQ(gate->Sent("BuyCharacterCommand"), 1);
    EXPECT_EQ(Facade().Wallet().Get(Model::Currencies::Soft), 1000000 - price);
    const Maybe<Engine::ItemId> bought =
        Facade().PlayerState().DropTeams.GetSlot(Faction(), slot.Index()).TryGetEquipment();
    ASSERT_TRUE(bought);
    EXPECT_EQ(Model().SelectedCharacterId, bought);
    EXPECT_EQ(log.TakeErrors("Unexpected error"), 1);
}

TEST_F(HangarItems, ARefusedRentLeavesTheSlotEmptyAndTheArmoryShowingTheLimit) {
    Edit("Tables/DropTeams/slots.yaml", FifthSlotOpen);
    Start();
    ASSERT_TRUE(RunToLobby());
    // The level-ups of the first faction levels grant days of the shipped subscription.
    Model::SetupPlayerCommand setup;
    setup.GrantVezavidExp = 1600;
    setup.SuppressLevelUpPopups = true;
    Await(Facade().ExecuteCommand(setup));
    int limit = 0;
    // Needs the rent to be granted already, and fills in the limit that the loop below rents up
    // to.
    ASSERT_TRUE(PlayerManagerRentExtensions::HasRent(Facade(), limit));
    // Those levels also bring a faction's token, spent on the way into the hangar.
    LobbyDi().Resolve<LobbyFsm>().ToState(LobbyStateId::HangarState);
    Click(GuiMap::FactionUnlockScreen, "Hermit/Card/Unlock");
    ASSERT_TRUE(RunUntil([this] { return View(GuiMap::HangarScreen) != nullptr; }));
    RunFor(0.3F);
    const SlotNumber slot = SlotNumber::ValueOf(5);
    ClickInTheScene(Views().GetViewEntityBySlot(slot).Object().Position() + Vector3{0, 1, 0});
    ASSERT_TRUE(RunUntil([this] { return View(GuiMap::HangarArmoryShop) != nullptr; }));
    RunFor(0.3F);
    // Kept through the whole story: the limit's flag is read from this model before the refusal
    // and again after it.
    ModelsComponentContainer& screen = ModelOf(GuiMap::HangarArmoryShop);
    ASSERT_TRUE(screen.Get<ModelComponentBool>("isRentAvailable").Value.Value());
    ASSERT_FALSE(screen.Get<ModelComponentBool>("isRentLimitReached").Value.Value());

    // Rented elsewhere up to the limit meanwhile, the shown robot is refused.
    const auto robot = Engine::BlueprintId::ValueOf(screen.Get<ModelComponentText>("itemId").TextOrEmpty());
    // The commands go past the screen, which goes on offering the robot. With a limit of 3 it
    // sends three rents, and the button's own is then the fourth.
    for (int copy = 0; copy < limit; ++copy) {
        Await(Facade().ExecuteCommand(Model::RentCharacterCommand::Create(robot)));
    }
    // Counted after those rents, so an unchanged number at the end means that the refused one
    // added no robot.
    const int robots = static_cast<int>(Facade().PlayerState().Characters.size());
    Click(GuiMap::HangarArmoryShop, "Content/Offer/Deal/Actions/Rent/Button");
    RunFor(1);
    EXPECT_EQ(log.TakeErrors("Unexpected error"), 1);
    Click(GuiMap::PopUpDialog, "Action");
    RunFor(1);
    EXPECT_NE(View(GuiMap::HangarArmoryShop), nullptr) << "the armory stays";
    EXPECT_EQ(View(GuiMap::HangarOverviewSelectedCharacterScreen), nullptr);
    EXPECT_FALSE(Facade().PlayerState().DropTeams.GetSlot(Faction(), slot.Index()).TryGetEquipment());
    EXPECT_EQ(static_cast<int>(Facade().PlayerState().Characters.size()), robots);
    EXPECT_TRUE(screen.Get<ModelComponentBool>("isRentLimitReached").Value.Value()) << "the refusal refreshed it";
}

} // namespace
} // namespace Qel::Lumo::Client
