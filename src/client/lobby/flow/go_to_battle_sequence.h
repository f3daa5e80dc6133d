#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "base/maybe.h"
#include "client/core/events/subscribe_aggregator.h"
#include "client/core/utils/lifetime_hooks.h"
#include "meta_model/items/slot_number.h"
#include "shared/foundation/routine.h"

namespace Qel::Lumo::Client {

class FactionViewService;
class GoToBattleRequirements;
class GuiControllerNonAllSlotsAssignedDialog;
class HangarModel;
class IGuiManager;
class IPlayerManagerHighLevel;
class LobbyFsm;

/// What a check of the battle button tells the sequence.
enum class GoToBattleStepResult { Wait = 0, Continue = 1, Abort = 2 };

/// One check between the battle button and the battle. It may hold the sequence while its dialog waits for the player.
class IGoToBattleStep : public IDisposable {
public:
    /// Resets the step before a run.
    virtual void Initialize() = 0;
    virtual GoToBattleStepResult Execute() = 0;
};

/// Runs the checks in order, each again a frame later while it waits, and calls back when all have let the player
/// through. A step that aborts ends the run without the call.
class GoToBattleSequenceExecutor final : public IDisposable {
public:
    explicit GoToBattleSequenceExecutor(std::vector<std::shared_ptr<IGoToBattleStep>> steps)
        : _steps(std::move(steps)) {}

    Routine StartProcess(std::function<void()> onStepsFinished);
    void Dispose() override;

private:
    std::vector<std::shared_ptr<IGoToBattleStep>> _steps;
};

/// A check that warns with a dialog and lets the player go to battle anyway or back to the slots.
class GoToBattleStepWithDialog : public IGoToBattleStep {
public:
    void Dispose() override { CloseDialog(); }

protected:
    explicit GoToBattleStepWithDialog(IGuiManager& guiManager) : _guiManager(guiManager) {}

    bool IsDialogOpen() const { return _dialog != nullptr; }
    GuiControllerNonAllSlotsAssignedDialog& OpenDialog(const char* view);
    void CloseDialog();

    std::shared_ptr<GuiControllerNonAllSlotsAssignedDialog> _dialog;
    SubscribeAggregator _subscriptions;

private:
    IGuiManager& _guiManager;
};

/// A check whose dialog is the tutorial's warning, with going to the slots as giving up the battle.
class GoToBattleStepWithTutorialDialog : public GoToBattleStepWithDialog {
public:
    void Initialize() override { _isGoToBattleRequested = _isContinueTutorRequested = false; }

protected:
    using GoToBattleStepWithDialog::GoToBattleStepWithDialog;

    /// Abort once the player chose the slots, continue once they chose the battle, and wait while the dialog is open;
    /// empty when the check is to run.
    Maybe<GoToBattleStepResult> Pending() const;
    void OpenTutorialDialog();

private:
    bool _isGoToBattleRequested = false;
    bool _isContinueTutorRequested = false;
};

/// 1. The guidance wants the battle fought with another faction.
class GoToBattleStepCheckBattleRequirements final : public GoToBattleStepWithTutorialDialog {
public:
    GoToBattleStepCheckBattleRequirements(IGuiManager& guiManager, GoToBattleRequirements& requirements,
                                          FactionViewService& factionService)
        : GoToBattleStepWithTutorialDialog(guiManager), _requirements(requirements), _factionService(factionService) {}

    GoToBattleStepResult Execute() override;

private:
    GoToBattleRequirements& _requirements;
    FactionViewService& _factionService;
};

/// 2. Rented content in the drop team while no subscription lets the player use it: the drop team is rebuilt first.
class GoToBattleStepCheckLockedRentedContent final : public IGoToBattleStep {
public:
    GoToBattleStepCheckLockedRentedContent(IPlayerManagerHighLevel& playerManager, FactionViewService& factionService,
                                           LobbyFsm& lobbyFsm)
        : _playerManager(playerManager), _factionService(factionService), _lobbyFsm(lobbyFsm) {}

    void Initialize() override {}
    GoToBattleStepResult Execute() override;
    void Dispose() override {}

private:
    IPlayerManagerHighLevel& _playerManager;
    FactionViewService& _factionService;
    LobbyFsm& _lobbyFsm;
};

/// 3. The meta tutorial's current step is not done yet.
class GoToBattleStepCheckUncompletedTutor final : public GoToBattleStepWithTutorialDialog {
public:
    /// What the meta tutorial answers: whether it is completed, and whether its current step is.
    struct Tutorial {
        std::function<bool()> isCompleted;
        std::function<bool()> isCurrentStepCompleted;
    };

    GoToBattleStepCheckUncompletedTutor(IGuiManager& guiManager, Tutorial tutorial)
        : GoToBattleStepWithTutorialDialog(guiManager), _tutorial(std::move(tutorial)) {}

    GoToBattleStepResult Execute() override;

private:
    Tutorial _tutorial;
};

/// A check of the drop team's slots: its dialog leads to the battle anyway, or to the drop team in the hangar.
class GoToBattleStepCheckSlots : public GoToBattleStepWithDialog {
public:
    GoToBattleStepCheckSlots(IGuiManager& guiManager, IPlayerManagerHighLevel& playerManager,
                             FactionViewService& factionService, HangarModel& hangarModel, LobbyFsm& lobbyFsm)
        : GoToBattleStepWithDialog(guiManager), _playerManager(playerManager), _factionService(factionService),
          _hangarModel(hangarModel), _lobbyFsm(lobbyFsm) {}

    void Initialize() override { _isGoToBattleRequested = false; }

protected:
    /// Continue once the player chose the battle, and wait while the dialog is open; empty when the check is to run.
    Maybe<GoToBattleStepResult> Pending() const;
    /// The dialog, with its button to the battle already bound; `toSlots` runs on the other button.
    GuiControllerNonAllSlotsAssignedDialog& OpenSlotsDialog(std::function<void()> toSlots);
    /// Closes the dialog for the hangar's drop-team overview.
    void GoToDropTeam();
    /// Closes the dialog for the hangar's overview of the robot in `slot`.
    void GoToCharacter(Model::SlotNumber slot);

    IPlayerManagerHighLevel& _playerManager;
    FactionViewService& _factionService;

private:
    HangarModel& _hangarModel;
    LobbyFsm& _lobbyFsm;
    bool _isGoToBattleRequested = false;
};

/// 4. An unlocked slot stands empty while a robot could fill it.
class GoToBattleStepCheckNonAssignedCharacters final : public GoToBattleStepCheckSlots {
public:
    using GoToBattleStepCheckSlots::GoToBattleStepCheckSlots;

    GoToBattleStepResult Execute() override;
};

/// 5. A robot of the drop team has an empty weapon slot.
class GoToBattleStepCheckNonAssignedWeapons final : public GoToBattleStepCheckSlots {
public:
    using GoToBattleStepCheckSlots::GoToBattleStepCheckSlots;

    GoToBattleStepResult Execute() override;
};

} // namespace Qel::Lumo::Client
