#pragma once

#include "client/lobby/flow/lobby_screen_state.h"
#include "client/meta/player_facade.h"
#include "meta_model/items/faction.h"

namespace Qel::Lumo::Client {

class FactionViewService;
class GuiControllerFactionUnlockScreen;

/// Where a faction token is spent: the player chooses the faction it opens, and goes on to the hangar.
class FactionUnlockState final : public BaseLobbyState {
public:
    FactionUnlockState(ApplicationContainer& app, DiContainer& lobby);

private:
    void CustomEnter() override;
    void CustomExit() override;
    void HandleUnlockSelected(Model::Faction faction);
    Routine UnlockProcess(Model::Faction faction);

    IPlayerManagerHighLevel& _playerManager;
    IGuiManager& _guiManager;
    FactionViewService& _factionService;
    SubscribeAggregator _subscribeAggregator;
    std::shared_ptr<GuiControllerFactionUnlockScreen> _screen;
    RoutineHandle _unlockProcess;
};

} // namespace Qel::Lumo::Client
