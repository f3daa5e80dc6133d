/*
 * Ties the squad behaviours to the lobby: it creates and initializes them, passes on the widget
 * behaviour's events as its own, and disposes of them at the end. Calls about the squad widget go
 * straight to the widget behaviour, so Initialize must run before them. Separately, it listens to
 * the squad manager and shows pop-ups when the local player leaves the squad or becomes its
 * leader, or when a sent invitation is rejected.
 */
#include "client/lobby/flow/view_client_squad_service.h"

#include "client/gui/dialogs/pop_up_dialog.h"
#include "client/lobby/flow/squad_behaviours.h"
#include "client/meta/player_facade.h"

namespace Qel::Lumo::Client {

ViewClientSquadService::ViewClientSquadService(
    IGuiManager& guiManager, IPlayerManagerHighLevel& playerManager, ISquadManager& squadManager,
    std::function<std::shared_ptr<SquadGuiWidgetsBehaviour>()> makeWidgetsBehaviour,
    std::vector<BehaviourFactory> makeOtherBehaviours)
    : _guiManager(guiManager), _playerManager(playerManager), _squadManager(squadManager),
      _makeWidgetsBehaviour(std::move(makeWidgetsBehaviour)), _makeOtherBehaviours(std::move(makeOtherBehaviours)) {}

void ViewClientSquadService::Initialize() {
    _squadManagerSubscriptions.ListenEvent(
        _squadManager.OnMemberLeavedSquad,
        [this](const Engine::PlayerId& playerId, const Shared::SquadView&) { HandleKickFromSquad(playerId); });
    _squadManagerSubscriptions.ListenEvent(
        _squadManager.OnSquadOwnerChanged,
        [this](const Engine::PlayerId& ownerId, const Shared::SquadView&) { HandlePlayerBecameLeader(ownerId); });
    _squadManagerSubscriptions.ListenEvent(_squadManager.OnOutcomeInviteRejected,
                                           [this](const Shared::SquadInviteOutcome&) { HandleInviteRejected(); });

    _behaviours.clear();
    _squadGuiWidgetsBehaviour = _makeWidgetsBehaviour();
    // The events are connected before Registry initializes the behaviour, so whatever it raises
    // during Initialize is already passed on.
    _subscribeAggregator.Redispatch(_squadGuiWidgetsBehaviour->OnUpdateToBattleButton, OnUpdateToBattleButton);
    _subscribeAggregator.Redispatch(_squadGuiWidgetsBehaviour->OnChangeActiveInvitePlayerDialog,
                                    OnChangeActiveInvitePlayerDialog);
    Registry(_squadGuiWidgetsBehaviour);
    for (const BehaviourFactory& make : _makeOtherBehaviours) {
        // The other behaviours are made last and receive this service, by which time the widget
        // behaviour exists and is initialized.
        Registry(make(*this));
    }
}

void ViewClientSquadService::Dispose() {
    // Both sets of subscriptions go before the behaviours are disposed of, so nothing raised
    // during their disposal is passed on or opens a pop-up.
    _subscribeAggregator.Unsubscribe();
    _squadManagerSubscriptions.Unsubscribe();
    for (const std::shared_ptr<IInitializable>& behaviour : _behaviours) {
        // The list holds IInitializable, so each factory's product must also implement
        // IDisposable; the reference cast throws std::bad_cast for one that does not.
        dynamic_cast<IDisposable&>(*behaviour).Dispose();
    }
    // _squadGuiWidgetsBehaviour is not reset, so the widget behaviour outlives this list until the
    // next Initialize replaces it.
    _behaviours.clear();
}

void ViewClientSquadService::ConstructSquadGuiWidgets(IProcessAggregator& processes, SubscribeAggregator& subscriptions,
                                                      GuiControllerSquadWidget& squadWidget) {
    _squadGuiWidgetsBehaviour->Construct(processes, subscriptions, squadWidget);
}

void ViewClientSquadService::SquadGuiWidgets() {
    _squadGuiWidgetsBehaviour->InitSquadWidget();
}

void ViewClientSquadService::ReleaseSquadGuiWidgets() {
    _squadGuiWidgetsBehaviour->Release();
}

void ViewClientSquadService::UpdateWidgets() {
    _squadGuiWidgetsBehaviour->UpdateSquadWidget(false);
}

void ViewClientSquadService::Registry(std::shared_ptr<IInitializable> behaviour) {
    // Added to the list only after Initialize returns, so a behaviour whose Initialize throws is
    // not disposed of later.
    behaviour->Initialize();
    _behaviours.push_back(std::move(behaviour));
}

void ViewClientSquadService::HandleKickFromSquad(const Engine::PlayerId& playerId) {
    // The event names whichever member left, so departures of other members are ignored here.
    if (playerId == _playerManager.CurrentPlayerId()) {
        GuiControllerPopUpDialogCompanion::ShowPopup(_guiManager, "player_kicked_from_squad_popup_title",
                                                     "player_kicked_from_squad_popup_message",
                                                     "player_kicked_from_squad_popup_button");
    }
}

void ViewClientSquadService::HandlePlayerBecameLeader(const Engine::PlayerId& newOwnerId) {
    if (newOwnerId == _playerManager.CurrentPlayerId()) {
        GuiControllerPopUpDialogCompanion::ShowPopup(_guiManager, "new_squad_lead_popup_title",
                                                     "new_squad_lead_popup_message", "new_squad_lead_popup_button");
    }
}

void ViewClientSquadService::HandleInviteRejected() {
    GuiControllerPopUpDialogCompanion::ShowPopup(_guiManager, "squad_invite_rejected_popup_title",
                                                 "squad_invite_rejected_popup_message",
                                                 "squad_invite_rejected_popup_button");
}

} // namespace Qel::Lumo::Client
