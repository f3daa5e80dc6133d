/*
 * Runs the armory's hub screen, from which the player goes on to characters or to weapons of a
 * chosen weight. Entering creates the screen, shows the currencies and subscribes to clicks and to
 * the two highlight sources, the armory tab and the menu tab. Before opening a shop state, the
 * click handlers put a predefined faction, if there is one, into `FactionViewService`. Targets
 * that can be absent from the lobby are looked up in its state machine first.
 */
#include "client/lobby/flow/armory_hub_screen_state.h"

#include "client/gui/core/gui_manager_companion.h"
#include "client/gui/registry/gui_map.h"
#include "client/lobby/flow/armory_selection_service.h"
#include "client/lobby/flow/faction_view_service.h"
#include "client/lobby/hangar/armory_hub.h"
#include "client/lobby/hangar/hangar_navigation_widget.h"
#include "client/lobby/shops/shop_opener_info.h"
#include "client/screens/content_highlight_controller.h"
#include "client/screens/currencies.h"

namespace Qel::Lumo::Client {

ArmoryHubScreenState::ArmoryHubScreenState(ApplicationContainer& app, DiContainer& lobby)
    : BaseLobbyState(app, lobby), _currenciesView(lobby.Resolve<CurrenciesViewService>()),
      _contentHighlight(lobby.Resolve<IContentHighlightController>()),
      _factionViewService(lobby.Resolve<FactionViewService>()),
      _selectionService(lobby.Resolve<ArmorySelectionService>()) {}

void ArmoryHubScreenState::CustomEnter() {
    _hubScreen = GuiManagerCompanion::CreateScreen<GuiControllerArmoryHub>(App().GuiManager(), GuiMap::ArmoryHub);
    _subscribeAggregator.ListenEvent(_hubScreen->OnCharactersClicked, [this] { OpenCharacters(); });
    // The clicked weight travels with the event and is passed on to the weapon shop state as its
    // parameter.
    _subscribeAggregator.ListenEvent(
        _hubScreen->OnWeaponClicked,
        [this](const GameEventSimpleArg<Model::WeaponWeight>& weight) { OpenWeapons(weight.Value); });
    _subscribeAggregator.ListenEvent(_hubScreen->NavigationWidget().OnClickBack, [this] { HandleBack(); });

    // The add button leads to the currency shop, so it is offered only where that shop is.
    _currenciesView.Show({.ShowAddButton = LobbyMachine().Has(LobbyStateId::CurrencyShopState)});
    _subscribeAggregator.ListenEvent(
        _currenciesView.OnAddCurrenciesClicked, [this](const GameEventSimpleArg<Engine::Currency>& currency) {
            // Asked again at the click, so the change of state does not depend on what was true
            // when the view was shown.
            if (LobbyMachine().Has(LobbyStateId::CurrencyShopState)) {
                ChangeState(LobbyStateId::CurrencyShopState, ShopOpenerInfo::AddCurrencyButton(currency.Value));
            }
        });

    _subscribeAggregator.ListenEvent(_contentHighlight.ArmoryTab(), [this] { UpdateTabHighlight(); });
    _subscribeAggregator.ListenEvent(_contentHighlight.MenuTab(), [this] { UpdateBackHighlight(); });
    // Both highlights are painted once here, so the screen is right before the first change is
    // reported.
    UpdateTabHighlight();
    UpdateBackHighlight();
}

// Without a predefined faction the current one stays as it is.
void ArmoryHubScreenState::ChooseFaction() {
    if (_selectionService.PredefinedFaction) {
        _factionViewService.CurrentFaction().Set(*_selectionService.PredefinedFaction);
    }
}

void ArmoryHubScreenState::OpenCharacters() {
    if (LobbyMachine().Has(LobbyStateId::CharactersArmoryShopScreenState)) {
        // Set before the change of state, so that the next state finds the faction in place on
        // entry. It sits inside the check, so a click that opens nothing leaves the faction alone.
        ChooseFaction();
        ChangeState(LobbyStateId::CharactersArmoryShopScreenState);
    }
}

void ArmoryHubScreenState::OpenWeapons(Model::WeaponWeight weight) {
    if (LobbyMachine().Has(LobbyStateId::WeaponArmoryShopScreenState)) {
        ChooseFaction();
        // The weight tells the shop state which weapons were asked for; the faction goes by way of
        // the shared service instead.
        ChangeState(LobbyStateId::WeaponArmoryShopScreenState, weight);
    }
}

// The armory is a shop of the shop hub; while that hub is not in the lobby, back leads home.
void ArmoryHubScreenState::HandleBack() {
    ChangeState(LobbyMachine().Has(LobbyStateId::ShopHubScreenState) ? LobbyStateId::ShopHubScreenState
                                                                     : LobbyStateId::MainScreenState);
}

void ArmoryHubScreenState::UpdateTabHighlight() {
    // Clears the old highlight first, since the event does not say which tab had it. With no tab
    // set, all of them stay dark.
    _hubScreen->SetHighlightForAll(false);
    if (const Maybe<ArmoryTab>& tab = _contentHighlight.ArmoryTab().Value()) {
        _hubScreen->SetHighlight(*tab, true);
    }
}

void ArmoryHubScreenState::UpdateBackHighlight() {
    const Maybe<LobbyMenuTab>& tab = _contentHighlight.MenuTab().Value();
    // Glows when the guidance points to some other tab of the menu, which the player reaches by
    // going back. An empty value or the armory itself gives no glow.
    _hubScreen->NavigationWidget().SetBackButtonHighlight(tab && *tab != LobbyMenuTab::Armory);
}

void ArmoryHubScreenState::CustomExit() {
    if (_hubScreen) {
        // Empties the member before closing, so the state no longer holds the screen while `Close`
        // runs.
        std::exchange(_hubScreen, nullptr)->Close();
    }
    _currenciesView.Close();
    _subscribeAggregator.Unsubscribe();
}

} // namespace Qel::Lumo::Client
