/*
 * Keeps the lobby's current faction in a notifying property that starts from the player's state.
 * Set lets only an unlocked faction into the property, and the subscription made in the
 * constructor turns each change into a command, so callers need not send one themselves.
 */
#include "client/lobby/flow/faction_view_service.h"

#include "client/meta/player_queries.h"
#include "meta_model/commands/hangar_commands.h"
#include "shared/foundation/log.h"

namespace Qel::Lumo::Client {
namespace {

const Logger Log("Qel.Lumo.Client.Hangar.FactionViewService");

} // namespace

FactionViewService::FactionViewService(IPlayerManagerHighLevel& playerManager)
    : _playerManager(playerManager), _currentFaction(playerManager.PlayerState().CurrentFaction()) {
    _subscriptions.ListenEvent(
        _currentFaction, [this](const GenericEventArg<Model::Faction>& faction) { SendCurrentFaction(faction.Value); });
}

void FactionViewService::Set(const Maybe<Model::Faction>& faction) {
    if (faction && PlayerManagerFactionExtensions::IsFactionUnlocked(_playerManager, *faction)) {
        _currentFaction.Set(*faction);
    }
}

void FactionViewService::SendCurrentFaction(Model::Faction faction) {
    // Read before the command, so that the log names the faction being replaced.
    const Model::Faction old = _playerManager.PlayerState().CurrentFaction();
    _playerManager.ExecuteCommand(Model::ChangeCurrentFactionCommand{{}, faction.Name()});
    Log.Debug("Faction changed (old_faction={0}, new_faction={1})", old.Name(), faction.Name());
}

} // namespace Qel::Lumo::Client
