#include "client/core/utils/client_utils.h"
#include "client/gui/registry/gui_map.h"
#include "client/lobby/flow/lobby_fsm.h"
#include "client/lobby/shops/currency_shop_view_service.h"
#include "client/lobby/shops/shop_opener_info.h"
#include "client/screens/content_highlight_controller.h"
#include "client/support/running_game.h"
#include "meta_model/commands/cheat_commands.h"
#include "meta_model/economy/lumo_player.h"
#include "platform/audio/sound_engine.h"
#include "platform/scene/scene_world.h"
#include "platform/ui/label.h"

namespace Qel::Lumo::Client {
namespace {

using Model::Currencies::Hard;
using Model::Currencies::Soft;
using testing::ElementsAre;

class Shops : public RunningGame {
protected:
    void Enter(LobbyStateId id, ShopOpenerData opener = nullptr) {
        if (opener) {
            Service<LobbyFsm>().ToState(id, std::move(opener));
        } else {
            Service<LobbyFsm>().ToState(id);
        }
        RunFor(0.3F);
    }

    std::string LobbyState() { return game->LobbyStateName(); }
    CurrencyShopViewService& CurrencyShop() { return Service<CurrencyShopViewService>(); }

    /// The "tab" and "source" of each "shop_tab_open".
    std::vector<std::string> ShopOpenings() const {
        std::vector<std::string> openings;
        const auto tabs = analytics->Values("shop_tab_open", "tab");
        const auto sources = analytics->Values("shop_tab_open", "source");
        for (std::size_t i = 0; i < tabs.size(); ++i) {
            openings.push_back(tabs[i] + " from " + sources.at(i));
        }
        return openings;
    }

    void Grant(const Engine::Currency& currency, int amount) {
        Await(Facade().ExecuteCommand(Model::GrantCurrencyCheatCommand{{}, currency.Value(), amount}));
    }

    /// How often the sound of currency arriving was played.
    int CurrencySounds() const { return _currencySounds; }

