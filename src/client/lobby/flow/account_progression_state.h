#pragma once

#include "client/core/events/subscribe_aggregator.h"
#include "client/lobby/flow/lobby_screen_state.h"

namespace Qel::Lumo::Client {

class CurrenciesViewService;
class GuiControllerProgressionScreen;
class IContentHighlightController;
class IPlayerManagerHighLevel;

/// The account's and the factions' progression, as the player stood on entry. Its back button glows while the
/// guidance points at another tab of the lobby's menu.
class AccountProgressionState final : public BaseLobbyState {
public:
    AccountProgressionState(ApplicationContainer& app, DiContainer& lobby);

    /// Null while the state is not entered.
    GuiControllerProgressionScreen* Screen() const { return _progressionScreen.get(); }

private:
    void CustomEnter() override;
    void CustomExit() override;
    void UpdateBackButtonHighlight();

    IGuiManager& _guiManager;
    IPlayerManagerHighLevel& _playerManager;
    IContentHighlightController& _contentHighlight;
    CurrenciesViewService& _currenciesViewService;
    SubscribeAggregator _subscriptions;
    std::shared_ptr<GuiControllerProgressionScreen> _progressionScreen;
};

} // namespace Qel::Lumo::Client
