/*
 * Compares the subscription held now with the id stored at the last look, and opens a pop-up when
 * one was held then and none is now. TryShowSubscriptionExpiredDialog does the comparison and
 * CreateDialog opens the pop-up and listens to it. A caller can then run WaitForFinish to hold
 * back until CloseDialog has cleared `_dialog`, which also happens before each change of lobby
 * state.
 */
#include "client/lobby/shops/subscription_expired.h"

#include "base/text.h"
#include "client/core/localization/localization_extensions.h"
#include "client/gui/binding/button.h"
#include "client/gui/binding/controller_component.h"
#include "client/gui/core/gui_manager_companion.h"
#include "client/gui/registry/gui_map.h"
#include "client/lobby/flow/lobby_fsm.h"
#include "client/lobby/shops/shop_opener_info.h"
#include "client/meta/player_queries.h"
#include "client/meta/player_storage.h"
#include "shared/foundation/log.h"

namespace Qel::Lumo::Client {
namespace {

const Logger Log("Qel.Lumo.Client.Subscriptions.ExpiredSubscriptionController");

} // namespace

void GuiControllerSubscriptionExpiredPopUp::CustomInit() {
    GuiControllerWithAnalytics::CustomInit();
    GuiControllersComponentContainer& buttons = CreateDefaultInnerController();
    // The close and cancel buttons raise the same event, so the controller treats both as going
    // back.
    Subscriptions().Redispatch(Clicked("closeButton").OnEvent, OnBackClick);
    Subscriptions().Redispatch(Button(buttons, "cancelButton").OnClick, OnBackClick);
    Subscriptions().Redispatch(Button(buttons, "rebuildHangarButton").OnClick, OnRebuildHangarClick);
    Subscriptions().Redispatch(Button(buttons, "buySubscriptionButton").OnClick, OnBuySubscriptionClick);
    _subscription = &ViewModel().Text("subscription");
    _subscriptionName = &ViewModel().Text("subscriptionName");
    _hasRebuildHangarButton = &ViewModel().Bool("hasRebuildHangarButton");
    SetWindowName("subscription_expired_pop_up");
}

void GuiControllerSubscriptionExpiredPopUp::SetSubscription(const Model::SubscriptionDescription& subscription) {
    _subscription->Text.Set(subscription.Id);
    _subscriptionName->Text.Set(LocalizationExtensions::GetSubscriptionName(Localization(), subscription.Id));
}

ExpiredSubscriptionController::ExpiredSubscriptionController(IPlayerManagerHighLevel& playerManager,
                                                             IGuiManager& guiManager, LobbyFsm& lobbyFsm,
                                                             UserPrefs& userPrefs)
    : _playerManager(playerManager), _guiManager(guiManager), _lobbyFsm(lobbyFsm), _userPrefs(userPrefs) {}

// The subscription held is named by the configured one of its tier; a tier without one counts as none.
void ExpiredSubscriptionController::TryShowSubscriptionExpiredDialog() {
    const Model::SubscriptionsCollection& subscriptions = PlayerManagerExtensions::Config(_playerManager).Subscriptions;
    // Stays empty when no subscription is active, which is the value that stands for none in the
    // stored id too.
    std::string currentId;
    if (const Maybe<Model::ActiveSubscription> active =
            PlayerManagerExtensions::GetActiveSubscription(_playerManager)) {
        if (const Model::SubscriptionDescription* description = subscriptions.FindByTier(active->Tier)) {
            currentId = description->Id;
        }
    }
    const std::string storedId = _userPrefs.GetString(LastSubscriptionIdKey);
    // Two empty ids match as well, so a player who had no subscription before and has none now
    // leaves here.
    if (Text::EqualsIgnoreCase(storedId, currentId)) {
        return;
    }
    _userPrefs.SetString(LastSubscriptionIdKey, currentId);
    // A new or changed subscription is only remembered. With "a" stored and "b" held, "b" is
    // stored and nothing opens; once "b" has ended, the next call finds an empty id and names "b".
    if (!currentId.empty()) {
        return;
    }
    // `storedId` still holds the value read before the overwrite above. If the configuration no
    // longer has that id, the error is logged once, since the next call compares two empty ids.
    if (const Model::SubscriptionDescription* last = subscriptions.FindById(storedId)) {
        CreateDialog(*last);
    } else {
        Log.Error("Can't find last player subscription by id `{0}`", storedId);
    }
}

Routine ExpiredSubscriptionController::WaitForFinish() const {
    // Checked before the first yield, so the routine ends without waiting a frame when no pop-up
    // was opened.
    while (_dialog) {
        co_yield NextFrame;
    }
}

void ExpiredSubscriptionController::CreateDialog(const Model::SubscriptionDescription& lastSubscription) {
    // Keeps the open pop-up and its listeners: a second call changes nothing, not even the
    // subscription named.
    if (_dialog) {
        return;
    }
    _dialog = GuiManagerCompanion::CreateDialog<GuiControllerSubscriptionExpiredPopUp>(
        _guiManager, GuiMap::SubscriptionExpiredPopUp);
    _dialog->SetSubscription(lastSubscription);
    // Asked once, at opening; the button does not follow later changes to the drop teams.
    _dialog->SetHasRebuildHangarButton(PlayerManagerRentExtensions::HasRentedItemsInDropTeams(_playerManager));
    _subscribeAggregator.ListenEvent(_dialog->OnBackClick, [this] { CloseDialog(); });
    _subscribeAggregator.ListenEvent(_dialog->OnRebuildHangarClick,
                                     [this] { ChangeState(LobbyStateId::HangarRebuildState); });
    _subscribeAggregator.ListenEvent(_dialog->OnBuySubscriptionClick, [this] {
        ChangeState(LobbyStateId::SubscriptionsShopState, ShopOpenerInfo::ExpiredSubscriptionPopUp());
    });
}

void ExpiredSubscriptionController::CloseDialog() {
    if (_dialog) {
        std::exchange(_dialog, nullptr)->Close();
    }
    // Outside the check, so listeners are dropped even when no pop-up is open, and calling this
    // again on Dispose does no harm.
    _subscribeAggregator.Unsubscribe();
}

void ExpiredSubscriptionController::ChangeState(LobbyStateId id) {
    CloseDialog();
    _lobbyFsm.ToState(id);
}

// The body can stay out of the header because the template is private and used only in
// CreateDialog above. A use from another source file would not find it.
template <class TData>
void ExpiredSubscriptionController::ChangeState(LobbyStateId id, TData data) {
    CloseDialog();
    _lobbyFsm.ToState(id, std::move(data));
}

} // namespace Qel::Lumo::Client
