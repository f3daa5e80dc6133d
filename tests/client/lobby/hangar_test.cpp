/*
 * Checks the hangar as it stands before a robot is opened: the team on its pads, the titles above
 * them, the cameras of the weapon slots, slots for sale, what the pointer picks, and the ways out
 * to a battle. Most tests share a fixture that finds the hangar's objects by slot and reads the
 * titles from the screen's model, so the lobby must be reached and the hangar entered before its
 * helpers are used. A second fixture adds a window, to compare the robots' colours at two
 * qualities, and a third one takes a picture of the overview. Changes to the tables come before
 * the game starts, and changes to the player mostly before the hangar opens, whose views show the
 * state they find.
 */
#include "client/app/lobby_container.h"
#include "client/app/states/lobby_state.h"
#include "client/battle/combat_views/sounds/sound_map.h"
#include "client/core/settings/game_quality.h"
#include "client/core/settings/view_settings.h"
#include "client/gui/binding/componented_view.h"
#include "client/gui/binding/model_components.h"
#include "client/gui/core/resources_aggregator.h"
#include "client/gui/registry/gui_map.h"
#include "client/lobby/flow/faction_view_service.h"
#include "client/lobby/flow/hangar_model.h"
#include "client/lobby/flow/lobby_fsm.h"
#include "client/lobby/hangar/hangar_view_controller.h"
#include "client/lobby/hangar/meta_character_view.h"
#include "client/lobby/shops/currency_shop_view_service.h"
#include "client/meta/player_queries.h"
#include "client/scene/camera_manager.h"
#include "client/scene/meta_weapon_slot_component.h"
#include "client/support/command_gate.h"
#include "client/support/pictured_game.h"
#include "client/support/running_battle.h"
#include "meta_model/commands/cheat_commands.h"
#include "meta_model/commands/hangar_commands.h"
#include "meta_model/economy/lumo_player.h"
#include "platform/graphics/camera.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/renderable.h"
#include "platform/graphics/virtual_camera.h"
#include "platform/scene/scene_world.h"
#include "platform/support/ui_driver.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"
#include "platform/window/display.h"
#include "shared/views/game_layers.h"

namespace Qel::Lumo::Client {
namespace {

using Model::SlotNumber;

/// Vezavid's last two slots are for sale: the fourth at 1500 silver, the fifth at 3000 after it.
std::string SlotsForSale(std::string table) {
    // The literals join into one text that must match the table exactly, line break included. The
    // separator at its end ties the two rows to the end of their team.
    const std::string first = "  - {character: Scout, Weapon1: Vezavid_HomingStation, Weapon2: Vezavid_HomingStation, "
                              "Weapon3: Vezavid_HeavyChaingun}\n  - {character: Spitfire, Weapon1: Vezavid_Chaingun, "
                              "Weapon2: Vezavid_FlakCannon}\n---";
    const std::size_t at = table.find(first);
    // Stops at once when the rows are not there; otherwise the fourth slot would keep its robot
    // and the tests would look for a price that nobody shows.
    if (at == std::string::npos) {
        throw std::runtime_error("the Vezavid drop team has changed");
    }
    // Neither row names a robot, so both slots are empty as well as locked, and each carries its
    // own price. The separator is put back after them.
    return table.replace(at, first.size(),
                         "  - {unlock/price/currency: soft, unlock/price/amount: 1500}\n"
                         "  - {unlock/price/currency: soft, unlock/price/amount: 3000}\n---");
}

// Finds pads, markers and titles by slot number, so that a test can compare what stands in the
// scene with what the screen's model says about the same slot.
class Hangar : public RunningBattle {
protected:
    DiContainer& LobbyDi() { return game->Lobby()->Container()->Container(); }
    IHangarViewService& Views() { return LobbyDi().Resolve<IHangarViewService>(); }

    // Enters the state directly and waits for its screen. An assertion that fails in here ends
    // only this helper, not the test that called it.
    void EnterHangar() {
        ASSERT_TRUE(RunToLobby());
        LobbyDi().Resolve<LobbyFsm>().ToState(LobbyStateId::HangarState);
        ASSERT_TRUE(RunUntil([this] { return View(GuiMap::HangarScreen) != nullptr; }));
        RunFor(0.3F);
    }

