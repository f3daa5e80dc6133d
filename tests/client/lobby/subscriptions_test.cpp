#include "client/core/utils/client_utils.h"
#include "client/gui/core/gui_manager.h"
#include "client/gui/dialogs/dialog_routines.h"
#include "client/gui/registry/gui_map.h"
#include "client/lobby/flow/hangar_rebuild_state.h"
#include "client/lobby/flow/lobby_fsm.h"
#include "client/lobby/shops/hangar_rebuild.h"
#include "client/lobby/shops/rented_item_purchase.h"
#include "client/lobby/shops/subscription_expired.h"
#include "client/lobby/shops/subscriptions_shop_view_service.h"
#include "client/meta/player_queries.h"
#include "client/meta/player_storage.h"
#include "client/support/running_battle.h"
#include "meta_model/commands/cheat_commands.h"
#include "meta_model/commands/hangar_commands.h"
#include "meta_model/economy/lumo_player.h"
#include "platform/ui/controls/control.h"
#include "platform/ui/label.h"

namespace Qel::Lumo::Client {
namespace {

class Subscriptions : public RunningBattle {
protected:
    /// Away from the main screen, whose queue of pop-ups would send commands of its own.
    void Begin() {
        Start();
        ASSERT_TRUE(RunToLobbyState("MainScreenState"));
        RunFor(1);
        Enter(LobbyStateId::ShopHubScreenState);
    }

    void Enter(LobbyStateId id) {
        Service<LobbyFsm>().ToState(id);
        RunFor(0.3F);
    }

    /// The level-ups of the first faction levels grant days of the shipped subscription.
    void Subscribe() {
        Model::SetupPlayerCommand setup;
        setup.GrantVezavidExp = 1600;
        setup.SuppressLevelUpPopups = true;
        Await(Facade().ExecuteCommand(setup));
        ASSERT_TRUE(PlayerManagerExtensions::HasActiveSubscription(Facade()));
    }

    /// A robot of the current faction, rented into the first slot of its drop team.
    void RentIntoFirstSlot() {
        const Model::LumoPlayer& player = Facade().PlayerState();
        const auto& robots = player.Config.Value->Characters;
        const auto robot = std::ranges::find_if(robots, [&](const auto& entry) {
            return entry.second->Faction == player.CurrentFaction() && !entry.second->Hidden &&
                   !entry.second->Prices.empty();
        });
        ASSERT_NE(robot, robots.end());
        Await(Facade().ExecuteCommand(Model::RentCharacterCommand::Create(robot->first, Model::SlotNumber::First)));
        ASSERT_TRUE(PlayerManagerRentExtensions::HasRentedItemsInDropTeams(Facade()));
    }

    Model::Character RentedRobot() {
        const auto& characters = Facade().PlayerState().Characters;
        return *std::ranges::find_if(
            characters, [](const Model::Character& robot) { return Model::RentableItemMixin::IsRented(robot); });
    }

    void SetSilver(int amount) {
        const int now = Facade().Wallet().Get(Model::Currencies::Soft);
        Await(Facade().ExecuteCommand(Model::GrantCurrencyCheatCommand{{}, "soft", amount - now}));
    }

