/*
 * Plays the armory through the running game: from the lobby's main screen to the hub, on to a
 * shelf of robots or weapons, and through a purchase with its confirmation. The fixture's helpers
 * walk that path and read the shop's view by path, so the readers need the shop to be open. Tests
 * that grant money or touch services first start the game and reach MainScreenState. Purchases are
 * judged by the wallet and the owned items before and after, and by how bright the stamp became in
 * between. Where clicks would not reach a case, the tests drive the shop's controller, the
 * showcase or the locking rule directly.
 */
#include "client/app/lobby_container.h"
#include "client/app/states/lobby_state.h"
#include "client/core/localization/localization_extensions.h"
#include "client/core/localization/localization_manager.h"
#include "client/gui/registry/gui_map.h"
#include "client/lobby/flow/armory_selection_service.h"
#include "client/lobby/flow/armory_shop_screen_state.h"
#include "client/lobby/flow/faction_view_service.h"
#include "client/lobby/flow/lobby_fsm.h"
#include "client/lobby/hangar/armory_hub.h"
#include "client/lobby/hangar/armory_shop.h"
#include "client/lobby/hangar/shop_scene.h"
#include "client/screens/content_highlight_controller.h"
#include "client/screens/lobby_menu_tab.h"
#include "client/support/pictured_game.h"
#include "meta_model/commands/cheat_commands.h"
#include "meta_model/commands/hangar_commands.h"
#include "meta_model/economy/lumo_player.h"
#include "meta_model/economy/price.h"
#include "meta_model/economy/requirements.h"
#include "platform/assets/assets.h"
#include "platform/ui/canvas.h"
#include "platform/ui/controls/control.h"
#include "platform/ui/label.h"

namespace Qel::Lumo::Client {
namespace {

class Armory : public PicturedGame {
protected:
    // Goes to the hub through the state machine instead of through the menus. Start has to bear a
    // second call, since several tests have already called it when they come here. The ASSERT
    // macros return from the function they stand in, which is why the helpers that use them return
    // nothing.
    void EnterHub() {
        Start();
        ASSERT_TRUE(RunToLobbyState("MainScreenState"));
        RunFor(0.3F);
        Service<LobbyFsm>().ToState(LobbyStateId::ArmoryHubScreenState);
        // The view is null until the screen has been opened, and Shown dereferences it, so the
        // wait comes before any reading.
        ASSERT_TRUE(RunUntil([&] { return View(GuiMap::ArmoryHub) != nullptr; }));
        RunFor(0.3F);
    }

    // A path that leads nowhere counts as not shown, whereas ShopShows and Usable need the path to
    // exist. An object under a hidden parent counts as hidden too.
    bool Shown(std::string_view path) {
        const SceneObject* object = View(GuiMap::ArmoryHub)->FindDescendant(path);
        return object != nullptr && object->IsActiveInHierarchy();
    }

    IContentHighlightController& Highlights() { return Service<IContentHighlightController>(); }

    // Enters by the hub's own entry, so the click and the change of state are covered on the way.
    // Half a second is left for the shelf to fill before it is read.
    void EnterRobotShop() {
        EnterHub();
        Click(GuiMap::ArmoryHub, "Characters");
        ASSERT_TRUE(RunUntil([&] { return game->LobbyStateName() == "CharactersArmoryShopScreenState"; }));
        RunFor(0.5F);
        ASSERT_NE(View(GuiMap::ArmoryShop), nullptr);
    }

    // Adds to the wallet; it does not set it. Waiting for the command to complete means that Soft
    // read afterwards includes the grant.
    void Grant(int soft) {
        const auto granted =
            Facade().ExecuteCommand(Model::GrantCurrencyCheatCommand{{}, Model::Currencies::Soft.Name(), soft});
        ASSERT_TRUE(RunUntil([&] { return granted.IsCompleted(); }));
    }

