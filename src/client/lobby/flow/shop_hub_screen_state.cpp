/*
 * Runs the shop hub as one state of the lobby machine. Entering creates the screen, shows the
 * player panel, the menu and the balances, and subscribes to their events; after that the work is
 * turning clicks and tab names into state changes. Hub clicks, and the armory and hangar tabs,
 * first pass a check that the target state is registered. Leaving closes or hides what entry
 * showed and drops the subscriptions, so the next entry starts afresh.
 */
#include "client/lobby/flow/shop_hub_screen_state.h"

#include "client/gui/core/gui_manager_companion.h"
#include "client/gui/registry/gui_map.h"
#include "client/lobby/main/lobby_menu.h"
#include "client/lobby/main/main_screen.h"
#include "client/lobby/shops/shop_hub.h"
#include "client/screens/content_highlight_controller.h"
#include "client/screens/currencies.h"

namespace Qel::Lumo::Client {

ShopHubScreenState::ShopHubScreenState(ApplicationContainer& app, DiContainer& lobby)
    : BaseLobbyState(app, lobby), _viewLobbyMenuStates(lobby.Resolve<ILobbyMenuStates>()),
      _lobbyPlayerPanel(lobby.Resolve<ILobbyPlayerPanel>()) {}

void ShopHubScreenState::CustomEnter() {
    _hubScreen = GuiManagerCompanion::CreateDialog<GuiControllerShopHub>(App().GuiManager(), GuiMap::ShopsHub,
                                                                         ShowDialogOptions::DefaultScreenOption);
    _lobbyPlayerPanel.Show();

    // The handlers capture this and go into one aggregator, which CustomExit empties. Otherwise a
    // second visit would answer a menu or balance event twice.
    _subscribeAggregator.ListenEvent(_hubScreen->OnLootBoxesClicked,
                                     [this] { ToShop(LobbyStateId::LootBoxesShopState); });
    _subscribeAggregator.ListenEvent(_hubScreen->OnSubscriptionsClicked,
                                     [this] { ToShop(LobbyStateId::SubscriptionsShopState); });
    _subscribeAggregator.ListenEvent(_hubScreen->OnCurrencyShopClicked,
                                     [this] { ToShop(LobbyStateId::CurrencyShopState); });
    _subscribeAggregator.ListenEvent(_hubScreen->OnArmoryClicked,
                                     [this] { ToStateIfRegistered(LobbyStateId::ArmoryHubScreenState); });

    _viewLobbyMenuStates.Show();
    _viewLobbyMenuStates.Select(LobbyMenuTab::ShopsHub);
    // Availability is read from the machine at entry, in line with the check HandleMenuTabChange
    // makes when the tab is clicked.
    _viewLobbyMenuStates.SetTabAvailable(LobbyMenuTab::Hangar, LobbyMachine().Has(LobbyStateId::HangarState));
    _viewLobbyMenuStates.SetTabAvailable(LobbyMenuTab::Armory, LobbyMachine().Has(LobbyStateId::ArmoryHubScreenState));
    _subscribeAggregator.ListenEvent(
        _viewLobbyMenuStates.OnChangeStateRequest(),
        [this](const GameEventSimpleArg<std::string>& name) { HandleMenuTabChange(name.Value); });

    auto& currencies = ResolveLobby<CurrenciesViewService>();
    currencies.Show({.ShowAddButton = true, .ShowSettingsButton = false});
    _subscribeAggregator.ListenEvent(
        currencies.OnAddCurrenciesClicked, [this](const GameEventSimpleArg<Engine::Currency>& currency) {
            ChangeState(LobbyStateId::CurrencyShopState, ShopOpenerInfo::AddCurrencyButton(currency.Value));
        });

    UpdateHighlightArmory();
}

// Armory and hangar belong to other parts of the lobby, which a build may leave out: their entries then do nothing.
void ShopHubScreenState::ToStateIfRegistered(LobbyStateId id, ShopOpenerData opener) const {
    if (!LobbyMachine().Has(id)) {
        return;
    }
    // An empty opener, the default, picks the overload without data; a filled one is moved because
    // it is not used again here.
    if (opener) {
        ChangeState(id, std::move(opener));
    } else {
        ChangeState(id);
    }
}

void ShopHubScreenState::HandleMenuTabChange(const std::string& name) const {
    if (name == LobbyMenuTab::MainScreenId) {
        ChangeState(LobbyStateId::MainScreenState);
    } else if (name == LobbyMenuTab::ArmoryId) {
        ToStateIfRegistered(LobbyStateId::ArmoryHubScreenState);
    } else if (name == LobbyMenuTab::HangarId) {
        ToStateIfRegistered(LobbyStateId::HangarState);
    } else if (name != LobbyMenuTab::StoreId) {
        // The store tab is the one this state already shows, so its id passes without effect. An
        // id outside the four known ones throws, so a new tab needs its own branch.
        throw ArgumentOutOfRangeException(
            Format("{0}.{1} not implemented: {2}", StateName(), "HandleMenuTabChange", name));
    }
}

// Read once an entry: a highlight that arrives later shows at the next visit.
void ShopHubScreenState::UpdateHighlightArmory() const {
    const Maybe<LobbyMenuTab>& tab = ResolveLobby<IContentHighlightController>().MenuTab().Value();
    // HasValue comes before the dereference. With no highlighted tab, or one other than the
    // armory, the highlight is set to off rather than left as it was.
    _hubScreen->SetHighlightArmory(tab.HasValue() && *tab == LobbyMenuTab::Armory);
}

void ShopHubScreenState::CustomExit() {
    _lobbyPlayerPanel.Hide();
    // The member is emptied before Close runs, so HubScreen() already returns null to code that
    // Close may call.
    if (_hubScreen) {
        std::exchange(_hubScreen, nullptr)->Close();
    }
    ResolveLobby<CurrenciesViewService>().Close();
    _viewLobbyMenuStates.Dispose();
    _subscribeAggregator.Unsubscribe();
}

} // namespace Qel::Lumo::Client
