#pragma once

#include <vector>

#include "client/core/utils/lifetime_hooks.h"
#include "client/gui/binding/tabs.h"
#include "client/screens/lobby_menu_tab.h"

namespace Qel::Lumo::Client {

class IContentHighlightController;
class IGuiManager;
class ILockedContentManager;
class ITutorialLockedContentManager;
enum class LockableContent : std::int32_t;

using MenuRequestEvent = GameEvent<GameEventSimpleArg<std::string>>;

/// The row of tabs at the edge of the lobby's screens. A click only asks to go to the tab's state.
class GuiControllerLobbyMenu final : public GuiControllerShooterBase<ModelsComponentContainer> {
public:
    static constexpr const char* BackButtonTabId = "backButton";

    void Show() {
        _visibilityComponent->Value.Set(true);
        UpdateNarratorSpot();
    }
    void Hide() {
        _visibilityComponent->Value.Set(false);
        UpdateNarratorSpot();
    }
    /// Nothing for a tab that the menu does not show.
    void Select(const LobbyMenuTab& state);
    void SetupTabs(const std::vector<LobbyMenuTab>& states);
    void ChangeActiveBackButton(bool isActive);
    /// A tab whose screen cannot be reached is shown but cannot be clicked.
    void SetTabAvailable(const LobbyMenuTab& tab, bool isAvailable);

    MenuRequestEvent OnChangeStateRequest;
    GameEvent<> OnClickBack;

private:
    void Inject(DiContainer& container) override;
    void CustomInit() override;
    void UpdateTabsHighlight();
    void HandleClickMenuControlsTab(const TabEventArgs& tab);
    /// The narrator stands by the menu only while the menu shows a tab to point at.
    void UpdateNarratorSpot();

    IContentHighlightController* _highlightController = nullptr;
    ModelComponentBool* _visibilityComponent = nullptr;
    ModelComponentBool* _narratorSpotShown = nullptr;
    std::shared_ptr<GUIControllerTabsContainer> _menuTabs;
    GuiControllerDefaultTab* _backButton = nullptr;
    bool _backButtonIsActive = false;
    std::vector<LobbyMenuTab> _tabs;
};

/// Opens the lobby menu for the lobby's states with the tabs that each asks for, leaving out locked features.
class ILobbyMenuStates : public IDisposable {
public:
    virtual MenuRequestEvent& OnChangeStateRequest() = 0;
    virtual void Show() = 0;
    virtual void Show(const std::vector<LobbyMenuTab>& tabs, bool filterLocked) = 0;
    virtual void Hide() = 0;
    virtual void Select(const LobbyMenuTab& state) = 0;
    /// Kept across rebuilds, like the selection.
    virtual void SetTabAvailable(const LobbyMenuTab& tab, bool isAvailable) = 0;
};

class LobbyMenuStatesService final : public ILobbyMenuStates {
public:
    /// The main screen's, the hangar overview's and the shop hub's.
    static const std::vector<LobbyMenuTab>& DefaultTabs();

    LobbyMenuStatesService(IGuiManager& guiManager, ILockedContentManager& lockedContentManager,
                           ITutorialLockedContentManager& tutorialLockedContentManager)
        : _guiManager(guiManager), _lockedContentManager(lockedContentManager),
          _tutorialLockedContentManager(tutorialLockedContentManager) {}

    MenuRequestEvent& OnChangeStateRequest() override { return _onChangeStateRequest; }
    void Show() override { Show(DefaultTabs(), true); }
    void Show(const std::vector<LobbyMenuTab>& tabs, bool filterLocked) override;
    void Hide() override;
    void Select(const LobbyMenuTab& state) override;
    void SetTabAvailable(const LobbyMenuTab& tab, bool isAvailable) override;
    void Dispose() override;

    /// Null while no menu is open.
    GuiControllerLobbyMenu* Menu() const { return _lobbyMenu.get(); }

private:
    void TryCreate(const std::vector<LobbyMenuTab>& tabs, bool filterLocked);
    void HandleUnlock(LockableContent content);

    IGuiManager& _guiManager;
    ILockedContentManager& _lockedContentManager;
    ITutorialLockedContentManager& _tutorialLockedContentManager;
    SubscribeAggregator _subscribeAggregator;
    SubscribeAggregator _contentUnlockSubscriber;
    std::shared_ptr<GuiControllerLobbyMenu> _lobbyMenu;
    std::vector<LobbyMenuTab> _lastOpenedTabs;
    Maybe<LobbyMenuTab> _selectedMenuTab;
    std::vector<std::pair<LobbyMenuTab, bool>> _availability;
    MenuRequestEvent _onChangeStateRequest;
};

} // namespace Qel::Lumo::Client
