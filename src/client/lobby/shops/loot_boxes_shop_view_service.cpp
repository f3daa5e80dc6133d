/*
 * Runs the loot-box shop in the lobby: it opens the screen, reacts to its clicks, carries a
 * purchase through as a routine and puts everything back on closing. A buy click leads either
 * straight to that routine or first through a dialog that picks an amount; the routine settles
 * price or video ad, executes the buy command, plays the chest and hands the rewards to the reward
 * queue. Controllers are raw pointers that are null while their window is closed, and that null
 * check is the test for "open". Changed player state reaches the cards by closing and reopening
 * the whole screen.
 */
#include "client/lobby/shops/loot_boxes_shop_view_service.h"

#include "client/core/events/meta_tutorial_events.h"
#include "client/core/localization/localization_extensions.h"
#include "client/core/localization/localization_manager.h"
#include "client/core/locked_content.h"
#include "client/core/routines/animation_skip.h"
#include "client/gui/core/gui_manager_companion.h"
#include "client/gui/core/resources_aggregator.h"
#include "client/gui/dialogs/dialog_routines.h"
#include "client/gui/registry/gui_map.h"
#include "client/lobby/flow/lobby_fsm.h"
#include "client/lobby/shops/currency_shop_view_service.h"
#include "client/lobby/shops/shop_opener_info.h"
#include "client/meta/date_time_provider.h"
#include "client/meta/player_queries.h"
#include "client/screens/reward_screens_queue.h"
#include "meta_model/commands/reward_commands.h"
#include "meta_model/economy/lumo_player.h"
#include "meta_model/items/upgrade_tokens.h"

