/*
 * Drives the currency widget and the purchase dialog in a running game, through real clicks on
 * their views. Each test starts the game, goes to the main screen, subscribes to the events of a
 * service or dialog, and compares what was clicked and shown with what it expects.
 */
#include "client/core/utils/client_utils.h"
#include "client/lobby/hangar/buy_auxiliary_item_dialog.h"
#include "client/support/gui_stage.h"
#include "client/support/running_game.h"
#include "meta_model/economy/lumo_player.h"
#include "platform/ui/label.h"

namespace Qel::Lumo::Client {
namespace {

using Model::Currencies::Hard;
using Model::Currencies::Soft;
using Currencies = RunningGame;

TEST_F(Currencies, TheWidgetOpensOnceAndShowsTheWalletOrASnapshotOfIt) {
    Start();
    ASSERT_TRUE(RunToLobbyState("MainScreenState"));
    auto& service = Service<CurrenciesViewService>();
    std::vector<Engine::Currency> asked;
    service.OnAddCurrenciesClicked.AddSubscription(
        [&](const GameEventSimpleArg<Engine::Currency>& currency) { asked.push_back(currency.Value); });
    // Looks the label up anew on each call, so it reads the widget as it is at that moment. The
    // silver amount is in the second row, at index 1.
    const auto silver = [this] {
        return View(GuiMap::Currencies)->FindDescendant("Rows")->Child(1).FindDescendant("Amount")->Get<Label>().Text();
    };

    service.Show();
    // A second Show on an open widget applies the new options, here the add button that is clicked
    // next.
    service.Show({.ShowAddButton = true});
    EXPECT_EQ(silver(), NumbersFormatter::ToStringWithSpaces(Facade().Wallet().Get(Soft)));
    Click(GuiMap::Currencies, "Add");
    EXPECT_THAT(asked, testing::ElementsAre(Hard));

    WalletCache snapshot = WalletCache::Create(Facade());
    // Adds the difference, so the snapshot holds exactly 1234567 whatever the wallet started with.
    // The real wallet is untouched, so the new text can come only from the snapshot.
    snapshot.Add(Soft, 1234567 - snapshot.Get(Soft));
    service.UpdateCurrenciesFromWalletCache(snapshot);
    RunFor(0.1F);
    EXPECT_EQ(silver(), "1 234 567");

    // Closing a widget that is already closed must do no harm.
    service.Close();
    service.Close();
    RunFor(0.1F);
    EXPECT_EQ(View(GuiMap::Currencies), nullptr);
}

TEST_F(Currencies, APriceThatCannotBePaidLeadsToItsCurrency) {
    Start();
    ASSERT_TRUE(RunToLobbyState("MainScreenState"));
    Service<IResourceContextManager>().DownloadContext(ResourcesContextsMap::Lobby);
    RunFor(0.1F);
    const auto dialog = GuiManagerCompanion::CreateLobbyScreen<GuiControllerBuyAuxiliaryItemDialog>(
        Service<IGuiManager>(), GuiMap::BuyAuxiliaryItemDialog);
    std::vector<std::string> clicks;
    dialog->OnClickGetCurrency.AddSubscription(
        [&](const GameEventSimpleArg<Engine::Currency>& currency) { clicks.push_back(currency.Value.Name()); });
    dialog->OnClickPurchase.AddSubscription([&] { clicks.emplace_back("buy"); });

    // The first argument decides which button is offered: false leads to GetMore, which reports
    // the price's currency, and true leads to Buy, which reports the purchase.
    dialog->Sync(false, Soft, 5000, "purchase_accept", "purchase_accept");
    Click(GuiMap::BuyAuxiliaryItemDialog, "GetMore");
    dialog->Sync(true, Soft, 5000, "purchase_accept", "purchase_accept");
    Click(GuiMap::BuyAuxiliaryItemDialog, "Buy");
    EXPECT_THAT(clicks, testing::ElementsAre("soft", "buy"));
    EXPECT_THAT(UnboundIds(*View(GuiMap::BuyAuxiliaryItemDialog)), testing::IsEmpty());
}

} // namespace
} // namespace Qel::Lumo::Client