    // Grants the difference to what the wallet holds, which is negative when silver has to go:
    // from 2000 to 1499 it grants -501.
    void SetSilver(int amount) {
        const int now = Facade().Wallet().Get(Model::Currencies::Soft);
        Await(Facade().ExecuteCommand(Model::GrantCurrencyCheatCommand{{}, "soft", amount - now}));
        ASSERT_EQ(Facade().Wallet().Get(Model::Currencies::Soft), amount);
    }

    // The first tag is "character" where a robot stands and "slot" where none does. The pointer
    // leads into the object's own text, so compare it at once and do not keep it while the pad may
    // be filled anew.
    const char* TagOf(SlotNumber slot) {
        return Views().GetViewEntityBySlot(slot).Object().Get<TagsContainer>().tags.front().c_str();
    }

    // The name of the object on the pad. An empty slot shows by it whether it can be bought now or
    // only after the one before it; the names end in "(Clone)", as copies made from a prefab.
    std::string MarkerOf(SlotNumber slot) { return Views().GetViewEntityBySlot(slot).Object().Name(); }

    /// The title over a slot, as the hangar screen's model holds it.
    SharedModels TitleOf(SlotNumber slot) {
        // Gives null for a slot without a title, which is the expected answer for a slot that is
        // not yet for sale. The key is looked for first, so that asking about such a slot does not
        // fail.
        auto& titles = ScreenModel().Get<ModelComponentDictionaryComponentsContainer>("slotsTitlesRoot");
        return titles.Model.ContainsKey(slot.ToString()) ? titles.Model[slot.ToString()] : nullptr;
    }

    // The hangar's screen must be open, since its view is used without a check.
    ModelsComponentContainer& ScreenModel() {
        auto* view = View(GuiMap::HangarScreen);
        return *view->Get<GuiViewComponentContainer>().Model();
    }