namespace Qel::Lumo::Client {

LootBoxesShopViewService::LootBoxesShopViewService(Services services) : _services(std::move(services)) {}

// Looked up anew on each call, so a caller that asks again after a command gets the shop as the
// player state holds it at that moment.
const Model::PlayerLootBoxShop& LootBoxesShopViewService::Shop() const {
    return _services.playerManager.PlayerState().LootBoxShop;
}

void LootBoxesShopViewService::Show(Action<> onClose) {
    // A second call while the screen is open does nothing at all, and its `onClose` is dropped in
    // favour of the one already stored.
    if (_screen) {
        return;
    }
    _onClose = std::move(onClose);
    // The info dialog takes its title colour from these settings, so they have to be loaded before
    // a click can open it.
    _raritySettings = &_services.resourcesAggregator
                           ->GetAsset<RaritySettings>(RaritySettings::AddressablePath, ResourcesContextsMap::Lobby)
                           .Value();
    _screen = GuiManagerCompanion::CreateDialog<GuiControllerLootBoxesShopScreen>(
        _services.guiManager, GuiMap::LootBoxesShop, ShowDialogOptions::DefaultDialogOption);
    _screen->FillLootBoxes(Shop().Slots());
    FillTokens(_screen->TokensController());

    _subscribeAggregator.ListenEvent(_screen->OnBackClick, [this] { HandleExit(); });
    _subscribeAggregator.ListenEvent(_screen->OnBuyLootBoxClick, [this](const GameEventSimpleArg<std::string>& slot) {
        HandleLootBoxPurchase(slot.Value);
    });
    _subscribeAggregator.ListenEvent(_screen->OnLootBoxInfoClick, [this](const GameEventSimpleArg<std::string>& slot) {
        HandleLootBoxInfoClick(slot.Value);
    });

    CurrenciesViewService& currencies = _services.currenciesView;
    // Remember how the currency widget was shown before replacing it with the shop's own version,
    // because `Close` brings that state back. An empty value means there was no widget, and then
    // none is reopened.
    _lastCurrencyWidgetState =
        currencies.IsViewCreated() ? Maybe(currencies.LastShowOptions()) : Maybe<CurrencyWidgetShowOptions>();
    currencies.Close();
    currencies.Show({.Layer = UILayers::PostDialog, .ShowAddButton = true});
    _subscribeAggregator.ListenEvent(
        currencies.OnAddCurrenciesClicked,
        [this](const GameEventSimpleArg<Engine::Currency>& currency) { HandleAddCurrencyClick(currency.Value); });
    // Starts the wait for the nearest daily reset. It is registered on every opening, so each
    // reopening through `UpdateScreen` arms it again with fresh times.
    _services.processAggregator->Register(RefreshScreenWhenContainerUpdatedProcess());
}

// Serves both the shop screen and the confirmation dialog. The amounts are read once from the
// wallet, so a later change shows only after the window is built again.
void LootBoxesShopViewService::FillTokens(GuiControllerTokens& tokens) const {
    for (const Engine::Currency& currency : Model::UpgradeTokens::AllCurrencies()) {
        tokens.AddToken(currency, _services.playerManager.Wallet().Get(currency));
    }
}

// A purchase that is stopped by the closing leaves no lock behind: buy and back work on the next opening.
void LootBoxesShopViewService::Close() {
    _dialogSubscribeAggregator.Unsubscribe();
    // `Close` may be called when the shop isn't open. Without this check it would then close a
    // currency widget that belongs to some other screen.
    if (_screen) {
        _services.currenciesView.Close();
        if (_lastCurrencyWidgetState) {
            _services.currenciesView.Show(*_lastCurrencyWidgetState);
        }
    }
    // Both dialogs go while `_screen` is still set, since closing them also updates the flags on
    // the screen beneath.
    CloseInfoDialog();
    ClosePurchaseConfirmationDialog();
    if (_screen) {
        // The member is cleared before the controller closes, so code that runs during that
        // closing already sees the shop as gone.
        std::exchange(_screen, nullptr)->Close();
    }
    _services.processAggregator->UnInit();
    _lootBoxPurchaseCommand = nullptr;
    _subscribeAggregator.Unsubscribe();
    _purchaseConfirmationSubscribeAggregator.Unsubscribe();
    _services.currencyShopViewService.Close();
    AnimationSkipController::Reset();
}

// Back is ignored during a purchase. Otherwise the callback runs last, after windows and
// subscriptions are gone, so it may open something else; `UpdateScreen` calls `Close` directly and
// so never triggers it.
void LootBoxesShopViewService::HandleExit() {
    if (IsPurchasing()) {
        return;
    }
    Close();
    if (_onClose) {
        _onClose();
    }
}

void LootBoxesShopViewService::HandleAddCurrencyClick(const Engine::Currency& currency) {
    if (!IsPurchasing()) {
        _services.lobbyFsm.ToState(LobbyStateId::CurrencyShopState, ShopOpenerInfo::AddCurrencyButton(currency));
    }
}

void LootBoxesShopViewService::HandleLootBoxPurchase(const std::string& slotId) {
    if (IsPurchasing() || _purchaseConfirmationDialog) {
        return;
    }
    const Model::PlayerLootBoxShopSlot& slot = Shop().GetSlot(slotId);
    // The amount dialog only makes sense if more than one box can be bought at once. A slot with a
    // daily limit, or with a maximum of 1, is bought as a single box right away; one without a
    // limit and with a maximum of 10 asks first.
    if (slot.DailyLimit(_services.dateTimeProvider.Now()) || slot.Description().MaxAmountPerOnePurchase < 2) {
        StartLootBoxPurchasing(slotId, 1);
    } else {
        CreatePurchaseConfirmationDialog(slotId);
    }
}

void LootBoxesShopViewService::HandleLootBoxInfoClick(const std::string& slotId) {
    if (_infoDialog) {
        return;
    }
    const Model::PlayerLootBoxShopSlot& slot = Shop().GetSlot(slotId);
    _infoDialog = _services.guiManager.CreateDialog<GuiControllerLootBoxInfoDialog>(
        GuiMap::LootBoxInfoDialog, ShowDialogOptions::DefaultDialogOption, ResourcesContextsMap::CommonUi);
    _infoDialog->SetTitle(
        _services.localization.GetTranslate("loot_box_info_dialog_title",
                                            LocalizationExtensions::GetLootBoxName(_services.localization, slotId)),
        _raritySettings->GetRarityColor(slot.Description().Rarity));
    _infoDialog->FillInfoEntries(slot.Description().Reward.CalculateChances());
    _dialogSubscribeAggregator.ListenEvent(_infoDialog->CloseClick, [this] { CloseInfoDialog(); });
    UpdateHasDialogsState();
}

void LootBoxesShopViewService::CloseInfoDialog() {
    if (!_infoDialog) {
        return;
    }
    // Dropped before the dialog closes, so its close event can't lead back in here.
    _dialogSubscribeAggregator.Unsubscribe();
    std::exchange(_infoDialog, nullptr)->Close();
    UpdateHasDialogsState();
}

void LootBoxesShopViewService::CreatePurchaseConfirmationDialog(const std::string& slotId) {
    if (_purchaseConfirmationDialog) {
        return;
    }
    _screen->SetConfirmationDialogState(true);
    _purchaseConfirmationDialog = GuiManagerCompanion::CreateDialog<GuiControllerLootBoxPurchaseConfirmationDialog>(
        _services.guiManager, GuiMap::LootBoxPurchaseConfirmationDialog, ShowDialogOptions::DefaultDialogOption);
    // The description has to be set first: the next call reads the price back from the dialog to
    // work out the total for one box.
    _purchaseConfirmationDialog->Sync(Shop().GetSlot(slotId).Description());
    UpdateConfirmationDialogSelectedAmount(1);
    _purchaseConfirmationSubscribeAggregator.ListenEvent(
        _purchaseConfirmationDialog->OnAmountChanged,
        [this](const GameEventSimpleArg<int>& amount) { UpdateConfirmationDialogSelectedAmount(amount.Value); });
    _purchaseConfirmationSubscribeAggregator.ListenEvent(_purchaseConfirmationDialog->OnCancelClicked,
                                                         [this] { ClosePurchaseConfirmationDialog(); });
    _purchaseConfirmationSubscribeAggregator.ListenEvent(
        _purchaseConfirmationDialog->OnAcceptClicked,
        [this, slotId](const GameEventSimpleArg<int>& amount) { StartLootBoxPurchasing(slotId, amount.Value); });
    UpdateHasDialogsState();
    FillTokens(_purchaseConfirmationDialog->TokensController());
}

void LootBoxesShopViewService::ClosePurchaseConfirmationDialog() {
    // The screen's flag is lowered even if no dialog is open, so that it can't stay raised by
    // itself.
    if (_screen) {
        _screen->SetConfirmationDialogState(false);
    }
    if (!_purchaseConfirmationDialog) {
        return;
    }
    _purchaseConfirmationSubscribeAggregator.Unsubscribe();
    std::exchange(_purchaseConfirmationDialog, nullptr)->Close();
    UpdateHasDialogsState();
}

// Answers every change of amount with total and affordability: at a price of 50, an amount of 3
// gives 150, checked against the wallet. A slot without a price gives a total of 0 and counts as
// not affordable.
void LootBoxesShopViewService::UpdateConfirmationDialogSelectedAmount(int amount) {
    const Maybe<Model::Price>& price = _purchaseConfirmationDialog->Description().Price;
    const int total = (price ? price->Amount : 0) * amount;
    const bool enough = price && _services.playerManager.Wallet().CanAfford(price->Currency, total);
    _purchaseConfirmationDialog->UpdateCount(amount, total, enough);
}

void LootBoxesShopViewService::StartLootBoxPurchasing(const std::string& slotId, int amount) {
    ClosePurchaseConfirmationDialog();
    _lootBoxPurchaseCommand =
        _services.processAggregator->RegisterIEnumerateProcessor(PurchaseLootBoxProcess(slotId, amount));
    // Closing the dialog above has already refreshed this flag, but before the purchase was
    // registered, so it is worked out again.
    UpdateHasDialogsState();
}

// The flag is derived from four sources and isn't updated by itself. Whoever opens or closes a
// dialog, starts or ends a purchase, or queues rewards has to call this afterwards.
void LootBoxesShopViewService::UpdateHasDialogsState() {
    if (_screen) {
        _screen->SetHasDialogsState(IsPurchasing() || _purchaseConfirmationDialog ||
                                    _services.rewardScreensQueue.HasScreensInQueue() || _infoDialog);
    }
}

// Rebuilds the shop from the current player state. The stored callback is passed on to the new
// opening, so the owner isn't told of a closing.
void LootBoxesShopViewService::UpdateScreen() {
    Close();
    Show(_onClose);
    UpdateHasDialogsState();
}

// An ad is offered only once the free boxes are used up: with 1 free and 2 ads left the result is
// false, with 0 free and 2 ads it is true. `availableAdsCount` is written in either case, and is 0
// for a slot without a daily limit.
bool LootBoxesShopViewService::CanBuyLootBoxViaVideoAd(const Model::PlayerLootBoxShopSlot& slot, DateTime now,
                                                       int& availableAdsCount) {
    const Maybe<Model::DailyLimitState> limit = slot.DailyLimit(now);
    availableAdsCount = limit ? limit->AvailableAdCount : 0;
    return limit && limit->AvailableFreeCount == 0 && limit->AvailableAdCount > 0;
}

// Parameters are taken by value because the routine outlives the call that starts it. Each early
// exit clears `_lootBoxPurchaseCommand`, directly or before branching, so that the next purchase
// can start.
Routine LootBoxesShopViewService::PurchaseLootBoxProcess(std::string slotId, int amount) {
    const Model::PlayerLootBoxShopSlot& slot = Shop().GetSlot(slotId);
    const Maybe<Model::Price> price = slot.Description().Price;
    if (price && !_services.playerManager.Wallet().CanAfford(price->Currency, price->Amount * amount)) {
        _lootBoxPurchaseCommand = nullptr;
        if (_services.lockedContentManager.IsUnlocked(LockableContent::MetaTutorialFinished)) {
            // The shop is rebuilt through the callback, so that a wallet changed in the currency
            // shop shows up here.
            _services.currencyShopViewService.Show(price->Currency, false, [this] { UpdateScreen(); });
            UpdateHasDialogsState();
            co_return;
        }
        co_yield GuiManagerErrorDialogExtensions::ShowTutorNotFinishedDialog(_services.guiManager);
        UpdateHasDialogsState();
        co_return;
    }

    co_yield _services.currenciesView.AnimateHide();
    _services.currenciesView.Close();
    // From here on input stays blocked across the waits; every way out below has to release it.
    _screen->SetInputBlockerState(true);

    // The reward screens start from the balance after payment but before the rewards. With 500 in
    // the wallet and 3 boxes at 100 each, that is 200. It has to be taken before the command
    // changes the wallet.
    WalletCache initialWallet = WalletCache::Create(_services.playerManager);
    if (price) {
        initialWallet.Add(price->Currency, -(amount * price->Amount));
    }

    Maybe<std::string> trackId;
    int availableAdsCount = 0;
    if (CanBuyLootBoxViaVideoAd(slot, _services.dateTimeProvider.Now(), availableAdsCount)) {
        // A routine that is waited for hands nothing back here, so the ad routine reports through
        // these shared values. `paid` starts as true and is only ever set to false.
        auto paid = std::make_shared<bool>(true);
        auto holder = std::make_shared<std::string>();
        co_yield PayForLootBoxViaVideoAd(slotId, availableAdsCount, holder, paid);
        if (!*paid) {
            _screen->SetInputBlockerState(false);
            _lootBoxPurchaseCommand = nullptr;
            UpdateHasDialogsState();
            co_return;
        }
        if (!holder->empty()) {
            trackId = *holder;
        }
    }

    _services.metaTutorialEvents.NotifyLootBoxOpened(slotId);
    const Task<SharedPlayer> task = _services.playerManager.ExecuteCommand(
        Model::BuyLootBoxShopSlotCommand::Create(Shop().GetSlot(slotId), amount, trackId), false, false);
    co_yield WaitWithRoutine(task);
    // A refused purchase opened nothing: no chest, and no rewards of an earlier purchase. The facade has told the
    // player; the screen comes back as the player state has it.
    if (!task.IsCompletedSuccessfully()) {
        _screen->SetInputBlockerState(false);
        _lootBoxPurchaseCommand = nullptr;
        UpdateScreen();
        co_return;
    }
    // The callback holds its own copies of the id and the wallet, since it runs when the chest has
    // finished and this routine may have ended by then.
    _screen->PlayChestAnimations(Shop().GetSlot(slotId),
                                 [this, slotId, initialWallet] { ShowPlayerRewards(slotId, initialWallet); });
    _screen->SetInputBlockerState(false);
    _lootBoxPurchaseCommand = nullptr;
}

// Only a watched video pays: a refusal, no video and an answer still pending all leave the box unpaid.
Routine LootBoxesShopViewService::PayForLootBoxViaVideoAd(std::string slotId, int availableAdsCount,
                                                          std::shared_ptr<std::string> trackId,
                                                          std::shared_ptr<bool> isPaySuccessful) {
    *trackId = AdAnalytics::TrackVideoAdStart(_services.analyticsClient, availableAdsCount, slotId);
    co_yield _services.adService.ShowReward();
    const RewardAnswerTypes answer = _services.adService.RewardAnswerType();
    if (answer == RewardAnswerTypes::Complete) {
        AdAnalytics::TrackVideoAdCompleted(_services.analyticsClient, *trackId, slotId);
        co_return;
    }
    AdAnalytics::TrackVideoAdFailed(_services.analyticsClient, *trackId, slotId, EnumName(answer));
    *isPaySuccessful = false;
    // Only a missing video is explained to the player; other failures end without a dialog. The
    // unpaid mark is set before this wait, so it holds whatever happens to the dialog.
    if (answer == RewardAnswerTypes::NotAvailable) {
        co_yield GuiManagerErrorDialogExtensions::ShowErrorDialog(_services.guiManager, "ad_reward_not_available_title",
                                                                  "ad_reward_not_available_message",
                                                                  "error_dialog_accept");
    }
}

void LootBoxesShopViewService::ShowPlayerRewards(const std::string& slotId, const WalletCache& initialWallet) {
    const Model::PlayerLootBoxShopSlot& current = Shop().GetSlot(slotId);
    const Model::RewardThings things =
        Model::RewardsContainerExtensions::Merge(Shop().GetLastGrantedRewardsInGroup(current.Id())).GetAllThings();
    // The box's own look is for its card; on the reward screen each thing shows as itself.
    Model::RewardsContainer opened = current.Description().Reward;
    opened.Id.clear();
    _services.rewardScreensQueue.ShowRewards(opened, things, initialWallet);
    // The shop is rebuilt once the last reward screen is gone. That rebuild also drops this
    // subscription, so purchases don't pile up handlers.
    _subscribeAggregator.ListenEvent(_services.rewardScreensQueue.OnAllScreensShowed(), [this] { UpdateScreen(); });
    UpdateHasDialogsState();
}

// Waits for the earliest reset among the slots: at 08:00, with resets at 14:00 and 09:00, it
// sleeps 3600 seconds. `now` is read once, so limits and waiting time are measured from the same
// moment.
Routine LootBoxesShopViewService::RefreshScreenWhenContainerUpdatedProcess() {
    const DateTime now = _services.dateTimeProvider.Now();
    Maybe<DateTime> earliest;
    for (const auto& [id, slot] : Shop().Slots()) {
        if (const Maybe<Model::DailyLimitState> limit = slot.DailyLimit(now)) {
            earliest = earliest ? std::min(*earliest, limit->NextResetAt) : limit->NextResetAt;
        }
    }
    // No slot has a daily limit, so there is nothing to wait for.
    if (!earliest) {
        co_return;
    }
    co_yield RoutineSystemWaitForSeconds((*earliest - now).TotalSeconds());
    // The player is requested only after this routine gets its turn at the player manager, and the
    // screen is rebuilt only after that request has ended.
    co_yield PlayerManagerExtensions::WaitForTurn(_services.playerManager);
    co_yield WaitWithRoutine(_services.playerManager.Get(true, false));
    UpdateScreen();
}

} // namespace Qel::Lumo::Client
