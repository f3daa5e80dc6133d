/*
 * Answers whether the tutorial battle is done from two records, the step in the player state and a
 * flag in the device's preferences. Marking it done writes the flag and sends a command, and a
 * check that finds only the flag sends the command if this object has not done so yet. A change of
 * player wipes the flag, so that one player's completion does not count for the next.
 */
#include "client/meta/core_tutorial_controller.h"

#include "client/core/settings/player_settings.h"
#include "client/core/utils/client_utils.h"
#include "meta_model/commands/player_commands.h"
#include "meta_model/economy/lumo_player.h"
#include "platform/services/preferences.h"

namespace Qel::Lumo::Client {

CoreTutorialController::CoreTutorialController(IPlayerManagerHighLevel& playerManager,
                                               ManagerPlayerSettings& playerSettings, Preferences& preferences)
    : _playerManager(playerManager), _preferences(preferences),
      _playerChanged(playerSettings.OnPlayerChanged.Subscribe({this, &CoreTutorialController::ClearTutorialCache})) {}

bool CoreTutorialController::IsCoreTutorialCompleted() {
    if (_playerManager.PlayerState().Tutorial.IsTutorialStepCompleted(CoreTutorialCompletedMarkOnMetaServer)) {
        return true;
    }
    const bool isCached = PrefsUtils::GetBool(_preferences, TutorialCompletedKey);
    // Once is enough: the player state learns of it only when the answer comes, and the start asks again before.
    if (isCached && !_isSentToMetaServer) {
        MarkCoreTutorialAsCompletedOnMetaServer();
    }
    return isCached;
}

void CoreTutorialController::MarkCoreTutorialAsCompleted() {
    // Stored before the command is sent, so the completion is kept on the device even if the
    // command fails.
    PrefsUtils::SetBool(_preferences, TutorialCompletedKey, true);
    MarkCoreTutorialAsCompletedOnMetaServer();
}

void CoreTutorialController::MarkCoreTutorialAsCompletedOnMetaServer() {
    _isSentToMetaServer = true;
    _playerManager.ExecuteCommand(
        Model::TutorialStepMarkAsCompletedCommand{{}, {CoreTutorialCompletedMarkOnMetaServer}});
}

void CoreTutorialController::ClearTutorialCache() {
    _preferences.DeleteKey(TutorialCompletedKey);
    _isSentToMetaServer = false;
}

} // namespace Qel::Lumo::Client
