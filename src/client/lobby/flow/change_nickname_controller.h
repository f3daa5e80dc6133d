#pragma once

#include <memory>

#include "client/core/events/subscribe_aggregator.h"
#include "shared/foundation/analytics_client.h"
#include "shared/foundation/processes.h"
#include "shared/matchmaking/game_settings.h"

namespace Qel::Lumo::Meta::Model {
class LumoPlayer;
}

namespace Qel::Lumo::Client {

class GuiControllerChangeNickNameDialog;
class IBuildInfo;
class IGuiManager;
class IPlayerManagerHighLevel;
class ManagerPlayerSettings;

/// Renames the player from the lobby: the dialog, the check of the typed name, the command and a pop-up for a refusal.
/// One a lobby; each `ChangeNickName` opens a new dialog.
class ChangeNicknameController {
public:
    ChangeNicknameController(IGuiManager& guiManager, ManagerPlayerSettings& playerSettings,
                             IProcessAggregatorsFactory& processAggregatorsFactory,
                             IPlayerManagerHighLevel& playerManager, Analytics::Client::IAnalyticsClient& analytics)
        : _guiManager(guiManager), _playerSettings(playerSettings),
          _processAggregatorsFactory(processAggregatorsFactory), _playerManager(playerManager), _analytics(analytics) {}

    void ChangeNickName();
    /// Whether the dialog is open.
    bool IsOpen() const { return _dialog != nullptr; }

    /// After a rename that the server took.
    GameEvent<> OnNickChanged;
    /// On cancel and on success.
    GameEvent<> OnClose;

private:
    void Close();
    void HandleAccept();
    Routine Rename(std::string nickname);
    /// Whether the name is now the player's.
    Routine SetPlayerName(std::string nickname, std::shared_ptr<bool> succeeded);

    IGuiManager& _guiManager;
    ManagerPlayerSettings& _playerSettings;
    IProcessAggregatorsFactory& _processAggregatorsFactory;
    IPlayerManagerHighLevel& _playerManager;
    Analytics::Client::IAnalyticsClient& _analytics;
    SubscribeAggregator _subscribeAggregator;
    std::unique_ptr<IProcessAggregator> _processAggregator;
    std::shared_ptr<GuiControllerChangeNickNameDialog> _dialog;
    RoutineHandle _setNameCommand;
};

namespace PlayerInfoUtils {

/// Who the player is and which build runs, one "Label: value" a line, for the body of a support letter.
std::string FillPlayerInfo(const Model::LumoPlayer& playerState, const IGameSettings& gameSettings,
                           const IBuildInfo& buildInfo);

} // namespace PlayerInfoUtils

} // namespace Qel::Lumo::Client
