/*
 * Walks a list of checks before a battle and calls the finishing callback only when each has let
 * the player through. Continue moves to the next step, Wait runs the same step again on the next
 * frame, and Abort ends the walk without the callback. As a waiting step starts again from the top
 * of Execute, the steps with a dialog keep the player's answer in flags and ask Pending before
 * they open anything. Steps that send the player elsewhere change the lobby's state themselves.
 */
#include "client/lobby/flow/go_to_battle_sequence.h"

#include "base/exceptions.h"
#include "client/gui/core/gui_manager_companion.h"
#include "client/gui/dialogs/confirmation_dialogs.h"
#include "client/gui/registry/gui_map.h"
#include "client/lobby/flow/faction_view_service.h"
#include "client/lobby/flow/hangar_drop_team_overview_state.h"
#include "client/lobby/flow/hangar_model.h"
#include "client/lobby/flow/hangar_overview_selected_character_state.h"
#include "client/lobby/flow/lobby_fsm.h"
#include "client/lobby/flow/non_assigned_slot_utils.h"
#include "client/meta/player_queries.h"
#include "meta_model/economy/lumo_player.h"

namespace Qel::Lumo::Client {
namespace {

constexpr const char* TutorTitleKey = "lobby_tutor_doesnt_finished_dialog_title";
constexpr const char* TutorDescriptionKey = "lobby_tutor_doesnt_finished_dialog_description";
constexpr const char* EmptyWeaponSlotsDescriptionKey = "lobby_not_all_weapon_slots_assigned_dialog_description";

} // namespace

Routine GoToBattleSequenceExecutor::StartProcess(std::function<void()> onStepsFinished) {
    // Each step is initialized up front, even one that is never reached because an earlier step
    // aborts.
    for (const auto& step : _steps) {
        step->Initialize();
    }
    std::size_t index = 0;
    // No frame passes between steps that continue: with three of them the index goes 0, 1, 2, 3
    // and the callback follows at once. An empty list goes straight to the callback.
    while (index < _steps.size()) {
        switch (_steps[index]->Execute()) {
        case GoToBattleStepResult::Continue:
            ++index;
            break;
        case GoToBattleStepResult::Wait:
            co_yield NextFrame;
            break;
        case GoToBattleStepResult::Abort:
            co_return;
        default:
            throw ArgumentOutOfRangeException("The step's result is none of Wait, Continue and Abort");
        }
    }
    if (onStepsFinished) {
        onStepsFinished();
    }
}

void GoToBattleSequenceExecutor::Dispose() {
    for (const auto& step : _steps) {
        step->Dispose();
    }
}

GuiControllerNonAllSlotsAssignedDialog& GoToBattleStepWithDialog::OpenDialog(const char* view) {
    _dialog = _guiManager.CreateDialog<GuiControllerNonAllSlotsAssignedDialog>(
        view, ShowDialogOptions::DefaultDialogOption, ResourcesContextsMap::Lobby);
    // _dialog keeps the controller for the step, so callers should not use the reference once
    // CloseDialog has let go of it.
    return *_dialog;
}

void GoToBattleStepWithDialog::CloseDialog() {
    // May be called with no dialog open. The subscriptions go as well, so that the next dialog
    // starts with none left over from this one.
    if (_dialog) {
        std::exchange(_dialog, nullptr)->Close();
    }
    _subscriptions.Unsubscribe();
}

Maybe<GoToBattleStepResult> GoToBattleStepWithTutorialDialog::Pending() const {
    // An answer outranks the dialog's presence. An empty result means that there is neither an
    // answer nor an open dialog, and the step must make its own check.
    if (_isContinueTutorRequested) {
        return GoToBattleStepResult::Abort;
    }
    if (_isGoToBattleRequested) {
        return GoToBattleStepResult::Continue;
    }
    if (IsDialogOpen()) {
        return GoToBattleStepResult::Wait;
    }
    return {};
}

void GoToBattleStepWithTutorialDialog::OpenTutorialDialog() {
    GuiControllerNonAllSlotsAssignedDialog& dialog = OpenDialog(GuiMap::TutorialIsNotFinishedDialog);
    dialog.SetTitleKey(TutorTitleKey);
    dialog.SetDescriptionKey(TutorDescriptionKey);
    // The handlers only record the answer and close the dialog; the step's next Execute turns it
    // into Continue or Abort.
    _subscriptions.ListenEvent(dialog.OnClickToBattle, [this] {
        _isGoToBattleRequested = true;
        CloseDialog();
    });
    _subscriptions.ListenEvent(dialog.OnClickToSlots, [this] {
        _isContinueTutorRequested = true;
        CloseDialog();
    });
}

GoToBattleStepResult GoToBattleStepCheckBattleRequirements::Execute() {
    // The answer is read before the check, because the faction may still be the wrong one: a
    // player who chose to fight anyway would otherwise get the dialog again.
    if (const Maybe<GoToBattleStepResult> pending = Pending()) {
        return *pending;
    }
    const Maybe<Model::Faction> required = _requirements.RequiredFaction.Value();
    // A battle that requires no faction passes, as does one whose required faction is the current
    // one.
    if (!required || *required == _factionService.CurrentFaction().Value()) {
        return GoToBattleStepResult::Continue;
    }
    OpenTutorialDialog();
    return GoToBattleStepResult::Wait;
}

GoToBattleStepResult GoToBattleStepCheckLockedRentedContent::Execute() {
    // With an active subscription rented items are no obstacle, so the drop teams are not looked
    // at.
    if (PlayerManagerExtensions::HasActiveSubscription(_playerManager)) {
        return GoToBattleStepResult::Continue;
    }
    const Model::Faction current = _factionService.CurrentFaction().Value();
    // Only the current faction counts: rented items in another faction's drop teams do not hold up
    // the battle.
    if (PlayerManagerRentExtensions::HasRentedItemsInDropTeams(
            _playerManager, [current](Model::Faction faction) { return faction == current; })) {
        _lobbyFsm.ToState(LobbyStateId::HangarRebuildState);
        return GoToBattleStepResult::Abort;
    }
    return GoToBattleStepResult::Continue;
}

GoToBattleStepResult GoToBattleStepCheckUncompletedTutor::Execute() {
    // Tested before the pending answer, so a tutorial completed in the meantime passes even while
    // the dialog is open.
    if (_tutorial.isCompleted()) {
        return GoToBattleStepResult::Continue;
    }
    if (const Maybe<GoToBattleStepResult> pending = Pending()) {
        return *pending;
    }
    // In an unfinished tutorial, a completed current step is enough to go on without asking.
    if (_tutorial.isCurrentStepCompleted()) {
        return GoToBattleStepResult::Continue;
    }
    OpenTutorialDialog();
    return GoToBattleStepResult::Wait;
}

Maybe<GoToBattleStepResult> GoToBattleStepCheckSlots::Pending() const {
    // Unlike in the tutorial steps, there is no flag for the way to the slots: its handler changes
    // the lobby's state instead.
    if (_isGoToBattleRequested) {
        return GoToBattleStepResult::Continue;
    }
    if (IsDialogOpen()) {
        return GoToBattleStepResult::Wait;
    }
    return {};
}

GuiControllerNonAllSlotsAssignedDialog& GoToBattleStepCheckSlots::OpenSlotsDialog(std::function<void()> toSlots) {
    GuiControllerNonAllSlotsAssignedDialog& dialog = OpenDialog(GuiMap::NotAllSlotAssignedDialog);
    _subscriptions.ListenEvent(dialog.OnClickToBattle, [this] {
        _isGoToBattleRequested = true;
        CloseDialog();
    });
    // Closing the dialog is left to toSlots, which may first have to read from it.
    _subscriptions.ListenEvent(dialog.OnClickToSlots, std::move(toSlots));
    return dialog;
}

void GoToBattleStepCheckSlots::GoToDropTeam() {
    // The hangar's first view is set before the change of state, so that it is in place when the
    // hangar is entered.
    _hangarModel.SetupInitialState<HangarDropTeamOverviewState>();
    CloseDialog();
    _lobbyFsm.ToState(LobbyStateId::HangarState);
}

void GoToBattleStepCheckSlots::GoToCharacter(Model::SlotNumber slot) {
    const Maybe<Engine::ItemId> character =
        _playerManager.PlayerState()
            .DropTeams.GetSlot(_factionService.CurrentFaction().Value(), slot.Index())
            .TryGetEquipment();
    if (!character) {
        // The robot left its slot while the dialog was open: the drop team is where it can be put back.
        GoToDropTeam();
        return;
    }
    // Both the selected character and the first view go into the model before the hangar is
    // entered, since the view shows that selection.
    _hangarModel.ChangeSelectedCharacter(slot, *character);
    _hangarModel.SetupInitialState<HangarOverviewSelectedCharacterState>();
    CloseDialog();
    _lobbyFsm.ToState(LobbyStateId::HangarState);
}

GoToBattleStepResult GoToBattleStepCheckNonAssignedCharacters::Execute() {
    if (const Maybe<GoToBattleStepResult> pending = Pending()) {
        return *pending;
    }
    Maybe<Model::SlotNumber> slot;
    // A true result means that slot is filled, which the dereference below relies on; false means
    // that no slot is empty and the step passes.
    if (!NonAssignedSlotUtils::TryGetNonAssignedDropTeamSlot(_playerManager, _factionService.CurrentFaction().Value(),
                                                             slot)) {
        return GoToBattleStepResult::Continue;
    }
    OpenSlotsDialog([this] { GoToDropTeam(); }).SetupEmptyCharacterSlot(*slot);
    return GoToBattleStepResult::Wait;
}

GoToBattleStepResult GoToBattleStepCheckNonAssignedWeapons::Execute() {
    if (const Maybe<GoToBattleStepResult> pending = Pending()) {
        return *pending;
    }
    Maybe<Model::SlotNumber> characterSlot;
    Maybe<Model::SlotNumber> weaponSlot;
    if (!NonAssignedSlotUtils::TryGetNonAssignedWeaponCharacterSlot(
            _playerManager.PlayerState(), _factionService.CurrentFaction().Value(), characterSlot, weaponSlot)) {
        return GoToBattleStepResult::Continue;
    }
    // The slot is read from the dialog at the click, so _dialog must still be set then.
    // GoToCharacter receives it by value and can close the dialog without losing it.
    GuiControllerNonAllSlotsAssignedDialog& dialog =
        OpenSlotsDialog([this] { GoToCharacter(_dialog->CharacterSlot()); });
    dialog.SetupEmptyWeaponSlotOnCharacter(*characterSlot, *weaponSlot);
    dialog.SetDescriptionKey(EmptyWeaponSlotsDescriptionKey);
    return GoToBattleStepResult::Wait;
}

} // namespace Qel::Lumo::Client
