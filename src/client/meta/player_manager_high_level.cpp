/*
 * Runs the player's operations one at a time and wraps them in common steps: input blocker and
 * throbber, the work itself, retries after connection failures, an error dialog and the change
 * events. The public methods pack their call into a repeatable function and give it to RunTask,
 * which refuses a second task, lets RunUntilAnswered repeat the work and then cleans up. Store
 * keeps each new state in the field that both the result and the readers use.
 */
#include "client/meta/player_manager_high_level.h"

#include "client/core/application_callbacks.h"
#include "client/gui/core/gui_manager_companion.h"
#include "client/gui/dialogs/dialog_routines.h"
#include "client/meta/player_manager.h"
#include "meta_model/economy/lumo_player.h"
#include "shared/foundation/log.h"
#include "shared/foundation/lumo_exception.h"

namespace Qel::Lumo::Client {

using Engine::ErrorCode;

namespace {

constexpr std::string_view FullName = "Qel.Lumo.Client.Meta.PlayerManagerHighLevel";
const Logger Log(FullName);

constexpr RoutineSystemWaitForSeconds ThrobberTimeout(1.0);

/// A failure of the transport or of the login. Anything else that the server answers is a refusal, and would come
/// again.
bool IsConnectionError(const std::exception_ptr& error) {
    constexpr std::array LoginFailures{ErrorCode::AuthError, ErrorCode::AuthAmbiguousPlayers, ErrorCode::PlayerNotFound,
                                       ErrorCode::GatewayPlayerNotFound};
    return ExceptionAs<SocketException>(error) != nullptr ||
           ExceptionAs<Engine::ConnectionLostException>(error) != nullptr ||
           std::ranges::count(LoginFailures, Engine::ErrorCompanion::GetErrorCode(error)) > 0;
}

Routine WaitOneFrame() {
    co_yield NextFrame;
}

} // namespace

PlayerManagerHighLevel::PlayerManagerHighLevel(LumoPlayerManager& playerManager, IGuiManager& guiManager,
                                               IProcessAggregatorsFactory& aggregators,
                                               IAnalyticsEventsForwarder& forwarder,
                                               const IDateTimeProvider& dateTimeProvider,
                                               const ApplicationCallbacks& callbacks)
    : _playerManager(playerManager), _guiManager(guiManager), _forwarder(forwarder),
      _dateTimeProvider(dateTimeProvider), _callbacks(callbacks), _processes(aggregators.Create()) {}

const SharedPlayer& PlayerManagerHighLevel::SharedPlayerState() const {
    if (!_playerState) {
        throw Exception(Format("{0}. Player state is not ready", FullName));
    }
    return _playerState;
}

Task<SharedPlayer> PlayerManagerHighLevel::Auth(Engine::AuthFactors authFactors, bool withoutThrobber) {
    // The factors are captured by value and copied on every run, because a retry needs them again.
    return RunTask("Auth", [this, authFactors] { return Authorize(authFactors); }, withoutThrobber);
}

Task<SharedPlayer> PlayerManagerHighLevel::Get(bool forceSync, bool withoutThrobber) {
    return RunTask("Get", [this, forceSync] { return _playerManager.Get(forceSync); }, withoutThrobber);
}

Task<SharedPlayer> PlayerManagerHighLevel::ExecuteCommand(Engine::AnyCommand command, bool withoutThrobber,
                                                          bool dontShowErrorMessage) {
    // One id for every attempt: the server may have executed one whose answer was lost.
    const auto work = [this, command, id = Engine::TransactionId::Generate()] {
        return _playerManager.ExecuteCommand(command, id.Value());
    };
    return RunTask(Format("ExecuteCommand.{0}", command.Type().Name()), work, withoutThrobber, dontShowErrorMessage);
}

Task<SharedPlayer> PlayerManagerHighLevel::Apply(Engine::TransactionId transactionId, bool withoutThrobber) {
    return RunTask(
        "Apply(" + transactionId.Value(), [this, transactionId] { return _playerManager.Apply(transactionId); },
        withoutThrobber);
}

Task<SharedPlayer> PlayerManagerHighLevel::RunTask(std::string name, Work work, bool withoutThrobber,
                                                   bool dontShowErrorMessage) {
    // The task's name doubles as the lock. It is checked and set with no co_await between, so two
    // callers on the main thread cannot both pass.
    if (_runningTask) {
        const auto refusal = std::make_exception_ptr(LumoException(
            Format("Already exist running task `{0}`. You can only use 1 task at a time", *_runningTask)));
        Log.Error(refusal, "Start process failed");
        std::rethrow_exception(refusal);
    }
    _runningTask = std::move(name);
    if (!withoutThrobber) {
        _throbberRoutine = _processes->Register(ShowThrobber());
    }

    const std::exception_ptr error = co_await RunUntilAnswered(std::move(work));

    StopThrobber();
    // Cleared before the error dialog, so a new task may start while that is still open.
    _runningTask = {};
    if (error && !dontShowErrorMessage) {
        co_await ShowErrorDialog();
    }
    // Also reached after an error: if the work succeeded but the analytics push was refused,
    // listeners still hear of the stored state before the error goes on.
    if (std::exchange(_isStateChanged, false)) {
        _onPlayerStateChanged.Dispatch(this);
    }
    if (error) {
        std::rethrow_exception(error);
    }
    co_return _playerState;
}

Task<std::exception_ptr> PlayerManagerHighLevel::RunUntilAnswered(Work work) {
    for (bool isWorkDone = false;;) {
        try {
            // Work that has succeeded is not run again. If the connection breaks in the push,
            // round one has stored the player, and round two skips to the push without sending the
            // command a second time.
            if (!isWorkDone) {
                Store(co_await work());
                isWorkDone = true;
            }
            Store(co_await _forwarder.PushAnalyticsUpdates(_playerState, _playerManager));
            co_return nullptr;
        } catch (...) {
            // C++ forbids co_await inside a handler, so the catch only sorts the error; a
            // connection failure falls out of it to the wait below and then loops.
            const std::exception_ptr error = std::current_exception();
            if (!Engine::ErrorCompanion::IsErrorOf(error, ErrorCode::PlayerWithSameNameAlreadyExists)) {
                Log.Error(error, "Unexpected error");
            }
            if (!IsConnectionError(error)) {
                co_return error;
            }
        }
        // Until the throbber is up, the player is not troubled with a hiccup.
        co_await RunToEnd(_throbberRoutine ? WaitOneFrame()
                                           : GuiManagerErrorDialogExtensions::ShowDisconnectDialog(_guiManager));
    }
}

Task<SharedPlayer> PlayerManagerHighLevel::Authorize(Engine::AuthFactors authFactors) {
    const SharedPlayer player = co_await _playerManager.Auth(std::move(authFactors));
    _callbacks.RaisePlayerAuthorized(*player);
    co_return co_await _playerManager.Get(true);
}

void PlayerManagerHighLevel::Store(SharedPlayer player) {
    // The new state is in place before the name event, so listeners read the new name. The first
    // state raises no name event, as there is nothing to compare it with.
    const SharedPlayer previous = std::exchange(_playerState, std::move(player));
    _isStateChanged = true;
    if (previous && previous->Name() != _playerState->Name()) {
        _onPlayerNameChanged.Dispatch(this);
    }
}

Routine PlayerManagerHighLevel::ShowThrobber() {
    _inputBlocker = GuiManagerCompanion::CreateDialog<GuiControllerEmpty>(_guiManager, GuiMap::InputBlocker,
                                                                          ShowDialogOptions::ErrorOption);
    co_yield ThrobberTimeout;
    // From here a lost connection brings the disconnect dialog instead of a silent retry on the
    // next frame, and StopThrobber has no routine left to unregister.
    _throbberRoutine = nullptr;
    _throbber = GuiManagerCompanion::CreateThrobber(_guiManager);
}

void PlayerManagerHighLevel::StopThrobber() {
    // A task that ends within the first second stops the routine here, so its throbber never
    // appears.
    _processes->UnregisterIEnumerateProcessor(std::exchange(_throbberRoutine, nullptr));
    GuiHelper::CloseDialog(_throbber);
    GuiHelper::CloseDialog(_inputBlocker);
}

Task<> PlayerManagerHighLevel::ShowErrorDialog() {
    // If a second task fails while the dialog is open, it gets no dialog of its own and fails
    // without waiting.
    if (!std::exchange(_isErrorDialogOpen, true)) {
        co_await RunToEnd(GuiManagerErrorDialogExtensions::ShowErrorDialog(
            _guiManager, "error_dialog_title", "error_dialog_description", "error_dialog_accept"));
        _isErrorDialogOpen = false;
    }
}

Task<> PlayerManagerHighLevel::RunToEnd(Routine routine) {
    // The method returns before the routine ends, so the callback keeps its own copy of the
    // source.
    const TaskSource<> ended;
    _processes->Register(std::move(routine))->OnComplete().Add([ended](IRoutineProcessor&) { ended.TrySetResult(); });
    return ended.GetTask();
}

} // namespace Qel::Lumo::Client