    /// Clicks the open floor of the hangar screen where the camera sees that point.
    void ClickInTheScene(Vector3 point) {
        // The click is aimed through the camera as it stands, so it must be at rest and the point
        // must be in view. Afterwards a few more frames run, in which the hangar can answer the
        // click.
        const Camera& camera = LobbyDi().Resolve<IMetaCameraManager>().Camera().Camera();
        const Vector3 screen = camera.WorldToScreen(point);
        Testing::UiDriver driver(World(), [this] { game->Frame(FrameSeconds, false); });
        driver.MoveTo({screen.x, screen.y});
        driver.Press();
        driver.Release();
        RunFor(0.2F);
    }
};

TEST_F(Hangar, StandsTheDropTeamOnItsPadsWithTheirWeaponsAndATitleOverEach) {
    Start();
    EnterHangar();
    EXPECT_EQ(game->LobbyStateName(), "HangarState");
    const Model::LumoPlayer& player = Facade().PlayerState();
    const Model::Faction faction = LobbyDi().Resolve<FactionViewService>().CurrentFaction().Value();
    const auto& slots = player.DropTeams.GetSlots(faction);
    // One object for each slot, filled or not; the loop below then asserts that each of these
    // slots has a robot.
    ASSERT_EQ(Views().Entities().size(), slots.size());
    const HangarSceneReferences& references = *LobbyDi().Resolve<ISceneReferencesManager>().HangarSceneReference();
    for (const auto& slot : slots) {
        // The team counts its slots from 0 and the hangar from 1: index 0 is slot 1.
        const SlotNumber number = SlotNumber::FromIndex(slot.Index());
        SCOPED_TRACE(number.Number());
        SceneObject& robot = Views().GetViewEntityBySlot(number).Object();
        ASSERT_TRUE(slot.TryGetEquipment());
        EXPECT_STREQ(TagOf(number), "character");
        EXPECT_LT(Distance(robot.Position(), references.GetPlacementForSlot(number, Settings()).pivot->Position()),
                  0.01F);
        const Model::Character character = player.Characters.GetCharacter(*slot.TryGetEquipment());
        const auto& view = robot.Get<MetaCharacterView>();
        for (const Model::CharacterWeaponRef& weapon : character.GetEquippedWeapons()) {
            SceneObject* model = view.TryGetWeapon(weapon.Slot);
            ASSERT_NE(model, nullptr) << weapon.Slot.Number();
            // Mounted on the robot, with nothing of the battle left on it.
            EXPECT_NE(model->Parent(), nullptr);
            // Parts that are switched off are searched too, since a sound part left inactive on
            // the weapon would still have been left on it.
            EXPECT_EQ(model->FindInChildren<SoundMapControllerPart>(Inactive::Include), nullptr);
        }
        const SharedModels title = TitleOf(number);
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->Get<ModelComponentText>("viewDescription").TextOrEmpty(),
                  GuiMap::Widgets::Hangar::HangarCharacterTitleWidget);
        EXPECT_EQ(title->Get<ModelComponentText>("characterLevel").TextOrEmpty(), std::to_string(character.Level()));
    }
    // A title's name and class, whole, lie apart from its level.
    int titlesShown = 0;
    // Looks through the labels of the whole world and knows a title by its shape: a label called
    // Name or Class that has a neighbour called Level. Other labels are passed over.
    for (Label* label : World().FindAll<Label>()) {
        const SceneObject* level = label->Object().Parent()->FindChild("Level");
        if (level == nullptr || (label->Object().Name() != "Name" && label->Object().Name() != "Class")) {
            continue;
        }
        // Only names are counted, so a title with both a name and a class counts once.
        titlesShown += label->Object().Name() == "Name" ? 1 : 0;
        const RectTransform& words = label->Object().Get<RectTransform>();
        // The text may be at most half a unit wider than its box, which leaves room for rounding.
        // The next check compares the right edge of the box with the left edge of the level.
        EXPECT_LE(label->ContentSize(Axis::X), words.Size().x + 0.5F) << label->Text();
        EXPECT_LT(words.ScreenRect().Max().x, level->Get<RectTransform>().ScreenRect().x) << label->Text();
    }
    // Guards the loop above: if the labels were renamed, it would skip them all and pass with
    // nothing checked.
    EXPECT_EQ(titlesShown, static_cast<int>(slots.size()));
    EXPECT_EQ(ScreenModel().Get<ModelComponentText>("battleButtonText").TextOrEmpty(), "To battle");
    EXPECT_TRUE(ScreenModel().Get<ModelComponentBool>("battleButtonInteractable").Value.Value());
}

// Choosing a weapon frames its slot with the slot's camera: from outside every robot on the pads, the robots beside
// it included, and with the mount in sight.
TEST_F(Hangar, EachWeaponSlotsCameraSeesItsMountFromOutsideEveryRobot) {
    Start();
    EnterHangar();
    // The parts of all the robots are gathered before any camera is looked at, because a camera
    // has to be clear of the neighbours as well as of its own robot.
    std::vector<const Renderable*> parts;
    for (const auto& [number, entity] : Views().Entities()) {
        std::ranges::copy(entity->Object().FindAllInChildren<Renderable>(), std::back_inserter(parts));
    }
    int cameras = 0;
    for (const auto& [number, entity] : Views().Entities()) {
        for (const MetaWeaponSlotComponent* slot : entity->Object().FindAllInChildren<MetaWeaponSlotComponent>()) {
            ASSERT_TRUE(slot->overviewCamera) << entity->Object().Name() << " " << slot->number;
            const SceneObject& camera = slot->overviewCamera->Object();
            ++cameras;
            for (const Renderable* part : parts) {
                // Tests the bounds of a part, not its exact shape, so a camera close to a part may
                // fail although it is outside the mesh.
                EXPECT_FALSE(part->WorldBounds().Contains(camera.Position()))
                    << "the camera of " << entity->Object().Name() << "'s slot " << slot->number << " is in "
                    << part->Object().Path();
            }
            // The mount is in sight when the angle between the camera's axis and the line to the
            // mount is under half the field of view: with a field of 40 degrees, 19 passes and 21
            // does not.
            EXPECT_LT(Angle(camera.Forward(), slot->mountPoint->Position() - camera.Position()),
                      slot->overviewCamera->lens.fieldOfView / 2);
        }
    }
    // Robots without weapon slots would leave the loops nothing to check, so a fair number of
    // cameras must have been seen.
    EXPECT_GT(cameras, 10);
}

// The main screen's view of the drop team in a hidden window: the robots are drawn in their own colours, sand and
// orange, whatever the quality, which draws other lamps and other effects.
class HangarPicture : public Hangar {
protected:
    // The options are set in the constructor because the window has to be known before Start. The
    // last argument 0 of setenv keeps a video driver that the environment already names.
    HangarPicture() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        options.window = WindowOptions{"Lumo", 480, 270, true};
    }

