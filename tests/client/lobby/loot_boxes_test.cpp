#include "client/analytics/ads.h"
#include "client/app/lobby_container.h"
#include "client/app/states/lobby_state.h"
#include "client/gui/registry/gui_map.h"
#include "client/lobby/flow/lobby_fsm.h"
#include "client/lobby/shops/loot_boxes_shop_view_service.h"
#include "client/lobby/shops/shop_opener_info.h"
#include "client/screens/reward_screen.h"
#include "client/screens/reward_screens_queue.h"
#include "client/support/command_gate.h"
#include "client/support/pictured_game.h"
#include "meta_model/commands/cheat_commands.h"
#include "meta_model/economy/lumo_player.h"
#include "meta_model/items/upgrade_tokens.h"
#include "platform/ui/controls/scroll_view.h"
#include "platform/ui/rect_transform.h"

namespace Qel::Lumo::Client {
namespace {

/// Rewarded videos that end with the answer the test chose.
class AnsweringAds final : public IAdService {
public:
    RewardAnswerTypes RewardAnswerType() const override { return answer; }
    void Init(ISoundService&) override {}
    bool IsInitComplete() const override { return true; }
    void ShowBanner() override {}
    void HideBanner() override {}
    void ShowInterstitial() override {}
    Routine ShowReward() override {
        ++shown;
        co_yield NextFrame;
    }

    RewardAnswerTypes answer = RewardAnswerTypes::Complete;
    int shown = 0;
};

/// The loot-box shop, entered from the main screen. With LUMO_PICTURES set to a folder the game has a window of
/// LUMO_PICTURE_SIZE ("1280x720" unless told) and photographs the chest that opens.
class LootBoxes : public PicturedGame {
protected:
    void Begin() {
        Start();
        ASSERT_TRUE(RunToLobbyState("MainScreenState"));
        game->Lobby()->Container()->Container().BindInstance<IAdService>(ads);
        Service<LobbyFsm>().ToState(LobbyStateId::LootBoxesShopState, ShopOpenerInfo::ShopsHub());
        RunFor(0.3F);
        ASSERT_NE(View(GuiMap::LootBoxesShop), nullptr);
    }

    LootBoxesShopViewService& Shop() { return Service<LootBoxesShopViewService>(); }
    const Model::PlayerLootBoxShop& PlayerShop() { return Facade().PlayerState().LootBoxShop; }
    void Buy(const std::string& slot) { Shop().Screen()->OnBuyLootBoxClick.Dispatch(nullptr, slot); }

    /// Waits for the chest and its reward screen, skips and claims it, and waits for the rebuilt shop.
    void ClaimRewards() {
        ASSERT_TRUE(RunUntil([&] { return View(GuiMap::RewardsScreens::Rewards) != nullptr; }));
        RunFor(0.2F);
        Click(GuiMap::RewardsScreens::Rewards, "Skip");
        RunFor(0.1F);
        Click(GuiMap::RewardsScreens::Rewards, "Claim");
        ASSERT_TRUE(RunUntil([&] { return View(GuiMap::RewardsScreens::Rewards) == nullptr; }));
        RunFor(0.3F);
    }

    std::map<std::string, int> Tokens() {
        std::map<std::string, int> tokens;
        for (const Engine::Currency& currency : Model::UpgradeTokens::AllCurrencies()) {
            tokens[currency.Name()] = Facade().Wallet().Get(currency);
        }
        tokens["soft"] = Facade().Wallet().Get(Model::Currencies::Soft);
        return tokens;
    }