    void Begin() {
        Start();
        ASSERT_TRUE(RunToLobbyState("MainScreenState"));
        _sounds = World().Get<SoundEngine>().Posted.Subscribe(
            [this](const std::string& event, SceneObject&) { _currencySounds += event == "Play_UI_Currency" ? 1 : 0; });
    }

private:
    Subscription _sounds;
    int _currencySounds = 0;
};

// The hub's entry and the balances' add button both lead to the currency shop, on the page of their currency, and
// say where they came from; back leads to the hub.
TEST_F(Shops, TheCurrencyShopOpensOnItsOpenersCurrencyAndReportsWhereFrom) {
    Begin();
    Enter(LobbyStateId::ShopHubScreenState);
    ASSERT_NE(View(GuiMap::ShopsHub), nullptr);
    Click(GuiMap::ShopsHub, "Currency");
    ASSERT_TRUE(RunToLobbyState("CurrencyShopState"));
    RunFor(0.3F);
    EXPECT_TRUE(CurrencyShop().IsSoftPacks());
    EXPECT_TRUE(CurrencyShop().Screen()->IsSoftCurrencySelected());
    EXPECT_EQ(View(GuiMap::ShopsHub), nullptr);

    Click(GuiMap::CurrencyShop, "Back");
    ASSERT_TRUE(RunToLobbyState("ShopHubScreenState"));
    RunFor(0.3F);
    EXPECT_EQ(View(GuiMap::CurrencyShop), nullptr);
    // The balances list gold first.
    Click(GuiMap::Currencies, "Add");
    ASSERT_TRUE(RunToLobbyState("CurrencyShopState"));
    RunFor(0.3F);
    EXPECT_FALSE(CurrencyShop().IsSoftPacks());

    // Without an opener nothing is reported, and the page is the soft one.
    Enter(LobbyStateId::ShopHubScreenState);
    Enter(LobbyStateId::CurrencyShopState);
    EXPECT_TRUE(CurrencyShop().IsSoftPacks());
    // A currency of neither page keeps the last one.
    Click(GuiMap::CurrencyShop, "Hard");
    RunFor(0.2F);
    Enter(LobbyStateId::ShopHubScreenState);
    Enter(LobbyStateId::CurrencyShopState,
          ShopOpenerInfo::AddCurrencyButton(Model::AuxiliaryCurrencies::FactionUnlockToken));
    EXPECT_FALSE(CurrencyShop().IsSoftPacks());

    EXPECT_THAT(ShopOpenings(), ElementsAre("currency_shop from shops_hub", "currency_shop from add_currency_button",
                                            "currency_shop from add_currency_button"));
}

// A silver pack costs its gold and gives its silver, and sounds like money; a refused one changes nothing and is
// silent, and leaves the shop usable.
TEST_F(Shops, APackIsPaidForAfterItsConfirmationAndOnlyAPurchaseThatArrivedSounds) {
    Begin();
    const auto& pack = Facade().PlayerState().Config.Value->CurrencyShopDescription.SoftEntries.front();
    Enter(LobbyStateId::CurrencyShopState, ShopOpenerInfo::ShopsHub());

    // The fresh player has too little gold: the pop-up says so, and the server refuses a purchase anyway.
    Grant(Hard, pack.Price.Amount - 1 - Facade().Wallet().Get(Hard));
    const int silver = Facade().Wallet().Get(Soft);
    Click(GuiMap::CurrencyShop, "SoftPackCard(Clone)");
    ASSERT_TRUE(RunUntil([&] { return CurrencyShop().PurchaseConfirmationScreen() != nullptr; }));
    RunFor(0.3F);
    EXPECT_EQ(View(GuiMap::ItemPurchaseConfirmationPopUp)->FindDescendant("Purchase")->IsActive(), false);
    CurrencyShop().PurchaseConfirmationScreen()->OnPurchaseClicked.Dispatch(nullptr);
    ASSERT_TRUE(RunUntil([&] { return View(GuiMap::PopUpDialog) != nullptr; }));
    EXPECT_EQ(log.TakeErrors("Not enough funds"), 1);
    Click(GuiMap::PopUpDialog, "Action");
    RunFor(0.3F);
    EXPECT_EQ(CurrencySounds(), 0);
    EXPECT_EQ(Facade().Wallet().Get(Soft), silver);
    EXPECT_EQ(CurrencyShop().PurchaseConfirmationScreen(), nullptr);

    Grant(Hard, 1);
    const int gold = Facade().Wallet().Get(Hard);
    Click(GuiMap::CurrencyShop, "SoftPackCard(Clone)");
    ASSERT_TRUE(RunUntil([&] { return View(GuiMap::ItemPurchaseConfirmationPopUp) != nullptr; }));
    RunFor(0.3F);
    Click(GuiMap::ItemPurchaseConfirmationPopUp, "Purchase");
    ASSERT_TRUE(RunUntil([&] { return CurrencySounds() == 1; }));
    EXPECT_EQ(Facade().Wallet().Get(Hard), gold - pack.Price.Amount);
    EXPECT_EQ(
        Facade().Wallet().Get(Soft),
        silver +
            std::get<Model::RewardThingCurrency>(pack.RewardsContainer.Groups.front().Entries.front().Thing).Amount);
    EXPECT_EQ(View(GuiMap::ItemPurchaseConfirmationPopUp), nullptr);
    EXPECT_NE(View(GuiMap::CurrencyShop), nullptr);
}

// Opened without tabs for a missing price in silver, the shop's way to more gold comes back to silver first.
// Each pack's button names its price, in red while the wallet falls short of it.
TEST_F(Shops, EveryPackShowsItsPriceWhetherTheWalletCoversItOrNot) {
    Begin();
    const auto& packs = Facade().PlayerState().Config.Value->CurrencyShopDescription.SoftEntries;
    const auto shownPrices = [this] {
        std::vector<std::string> prices;
        for (const Label* label : View(GuiMap::CurrencyShop)->FindAllInChildren<Label>()) {
            const SceneObject& part = label->Object();
            if (part.Parent() && part.Parent()->Name() == "Hard" &&
                (part.Name() == "Amount" || part.Name() == "Short")) {
                prices.push_back(part.Name() + " " + label->Text());
            }
        }
        return prices;
    };
    std::vector<std::string> short_;
    std::vector<std::string> enough;
    for (const auto& pack : packs) {
        const std::string price = NumbersFormatter::ToStringWithSpaces(pack.Price.Amount);
        short_.push_back("Short " + price);
        enough.push_back("Amount " + price);
    }
    Grant(Hard, -Facade().Wallet().Get(Hard));
    Enter(LobbyStateId::CurrencyShopState, ShopOpenerInfo::ShopsHub());
    EXPECT_THAT(shownPrices(), testing::UnorderedElementsAreArray(short_));

    Grant(Hard, 1'000'000);
    RunFor(0.3F);
    EXPECT_THAT(shownPrices(), testing::UnorderedElementsAreArray(enough));
}

TEST_F(Shops, WithoutTabsBackFromTheGoldThatSilverAskedForReturnsToSilver) {
    Begin();
    int closed = 0;
    CurrencyShop().Show(Soft, false, [&] { ++closed; });
    CurrencyShop().Show(Hard, true);
    RunFor(0.3F);
    EXPECT_TRUE(CurrencyShop().IsSoftPacks());
    EXPECT_FALSE(View(GuiMap::CurrencyShop)->FindDescendant("Tabs")->IsActive());

    Click(GuiMap::CurrencyShop, "SoftPackCard(Clone)");
    ASSERT_TRUE(RunUntil([&] { return View(GuiMap::ItemPurchaseConfirmationPopUp) != nullptr; }));
    RunFor(0.3F);
    Click(GuiMap::ItemPurchaseConfirmationPopUp, "GetCurrency");
    RunFor(0.3F);
    EXPECT_FALSE(CurrencyShop().IsSoftPacks());
    EXPECT_EQ(View(GuiMap::ItemPurchaseConfirmationPopUp), nullptr);

    Click(GuiMap::CurrencyShop, "Back");
    RunFor(0.3F);
    EXPECT_TRUE(CurrencyShop().IsSoftPacks());
    EXPECT_EQ(closed, 0);
    Click(GuiMap::CurrencyShop, "Back");
    RunFor(0.3F);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(View(GuiMap::CurrencyShop), nullptr);
}

// A gold pack of the platform's store leads nowhere but to the note that it is not sold.
TEST_F(Shops, AStorePackSaysThatItIsNotSold) {
    Begin();
    Enter(LobbyStateId::CurrencyShopState, ShopOpenerInfo::AddCurrencyButton(Hard));
    const int gold = Facade().Wallet().Get(Hard);
    Click(GuiMap::CurrencyShop, "HardPackCard(Clone)");
    ASSERT_TRUE(RunUntil([&] { return View(GuiMap::PopUpDialog) != nullptr; }));
    EXPECT_THAT(TextsOf(*View(GuiMap::PopUpDialog)), testing::HasSubstr("real money"));
    EXPECT_EQ(Facade().Wallet().Get(Hard), gold);
}

// The armory's entry is marked when the guidance points at the armory tab as the hub opens, not later.
TEST_F(Shops, TheHubMarksTheArmoryOnlyForAHighlightThatWasThereOnEntry) {
    Begin();
    auto& highlight = Service<IContentHighlightController>();
    const auto hub = [this] { return View(GuiMap::ShopsHub)->FindDescendant("Highlight")->IsActive(); };
    highlight.MenuTab().Set(LobbyMenuTab::Armory);
    Enter(LobbyStateId::ShopHubScreenState);
    EXPECT_TRUE(hub());
    Enter(LobbyStateId::MainScreenState);
    highlight.MenuTab().Set({});
    Enter(LobbyStateId::ShopHubScreenState);
    EXPECT_FALSE(hub());
    highlight.MenuTab().Set(LobbyMenuTab::Armory);
    RunFor(0.2F);
    EXPECT_FALSE(hub());
}

} // namespace
} // namespace Qel::Lumo::Client