    int Soft() { return Facade().PlayerState().Wallet.Get(Model::Currencies::Soft); }
    int Robots() { return static_cast<int>(std::ranges::distance(Facade().PlayerState().Characters)); }
    std::string ShopText(std::string_view path) {
        return View(GuiMap::ArmoryShop)->FindDescendant(path)->Get<Label>().Text();
    }
    bool ShopShows(std::string_view path) {
        return View(GuiMap::ArmoryShop)->FindDescendant(path)->IsActiveInHierarchy();
    }
    // Says whether the button would answer, not whether it can be seen. ShopShows answers the
    // other question, and some tests ask both.
    bool Usable(std::string_view path) {
        return View(GuiMap::ArmoryShop)->FindDescendant(path)->Get<Button>().Interactable();
    }
    // One whole purchase: opens the confirmation, notes the price it asks, agrees, and watches the
    // stamp for two seconds. It expects the shop to be open with an item that can be bought.
    void Buy() {
        Click(GuiMap::ArmoryShop, "Content/Info/Actions/Offer/Buy");
        ASSERT_TRUE(RunUntil([&] { return View(GuiMap::ItemPurchaseConfirmationPopUp) != nullptr; }));
        RunFor(0.3F);
        // Read before agreeing, because the confirmation is gone once the purchase has gone
        // through.
        askedPrice = View(GuiMap::ItemPurchaseConfirmationPopUp)->FindDescendant("Cost/Price")->Get<Label>().Text();
        Click(GuiMap::ItemPurchaseConfirmationPopUp, "Actions/Purchase");
        WatchStamp(2);
    }
    /// Runs on, and keeps the brightest the purchase stamp has been.
    void WatchStamp(float seconds) {
        // The reference is held through the whole run, so the shop has to stay open until the
        // watching ends.
        const auto& stamp = View(GuiMap::ArmoryShop)->FindDescendant("Content/Stage/Purchased")->Get<CanvasGroup>();
        // The condition gives false each time, so the run lasts its full length and the condition
        // serves to sample the stamp along the way. A single reading at the end could miss a stamp
        // that had already faded.
        const bool never = RunUntil(
            [&] {
                stampSeen = std::max(stampSeen, stamp.Alpha());
                return false;
            },
            seconds);
        EXPECT_FALSE(never);
    }
    // Rises and is not reset, so one check after several watches covers them all. It stays at 0 if
    // the stamp did not show at all.
    float stampSeen = 0;
    /// The price that the last purchase's confirmation asked.
    std::string askedPrice;
};

TEST(ArmoryHub, HighlightsAreKeyedByTheTabNames) {
    // Pins the exact strings, so renaming a tab value shows up here. HighlightId needs no
    // controller, hence a plain test without a game.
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
    // Before the tutorial points anywhere, neither an entry nor the way back is lit.
    EXPECT_FALSE(entryLit("Characters"));
    EXPECT_FALSE(Shown("Content/Navigation/Back/Highlight"));

    // The highlight holds a single tab, so setting another puts the earlier one out without a step
    // of its own.
    Highlights().ArmoryTab().Set(ArmoryTab::MediumWeapon);
    RunFor(0.1F);
    EXPECT_FALSE(entryLit("Characters"));
    EXPECT_TRUE(entryLit("MediumWeapon"));
    Highlights().ArmoryTab().Set(ArmoryTab::Characters);
    RunFor(0.1F);
    EXPECT_TRUE(entryLit("Characters"));
    EXPECT_FALSE(entryLit("MediumWeapon"));
    // An empty value stands for no tab at all, and the last lit entry has to go dark.
    Highlights().ArmoryTab().Set(Maybe<ArmoryTab>());
    RunFor(0.1F);
    EXPECT_FALSE(entryLit("Characters"));

    // Any menu tab but the armory's lights the way back; the armory's own, set next, puts it out,
    // since the player is already there.
    Highlights().MenuTab().Set(LobbyMenuTab::MainScreen);
    RunFor(0.1F);
    EXPECT_TRUE(Shown("Content/Navigation/Back/Highlight"));
    Highlights().MenuTab().Set(LobbyMenuTab::Armory);
    RunFor(0.1F);
    EXPECT_FALSE(Shown("Content/Navigation/Back/Highlight"));
}

// The armory is a shop of the shop hub, so back leads there; the hub's screen and currencies close with the state.
TEST_F(Armory, BackLeavesTheHubAndClosesItsScreen) {
    EnterHub();
    Click(GuiMap::ArmoryHub, "Back");
    ASSERT_TRUE(RunUntil([&] { return game->LobbyStateName() == "ShopHubScreenState"; }));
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
    // Read before anything is spawned, since what follows turns parts of the scene on.
    EXPECT_FALSE(references->ShowcaseCamera->Object().IsActiveInHierarchy()) << "off until a screen shows it";

    const auto robot = World().Get<Assets>().Load<SceneObject>("Portraits/brawler");
    const auto weapon = World().Get<Assets>().Load<SceneObject>("Weapons/empyreals_railgun");
    ShopItemViewSettings settings;
    settings.modelOffset = {0, 1, 0};
    settings.modelScale = {2, 2, 2};
    settings.modelInitialRotation = 90;
    // Spawned without settings, so the model keeps position zero and scale one. The weapon below
    // gets the settings and shows the difference.
    SceneObject& shownRobot = showcase.SpawnCharacter("brawler", *robot, nullptr);
    EXPECT_EQ(shownRobot.LocalPosition(), Vector3(0, 0, 0));
    EXPECT_EQ(shownRobot.LocalScale(), Vector3(1, 1, 1));
    EXPECT_TRUE(references->CharacterLights->IsActiveInHierarchy());
    EXPECT_TRUE(references->IsCharacter);

    // The first number turns the platforms about the upright axis and the 70 does not show in that
    // angle. Both platforms turn, although just one kind is on show.
    showcase.RotateModel({30, 70});
    EXPECT_NEAR(showcase.CharacterPlatform().LocalEulerAngles().y, 30, 0.01);
    EXPECT_NEAR(showcase.WeaponPlatform().LocalEulerAngles().y, 30, 0.01);

    // Spawning a weapon has to undo all that the robot set up: its platform, its lights and the
    // IsCharacter flag. It also sets the turntable back from 30 to 0 degrees.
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
    // The initial rotation belongs to the model and not to the turntable: the model stands at 90
    // while its platform was just read at 0.
    EXPECT_NEAR(shownWeapon.LocalEulerAngles().y, 90, 0.01);

    // The backdrop has to be on first. The lambda below asks for activity in the hierarchy, so
    // under a hidden backdrop each faction would read as hidden.
    ShopSceneReferenceExtension::ChangeActiveSceneObjects(*references, true);
    // The name is given in lower case and still finds the child called Hermit.
    ShopSceneReferenceExtension::UpdateFactionSceneSceneObjects(*references, "hermit");
    const auto shown = [&](const char* faction) {
        return references->Object().FindDescendant(std::string("Backdrop/") + faction)->IsActiveInHierarchy();
    };
    EXPECT_TRUE(shown("Hermit"));
    EXPECT_FALSE(shown("Vezavid"));
    // A faction without a backdrop puts out the one shown before instead of leaving it up.
    ShopSceneReferenceExtension::UpdateFactionSceneSceneObjects(*references, "nobody");
    EXPECT_FALSE(shown("Hermit"));
    ShopSceneReferenceExtension::ChangeActiveSceneObjects(*references, false);
    EXPECT_FALSE(references->Object().FindDescendant("Backdrop")->IsActiveInHierarchy());
}

// The shelf holds the current faction's robots; buying one costs exactly its price, the price reads as the wallet
// does on the shelf and in the confirmation, and the stamp plays once the server has agreed.
TEST_F(Armory, TheRobotShopSellsTheShownRobotForExactlyItsPrice) {
    Start();
    ASSERT_TRUE(RunToLobbyState("MainScreenState"));
    // The money is granted before the shop opens, so the shelf is first shown to a player who can
    // pay.
    Grant(100000);
    EnterRobotShop();
    const std::string first = ShopText("Content/Info/Name");
    EXPECT_FALSE(first.empty());
    EXPECT_FALSE(Usable("Content/Stage/Previous")) << "the first item";
    ASSERT_TRUE(Usable("Content/Stage/Next")) << "a shelf of at least two";
    Click(GuiMap::ArmoryShop, "Content/Stage/Next");
    RunFor(0.3F);
    EXPECT_NE(ShopText("Content/Info/Name"), first);
    EXPECT_TRUE(Usable("Content/Stage/Previous"));

    const std::string price = ShopText("Content/Info/Cost/Price");
    // Five characters are the least that a price with a thousands gap takes, as in "1 000".
    // Without the space, find would give npos and the erase on the next line would throw.
    ASSERT_GE(price.size(), 5U) << price;
    // The space goes because stoi stops at it: "1 500" would read as 1 instead of 1500. One space
    // is removed, which serves prices below a million.
    const int amount = std::stoi(std::string(price).erase(price.find(' '), 1));
    // Both numbers are taken right before buying, so the differences below come from this purchase
    // alone.
    const int soft = Soft();
    const int robots = Robots();
    Buy();
    EXPECT_EQ(askedPrice, price) << "the confirmation reads as the shelf";
    EXPECT_EQ(Soft(), soft - amount);
    EXPECT_EQ(Robots(), robots + 1);
    EXPECT_GT(stampSeen, 0.5F) << "the stamp played";
    EXPECT_EQ(View(GuiMap::ItemPurchaseConfirmationPopUp), nullptr);
    EXPECT_TRUE(Service<IShopSceneController>().SceneReferences()->CurrentItemObject.Get() != nullptr);
    // The shelf is ready for another purchase: its model still stands there and Buy answers again.
    EXPECT_TRUE(Usable("Content/Info/Actions/Offer/Buy"));

    Click(GuiMap::ArmoryShop, "Content/Navigation/Back");
    ASSERT_TRUE(RunUntil([&] { return game->LobbyStateName() == "ArmoryHubScreenState"; }));
}

// A purchase that the server refuses changes nothing: the money went elsewhere while the confirmation was open. No
// stamp, the wallet and the robots as they were, and every button of the shop still answers.
TEST_F(Armory, ARefusedPurchaseChangesNothingAndLeavesEveryButtonUsable) {
    Start();
    ASSERT_TRUE(RunToLobbyState("MainScreenState"));
    EnterRobotShop();
    EXPECT_TRUE(ShopShows("Content/Info/Short")) << "a new player cannot afford a robot, and the shop says so";
    const std::string price = ShopText("Content/Info/Cost/Price");
    // Tops the wallet up to exactly the price. With a price of 1500 and 200 in hand it grants
    // 1300, so a single purchase uses up everything.
    Grant(std::stoi(std::string(price).erase(price.find(' '), 1)) - Soft());
    RunFor(0.3F);
    EXPECT_FALSE(ShopShows("Content/Info/Short"));

    Click(GuiMap::ArmoryShop, "Content/Info/Actions/Offer/Buy");
    ASSERT_TRUE(RunUntil([&] { return View(GuiMap::ItemPurchaseConfirmationPopUp) != nullptr; }));
    RunFor(0.3F);
    // Buys the same robot past the shop while its confirmation is open. That spends the exact sum,
    // and the purchase confirmed afterwards comes up short.
    const auto elsewhere = Facade().ExecuteCommand(
        Model::BuyCharacterCommand::Create(Engine::BlueprintId::ValueOf(ShopText("Content/Info/Id"))));
    ASSERT_TRUE(RunUntil([&] { return elsewhere.IsCompleted(); }));
    // Taken after the other purchase, so that one is already counted and any later change would
    // come from the refused one.
    const int soft = Soft();
    const int robots = Robots();
    Click(GuiMap::ItemPurchaseConfirmationPopUp, "Actions/Purchase");
    WatchStamp(1);
    // The player facade tells the player, and the shop waits for that to be read, offering no second purchase.
    EXPECT_EQ(log.TakeErrors("Unexpected error"), 1);
    ASSERT_NE(View(GuiMap::PopUpDialog), nullptr);
    EXPECT_FALSE(ShopShows("Content/Info/Actions/Offer/Buy"));
    Click(GuiMap::PopUpDialog, "Action");
    // Watched a second time after the message is dismissed, in case the stamp plays late. The
    // check below covers both watches, since stampSeen keeps its highest value.
    WatchStamp(2);
    EXPECT_EQ(stampSeen, 0) << "no stamp for a refused purchase";
    EXPECT_EQ(Soft(), soft);
    EXPECT_EQ(Robots(), robots);
    EXPECT_TRUE(ShopShows("Content/Info/Short"));
    EXPECT_TRUE(Usable("Content/Info/Actions/Offer/Buy"));
    EXPECT_TRUE(Usable("Content/Stage/Next"));
    Click(GuiMap::ArmoryShop, "Content/Navigation/Back");
    ASSERT_TRUE(RunUntil([&] { return game->LobbyStateName() == "ArmoryHubScreenState"; }));
}

// A new faction's shelf starts at its first item with its own ends, even when the old one was at index 0 already.
TEST_F(Armory, SwitchingFactionRefreshesTheShelfFromItsFirstItem) {
    Start();
    ASSERT_TRUE(RunToLobbyState("MainScreenState"));
    EnterRobotShop();
    auto& shop = Service<GuiScreensCache>().Get<GuiControllerArmoryShop>(GuiMap::ArmoryShop);
    // Brings the shelf to one item at index 0, where Next is off. The new faction's index is 0
    // again, so a refresh that waited for the index to change would leave Next off.
    shop.InitItems(1);
    shop.SetItemIndex(0);
    EXPECT_FALSE(Usable("Content/Stage/Next"));
    // Picks a faction that differs from the current one, whichever that is.
    const Model::Faction other = Facade().PlayerState().CurrentFaction() == Model::Faction::Hermit
                                     ? Model::Faction::Empyreal
                                     : Model::Faction::Hermit;
    // Raises the shop's own event, as choosing a faction would, so the listeners react without a
    // click.
    shop.OnChangeFaction.Dispatch(nullptr, GameEventSimpleArg<Model::Faction>(other));
    RunFor(0.3F);
    EXPECT_TRUE(Usable("Content/Stage/Next"));
    EXPECT_FALSE(Usable("Content/Stage/Previous"));
    EXPECT_TRUE(ShopShows("Content/Info/Lock")) << "a faction the player has not unlocked";
}

// The rent block stops at the limit and makes the purchase the main action; the pager marks one page and the ends.
TEST_F(Armory, TheShopStopsRentingAtTheLimitAndMarksThePagersEnds) {
    Start();
    ASSERT_TRUE(RunToLobbyState("MainScreenState"));
    EnterRobotShop();
    auto& shop = Service<GuiScreensCache>().Get<GuiControllerArmoryShop>(GuiMap::ArmoryShop);
    const char* rent = "Content/Info/Actions/Offer/Rent/Button";
    const char* primary = "Content/Info/Actions/Offer/Buy/Affordable/Primary";
    // One state of the rent block, with what the shop should make of it: whether renting answers
    // and whether Buy is the main action.
    struct RentCase {
        bool available;
        int rented, limit;
        bool canRent, isPrimary;
    };
    // Two of two rented is the limit, so renting stops and Buy leads. One of two leaves room, so
    // renting leads. With no renting on offer the block is hidden and Buy leads again.
    for (const RentCase& c :
         {RentCase{true, 2, 2, false, true}, RentCase{true, 1, 2, true, false}, RentCase{false, 0, 0, false, true}}) {
        SCOPED_TRACE(Format("{0} {1} of {2}", c.available, c.rented, c.limit));
        // Each turn starts from an unlocked item and enough money, because the turn before ended
        // short of the price.
        shop.SetIsLocked(false, "");
        shop.SetIsEnoughCurrency(true, "");
        shop.InitRent(c.available, c.rented, c.limit);
        RunFor(0.1F);
        EXPECT_EQ(ShopShows("Content/Info/Actions/Offer/Rent"), c.available);
        EXPECT_EQ(Usable(rent), c.canRent);
        EXPECT_EQ(ShopShows(primary), c.isPrimary);
        // Short of the price, Buy is no way on, however the rent stands.
        shop.SetIsEnoughCurrency(false, "Not enough silver");
        RunFor(0.1F);
        EXPECT_FALSE(ShopShows(primary));
    }

    int pagesClicked = 0;
    SubscribeAggregator counting;
    counting.ListenEvent(shop.OnPageSelected, [&](const GameEventSimpleArg<int>&) { ++pagesClicked; });
    // Set up twice on purpose: pages or listeners left from the first call could make the single
    // click below count wrongly.
    shop.InitItems(3);
    shop.InitItems(3);
    // Index 2 is the last of three, so there is a way back but none forward.
    shop.SetItemIndex(2);
    RunFor(0.1F);
    EXPECT_TRUE(Usable("Content/Stage/Previous"));
    EXPECT_FALSE(Usable("Content/Stage/Next"));
    Click(GuiMap::ArmoryShop, "Content/Stage/Pager/ArmoryShopPage(Clone)");
    EXPECT_EQ(pagesClicked, 1) << "the first pager's pages were dropped";
    // With one item the first is also the last, and both buttons are off at once.
    shop.InitItems(1);
    shop.SetItemIndex(0);
    RunFor(0.1F);
    EXPECT_FALSE(Usable("Content/Stage/Previous"));
    EXPECT_FALSE(Usable("Content/Stage/Next"));
}

// A faction without weapons of the weight shows an empty shelf that offers nothing.
TEST_F(Armory, AnEmptyShelfSaysSoAndOffersNothing) {
    Start();
    ASSERT_TRUE(RunToLobbyState("MainScreenState"));
    EnterHub();
    Click(GuiMap::ArmoryHub, "LightWeapon");
    ASSERT_TRUE(RunUntil([&] { return game->LobbyStateName() == "WeaponArmoryShopScreenState"; }));
    RunFor(0.5F);
    auto& shop = Service<GuiScreensCache>().Get<GuiControllerArmoryShop>(GuiMap::ArmoryShop);
    // The switch is made through the event because the empty shelf belongs to one faction and one
    // weight: Empyreal and light weapons.
    shop.OnChangeFaction.Dispatch(nullptr, GameEventSimpleArg<Model::Faction>(Model::Faction::Empyreal));
    RunFor(0.3F);
    EXPECT_EQ(ShopText("Content/Info/Name"), "Nothing here yet");
    EXPECT_FALSE(ShopShows("Content/Info/Actions/Offer"));
    EXPECT_FALSE(Usable("Content/Stage/Next"));
    // The showcase is emptied along with the labels, so no model from the earlier shelf is left
    // standing beside the empty text.
    EXPECT_EQ(Service<IShopSceneController>().SceneReferences()->CurrentItemObject.Get(), nullptr);
}

// The first requirement that still locks an item names how to unlock it; a price is shown beside the item instead.
TEST_F(Armory, TheFirstLockingRequirementTellsHowToUnlockAndAPriceLocksNothing) {
    Start();
    ASSERT_TRUE(RunToLobbyState("MainScreenState"));
    const Model::AccountProgression& progression = Facade().PlayerState().AccountProgression;
    const ILocalizationManager& texts = Service<ILocalizationManager>();
    const Model::Faction faction = Model::Faction::Hermit;
    // The cases are built from the player's real levels, so they hold whatever level a new player
    // has: the level itself is reached, and one more is still ahead.
    const int account = progression.Level();
    const int ofFaction = progression[faction].Level();
    const Model::Requirement price =
        Model::PriceRequirement{{Model::Currencies::Soft, 1000000}, Model::CurrencyMoveReason::Null()};
    const std::string byAccount = texts.GetTranslate("armory_shop_unlock_instruction_account_level");
    const std::string byFaction = texts.GetTranslate("armory_shop_unlock_instruction_faction_level",
                                                     LocalizationExtensions::GetFactionName(texts, faction));
    // If both instructions read the same, the cases below could not tell which requirement was
    // named.
    ASSERT_NE(byAccount, byFaction);
    // Between them the cases set order against kind. Of two requirements that lock, the first is
    // named; a reached one is skipped, as is the price, wherever it stands in the list. With
    // nothing locking, the instruction is empty.
    const struct {
        const char* name;
        std::vector<Model::Requirement> requirements;
        bool locked;
        std::string instruction;
    } cases[] = {
        {"none", {}, false, ""},
        {"a price alone", {price}, false, ""},
        {"an account level reached", {Model::AccountLevelRequirement{account}, price}, false, ""},
        {"an account level ahead", {price, Model::AccountLevelRequirement{account + 1}}, true, byAccount},
        {"a faction level reached", {Model::FactionLevelRequirement{faction, ofFaction}}, false, ""},
        {"a faction level ahead", {Model::FactionLevelRequirement{faction, ofFaction + 1}}, true, byFaction},
        {"the first of two that lock",
         {Model::FactionLevelRequirement{faction, ofFaction + 1}, Model::AccountLevelRequirement{account + 1}},
         true,
         byFaction},
        {"a reached one before one that locks",
         {Model::AccountLevelRequirement{account}, Model::FactionLevelRequirement{faction, ofFaction + 1}},
         true,
         byFaction},
    };
    for (const auto& [name, requirements, locked, instruction] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(GetArmoryLockedStatus({requirements}, progression, texts), std::make_pair(locked, instruction));
    }
}

// Weapons and robots can be owned several times over, each its own item. The shop and its confirmation say how many
// of the shown one the player has bought, so that another is a choice: the count grows with each purchase, and an item
// never bought says nothing.
TEST_F(Armory, AnItemBoughtBeforeSaysHowManyTheShopAndItsConfirmationCount) {
    Start();
    ASSERT_TRUE(RunToLobbyState("MainScreenState"));
    Grant(100000);
    EnterHub();
    Click(GuiMap::ArmoryHub, "MediumWeapon");
    ASSERT_TRUE(RunUntil([&] { return game->LobbyStateName() == "WeaponArmoryShopScreenState"; }));
    RunFor(0.5F);
    const std::string id = ShopText("Content/Info/Id");
    // Counts the copies by description id, since each purchase is an item of its own. It reads the
    // live player state, so the same lambda serves before and after.
    const auto owned = [&] {
        return std::ranges::count(Facade().PlayerState().Weapons, id,
                                  [](const Model::Weapon& weapon) { return weapon.Description().Id.Value(); });
    };
    const auto before = owned();
    // The count has to start at one or more, or the line about owned items would have nothing to
    // say.
    ASSERT_GE(before, 1) << "a new player's robots carry " << id;
    EXPECT_TRUE(ShopShows("Content/Info/Cost/Owned"));
    EXPECT_EQ(ShopText("Content/Info/Cost/Owned"), Format("You own {0}", before));

    Click(GuiMap::ArmoryShop, "Content/Info/Actions/Offer/Buy");
    ASSERT_TRUE(RunUntil([&] { return View(GuiMap::ItemPurchaseConfirmationPopUp) != nullptr; }));
    RunFor(0.3F);
    // Good until Purchase is clicked, which closes the confirmation, so all that is read from it
    // comes first.
    const SceneObject& confirmation = *View(GuiMap::ItemPurchaseConfirmationPopUp);
    EXPECT_TRUE(confirmation.FindDescendant("Item/Texts/Owned")->IsActiveInHierarchy());
    EXPECT_EQ(confirmation.FindDescendant("Item/Texts/Owned")->Get<Label>().Text(),
              Format("You already own {0} of these.", before));
    Photograph("armory_owned_weapon_confirm");
    Click(GuiMap::ItemPurchaseConfirmationPopUp, "Actions/Purchase");
    WatchStamp(2);
    EXPECT_EQ(owned(), before + 1);
    // The shelf's own line has to follow the purchase without the shop being opened again.
    EXPECT_EQ(ShopText("Content/Info/Cost/Owned"), Format("You own {0}", before + 1));
    Photograph("armory_owned_weapon");

    // Another faction's weapons, which a new player has none of.
    Service<GuiScreensCache>()
        .Get<GuiControllerArmoryShop>(GuiMap::ArmoryShop)
        .OnChangeFaction.Dispatch(nullptr, GameEventSimpleArg<Model::Faction>(Model::Faction::Hermit));
    RunFor(0.3F);
    // Makes sure that the shelf has really moved to another weapon; otherwise the check below
    // would look at the one just bought.
    ASSERT_NE(ShopText("Content/Info/Id"), id);
    EXPECT_FALSE(ShopShows("Content/Info/Cost/Owned")) << ShopText("Content/Info/Id") << " was never bought";
}

// Each robot on the shelf tells its abilities in full, first the active one that the hangar's card names, then its
// faction's passive one.
TEST_F(Armory, EachRobotOnTheShelfTellsItsActiveAbility) {
    EnterRobotShop();
    Photograph("armory_robot");
    const auto& shop = Service<GuiScreensCache>().Get<GuiControllerArmoryShop>(GuiMap::ArmoryShop);
    // The pager has one page for each item on the shelf, so its children give the number of robots
    // to walk through.
    const int robots = View(GuiMap::ArmoryShop)->FindDescendant("Content/Stage/Pager")->ChildCount();
    ASSERT_GE(robots, 3);
    for (int robot = 0; robot < robots; ++robot) {
        SCOPED_TRACE(ShopText("Content/Info/Id"));
        ASSERT_TRUE(ShopShows("Content/Info/Abilities"));
        // Looked up afresh for each robot, since Next may have rebuilt the list.
        const SceneObject& abilities = *View(GuiMap::ArmoryShop)->FindDescendant("Content/Info/Abilities");
        ASSERT_EQ(abilities.ChildCount(), 3) << "the title and two abilities";
        // Child 0 is the title, so the active ability is child 1 and the passive one follows it.
        const std::string active = abilities.Child(1).FindDescendant("Head/Name")->Get<Label>().Text();
        EXPECT_FALSE(active.empty());
        // The label is compared with the text in the model behind it, so the check holds for any
        // robot and any language.
        EXPECT_EQ(active,
                  shop.DetailCharacterController().SubModel().Get<ModelComponentText>("abilityName").TextOrEmpty());
        EXPECT_EQ(abilities.Child(1).FindDescendant("Head/Type")->Get<Label>().Text(), "Active ability");
        Click(GuiMap::ArmoryShop, "Content/Stage/Next");
        // Gives the shelf time to show the next robot before the following turn reads it.
        RunFor(0.3F);
    }
}

} // namespace
} // namespace Qel::Lumo::Client
