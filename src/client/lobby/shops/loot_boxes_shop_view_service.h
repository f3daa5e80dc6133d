#pragma once

#include "client/analytics/ads.h"
#include "client/core/utils/lifetime_hooks.h"
#include "client/lobby/shops/loot_boxes_shop.h"
#include "client/screens/currencies.h"

namespace Qel::Lumo::Client {

class CurrencyShopViewService;
class ILockedContentManager;
class IRewardScreensQueue;
class MetaTutorialEventsAggregator;
class LobbyFsm;

/// Runs the loot-box shop: its screen and dialogs, the purchase with currency, for free or for a watched video,
/// the chest and the reward screen, and the rebuilds after a purchase, a visit to the currency shop or a daily reset.
/// One purchase at a time; while it runs the screen's other ways out are ignored.
class LootBoxesShopViewService final : public IDisposable {
public:
    struct Services {
        IPlayerManagerHighLevel& playerManager;
        ILockedContentManager& lockedContentManager;
        std::unique_ptr<IProcessAggregator> processAggregator;
        CurrenciesViewService& currenciesView;
        IGuiManager& guiManager;
        IRewardScreensQueue& rewardScreensQueue;
        ILocalizationManager& localization;
        std::shared_ptr<IResourcesAggregator> resourcesAggregator;
        const IDateTimeProvider& dateTimeProvider;
        CurrencyShopViewService& currencyShopViewService;
        MetaTutorialEventsAggregator& metaTutorialEvents;
        LobbyFsm& lobbyFsm;
        Analytics::Client::IAnalyticsClient& analyticsClient;
        IAdService& adService;
    };

    explicit LootBoxesShopViewService(Services services);

    void Show(Action<> onClose = {});
    void Close();
    void Dispose() override { Close(); }

    bool IsOpen() const { return _screen != nullptr; }
    bool IsPurchasing() const { return _lootBoxPurchaseCommand != nullptr; }
    GuiControllerLootBoxesShopScreen* Screen() const { return _screen.get(); }
    GuiControllerLootBoxPurchaseConfirmationDialog* PurchaseConfirmationDialog() const {
        return _purchaseConfirmationDialog.get();
    }
    GuiControllerLootBoxInfoDialog* InfoDialog() const { return _infoDialog.get(); }

    /// A slot is paid by video only once its free boxes of the day are used up.
    static bool CanBuyLootBoxViaVideoAd(const Model::PlayerLootBoxShopSlot& slot, DateTime now, int& availableAdsCount);

private:
    const Model::PlayerLootBoxShop& Shop() const;
    void HandleExit();
    void HandleAddCurrencyClick(const Engine::Currency& currency);
    void HandleLootBoxPurchase(const std::string& slotId);
    void HandleLootBoxInfoClick(const std::string& slotId);
    void CloseInfoDialog();
    void CreatePurchaseConfirmationDialog(const std::string& slotId);
    void ClosePurchaseConfirmationDialog();
    void UpdateConfirmationDialogSelectedAmount(int amount);
    void StartLootBoxPurchasing(const std::string& slotId, int amount);
    void UpdateHasDialogsState();
    void UpdateScreen();
    void FillTokens(GuiControllerTokens& tokens) const;
    Routine PurchaseLootBoxProcess(std::string slotId, int amount);
    Routine PayForLootBoxViaVideoAd(std::string slotId, int availableAdsCount, std::shared_ptr<std::string> trackId,
                                    std::shared_ptr<bool> isPaySuccessful);
    void ShowPlayerRewards(const std::string& slotId, const WalletCache& initialWallet);
    Routine RefreshScreenWhenContainerUpdatedProcess();

    Services _services;
    SubscribeAggregator _subscribeAggregator;
    SubscribeAggregator _dialogSubscribeAggregator;
    std::shared_ptr<GuiControllerLootBoxesShopScreen> _screen;
    std::shared_ptr<GuiControllerLootBoxInfoDialog> _infoDialog;
    RoutineHandle _lootBoxPurchaseCommand;
    const RaritySettings* _raritySettings = nullptr;
    std::shared_ptr<GuiControllerLootBoxPurchaseConfirmationDialog> _purchaseConfirmationDialog;
    SubscribeAggregator _purchaseConfirmationSubscribeAggregator;
    Action<> _onClose;
    Maybe<CurrencyWidgetShowOptions> _lastCurrencyWidgetState;
};

} // namespace Qel::Lumo::Client