    /// The average colour, from 0 to 1, of the pixels at the middles of the robots' parts.
    Vector3 RobotsColour() {
        // Half a second of frames lets a change of quality reach the picture before it is taken.
        RunFor(0.5F);
        const Bitmap picture = game->GetDisplay()->Photograph();
        const Camera& camera = *World().Get<Graphics>().ScreenCamera();
        Vector3 sum;
        int count = 0;
        for (const auto& [number, entity] : Views().Entities()) {
            for (const Renderable* part : entity->Object().FindAllInChildren<Renderable>()) {
                // The middle of a part's bounds stands for the part. No test is made whether
                // another part hides it, so what is read is the picture's colour at that point.
                const Vector3 point = camera.WorldToScreen(part->WorldBounds().center);
                const int x = static_cast<int>(point.x);
                const int y = static_cast<int>(point.y);
                // Points behind the camera have no place in the picture, and those outside it
                // would be read past the end of the bytes, so both are left out.
                if (point.z > 0 && x >= 0 && y >= 0 && x < picture.size.width && y < picture.size.height) {
                    // Four bytes a pixel, row after row: in a picture 480 wide the pixel at x 10,
                    // y 2 begins at byte (2 * 480 + 10) * 4 = 3880. The first three bytes are used
                    // and the fourth is passed over.
                    const std::size_t at = (static_cast<std::size_t>(y) * picture.size.width + x) * 4;
                    const auto channel = [&](std::size_t offset) { return picture.bytes[at + offset] / 255.0F; };
                    sum += Vector3{channel(0), channel(1), channel(2)};
                    ++count;
                }
            }
        }
        // Too few points would make the average a matter of chance. This check does not end the
        // function, so the division below takes at least 1 and stays defined even when no point
        // was found.
        EXPECT_GT(count, 50);
        return sum / static_cast<float>(std::max(count, 1));
    }
};

TEST_F(HangarPicture, TheRobotsKeepTheirColoursAtEveryQuality) {
    Start();
    // The main screen is enough here, as the team stands in view there too; the hangar is not
    // entered.
    ASSERT_TRUE(RunToLobbyState("MainScreenState"));
    auto& quality = World().Get<GameQualityManager>();
    quality.SetQualityLevel(GameQualityManager::QualityLow);
    const Vector3 low = RobotsColour();
    quality.SetQualityLevel(GameQualityManager::QualityHigh);
    const Vector3 high = RobotsColour();
    // The distance is taken over all three channels together: 0.05 of difference in each gives
    // about 0.087 and passes, 0.06 in each gives about 0.104 and fails.
    EXPECT_LT(Distance(low, high), 0.1F) << low << " at low, " << high << " at high";
    for (const Vector3 colour : {low, high}) {
        // Sand and orange have clearly more red than blue, whereas grey or white has about the
        // same of both. The limit on blue then rejects a picture so bright that its colours fade.
        EXPECT_GT(colour.x, colour.z + 0.05F) << colour << " is not sand and orange";
        EXPECT_LT(colour.z, 0.6F) << colour << " is washed out";
    }
}