    const std::shared_ptr<AnsweringAds> ads = std::make_shared<AnsweringAds>();
};

// Seven boxes of a buy-three-get-one slot cost seven and open nine, and the reward screen shows what the wallet
// gained.
TEST_F(LootBoxes, SevenBoxesAtBuyThreeGetOneChargeSevenAndOpenNine) {
    Begin();
    const Model::Price price = *PlayerShop().GetSlot("gold").Description().Price;
    Await(Facade().ExecuteCommand(Model::GrantCurrencyCheatCommand{
        {}, price.Currency.Value(), 7 * price.Amount - Facade().Wallet().Get(price.Currency)}));
    const auto before = Tokens();

    Buy("gold");
    ASSERT_TRUE(RunUntil([&] { return Shop().PurchaseConfirmationDialog() != nullptr; }));
    Shop().PurchaseConfirmationDialog()->OnAmountChanged.Dispatch(nullptr, 7);
    RunFor(0.2F);
    EXPECT_EQ(Shop().PurchaseConfirmationDialog()->CurrentAmount(), 7);
    Click(GuiMap::LootBoxPurchaseConfirmationDialog, "Accept");
    Photograph("chest_opening");
    ASSERT_TRUE(RunUntil([&] { return View(GuiMap::RewardsScreens::Rewards) != nullptr; }));

    EXPECT_EQ(Facade().Wallet().Get(price.Currency), 0);
    EXPECT_EQ(PlayerShop().LastOpenedCount(), 9);
    // The cards, once the show is skipped.
    auto& queue = Service<RewardScreensQueue>();
    ASSERT_TRUE(RunUntil([&] { return queue.OpenScreen() != nullptr; }));
    RunFor(0.2F);
    Click(GuiMap::RewardsScreens::Rewards, "Skip");
    // The show runs through its remaining cards within the next frame.
    RunFor(2 * FrameSeconds);
    Model::RewardThings shown;
    for (const GuiControllerRewardItem* card : queue.OpenScreen()->Cards()) {
        shown.push_back(card->RewardThing());
    }
    ASSERT_FALSE(shown.empty());
    // More cards than the strip holds: skipped, it still ends at the last, whole.
    SceneObject& strip = *View(GuiMap::RewardsScreens::Rewards)->FindDescendant("Strip");
    const Rect last = RectTransform::Of(*queue.OpenScreen()->Cards().back()->Transform().Target.Value()).ScreenRect();
    EXPECT_LE(last.Max().x, RectTransform::Of(strip).ScreenRect().Max().x + 0.5F);
    std::map<std::string, int> gained;
    for (const auto& [name, amount] : Tokens()) {
        if (amount != before.at(name)) {
            gained[name] = amount - before.at(name);
        }
    }
    std::map<std::string, int> inCards;
    for (const Model::RewardThing& thing : shown) {
        if (const auto* currency = std::get_if<Model::RewardThingCurrency>(&thing)) {
            inCards[currency->Currency.Name()] += currency->Amount;
        }
    }
    EXPECT_EQ(inCards, gained);
    Photograph("chest_rewards");
    Click(GuiMap::RewardsScreens::Rewards, "Claim");
    ASSERT_TRUE(RunUntil([&] { return View(GuiMap::RewardsScreens::Rewards) == nullptr; }));
    RunFor(0.3F);
    EXPECT_FALSE(Shop().IsPurchasing());
    EXPECT_FALSE(Shop().Screen()->HasDialogs());
}

// The day's two free boxes open for nothing; the third asks for a video. An answer still pending, a refusal or no
// video leave it unbought and the shop usable, and so does a video that the phone says was watched: the server has no
// advertiser to ask, so it sells no box for one.
TEST_F(LootBoxes, AfterTheFreeBoxesOnlyAWatchedVideoPaysForOne) {
    Begin();
    for (int box = 0; box < 2; ++box) {
        Buy("free");
        ClaimRewards();
    }
    EXPECT_EQ(ads->shown, 0);
    const int bought = PlayerShop().GetSlot("free").PurchasesCount();
    EXPECT_EQ(bought, 2);

    for (const RewardAnswerTypes answer :
         {RewardAnswerTypes::Waiting, RewardAnswerTypes::Reject, RewardAnswerTypes::NotAvailable}) {
        ads->answer = answer;
        Buy("free");
        if (answer == RewardAnswerTypes::NotAvailable) {
            ASSERT_TRUE(RunUntil([&] { return View(GuiMap::PopUpDialog) != nullptr; }));
            Click(GuiMap::PopUpDialog, "Action");
        }
        RunFor(0.5F);
        EXPECT_EQ(PlayerShop().GetSlot("free").PurchasesCount(), bought) << EnumName(answer);
        EXPECT_FALSE(Shop().IsPurchasing()) << EnumName(answer);
        EXPECT_FALSE(Shop().Screen()->IsInputBlocked()) << EnumName(answer);
    }
    EXPECT_EQ(ads->shown, 3);

    ads->answer = RewardAnswerTypes::Complete;
    Buy("free");
    ASSERT_TRUE(RunUntil([&] { return View(GuiMap::PopUpDialog) != nullptr; }));
    EXPECT_EQ(log.TakeErrors("No video advertisement was watched"), 1);
    Click(GuiMap::PopUpDialog, "Action");
    RunFor(0.5F);
    EXPECT_EQ(ads->shown, 4);
    EXPECT_EQ(PlayerShop().GetSlot("free").PurchasesCount(), bought);
    EXPECT_EQ(View(GuiMap::RewardsScreens::Rewards), nullptr);
    EXPECT_FALSE(Shop().IsPurchasing());
    EXPECT_FALSE(Shop().Screen()->IsInputBlocked());
    EXPECT_THAT(analytics->Values("video_ad", "state"), testing::Contains("completed"));
}

// A purchase that the server refuses opens no chest and shows no rewards: the shop comes back usable.
TEST_F(LootBoxes, ARefusedPurchaseOpensNoChestAndLeavesTheShopUsable) {
    Begin();
    const auto& limit = *PlayerShop().GetSlot("free").Description().DailyLimit;
    for (int box = 0; box < limit.FreeCount; ++box) {
        Buy("free");
        ClaimRewards();
    }
    const int bought = PlayerShop().GetSlot("free").PurchasesCount();
    // The next box asks for a video, and the server, which has no advertiser to ask, refuses to sell it.
    Buy("free");
    ASSERT_TRUE(RunUntil([&] { return View(GuiMap::PopUpDialog) != nullptr; }));
    EXPECT_EQ(log.TakeErrors("No video advertisement was watched"), 1);
    Click(GuiMap::PopUpDialog, "Action");
    RunFor(0.5F);
    EXPECT_EQ(PlayerShop().GetSlot("free").PurchasesCount(), bought);
    EXPECT_EQ(View(GuiMap::RewardsScreens::Rewards), nullptr);
    EXPECT_FALSE(Shop().Screen()->IsPlayingChest());
    EXPECT_FALSE(Shop().IsPurchasing());
    EXPECT_FALSE(Shop().Screen()->IsInputBlocked());
    Click(GuiMap::LootBoxesShop, "Back");
    ASSERT_TRUE(RunToLobbyState("ShopHubScreenState"));
}

// Leaving during a purchase releases it: on the next visit buy and back work.
TEST_F(LootBoxes, ClosingDuringAPurchaseReleasesItsLock) {
    Begin();
    ads->answer = RewardAnswerTypes::Complete;
    Buy("free");
    EXPECT_TRUE(Shop().IsPurchasing());
    Shop().Close();
    EXPECT_FALSE(Shop().IsPurchasing());
    Shop().Show();
    RunFor(0.3F);
    Buy("free");
    ClaimRewards();
    Click(GuiMap::LootBoxesShop, "Back");
    RunFor(0.3F);
    EXPECT_FALSE(Shop().IsOpen());
}

/// The rows of the open info dialog, top down, each as its texts joined by " | ".
std::vector<std::string> InfoRows(const SceneObject& dialog) {
    std::vector<std::string> rows;
    for (const SceneObject* row : dialog.FindDescendant("Odds/Viewport/Items")->Children()) {
        if (!row->IsActiveInHierarchy()) {
            continue;
        }
        std::string text = TextsOf(*row);
        text.pop_back();
        for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at)) {
            text.replace(at, 1, " | ");
        }
        rows.push_back(text);
    }
    return rows;
}

