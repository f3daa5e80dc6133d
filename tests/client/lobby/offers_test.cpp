#include "client/gui/core/gui_manager.h"
#include "client/gui/registry/gui_map.h"
#include "client/lobby/flow/lobby_fsm.h"
#include "client/lobby/shops/offers_view_service.h"
#include "client/lobby/shops/offers_widget.h"
#include "client/lobby/shops/subscriptions_shop_view_service.h"
#include "client/screens/currencies.h"
#include "client/support/command_gate.h"
#include "client/support/pictured_game.h"
#include "meta_model/commands/cheat_commands.h"
#include "meta_model/economy/lumo_player.h"
#include "platform/ui/rect_transform.h"

namespace Qel::Lumo::Client {
namespace {

using testing::ElementsAre;

class Offers : public PicturedGame {
protected:
    /// A player of account level 10, past the meta tutorial: the shipped starter, season and elite offers are on.
    void Begin() {
        Start();
        ASSERT_TRUE(RunToLobbyState("MainScreenState"));
        RunFor(1);
        Service<LobbyFsm>().ToState(LobbyStateId::ShopHubScreenState);
        RunFor(0.3F);
        Model::SetupPlayerCommand setup;
        setup.GrantVezavidExp = 100000;
        setup.FinishMetaTutor = true;
        setup.SuppressLevelUpPopups = true;
        Await(Facade().ExecuteCommand(setup));
        Await(Facade().Get(true));
        ASSERT_EQ(ActiveOfferIds(), (std::vector<std::string>{"starter_offer", "season_offer", "elite_offer"}));
    }

    std::vector<std::string> ActiveOfferIds() {
        std::vector<std::string> ids;
        for (const auto& offer : Facade().PlayerState().OffersManager.GetActiveOffers(Facade().Now())) {
            ids.push_back(offer.Id());
        }
        return ids;
    }

    OffersViewService& Pop() { return Service<OffersViewService>(); }
    OffersWidgetService& Carousel() { return Service<OffersWidgetService>(); }

    std::vector<std::string> ShownProducts() {
        std::vector<std::string> ids;
        for (const auto& card : Pop().Dialog()->Cards()) {
            ids.push_back(card->ViewModel().Get<ModelComponentText>("id").TextOrEmpty());
        }
        return ids;
    }