TEST_F(Hangar, TheFirstSlotForSaleShowsItsPriceInTheColourOfTheWalletAndIsBoughtByAClick) {
    Edit("Tables/DropTeams/slots.yaml", SlotsForSale);
    Start();
    ASSERT_TRUE(RunToLobby());
    // One silver short of the fourth slot's price, so the price must be shown in the colour for
    // too little.
    SetSilver(1499);
    EnterHangar();
    const SlotNumber forSale = SlotNumber::ValueOf(4);
    const SlotNumber after = SlotNumber::ValueOf(5);
    EXPECT_STREQ(TagOf(forSale), "slot");
    EXPECT_EQ(MarkerOf(forSale), "AvailableSlot(Clone)");
    EXPECT_EQ(MarkerOf(after), "NotAvailableSlot(Clone)");
    // The fifth slot can be bought only after the fourth, so until then it has a marker on its pad
    // but no title with a price.
    EXPECT_EQ(TitleOf(after), nullptr);

    const auto icons = Service<IResourceContextManager>().GetAsset<CurrencyIconsSettings>(
        CurrencyIconsSettings::AddressablePath, ResourcesContextsMap::Lobby);
    // Goes through TitleOf at each call, because the colour is compared before and after the
    // hangar is entered again and must be that of the title shown at the time.
    const auto colourOfPrice = [this, &forSale] {
        return TitleOf(forSale)->Get<ModelComponentColor>("color").Value.Value();
    };
    ASSERT_NE(TitleOf(forSale), nullptr);
    EXPECT_EQ(TitleOf(forSale)->Get<ModelComponentText>("currencyCount").TextOrEmpty(), "1 500");
    EXPECT_EQ(colourOfPrice(), icons.Value().NotEnoughColor);
    // Short of silver, the dialog leads to the currency shop's page and is still there after it.
    ClickInTheScene(Views().GetViewEntityBySlot(forSale).Object().Position() + Vector3{0, 2, 0});
    Click(GuiMap::BuyAuxiliaryItemDialog, "GetMore");
    ASSERT_TRUE(RunUntil([this] { return View(GuiMap::CurrencyShop) != nullptr; }));
    // Closes the shop by its service; the dialog that led to it must then still be open, so the
    // player can go on where they were.
    LobbyDi().Resolve<CurrencyShopViewService>().Close();
    RunFor(0.3F);
    EXPECT_NE(View(GuiMap::BuyAuxiliaryItemDialog), nullptr);
    Click(GuiMap::BuyAuxiliaryItemDialog, "Cancel");
    ASSERT_TRUE(RunUntil([this] { return View(GuiMap::BuyAuxiliaryItemDialog) == nullptr; }));

    SetSilver(1500);
    // The state is entered again after the silver has changed, and the colour is read after that.
    // The price of 1500 is now met exactly, which must count as enough.
    LobbyDi().Resolve<LobbyFsm>().ToState(LobbyStateId::HangarState);
    RunFor(0.3F);
    EXPECT_EQ(colourOfPrice(), icons.Value().GetColor(Model::Currencies::Soft));

    ClickInTheScene(Views().GetViewEntityBySlot(forSale).Object().Position() + Vector3{0, 2, 0});
    Click(GuiMap::BuyAuxiliaryItemDialog, "Buy");
    ASSERT_TRUE(RunUntil([this] { return View(GuiMap::BuyAuxiliaryItemDialog) == nullptr; }));
    const Model::Faction faction = Facade().PlayerState().CurrentFaction();
    const auto& slot = Facade().PlayerState().DropTeams.GetSlot(faction, forSale.Index());
    // The unlocker takes a player that is not const, while the facade gives out a const one, hence
    // the cast. It is used here only to ask whether the slot is locked.
    EXPECT_FALSE(slot.IsLocked(Model::LumoUnlocker(const_cast<Model::LumoPlayer&>(Facade().PlayerState()))));
    EXPECT_EQ(Facade().Wallet().Get(Model::Currencies::Soft), 0);
    EXPECT_EQ(TitleOf(forSale)->Get<ModelComponentText>("viewDescription").TextOrEmpty(),
              GuiMap::Widgets::Hangar::AvailableEmptySlot);
    // Now the fifth is the next for sale.
    ASSERT_NE(TitleOf(after), nullptr);
    EXPECT_EQ(TitleOf(after)->Get<ModelComponentText>("currencyCount").TextOrEmpty(), "3 000");
}