// The silver crate draws two token prizes and, one time in ten, a third draw of gold: each draw heads its own prizes
// with its own chance, so that gold at 100 % within the third draw does not read as a sure thing.
TEST_F(LootBoxes, TheInfoDialogHeadsEachDrawsPrizesWithTheDrawsChance) {
    Begin();
    Shop().Screen()->OnLootBoxInfoClick.Dispatch(nullptr, std::string("silver"));
    ASSERT_TRUE(RunUntil([&] { return View(GuiMap::LootBoxInfoDialog) != nullptr; }));
    RunFor(0.3F);
    const std::vector<std::string> tokens = {
        "Vezavid robot parts - 10 pcs | 16.666 %",  "Hermit robot parts - 10 pcs | 16.666 %",
        "Empyreal robot parts - 10 pcs | 16.666 %", "Vezavid weapon parts - 15 pcs | 16.666 %",
        "Hermit weapon parts - 15 pcs | 16.666 %",  "Empyreal weapon parts - 15 pcs | 16.666 %"};
    std::vector<std::string> expected = {"Draw 1 | 100.000 %"};
    expected.insert(expected.end(), tokens.begin(), tokens.end());
    expected.push_back("Draw 2 | 100.000 %");
    expected.insert(expected.end(), tokens.begin(), tokens.end());
    expected.push_back("Draw 3 | 10.000 %");
    expected.push_back("Gold - 5 pcs | 100.000 %");
    EXPECT_EQ(InfoRows(*View(GuiMap::LootBoxInfoDialog)), expected);
    Photograph("crate_odds");
    // Scrolled to its end, the last draw shows whole with its title.
    View(GuiMap::LootBoxInfoDialog)->FindDescendant("Odds")->Get<ScrollView>().SetNormalizedPosition({0, 0});
    Photograph("crate_odds_end");
    Click(GuiMap::LootBoxInfoDialog, "Close");
    ASSERT_TRUE(RunUntil([&] { return View(GuiMap::LootBoxInfoDialog) == nullptr; }));
}