    /// Runs a routine to its end on an aggregator of the test's own.
    void RunToEnd(Routine routine) {
        if (!_processes) {
            _processes = Service<IProcessAggregatorsFactory>().Create();
        }
        const RoutineHandle handle = _processes->Register(std::move(routine));
        ASSERT_TRUE(RunUntil([&] { return handle->IsCompleted(); }));
    }

private:
    std::unique_ptr<IProcessAggregator> _processes;
};

// The groups that ask to be seen come by themselves, the one of a live event first; back walks through them and
// closes after the last. All of them are marked as seen at once, so the next visit shows nothing.
TEST_F(Offers, TheForcedGroupsComeEventFirstAreWalkedByBackAndAreMarkedSeenOnce) {
    Begin();
    int closings = 0;
    SubscribeAggregator listening;
    listening.ListenEvent(Pop().OnCloseOfferScreen, [&closings] { ++closings; });

    auto shown = std::make_shared<bool>(false);
    RunToEnd(Pop().TryShowOfferScreen(shown));
    ASSERT_TRUE(*shown);
    ASSERT_NE(Pop().Dialog(), nullptr);
    std::vector<std::string> groups;
    for (const auto& group : Pop().Groups()) {
        groups.push_back(group.Group);
    }
    EXPECT_THAT(groups, ElementsAre("season_offers", "starter")) << "the elite offer never asks to be seen";
    EXPECT_THAT(ShownProducts(), ElementsAre("lumo.offer.season.tokens", "lumo.offer.season.silver"));
    auto& model = Pop().Dialog()->ViewModel();
    EXPECT_EQ(model.Get<ModelComponentText>("activeEvent").TextOrEmpty(), "first_season");
    const auto& tokens = Pop().Dialog()->Cards().front()->ViewModel();
    EXPECT_EQ(tokens.Get<ModelComponentText>("characterTokensAmount").TextOrEmpty(), "60");
    EXPECT_EQ(tokens.Get<ModelComponentText>("weaponTokensAmount").TextOrEmpty(), "90");
    EXPECT_EQ(tokens.Get<ModelComponentText>("softAmount").TextOrEmpty(), "5 000");
    EXPECT_EQ(tokens.Get<ModelComponentText>("hardAmount").TextOrEmpty(), "0");
    EXPECT_TRUE(tokens.Get<ModelComponentBool>("hasBenefit").Value.Value());

    Click(GuiMap::OffersPopUp, "Back");
    ASSERT_NE(Pop().Dialog(), nullptr);
    EXPECT_THAT(ShownProducts(), ElementsAre("lumo.offer.starter"));
    EXPECT_EQ(Pop().Dialog()->ViewModel().Get<ModelComponentText>("activeEvent").TextOrEmpty(), "");

    // Buying leads nowhere, and says so.
    Click(GuiMap::OffersPopUp, "Buy");
    ASSERT_NE(View(GuiMap::PopUpDialog), nullptr);
    Click(GuiMap::PopUpDialog, "Action");

    Click(GuiMap::OffersPopUp, "Back");
    RunFor(0.3F);
    EXPECT_EQ(Pop().Dialog(), nullptr);
    EXPECT_EQ(View(GuiMap::OffersPopUp), nullptr);
    EXPECT_EQ(closings, 1);

    RunToEnd(Pop().TryShowOfferScreen(shown));
    EXPECT_FALSE(*shown) << "both groups were marked as seen";
    EXPECT_EQ(Pop().Dialog(), nullptr);
}

// The currency shop, a whole screen opened from the pop-up, covers it: nothing of the pop-up or of the main screen
// under it shows through the shop's backdrop, the balances stay above, and back shows both again.
TEST_F(Offers, TheCurrencyShopOpenedFromThePopUpCoversIt) {
    Begin();
    Service<LobbyFsm>().ToState(LobbyStateId::MainScreenState);
    ASSERT_TRUE(RunUntil([&] { return View(GuiMap::OffersPopUp) != nullptr; }));
    const Ref<SceneObject> popUp(View(GuiMap::OffersPopUp));
    const Ref<SceneObject> mainScreen(View(GuiMap::MainScreen));
    ASSERT_TRUE(mainScreen);
    Click(GuiMap::Currencies, "Add");
    ASSERT_TRUE(RunUntil([&] { return View(GuiMap::CurrencyShop) != nullptr; }));
    RunFor(0.3F);
    Photograph("currency_shop_over_offers");
    ASSERT_TRUE(popUp) << "it waits beneath";
    EXPECT_FALSE(popUp->IsActiveInHierarchy());
    EXPECT_FALSE(mainScreen->IsActiveInHierarchy());
    EXPECT_NE(View(GuiMap::Currencies), nullptr) << "the balances stay shown";

    Click(GuiMap::CurrencyShop, "Back");
    ASSERT_TRUE(RunUntil([&] { return View(GuiMap::CurrencyShop) == nullptr; }));
    RunFor(0.3F);
    Photograph("offers_after_currency_shop");
    EXPECT_EQ(View(GuiMap::OffersPopUp), popUp.Get());
    EXPECT_EQ(View(GuiMap::MainScreen), mainScreen.Get());
}

// The pop-up that the main screen opens by itself may send the player for currency: the balances stand above it, with
// no settings beside them, until it closes. They cover the main screen's own under the pop-up's backdrop, whose
// settings keep their place, so that no edge of those shows beside them.
TEST_F(Offers, TheMainScreensPopUpHasTheBalancesAboveItWithoutTheSettings) {
    Begin();
    Service<LobbyFsm>().ToState(LobbyStateId::MainScreenState);
    ASSERT_TRUE(RunUntil([&] { return View(GuiMap::OffersPopUp) != nullptr; }));
    RunFor(0.3F);
    Photograph("offers_over_main_screen");
    const CurrenciesViewService& currencies = Service<CurrenciesViewService>();
    EXPECT_EQ(currencies.LastShowOptions().Layer, UILayers::Dialog);
    EXPECT_TRUE(currencies.LastShowOptions().ShowAddButton);
    EXPECT_FALSE(currencies.LastShowOptions().ShowSettingsButton);
    const SceneObject* balances = View(GuiMap::Currencies);
    const SceneObject* popUp = View(GuiMap::OffersPopUp);
    ASSERT_NE(balances, nullptr);
    EXPECT_FALSE(balances->FindDescendant("Settings")->IsActiveInHierarchy());
    const SceneObject* beneath = View(GuiMap::MainScreen)->FindDescendant("Currencies");
    ASSERT_TRUE(beneath->FindDescendant("Settings")->IsActiveInHierarchy()) << "the main screen's own have them";
    for (const char* part : {"Bar", "Rows"}) {
        const Rect shown = balances->FindDescendant(part)->Get<RectTransform>().ScreenRect();
        const Rect covered = beneath->FindDescendant(part)->Get<RectTransform>().ScreenRect();
        EXPECT_TRUE(Distance(shown.Min(), covered.Min()) < 0.5F && Distance(shown.Max(), covered.Max()) < 0.5F)
            << part << ": [" << shown.x << ", " << shown.y << ", " << shown.width << ", " << shown.height << "] over ["
            << covered.x << ", " << covered.y << ", " << covered.width << ", " << covered.height << "]";
    }
    ASSERT_EQ(balances->Parent(), popUp->Parent()) << "one layer";
    EXPECT_GT(balances->SiblingIndex(), popUp->SiblingIndex()) << "drawn after the pop-up";

    while (View(GuiMap::OffersPopUp) != nullptr) {
        Click(GuiMap::OffersPopUp, "Back");
        RunFor(0.3F);
    }
    EXPECT_EQ(View(GuiMap::Currencies), nullptr) << "the main screen shows its own";
}

// A group asked for by the widget that has nothing left to show opens no empty pop-up: it closes again at once.
TEST_F(Offers, AGroupWithNothingLeftClosesThePopUpAgain) {
    Begin();
    int closings = 0;
    SubscribeAggregator listening;
    listening.ListenEvent(Pop().OnCloseOfferScreen, [&closings] { ++closings; });
    RunToEnd(Pop().ShowForGroup("no_such_group"));
    EXPECT_EQ(Pop().Dialog(), nullptr);
    EXPECT_EQ(closings, 1);
    RunFor(0.3F);
    EXPECT_EQ(View(GuiMap::OffersPopUp), nullptr);

    RunToEnd(Pop().ShowForGroup("starter"));
    ASSERT_NE(Pop().Dialog(), nullptr);
    EXPECT_THAT(ShownProducts(), ElementsAre("lumo.offer.starter"));
    Pop().Close();
}

// The carousel lists every offer and turns both ways around; a click opens the pop-up on the offer's group, the
// subscriptions shop for the subscription's, and refills the carousel for an offer that is over.
TEST_F(Offers, TheCarouselTurnsAroundAndEachClickLeadsToItsOffersGroup) {
    Begin();
    Carousel().Show();
    RunFor(0.3F);
    GuiControllerOffersWidget* widget = Carousel().Widget();
    ASSERT_NE(widget, nullptr);
    ASSERT_EQ(widget->Items().size(), 3U);
    EXPECT_EQ(widget->Items()[1]->ViewModel().Get<ModelComponentText>("benefit").TextOrEmpty(), "-40%")
        << "the first product that names a benefit";
    // The carousel reloads the player when the first of its offers runs out, before the season ends.
    EXPECT_EQ(Carousel().GetUpdateDate(),
              Facade().PlayerState().OffersManager.GetActiveOffers(Facade().Now()).front().ExpiresAt);
    widget->SelectPrevItem();
    EXPECT_EQ(widget->CurrentItemIndex(), 2);
    widget->SelectNextItem();
    EXPECT_EQ(widget->CurrentItemIndex(), 0);

    // The elite offer: the subscriptions shop opens over the lobby, and nothing is marked as seen.
    widget->SelectPrevItem();
    Click(GuiMap::OffersWidget, "Card");
    ASSERT_TRUE(RunUntil([this] { return Service<SubscriptionsShopViewService>().IsOpen(); }));
    EXPECT_EQ(Pop().Dialog(), nullptr);
    EXPECT_EQ(game->LobbyStateName(), "ShopHubScreenState");
    Service<SubscriptionsShopViewService>().Close();

    // The starter offer: its group in the pop-up.
    widget->SelectNextItem();
    Click(GuiMap::OffersWidget, "Card");
    ASSERT_TRUE(RunUntil([this] { return Pop().Dialog() != nullptr; }));
    EXPECT_THAT(ShownProducts(), ElementsAre("lumo.offer.starter"));
    Pop().Close();
    RunFor(0.3F);

    // An offer that ran out since the carousel was filled is no longer among the player's: the click opens nothing
    // and the carousel is filled afresh, from its first offer.
    widget = Carousel().Widget();
    widget->SelectNextItem();
    const auto before = widget->Items().front();
    widget->OfferClicked.Dispatch(widget, std::string("gone_offer"));
    RunFor(0.3F);
    EXPECT_EQ(Pop().Dialog(), nullptr);
    EXPECT_FALSE(Service<SubscriptionsShopViewService>().IsOpen());
    EXPECT_NE(Carousel().Widget()->Items().front(), before);
    EXPECT_EQ(Carousel().Widget()->CurrentItemIndex(), 0);
    Carousel().Close();
}

// The carousel refreshes the player when its first offer runs out. A command still on its way then (the player's, say)
// has the refresh wait for it rather than be refused beside it. The clock stands still but where it is moved.
TEST_F(Offers, TheCarouselsRefreshWhenAnOfferRunsOutWaitsForACommandOnItsWay) {
    ManualClock& clock = StopTheClock();
    const std::shared_ptr<CommandGate>& gate = GateCommands();
    Begin();
    clock.Advance(Carousel().GetUpdateDate() - Facade().Now() - TimeSpan::FromSeconds(3));
    Carousel().Show();
    RunFor(0.3F);

    RunWhileACommandIsOnItsWay(*gate, 4);
    RunFor(1);
    ASSERT_NE(Carousel().Widget(), nullptr);
    EXPECT_EQ(Carousel().Widget()->Items().size(), 2U) << "the offer that ran out is gone";
    Carousel().Close();
}

} // namespace
} // namespace Qel::Lumo::Client