    GuiControllerSubscriptionsShopScreen& Shop() { return *Service<SubscriptionsShopViewService>().Screen(); }
};

// A card a subscription that is sold by itself, each standing as the player does towards it; one turn turns them
// all; buying leads nowhere but says so, and back leads to the hub.
TEST_F(Subscriptions, TheShopShowsEachTiersStandingTurnsAllCardsAndSaysTheStoreIsNotHere) {
    Begin();
    Subscribe();
    Click(GuiMap::ShopsHub, "Subscriptions");
    ASSERT_TRUE(RunToLobbyState("SubscriptionsShopState"));
    RunFor(0.3F);
    EXPECT_THAT(analytics->Values("shop_tab_open", "source"), testing::Contains("shops_hub"));
    GuiControllerSubscriptionCard& premium = *Shop().Card("premium");
    GuiControllerSubscriptionCard& elite = *Shop().Card("elite");
    EXPECT_FALSE(elite.IsOffer()) << "the entry sold through an offer has no card of its own";
    EXPECT_TRUE(premium.SubModel().Get<ModelComponentBool>("hasSubscription").Value.Value());
    EXPECT_TRUE(premium.CanBuy()) << "a few days are far from the longest time one may hold";
    EXPECT_FALSE(elite.SubModel().Get<ModelComponentBool>("hasSubscription").Value.Value());
    EXPECT_FALSE(elite.SubModel().Get<ModelComponentBool>("hasBetterSubscription").Value.Value());
    EXPECT_TRUE(elite.CanBuy());
    const TimeSpan left = PlayerManagerExtensions::GetActiveSubscription(Facade())->EndAt - Facade().Now();
    const TimeSpan shown = elite.SubModel().Get<ModelComponentTimer>("remainingTime").Value.Value();
    EXPECT_LT((shown - left).TotalMinutes(), 1) << "every card shows the time left of whatever is held";
    EXPECT_GT(shown.TotalDays(), 1);
    EXPECT_EQ(premium.SubModel().Get<ModelComponentText>("subscriptionValue").TextOrEmpty(), "150%");
    EXPECT_EQ(elite.SubModel().Get<ModelComponentText>("subscriptionValue").TextOrEmpty(), "250%");
    EXPECT_EQ(elite.SubModel().Get<ModelComponentText>("currencyBonusText").TextOrEmpty(),
              "+1 400 gold and +160 000 silver a month");

    Click(GuiMap::SubscriptionsShopScreen, "premium/Card/Front/Turn");
    EXPECT_TRUE(premium.IsBackSide());
    EXPECT_TRUE(elite.IsBackSide());
    Click(GuiMap::SubscriptionsShopScreen, "elite/Card/Back/Turn");
    EXPECT_FALSE(premium.IsBackSide());

    Click(GuiMap::SubscriptionsShopScreen, "elite/Card/Front/Buy");
    ASSERT_NE(View(GuiMap::PopUpDialog), nullptr);
    EXPECT_EQ(game->LobbyStateName(), "SubscriptionsShopState");
    Click(GuiMap::PopUpDialog, "Action");
    RunFor(0.3F);
    EXPECT_EQ(View(GuiMap::PopUpDialog), nullptr);

    Click(GuiMap::SubscriptionsShopScreen, "Back");
    ASSERT_TRUE(RunToLobbyState("ShopHubScreenState"));
    RunFor(0.3F);
    EXPECT_EQ(View(GuiMap::SubscriptionsShopScreen), nullptr);
}

// The player's panel names the subscription held, and shows no crown while there is none.
TEST_F(Subscriptions, ThePlayersPanelShowsACrownOnlyWithASubscription) {
    Start();
    ASSERT_TRUE(RunToLobbyState("MainScreenState"));
    RunFor(1);
    const auto crown = [this] {
        const SceneObject* subscription = View(GuiMap::LobbyPlayerPanel)->FindDescendant("Info/Subscription");
        return subscription != nullptr && subscription->IsActiveInHierarchy();
    };
    EXPECT_FALSE(crown());
    Subscribe();
    Enter(LobbyStateId::ShopHubScreenState);
    Enter(LobbyStateId::MainScreenState);
    RunFor(1);
    EXPECT_TRUE(crown());
}

// A configuration that closes the shop has it answered by an error pop-up: through the state, accepting it leads to
// the main screen; opened over another screen, accepting only closes it.
TEST_F(Subscriptions, AClosedShopOpensOnlyAnErrorPopUp) {
    Edit("Tables/settings.yaml", [](std::string table) { return table + "  - [subscriptionShopDisabled, true]\n"; });
    Begin();
    Enter(LobbyStateId::SubscriptionsShopState);
    ASSERT_TRUE(RunUntil([this] { return View(GuiMap::PopUpDialog) != nullptr; }));
    EXPECT_EQ(View(GuiMap::SubscriptionsShopScreen), nullptr);
    Click(GuiMap::PopUpDialog, "Action");
    ASSERT_TRUE(RunToLobbyState("MainScreenState"));

    Enter(LobbyStateId::ShopHubScreenState);
    int closed = 0;
    Service<SubscriptionsShopViewService>().Show([&closed] { ++closed; });
    ASSERT_TRUE(RunUntil([this] { return View(GuiMap::PopUpDialog) != nullptr; }));
    EXPECT_FALSE(Service<SubscriptionsShopViewService>().IsOpen());
    Click(GuiMap::PopUpDialog, "Action");
    RunFor(0.3F);
    EXPECT_EQ(View(GuiMap::PopUpDialog), nullptr);
    EXPECT_EQ(game->LobbyStateName(), "ShopHubScreenState");
    EXPECT_EQ(closed, 0);
}

// A robot rented while subscribed holds the battle once the subscription is over: the battle button leads to the
// rebuild, which lists it, and one removal clears every drop team and lets the battle start.
TEST_F(Subscriptions, RentedContentWithoutASubscriptionLeadsToTheRebuildWhoseRemovalLetsTheBattleStart) {
    Begin();
    Subscribe();
    RentIntoFirstSlot();
    Await(Facade().ExecuteCommand(Model::FinishSubscriptionCheatCommand{}));
    Enter(LobbyStateId::HangarState);
    // The level-ups gave a faction's token, which the hangar wants spent first.
    ASSERT_TRUE(RunUntil([this] { return View(GuiMap::FactionUnlockScreen) != nullptr; }));
    Click(GuiMap::FactionUnlockScreen, "Hermit/Card/Unlock");
    ASSERT_TRUE(RunUntil([this] { return View(GuiMap::HangarScreen) != nullptr; }));
    RunFor(0.3F);

    Click(GuiMap::HangarScreen, "Battle/Button");
    ASSERT_TRUE(RunToLobbyState("HangarRebuildState"));
    RunFor(0.3F);
    GuiControllerHangarRebuildScreen& screen =
        *dynamic_cast<HangarRebuildState&>(*Service<LobbyFsm>().Current()).Screen();
    EXPECT_EQ(screen.CardsCount(), 1U);

    // The second click, while the first removal runs, sends nothing: a second one would be refused with an error.
    screen.OnRemoveLockedContentClick.Dispatch(&screen);
    screen.OnRemoveLockedContentClick.Dispatch(&screen);
    ASSERT_TRUE(RunToLobbyState("HangarState"));
    RunFor(0.3F);
    EXPECT_FALSE(PlayerManagerRentExtensions::HasRentedItemsInDropTeams(Facade()));
    EXPECT_EQ(View(GuiMap::PopUpDialog), nullptr);
    EXPECT_EQ(View(GuiMap::HangarRebuildScreen), nullptr);

    Click(GuiMap::HangarScreen, "Battle/Button");
    EXPECT_TRUE(RunToLobbyState("LobbyMatchMakingState"));
}

// The lobby notes the subscription that it saw; once that has ended, the main screen says so once, and its rebuild
// leads, through the removal of the rented robot, to a battle.
TEST_F(Subscriptions, TheEndOfASubscriptionIsToldOnceAndItsRebuildLetsTheBattleStart) {
    Begin();
    Subscribe();
    RentIntoFirstSlot();
    Enter(LobbyStateId::MainScreenState);
    RunFor(2);
    EXPECT_EQ(View(GuiMap::SubscriptionExpiredPopUp), nullptr) << "a subscription that begins is no news";

    Enter(LobbyStateId::ShopHubScreenState);
    Await(Facade().ExecuteCommand(Model::FinishSubscriptionCheatCommand{}));
    Enter(LobbyStateId::MainScreenState);
    ASSERT_TRUE(RunUntil([this] { return View(GuiMap::SubscriptionExpiredPopUp) != nullptr; }));
    auto& controller = Service<ExpiredSubscriptionController>();
    ASSERT_NE(controller.Dialog(), nullptr);
    EXPECT_EQ(controller.Dialog()->ViewModel().Get<ModelComponentText>("subscriptionName").TextOrEmpty(), "Premium");
    EXPECT_TRUE(controller.Dialog()->ViewModel().Get<ModelComponentBool>("hasRebuildHangarButton").Value.Value());

    Click(GuiMap::SubscriptionExpiredPopUp, "Rebuild");
    ASSERT_TRUE(RunToLobbyState("HangarRebuildState"));
    RunFor(0.3F);
    EXPECT_EQ(View(GuiMap::SubscriptionExpiredPopUp), nullptr);
    // A player past the meta tutorial may be shown the offers over the screen first.
    for (int shown = 0; shown < 5 && View(GuiMap::OffersPopUp) != nullptr; ++shown) {
        Click(GuiMap::OffersPopUp, "Back");
        RunFor(0.3F);
    }
    Click(GuiMap::HangarRebuildScreen, "Remove");
    ASSERT_TRUE(RunToLobbyState("HangarState") || RunToLobbyState("FactionUnlockState"));
    if (game->LobbyStateName() == "FactionUnlockState") {
        Click(GuiMap::FactionUnlockScreen, "Hermit/Card/Unlock");
    }
    ASSERT_TRUE(RunUntil([this] { return View(GuiMap::HangarScreen) != nullptr; }));
    Click(GuiMap::HangarScreen, "Battle/Button");
    EXPECT_TRUE(RunToLobbyState("LobbyMatchMakingState"));

    Service<LobbyFsm>().ToState(LobbyStateId::MainScreenState);
    ASSERT_TRUE(RunToLobbyState("MainScreenState"));
    RunFor(2);
    EXPECT_EQ(View(GuiMap::SubscriptionExpiredPopUp), nullptr) << "told once";
}

// What the lobby last saw decides, without regard to case; a subscription that the tables no longer have is logged
// once and forgotten.
TEST_F(Subscriptions, TheLastSubscriptionSeenDecidesIgnoringCaseAndAnUnknownOneIsForgotten) {
    Begin();
    auto& controller = Service<ExpiredSubscriptionController>();
    auto& prefs = Service<UserPrefs>();
    const char* key = ExpiredSubscriptionController::LastSubscriptionIdKey;

    controller.TryShowSubscriptionExpiredDialog();
    EXPECT_EQ(controller.Dialog(), nullptr) << "nothing seen, nothing held";
    EXPECT_EQ(prefs.GetString(key, "unwritten"), "unwritten");

    prefs.SetString(key, "retired_tier");
    controller.TryShowSubscriptionExpiredDialog();
    EXPECT_EQ(log.TakeErrors("Can't find last player subscription by id `retired_tier`"), 1);
    EXPECT_EQ(controller.Dialog(), nullptr);
    EXPECT_EQ(prefs.GetString(key), "");
    controller.TryShowSubscriptionExpiredDialog();
    EXPECT_EQ(log.TakeErrors("Can't find"), 0);

    Subscribe();
    prefs.SetString(key, "PREMIUM");
    controller.TryShowSubscriptionExpiredDialog();
    EXPECT_EQ(prefs.GetString(key), "PREMIUM") << "the same subscription, whatever its case";
    EXPECT_EQ(controller.Dialog(), nullptr);
}

// A rented robot is bought for good at its unlock price; the caller hears of it before the pop-up closes. A second
// offer while one is open is ignored; a wallet that falls short leads to the currency shop instead.
TEST_F(Subscriptions, ARentedRobotIsBoughtAtItsPriceOrLeadsToTheCurrencyShop) {
    Begin();
    Subscribe();
    RentIntoFirstSlot();
    auto& purchase = Service<RentedItemPurchaseController>();
    const Model::Character robot = RentedRobot();
    const Model::Price price = *RentedItemPurchaseController::GetPrice(robot);
    ASSERT_EQ(price.Currency, Model::Currencies::Soft);

    SetSilver(price.Amount - 1);
    purchase.ShowPurchaseConfirmation(robot, [] { ADD_FAILURE() << "nothing was bought"; });
    ASSERT_NE(purchase.Dialog(), nullptr);
    EXPECT_FALSE(purchase.Dialog()->ViewModel().Get<ModelComponentBool>("hasEnoughCurrency").Value.Value());
    // Exactly enough, once the pop-up is open, changes nothing of what its button does.
    SetSilver(price.Amount);
    Click(GuiMap::BuyRentedItemConfirmationPopUp, "Buy");
    ASSERT_TRUE(RunToLobbyState("CurrencyShopState"));
    EXPECT_EQ(purchase.Dialog(), nullptr);
    EXPECT_THAT(analytics->Values("shop_tab_open", "source"), testing::Contains("item_buy_back_pop_up"));
    EXPECT_TRUE(Model::RentableItemMixin::IsRented(RentedRobot()));

    std::vector<std::string> steps;
    purchase.ShowPurchaseConfirmation(robot, [&] { steps.push_back(purchase.Dialog() ? "bought, open" : "closed"); });
    purchase.ShowPurchaseConfirmation(robot, [&] { steps.emplace_back("second offer"); });
    EXPECT_TRUE(purchase.Dialog()->ViewModel().Get<ModelComponentBool>("isCharacter").Value.Value());
    EXPECT_EQ(purchase.Dialog()->ViewModel().Get<ModelComponentText>("price").TextOrEmpty(),
              NumbersFormatter::ToStringWithSpaces(price.Amount));
    Click(GuiMap::BuyRentedItemConfirmationPopUp, "Buy");
    ASSERT_TRUE(RunUntil([&] { return purchase.Dialog() == nullptr; }));
    EXPECT_THAT(steps, testing::ElementsAre("bought, open"));
    EXPECT_EQ(Facade().Wallet().Get(Model::Currencies::Soft), 0);
    const Model::Character kept = Facade().PlayerState().Characters.GetCharacter(robot.Id());
    EXPECT_FALSE(Model::RentableItemMixin::IsRented(kept));
}

// The destroy confirmation answers true only for its destroy button.
TEST_F(Subscriptions, TheDestroyConfirmationDestroysOnlyOnItsOwnButton) {
    Begin();
    const std::unique_ptr<IProcessAggregator> processes = Service<IProcessAggregatorsFactory>().Create();
    for (const auto& [button, destroys] :
         std::vector<std::pair<std::string, bool>>{{"Close", false}, {"Cancel", false}, {"Destroy", true}}) {
        SCOPED_TRACE(button);
        Maybe<bool> answer;
        processes->Register(GuiManagerDestroyItemConfirmationExtensions::ShowDestroyItemConfirmationDialog(
            Service<IGuiManager>(), [&answer](bool destroy) { answer = destroy; }));
        Click(GuiMap::DestroyItemConfirmationPopUp, button);
        ASSERT_TRUE(RunUntil([&] { return answer.HasValue(); }));
        EXPECT_EQ(*answer, destroys);
        RunFor(0.3F);
        EXPECT_EQ(View(GuiMap::DestroyItemConfirmationPopUp), nullptr);
    }
}

// The better tier rents two copies of a robot: once both are rented, the armory's rent button is dead.
TEST_F(Subscriptions, ARentLimitOfTwoWithTwoCopiesRentedDisablesRenting) {
    Edit("Tables/Progression/account.yaml", [](std::string table) {
        const std::string premium = "thing/name: premium, thing/quantity: 3";
        const std::size_t at = table.find(premium);
        EXPECT_NE(at, std::string::npos) << "the account's level-ups no longer give the subscription";
        return at == std::string::npos ? table
                                       : table.replace(at, premium.size(), "thing/name: elite, thing/quantity: 3");
    });
    Begin();
    Subscribe();
    int limit = 0;
    ASSERT_TRUE(PlayerManagerRentExtensions::HasRent(Facade(), limit));
    ASSERT_EQ(limit, 2);

    Enter(LobbyStateId::ArmoryHubScreenState);
    Click(GuiMap::ArmoryHub, "Characters");
    ASSERT_TRUE(RunToLobbyState("CharactersArmoryShopScreenState"));
    const char* rent = "Content/Info/Actions/Offer/Rent/Button";
    const auto usable = [this, rent] {
        return View(GuiMap::ArmoryShop)->FindDescendant(rent)->Get<Button>().Interactable();
    };
    const auto rentedCopies = [this] {
        return std::ranges::count_if(Facade().PlayerState().Characters, [](const Model::Character& robot) {
            return Model::RentableItemMixin::IsRented(robot);
        });
    };
    for (int copies = 1; copies <= 2; ++copies) {
        SCOPED_TRACE(copies);
        ASSERT_TRUE(usable());
        Click(GuiMap::ArmoryShop, rent);
        ASSERT_TRUE(RunUntil([&] { return rentedCopies() == copies; }));
        RunFor(0.5F);
    }
    EXPECT_FALSE(usable());
    EXPECT_EQ(
        View(GuiMap::ArmoryShop)->FindDescendant("Content/Info/Actions/Offer/Rent/Count/Rented")->Get<Label>().Text(),
        "2");
}

} // namespace
} // namespace Qel::Lumo::Client