TEST(LootBoxChances, AreCutToThreeDecimalsOfAPercentage) {
    EXPECT_EQ(LootBoxChances::FormatChance(1.0F / 8), "12.500");
    EXPECT_EQ(LootBoxChances::FormatChance(1.0F / 3), "33.333");
    EXPECT_EQ(LootBoxChances::FormatChance(0), "0.000");
    EXPECT_EQ(LootBoxChances::FormatChance(1, ","), "100,000");
    EXPECT_EQ(LootBoxChances::FormatChance(1.0F / 6, ","), "16,666");
}

// The shop refreshes the player when the day's allowance of a bought box renews. A command still on its way then (the
// player's, say) has the refresh wait for it rather than be refused beside it. The clock stands still but where it is
// moved.
TEST_F(LootBoxes, TheRefreshWhenAnAllowanceRenewsWaitsForACommandOnItsWay) {
    ManualClock& clock = StopTheClock();
    const std::shared_ptr<CommandGate>& gate = GateCommands();
    Begin();
    Buy("free");
    ClaimRewards();
    Click(GuiMap::LootBoxesShop, "Back");
    ASSERT_TRUE(RunToLobbyState("ShopHubScreenState"));
    const DateTime renewal = PlayerShop().GetSlot("free").DailyLimit(Facade().Now())->NextResetAt;
    clock.Advance(renewal - Facade().Now() - TimeSpan::FromSeconds(3));
    Service<LobbyFsm>().ToState(LobbyStateId::LootBoxesShopState, ShopOpenerInfo::ShopsHub());
    ASSERT_TRUE(RunUntil([&] { return View(GuiMap::LootBoxesShop) != nullptr; }));
    RunFor(0.3F);

    RunWhileACommandIsOnItsWay(*gate, 4);
    RunFor(1);
    EXPECT_NE(View(GuiMap::LootBoxesShop), nullptr);
}

} // namespace
} // namespace Qel::Lumo::Client
