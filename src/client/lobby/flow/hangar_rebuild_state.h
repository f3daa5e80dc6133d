#pragma once

#include "client/lobby/flow/lobby_screen_state.h"
#include "client/meta/player_facade.h"

namespace Qel::Lumo::Client {

class CurrenciesViewService;
class GuiControllerHangarRebuildScreen;

/// Shows which drop-team robots, of every faction, carry rented content that no subscription pays for any more, and
/// leads out: one command removes it all and leads to the hangar; the others lead to the subscriptions shop, the
/// hangar or the main screen. Entered from the expired-subscription pop-up and from the battle button's checks.
class HangarRebuildState final : public BaseLobbyState {
public:
    HangarRebuildState(ApplicationContainer& app, DiContainer& lobby);

    GuiControllerHangarRebuildScreen* Screen() const { return _screen.get(); }

private:
    void CustomEnter() override;
    void CustomExit() override;
    void HandleRemoveLockedContent();
    Routine RemoveLockedContentProcess();

    IPlayerManagerHighLevel& _playerManager;
    SubscribeAggregator _subscribeAggregator;
    CurrenciesViewService& _currenciesViewService;
    std::shared_ptr<GuiControllerHangarRebuildScreen> _screen;
    RoutineHandle _removeLockedContentProcess;
};

} // namespace Qel::Lumo::Client
