/*
 * Declares the facade over the player manager and the state its tasks share. A task's name in
 * _runningTask keeps others out; Store fills _playerState and sets _isStateChanged, which RunTask
 * turns into one event at the end. The throbber routine, the input blocker and the throbber belong
 * to the running task, and _processes runs the routines.
 */
#pragma once

#include <functional>

#include "client/meta/analytics_events_forwarder.h"
#include "client/meta/player_facade.h"
#include "shared/foundation/processes.h"

namespace Qel::Lumo::Client {

class ApplicationCallbacks;
class GuiControllerEmpty;
class IGuiManager;

class PlayerManagerHighLevel final : public IPlayerManagerHighLevel {
public:
    PlayerManagerHighLevel(LumoPlayerManager& playerManager, IGuiManager& guiManager,
                           IProcessAggregatorsFactory& aggregators, IAnalyticsEventsForwarder& forwarder,
                           const IDateTimeProvider& dateTimeProvider, const ApplicationCallbacks& callbacks);

    bool IsReady() const override { return _playerState != nullptr; }
    // False again while the error dialog of a failed task is open.
    bool IsTaskRunning() const override { return _runningTask.HasValue(); }
    const SharedPlayer& SharedPlayerState() const override;
    const IDateTimeProvider& DateTimeProvider() const override { return _dateTimeProvider; }
    GameEvent<>& OnPlayerNameChanged() override { return _onPlayerNameChanged; }
    GameEvent<>& OnPlayerStateChanged() override { return _onPlayerStateChanged; }

    Task<SharedPlayer> Auth(Engine::AuthFactors authFactors, bool withoutThrobber) override;
    Task<SharedPlayer> Get(bool forceSync, bool withoutThrobber) override;
    Task<SharedPlayer> ExecuteCommand(Engine::AnyCommand command, bool withoutThrobber,
                                      bool dontShowErrorMessage) override;
    Task<SharedPlayer> Apply(Engine::TransactionId transactionId, bool withoutThrobber) override;
    Task<bool> Bind(Engine::AuthFactors authFactors) override { return _playerManager.Bind(std::move(authFactors)); }

private:
    using Work = std::function<Task<SharedPlayer>()>;

    // Calls the work anew for each attempt, so it must hold copies of its arguments.
    Task<SharedPlayer> RunTask(std::string name, Work work, bool withoutThrobber, bool dontShowErrorMessage = false);
    /// Gives the error that ended it, if any.
    Task<std::exception_ptr> RunUntilAnswered(Work work);
    // Two requests in one unit of work: a connection failure in the second repeats the login as
    // well, and the authorized callback with it.
    Task<SharedPlayer> Authorize(Engine::AuthFactors authFactors);
    void Store(SharedPlayer player);

    Routine ShowThrobber();
    void StopThrobber();
    Task<> ShowErrorDialog();
    Task<> RunToEnd(Routine routine);

    LumoPlayerManager& _playerManager;
    IGuiManager& _guiManager;
    IAnalyticsEventsForwarder& _forwarder;
    const IDateTimeProvider& _dateTimeProvider;
    const ApplicationCallbacks& _callbacks;

    SharedPlayer _playerState;
    bool _isStateChanged = false;
    Maybe<std::string> _runningTask;
    GameEvent<> _onPlayerNameChanged;
    GameEvent<> _onPlayerStateChanged;

    /// Set until the throbber is up.
    RoutineHandle _throbberRoutine;
    std::shared_ptr<GuiControllerEmpty> _inputBlocker;
    std::shared_ptr<GuiControllerEmpty> _throbber;
    // Stays set after its task has released the lock, so a later failure opens no second dialog.
    bool _isErrorDialogOpen = false;
    // Declared last, so it is destroyed first, while the fields its routines use still exist.
    std::unique_ptr<IProcessAggregator> _processes;
};

} // namespace Qel::Lumo::Client
