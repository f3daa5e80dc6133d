/*
 * Fills the unlock screen from the player's state on entry, then turns a choice into one command
 * and changes to the hangar when the wait for it ends. The command runs as a process, whose handle
 * in _unlockProcess also marks that a choice has been made. CustomExit clears the screen, the
 * subscriptions and the process, whether or not a screen was ever made.
 */
#include "client/lobby/flow/faction_unlock_state.h"

#include "client/gui/core/gui_manager_companion.h"
#include "client/gui/registry/gui_map.h"
#include "client/lobby/flow/faction_view_service.h"
#include "client/lobby/hangar/faction_unlock_screen.h"
#include "client/meta/player_queries.h"
#include "meta_model/commands/hangar_commands.h"
#include "meta_model/economy/lumo_player.h"

namespace Qel::Lumo::Client {

FactionUnlockState::FactionUnlockState(ApplicationContainer& app, DiContainer& lobby)
    : BaseLobbyState(app, lobby), _playerManager(lobby.Resolve<IPlayerManagerHighLevel>()),
      _guiManager(lobby.Resolve<IGuiManager>()), _factionService(lobby.Resolve<FactionViewService>()) {}

void FactionUnlockState::CustomEnter() {
    // With nothing to unlock the state is left before the event is sent and the screen made, which
    // is why CustomExit tests _screen.
    if (!PlayerManagerFactionExtensions::CanUnlockNewFaction(_playerManager)) {
        ChangeState(LobbyStateId::HangarState);
        return;
    }
    App().Analytics().CreateEvent("faction_unlock_screen_showed")->Complete();
    App().Analytics().Flush();
    _screen =
        GuiManagerCompanion::CreateScreen<GuiControllerFactionUnlockScreen>(_guiManager, GuiMap::FactionUnlockScreen);
    int locked = 0;
    for (const Model::Faction faction : Model::Faction::All) {
        const bool isUnlocked = PlayerManagerFactionExtensions::IsFactionUnlocked(_playerManager, faction);
        _screen->RegistryFaction(faction, isUnlocked);
        locked += isUnlocked ? 0 : 1;
    }
    // The faction about to be chosen still counts as locked, so one locked faction means the last:
    // with three factions of which two are unlocked, locked is 1.
    _screen->SetIsLastFaction(locked == 1);
    // The screen gets 0 when there is no next unlock level.
    _screen->SetNextUnlockLevel(PlayerManagerFactionExtensions::GetNextFactionUnlockLevel(_playerManager).GetOrElse(0));
    _subscribeAggregator.ListenEvent(
        _screen->OnUnlockSelected,
        [this](const GameEventSimpleArg<Model::Faction>& faction) { HandleUnlockSelected(faction.Value); });
}

void FactionUnlockState::HandleUnlockSelected(Model::Faction faction) {
    // A second click while an unlock runs is ignored, so it cannot send another command.
    if (!_unlockProcess) {
        _unlockProcess = Processes().Register(UnlockProcess(faction));
    }
}

Routine FactionUnlockState::UnlockProcess(Model::Faction faction) {
    co_yield WaitWithRoutine(_playerManager.ExecuteCommand(Model::UnlockFactionCommand::Create(faction)));
    // Read after the command, so that a faction just unlocked no longer counts as locked. While
    // any is still locked, the current faction stays as it was.
    const bool noneLocked = std::ranges::none_of(Model::Faction::All, [this](Model::Faction other) {
        return PlayerManagerFactionExtensions::IsFactionLocked(_playerManager, other);
    });
    if (noneLocked) {
        _factionService.Set(faction);
    }
    _unlockProcess = nullptr;
    ChangeState(LobbyStateId::HangarState);
}

void FactionUnlockState::CustomExit() {
    if (_screen) {
        std::exchange(_screen, nullptr)->Close();
    }
    _subscribeAggregator.Unsubscribe();
    Processes().UnInit();
    _unlockProcess = nullptr;
}

} // namespace Qel::Lumo::Client
