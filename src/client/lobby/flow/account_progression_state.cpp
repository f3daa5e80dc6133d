/*
 * Runs the lobby's progression screen from entry to exit. Entering creates the dialog, fills it
 * once from the shared player state, opens the currencies view and subscribes to both and to the
 * menu highlight. Clicks lead to a change of state; highlight changes only repaint the back
 * button. Exit undoes all of this.
 */
#include "client/lobby/flow/account_progression_state.h"

#include "client/gui/core/gui_manager_companion.h"
#include "client/gui/registry/gui_map.h"
#include "client/lobby/hangar/hangar_navigation_widget.h"
#include "client/lobby/main/progression_screen.h"
#include "client/lobby/shops/shop_opener_info.h"
#include "client/meta/player_facade.h"
#include "client/screens/content_highlight_controller.h"
#include "client/screens/currencies.h"

namespace Qel::Lumo::Client {

AccountProgressionState::AccountProgressionState(ApplicationContainer& app, DiContainer& lobby)
    : BaseLobbyState(app, lobby), _guiManager(lobby.Resolve<IGuiManager>()),
      _playerManager(lobby.Resolve<IPlayerManagerHighLevel>()),
      _contentHighlight(lobby.Resolve<IContentHighlightController>()),
      _currenciesViewService(lobby.Resolve<CurrenciesViewService>()) {}

void AccountProgressionState::CustomEnter() {
    _progressionScreen = _guiManager.CreateDialog<GuiControllerProgressionScreen>(
        GuiMap::AccountProgressionScreenMobile, ShowDialogOptions::DefaultScreenOption, ResourcesContextsMap::CommonUi);
    _subscriptions.ListenEvent(_progressionScreen->NavigationWidget().OnClickBack,
                               [this] { ChangeState(LobbyStateId::MainScreenState); });
    _progressionScreen->UpdateState(_playerManager.SharedPlayerState());
    // Paints the button's first state; the subscription below takes care of later changes.
    UpdateBackButtonHighlight();
    _subscriptions.ListenEvent(_contentHighlight.MenuTab().OnValueChanged, [this] { UpdateBackButtonHighlight(); });

    _currenciesViewService.Show({.ShowAddButton = true, .ShowSettingsButton = false});
    _subscriptions.ListenEvent(
        _currenciesViewService.OnAddCurrenciesClicked, [this](const GameEventSimpleArg<Engine::Currency>& currency) {
            // The add button is shown in any case, so in a lobby without the currency shop a click
            // does nothing.
            if (LobbyMachine().Has(LobbyStateId::CurrencyShopState)) {
                ChangeState(LobbyStateId::CurrencyShopState, ShopOpenerInfo::AddCurrencyButton(currency.Value));
            }
        });
}

void AccountProgressionState::UpdateBackButtonHighlight() {
    const Maybe<LobbyMenuTab>& tab = _contentHighlight.MenuTab().Value();
    // No glow when no tab is highlighted or when it is this screen's own tab.
    _progressionScreen->NavigationWidget().SetBackButtonHighlight(tab && *tab != LobbyMenuTab::AccountProgression);
}

void AccountProgressionState::CustomExit() {
    // Comes before the screen is released, because the highlight handler uses the screen without a
    // null check.
    _subscriptions.Unsubscribe();
    if (_progressionScreen) {
        // The member is already null while `Close` runs, so `Screen()` no longer hands out a
        // closing dialog.
        std::exchange(_progressionScreen, nullptr)->Close();
    }
    _currenciesViewService.Close();
}

} // namespace Qel::Lumo::Client
