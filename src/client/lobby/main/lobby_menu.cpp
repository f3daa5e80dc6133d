/*
 * Runs the lobby's tab menu in two layers: a controller that draws the tabs and reports clicks,
 * and a service that opens, rebuilds and closes that controller. Opening a menu closes the
 * previous one, filters out tabs of locked content, and then replays the remembered availability
 * and selection onto the new tabs. Those memories live in the service, so they can be set while no
 * menu exists and they outlast each controller. Tab clicks reach the outside through the service's
 * own event, which stays the same object across rebuilds.
 */
#include "client/lobby/main/lobby_menu.h"

#include <algorithm>

#include "client/core/locked_content.h"
#include "client/gui/core/gui_manager_companion.h"
#include "client/gui/registry/gui_map.h"
#include "client/screens/content_highlight_controller.h"

namespace Qel::Lumo::Client {

// CustomInit dereferences the highlight controller straight away, so this has to run first.
void GuiControllerLobbyMenu::Inject(DiContainer& container) {
    container.Fill(_highlightController);
}

void GuiControllerLobbyMenu::CustomInit() {
    Subscriptions().ListenEvent(_highlightController->MenuTab(), [this] { UpdateTabsHighlight(); });

    const auto strip = std::make_shared<ComponentModelTabsContainer>();
    // The strip is registered in the view model and also handed to the tabs controller, so what
    // the controller does to it is what the view shows.
    ViewModel().RegistryComponent("menuControlTabs", strip);
    _menuTabs = CreateInnerController<GUIControllerTabsContainer>(std::make_shared<GUIModelTabsContainer>(strip));
    Subscriptions().ListenEvent(_menuTabs->OnTabClick,
                                [this](const TabEventArgs& tab) { HandleClickMenuControlsTab(tab); });

    // The back button is a tab of the same strip but is never put into _tabs, which is why
    // SetupTabs leaves it in place. It starts inactive to agree with _backButtonIsActive.
    _backButton = &_menuTabs->AddDefaultTab(BackButtonTabId);
    _backButton->SetName(Localization().GetTranslate("hangar_back_label"));
    _backButton->SetIsActive(false);

    _visibilityComponent = &ViewModel().Bool("visibility");
    _narratorSpotShown = &ViewModel().Bool("narratorSpotShown");
    // Has to come last, because Show writes to both components looked up just above.
    Show();
}

void GuiControllerLobbyMenu::UpdateNarratorSpot() {
    // A visible menu with no tabs and an inactive back button gives false; activating the back
    // button alone turns it true. Each change to one of the three inputs must be followed by a
    // call to this method.
    _narratorSpotShown->Value.Set(_visibilityComponent->Value.Value() && (!_tabs.empty() || _backButtonIsActive));
}

void GuiControllerLobbyMenu::Select(const LobbyMenuTab& state) {
    if (_menuTabs->ExistTab(state.Name)) {
        _menuTabs->SelectTab(state.Name);
    }
}

void GuiControllerLobbyMenu::SetupTabs(const std::vector<LobbyMenuTab>& states) {
    // Emptying _tabs through the exchange lets the loop below fill it afresh.
    for (const LobbyMenuTab& tab : std::exchange(_tabs, {})) {
        _menuTabs->RemoveTab(tab.Name);
    }
    for (const LobbyMenuTab& tab : states) {
        // The tab is added under ToString() but looked up and removed by Name elsewhere, so both
        // must give the same text.
        GuiControllerDefaultTab& controller = _menuTabs->AddDefaultTab(tab.ToString());
        controller.TabModel()->ComponentContainer->AttentionMarker(tab.Name);
        controller.SetName(Localization().GetTranslate(tab.LocalizationKey));
        _tabs.push_back(tab);
    }
    // Both calls read _tabs, so they wait until the new list is complete.
    UpdateTabsHighlight();
    UpdateNarratorSpot();
}

void GuiControllerLobbyMenu::ChangeActiveBackButton(bool isActive) {
    // A repeated value changes nothing, which relies on _backButtonIsActive always matching the
    // button.
    if (isActive != _backButtonIsActive) {
        _backButton->SetIsActive(isActive);
        _backButtonIsActive = isActive;
        UpdateNarratorSpot();
    }
}

void GuiControllerLobbyMenu::SetTabAvailable(const LobbyMenuTab& tab, bool isAvailable) {
    if (_menuTabs->ExistTab(tab.Name)) {
        _menuTabs->GetTab(tab.Name).SetIsActive(isAvailable);
    }
}

void GuiControllerLobbyMenu::UpdateTabsHighlight() {
    const Maybe<LobbyMenuTab> highlighted = _highlightController->MenuTab().Value();
    bool anyHighlighted = false;
    for (const LobbyMenuTab& tab : _tabs) {
        // Each tab is written on every pass, true or false, so a tab that was highlighted before
        // is switched off when the highlight moves on.
        const bool isHighlighted = TabHighlightHelper::IsHighlighted(tab, highlighted);
        anyHighlighted = anyHighlighted || isHighlighted;
        if (auto* controller = dynamic_cast<GuiControllerDefaultTab*>(&_menuTabs->GetTab(tab.Name))) {
            controller->SetHighlighted(isHighlighted);
        }
    }
    if (highlighted && !anyHighlighted) {
        _backButton->SetHighlighted(true);
    }
}

// The service passes on only OnChangeStateRequest. A listener for OnClickBack has to subscribe to
// the controller itself, and again after each rebuild.
void GuiControllerLobbyMenu::HandleClickMenuControlsTab(const TabEventArgs& tab) {
    const std::string id = tab.Model->ID.Value();
    if (id == BackButtonTabId) {
        OnClickBack.Dispatch(this, {});
    } else {
        OnChangeStateRequest.Dispatch(this, GameEventSimpleArg<std::string>(id));
    }
}

// Made on first use, after the tabs themselves.
const std::vector<LobbyMenuTab>& LobbyMenuStatesService::DefaultTabs() {
    static const std::vector<LobbyMenuTab> tabs = {LobbyMenuTab::MainScreen, LobbyMenuTab::Hangar,
                                                   LobbyMenuTab::ShopsHub};
    return tabs;
}

void LobbyMenuStatesService::Show(const std::vector<LobbyMenuTab>& tabs, bool filterLocked) {
    TryCreate(tabs, filterLocked);
    _lobbyMenu->Show();
}

void LobbyMenuStatesService::TryCreate(const std::vector<LobbyMenuTab>& tabs, bool filterLocked) {
    // The tabs may be the last opened ones, which the dispose leaves in place.
    std::vector<LobbyMenuTab> shown = tabs;
    Dispose();
    _lobbyMenu = GuiManagerCompanion::CreateDialog<GuiControllerLobbyMenu>(_guiManager, GuiMap::LobbyMenuScreen,
                                                                           ShowDialogOptions::DefaultScreenOption);
    // Stored before the filtering, so that an unlock can bring tabs back. With the shop locked,
    // {MainScreen, Hangar, ShopsHub} shows two tabs, yet all three are kept, and HandleUnlock
    // passes them in again once the shop opens.
    _lastOpenedTabs = shown;
    const auto drop = [&shown](std::initializer_list<const LobbyMenuTab*> dropped) {
        std::erase_if(shown, [&](const LobbyMenuTab& tab) {
            return std::ranges::any_of(dropped, [&](const LobbyMenuTab* other) { return *other == tab; });
        });
    };
    if (filterLocked && _lockedContentManager.IsLocked(LockableContent::Shop)) {
        drop({&LobbyMenuTab::ShopsHub});
    }
    if (filterLocked && _lockedContentManager.IsLocked(LockableContent::Armory)) {
        drop({&LobbyMenuTab::Armory, &LobbyMenuTab::ArmoryWeapons, &LobbyMenuTab::ArmoryCharacters,
              &LobbyMenuTab::Storage});
    }
    _lobbyMenu->SetupTabs(shown);
    // Availability and selection can only be applied once SetupTabs has made the tabs. Entries for
    // tabs that this menu lacks are skipped by the controller.
    for (const auto& [tab, isAvailable] : _availability) {
        _lobbyMenu->SetTabAvailable(tab, isAvailable);
    }
    if (_selectedMenuTab) {
        _lobbyMenu->Select(*_selectedMenuTab);
    }
    // Forwards to the service's own event, so outside listeners need not subscribe again when the
    // controller is replaced.
    _subscribeAggregator.Redispatch(_lobbyMenu->OnChangeStateRequest, _onChangeStateRequest);
    _contentUnlockSubscriber.ListenEvent(
        _tutorialLockedContentManager.OnUnlock(),
        [this](const GameEventSimpleArg<LockableContent>& unlocked) { HandleUnlock(unlocked.Value); });
}

// Only these two kinds of content affect the filter in TryCreate, so other unlocks do not cause a
// rebuild.
void LobbyMenuStatesService::HandleUnlock(LockableContent content) {
    if (content == LockableContent::Armory || content == LockableContent::Shop) {
        TryCreate(_lastOpenedTabs, true);
    }
}

// The controller and its subscriptions stay alive, unlike in Dispose, which closes the menu.
void LobbyMenuStatesService::Hide() {
    if (_lobbyMenu) {
        _lobbyMenu->Hide();
    }
}

void LobbyMenuStatesService::Select(const LobbyMenuTab& state) {
    // Remembered even without a menu; TryCreate applies it to the next one.
    _selectedMenuTab = state;
    if (_lobbyMenu) {
        _lobbyMenu->Select(state);
    }
}

void LobbyMenuStatesService::SetTabAvailable(const LobbyMenuTab& tab, bool isAvailable) {
    // Removing the old entry first keeps one entry per tab, with the latest value: false and then
    // true for Hangar leaves only true.
    std::erase_if(_availability, [&](const auto& entry) { return entry.first == tab; });
    _availability.emplace_back(tab, isAvailable);
    if (_lobbyMenu) {
        _lobbyMenu->SetTabAvailable(tab, isAvailable);
    }
}

// Also the first step of each rebuild, so it must cope with having no menu. The last opened tabs,
// the selection and the availability are kept on purpose for the next TryCreate.
void LobbyMenuStatesService::Dispose() {
    _subscribeAggregator.Unsubscribe();
    _contentUnlockSubscriber.Unsubscribe();
    if (_lobbyMenu) {
        // The member is already null while Close runs, so a call back into the service during
        // closing finds no menu.
        std::exchange(_lobbyMenu, nullptr)->Close();
    }
}

} // namespace Qel::Lumo::Client