// The facade fails a command's task also when only the acknowledgement of its analytics events is refused; the slot
// is then bought all the same, and the dialog must not offer it again. A purchase that is itself refused stays offered.
TEST_F(Hangar, ASlotIsShownBoughtWhenOnlyTheAcknowledgementAfterItsPurchaseIsRefused) {
    Edit("Tables/DropTeams/slots.yaml", SlotsForSale);
    // The gate is put in place before the game starts; it refuses nothing until names are given to
    // it, so the set-up runs as usual.
    const std::shared_ptr<CommandGate>& gate = GateCommands();
    Start();
    ASSERT_TRUE(RunToLobby());
    SetSilver(1500);
    EnterHangar();
    const SlotNumber forSale = SlotNumber::ValueOf(4);
    const Model::Faction faction = Facade().PlayerState().CurrentFaction();
    // Asks the player's state anew at each call, as the answer has to change between the two
    // purchases.
    const auto locked = [&] {
        const Model::LumoPlayer& player = Facade().PlayerState();
        return player.DropTeams.GetSlot(faction, forSale.Index())
            .IsLocked(Model::LumoUnlocker(const_cast<Model::LumoPlayer&>(player)));
    };
    // Both purchases end in an error message, the refused one and the one that went through, so
    // the same steps serve for both: buy, dismiss the message, and give the dialog time to close
    // or stay.
    const auto buy = [&] {
        Click(GuiMap::BuyAuxiliaryItemDialog, "Buy");
        ASSERT_TRUE(RunUntil([this] { return View(GuiMap::PopUpDialog) != nullptr; }));
        Click(GuiMap::PopUpDialog, "Action");
        ASSERT_TRUE(RunUntil([this] { return View(GuiMap::PopUpDialog) == nullptr; }));
        RunFor(0.3F);
    };

    ClickInTheScene(Views().GetViewEntityBySlot(forSale).Object().Position() + Vector3{0, 2, 0});
    gate->refused = {"UnlockDropTeamSlotCommand"};
    buy();
    EXPECT_NE(View(GuiMap::BuyAuxiliaryItemDialog), nullptr) << "a refused purchase can be tried again";
    EXPECT_TRUE(locked());
    EXPECT_EQ(Facade().Wallet().Get(Model::Currencies::Soft), 1500);
    EXPECT_EQ(log.TakeErrors("Error unlocking team slot"), 1);

    // Replaces the earlier list, so the purchase itself now passes and only its acknowledgement is
    // refused.
    gate->refused = {"PlayerAnalyticsRemoveSentEventsCommand"};
    // Other commands may have been acknowledged before this point, so the number is taken now and
    // must have grown after the purchase.
    const int acknowledgements = gate->Sent("PlayerAnalyticsRemoveSentEventsCommand");
    buy();
    EXPECT_GT(gate->Sent("PlayerAnalyticsRemoveSentEventsCommand"), acknowledgements);
    EXPECT_EQ(View(GuiMap::BuyAuxiliaryItemDialog), nullptr);
    EXPECT_FALSE(locked());
    EXPECT_EQ(Facade().Wallet().Get(Model::Currencies::Soft), 0);
    // The gate counts refused commands too: one that was refused and one that went through make
    // two.
    EXPECT_EQ(gate->Sent("UnlockDropTeamSlotCommand"), 2);
    EXPECT_EQ(TitleOf(forSale)->Get<ModelComponentText>("viewDescription").TextOrEmpty(),
              GuiMap::Widgets::Hangar::AvailableEmptySlot);
    EXPECT_EQ(log.TakeErrors("Error unlocking team slot"), 0) << "what was bought is no failed purchase";
    EXPECT_EQ(log.TakeErrors("Unexpected error"), 2) << "the facade logs each refusal";
}

TEST_F(Hangar, PicksOnlyTheNearestObjectOnTheCharactersLayerAndNothingWhileInactive) {
    Start();
    EnterHangar();
    SceneObject& robot = Views().GetViewEntityBySlot(SlotNumber::ValueOf(3)).Object();
    // A group of the test's own, set to the characters' layer, so that it can be asked and
    // switched off without touching the one the hangar uses.
    InteractableGroup group(World(), LobbyDi().Resolve<IMetaCameraManager>(), GameLayers::Character);
    const Camera& camera = LobbyDi().Resolve<IMetaCameraManager>().Camera().Camera();
    const Vector3 screen = camera.WorldToScreen(robot.Position() + Vector3{0, 2, 0});
    // The pointer is only placed, not pressed, and no frame is run: the group is asked directly.
    Devices().FeedMousePosition({screen.x, screen.y});

    Maybe<CastHit> hit;
    MetaViewEntity* entity = nullptr;
    EXPECT_TRUE(group.GetSelectedEntity("character", hit, entity));
    EXPECT_EQ(entity, &robot.Get<MetaViewEntity>());
    // The answer and the outputs are separate: a wrong tag gives false, yet the object under the
    // pointer is still filled in. Only an inactive group, below, gives back neither an object nor
    // a hit.
    EXPECT_FALSE(group.GetSelectedEntity("slot", hit, entity));
    EXPECT_EQ(entity, &robot.Get<MetaViewEntity>()) << "the object is given even without the tag";

    group.ChangeActive(false);
    EXPECT_FALSE(group.GetSelectedEntity("character", hit, entity));
    EXPECT_EQ(entity, nullptr);
    EXPECT_FALSE(hit);
}

