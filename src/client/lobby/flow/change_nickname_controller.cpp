/*
 * Carries a rename from the dialog to the server's answer, and formats a short text about the
 * player. Accepting starts one process, held in _setNameCommand, which checks the typed name,
 * sends the command and reports through a shared flag whether the dialog may close. A refused name
 * leaves the dialog open for another try, while success and cancel both end in Close.
 * ChangeNickName has to come first, since it creates the process aggregator that accepting uses.
 */
#include "client/lobby/flow/change_nickname_controller.h"

#include "base/text.h"
#include "client/core/settings/player_settings.h"
#include "client/gui/core/gui_manager_companion.h"
#include "client/gui/dialogs/application_dialogs.h"
#include "client/gui/dialogs/pop_up_dialog.h"
#include "client/gui/registry/gui_map.h"
#include "client/meta/player_facade.h"
#include "meta_engine/commons/errors.h"
#include "meta_engine/server/commands.h"
#include "meta_model/economy/lumo_player.h"
#include "shared/foundation/log.h"

namespace Qel::Lumo::Client {
namespace {

const Logger Log("Qel.Lumo.Client.SceneManagement.ChangeNicknameController");

/// Whether the error is, or is caused by, the server's refusal of a name that another player holds.
bool IsNameTaken(const std::exception_ptr& error) {
    // A null error ends the recursion: the chain of causes ran out without a taken name.
    if (!error) {
        return false;
    }
    if (const auto* meta = ExceptionAs<Engine::MetaEngineException>(error)) {
        // Another error code does not end the search, because the cause may lie deeper.
        if (meta->ErrorCode() == Engine::ErrorCode::PlayerWithSameNameAlreadyExists) {
            return true;
        }
    }
    if (const auto* aggregate = ExceptionAs<AggregateException>(error)) {
        // One match is enough: an aggregate of a timeout and a wrapped
        // PlayerWithSameNameAlreadyExists gives true.
        return std::ranges::any_of(aggregate->InnerExceptions(), IsNameTaken);
    }
    if (const auto* exception = ExceptionAs<Exception>(error)) {
        return IsNameTaken(exception->InnerException());
    }
    return false;
}

} // namespace

void ChangeNicknameController::ChangeNickName() {
    if (!_processAggregator) {
        _processAggregator = _processAggregatorsFactory.Create();
    }
    // A second call while the dialog is open changes nothing, so there is one dialog with one set
    // of subscriptions.
    if (_dialog) {
        return;
    }
    _dialog = GuiManagerCompanion::CreateDialog<GuiControllerChangeNickNameDialog>(
        _guiManager, GuiMap::ChangeNickname, ShowDialogOptions::DefaultDialogOption);
    _subscribeAggregator.ListenEvent(_dialog->OnAccept, [this] { HandleAccept(); });
    _subscribeAggregator.ListenEvent(_dialog->OnCancel, [this] { Close(); });
    _dialog->SetName(_playerSettings.NickName());
}

void ChangeNicknameController::Close() {
    _subscribeAggregator.Unsubscribe();
    if (_dialog) {
        // _dialog is emptied before the dialog's own Close runs, so IsOpen is already false for
        // whatever that call sets off.
        std::exchange(_dialog, nullptr)->Close();
    }
    if (_processAggregator) {
        _processAggregator->UnInit();
    }
    _setNameCommand = nullptr;
    OnClose.Dispatch(this);
}

void ChangeNicknameController::HandleAccept() {
    // Further clicks are ignored while a rename runs, so that a second command is not sent beside
    // the first.
    if (_setNameCommand || !_dialog) {
        return;
    }
    _setNameCommand = _processAggregator->Register(Rename(_dialog->NickName()));
}

Routine ChangeNicknameController::Rename(std::string nickname) {
    // The routine hands no value back to its caller, so the result travels in this flag, which is
    // read once SetPlayerName has ended.
    const auto succeeded = std::make_shared<bool>(false);
    co_yield SetPlayerName(std::move(nickname), succeeded);
    // Cleared after a failure too, or HandleAccept would ignore the next try.
    _setNameCommand = nullptr;
    if (*succeeded) {
        Close();
    }
}

Routine ChangeNicknameController::SetPlayerName(std::string nickname, std::shared_ptr<bool> succeeded) {
    // "  Ann " is sent as "Ann"; a name of spaces alone becomes empty and is refused here without
    // a command.
    const std::string trimmed(Text::Trim(nickname));
    if (trimmed.empty()) {
        GuiControllerPopUpDialogCompanion::ShowPopup(_guiManager, "player_name_is_empty_title",
                                                     "player_name_is_empty_message", "common_close");
        co_return;
    }
    // An unchanged name counts as success without a command: the dialog closes, but OnNickChanged
    // is not raised.
    if (trimmed == _playerSettings.NickName()) {
        *succeeded = true;
        co_return;
    }
    Engine::ChangePlayerNameCommand command;
    command.NewPlayerName = trimmed;
    const Task<SharedPlayer> task = _playerManager.ExecuteCommand(std::move(command), false, true);
    co_yield WaitWithRoutine(task);
    if (const std::exception_ptr error = task.Error()) {
        if (IsNameTaken(error)) {
            GuiControllerPopUpDialogCompanion::ShowPopup(_guiManager, "player_name_not_unique_title",
                                                         "player_name_not_unique_message", "common_close");
        } else {
            Log.Error(error, "The player could not be renamed");
            GuiControllerPopUpDialogCompanion::ShowPopup(_guiManager, "unexpected_error_title",
                                                         "unexpected_error_message", "unexpected_error_button");
        }
        co_return;
    }
    // The local name and the analytics property follow only once the command has ended without an
    // error. Listeners of OnNickChanged run while the dialog is still open, as Rename closes it
    // afterwards.
    _playerSettings.SetNickName(trimmed);
    _analytics.SetGlobalProperty("player.name", trimmed);
    *succeeded = true;
    OnNickChanged.Dispatch(this);
}

std::string PlayerInfoUtils::FillPlayerInfo(const Model::LumoPlayer& playerState, const IGameSettings& gameSettings,
                                            const IBuildInfo& buildInfo) {
    return "PlayerId: " + playerState.Id() + "\n" + "PlayerName: " + playerState.Name() + "\n" +
           "Environment: " + EnumName(gameSettings.GetCurrentEnvironment().environment) + "\n" +
           "BuildInfo: " + buildInfo.VersionBuildCommitInfo() + "\n";
}

} // namespace Qel::Lumo::Client
