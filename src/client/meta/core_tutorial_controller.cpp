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
    if (isCached) {
        MarkCoreTutorialAsCompletedOnMetaServer();
    }
    return isCached;
}

void CoreTutorialController::MarkCoreTutorialAsCompleted() {
    PrefsUtils::SetBool(_preferences, TutorialCompletedKey, true);
    MarkCoreTutorialAsCompletedOnMetaServer();
}

void CoreTutorialController::MarkCoreTutorialAsCompletedOnMetaServer() {
    _playerManager.ExecuteCommand(
        Model::TutorialStepMarkAsCompletedCommand{{}, {CoreTutorialCompletedMarkOnMetaServer}});
}

void CoreTutorialController::ClearTutorialCache() {
    _preferences.DeleteKey(TutorialCompletedKey);
}

} // namespace Qel::Lumo::Client