TEST_F(Hangar, ARobotsTitleTakesAClickAndOpensThatRobotAsAClickOnTheRobotDoes) {
    Start();
    EnterHangar();
    const SlotNumber slot = SlotNumber::ValueOf(2);
    const SharedModels title = TitleOf(slot);
    ASSERT_NE(title, nullptr);
    SceneObject* card = nullptr;
    // The card is found by its model: the view that holds the very same model object as the slot's
    // title is that title's view. Names would not do, since the titles of all the robots are
    // alike.
    for (GuiViewComponentContainer* view : View(GuiMap::HangarScreen)->FindAllInChildren<GuiViewComponentContainer>()) {
        if (view->Model() == title) {
            card = view->Object().FindDescendant("Card");
        }
    }
    ASSERT_NE(card, nullptr);
    Testing::UiDriver(World(), [this] { game->Frame(FrameSeconds, false); }).Click(*card);
    ASSERT_TRUE(RunUntil([this] { return View(GuiMap::HangarOverviewSelectedCharacterScreen) != nullptr; }, 3));
    const HangarModel& picked = LobbyDi().Resolve<HangarModel>();
    EXPECT_EQ(picked.SelectedCharacterSlot, slot);
    // Compared with the id on the object that stands on the pad, so the title is known to open the
    // robot beneath it.
    EXPECT_EQ(picked.SelectedCharacterId, Views().GetViewEntityBySlot(slot).Object().Get<ItemIdContainer>().Id);
}

TEST_F(Hangar, TheBattleButtonPassesTheChecksAndStartsABattleThroughTheLobby) {
    Start();
    EnterHangar();
    Click(GuiMap::HangarScreen, "Battle/Button");
    ASSERT_TRUE(RunToLobbyState("LobbyMatchMakingState"));
    EXPECT_EQ(View(GuiMap::HangarScreen), nullptr);
}

TEST_F(Hangar, AnEmptyWeaponSlotHoldsTheBattleUntilThePlayerChoosesToGoOn) {
    Start();
    ASSERT_TRUE(RunToLobby());
    const Model::Faction faction = Facade().PlayerState().CurrentFaction();
    // Index 0 is the first slot, whose robot is checked below as slot 1. The team starts full, so
    // its equipment is read without a check.
    const Engine::ItemId first = *Facade().PlayerState().DropTeams.GetSlot(faction, 0).TryGetEquipment();
    // Taken off before the hangar opens, so that the robot is built without the weapon.
    Await(Facade().ExecuteCommand(Model::UnEquipWeaponCommand::Create(first, SlotNumber::ValueOf(2))));
    EnterHangar();
    EXPECT_EQ(Views()
                  .GetViewEntityBySlot(SlotNumber::ValueOf(1))
                  .Object()
                  .Get<MetaCharacterView>()
                  .TryGetWeapon(SlotNumber::ValueOf(2)),
              nullptr);
    Click(GuiMap::HangarScreen, "Battle/Button");
    ASSERT_TRUE(RunUntil([this] { return View(GuiMap::NotAllSlotAssignedDialog) != nullptr; }));
    // A second more with the dialog open shows that the battle waits for the answer and does not
    // start behind it.
    RunFor(1);
    EXPECT_EQ(game->LobbyStateName(), "HangarState");
    Click(GuiMap::NotAllSlotAssignedDialog, "ToBattle");
    ASSERT_TRUE(RunToLobbyState("LobbyMatchMakingState"));
}

TEST_F(Hangar, LeavingStopsItsRoutinesSoThatADelayedClickNeverReachesTheBattle) {
    Start();
    EnterHangar();
    Click(GuiMap::HangarScreen, "Battle/Button");
    // The button waits its delay before the checks; the hangar is left within it.
    LobbyDi().Resolve<LobbyFsm>().Stop();
    // Long enough for a click that was still waiting to act, if its routine had outlived the
    // hangar.
    RunFor(2);
    EXPECT_EQ(View(GuiMap::HangarScreen), nullptr);
    EXPECT_NE(game->LobbyStateName(), "LobbyMatchMakingState");
    EXPECT_EQ(Views().Entities().size(), 5U) << "the robots stay for the main screen";
}

TEST_F(Hangar, AFactionTokenIsSpentBeforeTheHangarOpensAndTheCurrentFactionStaysWhileOthersAreLocked) {
    Start();
    ASSERT_TRUE(RunToLobby());
    // Remembered before the token is spent, since unlocking another faction must not change the
    // one in use.
    const Model::Faction before = Facade().PlayerState().CurrentFaction();
    Await(Facade().ExecuteCommand(
        Model::GrantCurrencyCheatCommand{{}, std::string(Model::AuxiliaryCurrencies::FactionUnlockToken.Name()), 1}));
    LobbyDi().Resolve<LobbyFsm>().ToState(LobbyStateId::HangarState);
    ASSERT_TRUE(RunUntil([this] { return View(GuiMap::FactionUnlockScreen) != nullptr; }));
    EXPECT_EQ(game->LobbyStateName(), "FactionUnlockState");
    // Counts the events by their name: showing the screen must be reported once, not again at each
    // refresh.
    EXPECT_EQ(std::ranges::count(analytics->events, std::string("faction_unlock_screen_showed"),
                                 &Analytics::Client::AnalyticsEvent::Name),
              1);

    Click(GuiMap::FactionUnlockScreen, "Hermit/Card/Unlock");
    ASSERT_TRUE(RunToLobbyState("HangarState"));
    EXPECT_TRUE(PlayerManagerFactionExtensions::IsFactionUnlocked(Facade(), Model::Faction::Hermit));
    EXPECT_EQ(Facade().Wallet().Get(Model::AuxiliaryCurrencies::FactionUnlockToken), 0);
    EXPECT_EQ(LobbyDi().Resolve<FactionViewService>().CurrentFaction().Value(), before);
    ASSERT_TRUE(RunUntil([this] { return View(GuiMap::HangarScreen) != nullptr; }));
}

// Built on PicturedGame and not on Hangar, so it has none of that fixture's helpers and the test
// below finds the lobby's container itself.
class PicturedHangar : public PicturedGame {};

// The dialog about an empty weapon slot leads to the robot that lacks the weapon, not to the drop team.
TEST_F(PicturedHangar, TheSlotsButtonOfAnEmptyWeaponSlotOpensThatRobotsOverview) {
    Start();
    ASSERT_TRUE(RunToLobbyState("MainScreenState"));
    const Model::Faction faction = Facade().PlayerState().CurrentFaction();
    // The second slot's robot, at index 1. The first would prove less, since an overview that
    // simply opened on the first robot would pass as well.
    const Engine::ItemId second = *Facade().PlayerState().DropTeams.GetSlot(faction, 1).TryGetEquipment();
    Await(Facade().ExecuteCommand(Model::UnEquipWeaponCommand::Create(second, SlotNumber::ValueOf(1))));
    DiContainer& lobby = game->Lobby()->Container()->Container();
    lobby.Resolve<LobbyFsm>().ToState(LobbyStateId::HangarState);
    Click(GuiMap::HangarScreen, "Battle/Button");
    ASSERT_TRUE(RunUntil([this] { return View(GuiMap::NotAllSlotAssignedDialog) != nullptr; }));

    // The dialog's other answer: ToBattle goes on with the empty slot, while this one stays in the
    // hangar to fill it.
    Click(GuiMap::NotAllSlotAssignedDialog, "ToSlots");
    ASSERT_TRUE(RunUntil([this] { return View(GuiMap::HangarOverviewSelectedCharacterScreen) != nullptr; }));
    const HangarModel& hangar = lobby.Resolve<HangarModel>();
    EXPECT_EQ(hangar.SelectedCharacterSlot, Maybe<SlotNumber>(SlotNumber::ValueOf(2)));
    EXPECT_EQ(hangar.SelectedCharacterId, Maybe<Engine::ItemId>(second));
    EXPECT_EQ(View(GuiMap::NotAllSlotAssignedDialog), nullptr);
    EXPECT_EQ(game->LobbyStateName(), "HangarState");
    Photograph("robot_overview_from_empty_weapon");
}

} // namespace
} // namespace Qel::Lumo::Client
