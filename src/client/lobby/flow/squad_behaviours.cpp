/*
 * Drives the lobby's squad features through three behaviours. The first keeps the squad widget,
 * the add-player dialog and the battle button in step with the squad manager: its events and
 * finished requests lead to refreshes that rebuild the member and invite maps, from which a
 * player's status is read. Its clicks start routines that wait for a request and then look again
 * at what is still open. The second is a two-state machine that presents incoming invites one at a
 * time. The third starts a battle when the squad manager asks for it.
 */
#include "client/lobby/flow/squad_behaviours.h"

#include "base/text.h"
#include "client/core/locked_content.h"
#include "client/gui/core/gui_manager.h"
#include "client/gui/dialogs/dialog_routines.h"
#include "client/gui/registry/gui_map.h"
#include "client/lobby/flow/faction_view_service.h"
#include "client/lobby/flow/go_to_match.h"
#include "client/lobby/flow/view_client_squad_service.h"
#include "client/lobby/main/squad_widget.h"
#include "client/meta/player_facade.h"
#include "client/meta/player_providers.h"
#include "shared/services/sound_service.h"

namespace Qel::Lumo::Client {

using Shared::SquadInviteIncome;
using Shared::SquadInviteOutcome;
using Shared::SquadMember;
using Shared::SquadView;

namespace {

constexpr ShowDialogOptions InviteDialogOptions{UILayers::Squad, false, false};

// The set drops repeats, so a teammate met in several matches is looked up once: a, b, a gives two
// ids.
std::vector<Engine::PlayerId> RecentTeammateIds(const RecentTeammatesProvider& teammates) {
    OrderedSet<std::string> distinct;
    for (const RecentTeammateData& teammate :
         teammates.GetTeammates(SquadGuiWidgetsBehaviour::TeammatesForCheckOnline, true)) {
        distinct.insert(teammate.playerId);
    }
    std::vector<Engine::PlayerId> ids;
    for (const std::string& id : distinct) {
        ids.emplace_back(id);
    }
    return ids;
}

} // namespace

// These subscriptions last until Dispose, across several Construct and Release pairs, so the
// handlers must cope with a missing widget or dialog. Joining and leaving also recount the online
// friends; changes of readiness, owner or name only redraw.
void SquadGuiWidgetsBehaviour::Initialize() {
    ISquadManager& squads = _services.squadManager;
    _subscriptions.ListenEvent(squads.OnMemberJoinedToSquad,
                               [this](const Engine::PlayerId& playerId, const SquadView&) {
                                   UpdateSquadWidget(true);
                                   UpdatePlayerStatus(playerId);
                               });
    _subscriptions.ListenEvent(squads.OnMemberLeavedSquad, [this](const Engine::PlayerId& playerId, const SquadView&) {
        UpdateSquadWidget(true);
        UpdatePlayerStatus(playerId);
    });
    _subscriptions.ListenEvent(squads.OnMemberReadyToBattleChanged,
                               [this](const Engine::PlayerId&, const SquadView&, bool) { UpdateSquadWidget(false); });
    _subscriptions.ListenEvent(squads.OnSquadOwnerChanged,
                               [this](const Engine::PlayerId&, const SquadView&) { UpdateSquadWidget(false); });
    _subscriptions.ListenEvent(squads.OnOutcomeInviteExpired,
                               [this](const SquadInviteOutcome& invite) { UpdatePlayerStatus(invite.PlayerId); });
    // A rejection sets the player's row straight to NotInSquad, without consulting the maps. An
    // expired invite goes through UpdatePlayerStatus instead, which works the status out from the
    // squad.
    _subscriptions.ListenEvent(squads.OnOutcomeInviteRejected, [this](const SquadInviteOutcome& invite) {
        if (_addSquadPlayerDialog) {
            _addSquadPlayerDialog->UpdatePlayerInviteStatus(invite.PlayerId, PlayerSquadStatus::NotInSquad);
        }
    });
    _subscriptions.ListenEvent(squads.OnSquadDisbanded, [this](const Engine::LobbyId&) { UpdateSquadWidget(false); });
    _subscriptions.ListenEvent(_services.tutorialLockedContent.OnUnlock(), [this] { InitSquadWidget(); });
    _subscriptions.ListenEvent(_services.playerManager.OnPlayerNameChanged(), [this] { UpdateSquadWidget(false); });
}

// Squad events are cut off first, so none of them can reach the widget or dialog while Release
// takes them away.
void SquadGuiWidgetsBehaviour::Dispose() {
    _subscriptions.Unsubscribe();
    Release();
}

// Only the addresses are kept, so the three objects must live until Release. The pointers are set
// and cleared together, which lets a test of one stand for the others.
void SquadGuiWidgetsBehaviour::Construct(IProcessAggregator& processes, SubscribeAggregator& subscriptions,
                                         GuiControllerSquadWidget& squadWidget) {
    _processes = &processes;
    _hangarSubscriptions = &subscriptions;
    _squadWidget = &squadWidget;
}

void SquadGuiWidgetsBehaviour::Release() {
    if (_addSquadPlayerDialog) {
        // The member is cleared before Close so that code run by Close sees no dialog. The
        // dialog's subscriptions go afterwards, so an OnUninit raised during Close still reaches
        // HandleDialogClosed.
        std::exchange(_addSquadPlayerDialog, nullptr)->Close();
    }
    _dialogSubscriptions.Unsubscribe();
    _processes = nullptr;
    _hangarSubscriptions = nullptr;
    _squadWidget = nullptr;
}

// Works both for a fresh widget and for squads being unlocked while the widget is already there.
// While squads are locked the widget is hidden and gets no handlers.
void SquadGuiWidgetsBehaviour::InitSquadWidget() {
    if (_squadWidget == nullptr) {
        return;
    }
    _squadWidget->SetVisible(!IsSquadsLocked());
    if (IsSquadsLocked()) {
        return;
    }
    UpdateSquadWidget(true);
    SubscribeAggregator& hangar = *_hangarSubscriptions;
    // A repeated call must not add the handlers twice, or one click on leave would start two
    // LeaveProcess routines. Naming the handler by object and method lets the aggregator find the
    // earlier one, which a lambda would not allow.
    hangar.UnsubscribeEvent(_squadWidget->OnLeaveSquadClicked, {this, &SquadGuiWidgetsBehaviour::OnLeave});
    hangar.UnsubscribeEvent(_squadWidget->OnKickPlayerClicked, {this, &SquadGuiWidgetsBehaviour::OnKick});
    hangar.UnsubscribeEvent(_squadWidget->OnInvitePlayerClicked, {this, &SquadGuiWidgetsBehaviour::OnInvite});
    hangar.ListenEvent(_squadWidget->OnLeaveSquadClicked, {this, &SquadGuiWidgetsBehaviour::OnLeave});
    hangar.ListenEvent(_squadWidget->OnKickPlayerClicked, {this, &SquadGuiWidgetsBehaviour::OnKick});
    hangar.ListenEvent(_squadWidget->OnInvitePlayerClicked, {this, &SquadGuiWidgetsBehaviour::OnInvite});
}

// Redraws from the squad manager's present state, so callers need not say what changed. The friend
// count is optional because it costs a lookup of players.
void SquadGuiWidgetsBehaviour::UpdateSquadWidget(bool withFriendsOnline) {
    if (IsSquadsLocked()) {
        return;
    }
    const SquadView squad = ShownSquad();
    RefreshSquadInfo(squad);
    const std::vector<SquadMember> members = squad->GetSquadMembers();
    if (_squadWidget != nullptr) {
        _squadWidget->SetSquadActionsAvailability(true);
        _squadWidget->SetSquadInfo(members, squad->MaxMembersCount(), squad->OwnerId(), LocalPlayerId());
    }
    if (_addSquadPlayerDialog) {
        _addSquadPlayerDialog->UpdateSquadWidget(members, squad->MaxMembersCount(), squad->OwnerId(), LocalPlayerId());
    }
    OnUpdateToBattleButton.Dispatch(this, GameEventSimpleArg<BattleButtonState>{WorkOutBattleButtonState()});
    if (withFriendsOnline) {
        Run(OnlineFriendsProcess());
    }
}

bool SquadGuiWidgetsBehaviour::IsSquadsLocked() const {
    return _services.lockedContent.IsLocked(LockableContent::Squads);
}

Engine::PlayerId SquadGuiWidgetsBehaviour::LocalPlayerId() const {
    return _services.playerManager.CurrentPlayerId();
}

// Puts an empty squad in place of none, so that callers can read members and owner without a null
// test. WorkOutBattleButtonState asks the manager directly, since there the lack of a squad has
// its own meaning.
SquadView SquadGuiWidgetsBehaviour::ShownSquad() const {
    SquadView squad = _services.squadManager.TryGetCurrentSquad();
    return squad ? squad : _services.emptySquadProvider.EmptySquad();
}

// Rebuilds both maps from scratch, so players who left and invites that ended disappear. Should an
// id occur twice, the later entry wins.
void SquadGuiWidgetsBehaviour::RefreshSquadInfo(const SquadView& squad) {
    _squadMembers.clear();
    for (const SquadMember& member : squad->GetSquadMembers()) {
        _squadMembers.insert_or_assign(member.PlayerId(), member);
    }
    _squadOutcomeInvites.clear();
    for (const SquadInviteOutcome& invite : squad->GetSquadOutcomeInvites()) {
        _squadOutcomeInvites.insert_or_assign(invite.PlayerId, invite);
    }
}

// Membership outranks a pending invite. The answer is as old as the last RefreshSquadInfo, so
// refresh before asking.
PlayerSquadStatus SquadGuiWidgetsBehaviour::StatusOf(const Engine::PlayerId& playerId) const {
    if (_squadMembers.contains(playerId)) {
        return PlayerSquadStatus::InSquad;
    }
    return _squadOutcomeInvites.contains(playerId) ? PlayerSquadStatus::Invited : PlayerSquadStatus::NotInSquad;
}

BattleButtonState SquadGuiWidgetsBehaviour::WorkOutBattleButtonState() {
    const SquadView squad = _services.squadManager.TryGetCurrentSquad();
    if (!squad) {
        return BattleButtonState::SingleGoToBattle;
    }
    RefreshSquadInfo(squad);
    const Engine::PlayerId me = LocalPlayerId();
    if (squad->OwnerId() != me) {
        // The local player may be absent from the member map; that counts as not ready.
        const SquadMember* mine = _squadMembers.Find(me);
        return mine != nullptr && mine->IsReadyToBattle() ? BattleButtonState::SquadMemberIAmReady
                                                          : BattleButtonState::SquadMemberIAmNotReady;
    }
    // The leader's own readiness is skipped. With a leader and two members of whom one is ready,
    // the result is SquadLeaderWaitingOthers; a leader alone in the squad gets
    // SquadLeaderStartMatchMaking.
    const bool allReady = std::ranges::all_of(
        _squadMembers, [&](const auto& member) { return member.first == me || member.second.IsReadyToBattle(); });
    return allReady ? BattleButtonState::SquadLeaderStartMatchMaking : BattleButtonState::SquadLeaderWaitingOthers;
}

void SquadGuiWidgetsBehaviour::UpdatePlayerStatus(const Engine::PlayerId& playerId) {
    RefreshSquadInfo(ShownSquad());
    if (_addSquadPlayerDialog) {
        _addSquadPlayerDialog->UpdatePlayerInviteStatus(playerId, StatusOf(playerId));
    }
}

// Clearing the pointer is what lets OpenAddPlayerDialogProcess open the dialog again, as it gives
// up while one is set.
void SquadGuiWidgetsBehaviour::HandleDialogClosed() {
    _dialogSubscriptions.Unsubscribe();
    _addSquadPlayerDialog = nullptr;
    OnChangeActiveInvitePlayerDialog.Dispatch(this, GameEventSimpleArg<bool>{false});
}

// Between Release and the next Construct there is nothing to run a routine on, so it is dropped.
void SquadGuiWidgetsBehaviour::Run(Routine routine) {
    if (_processes != nullptr) {
        _processes->Register(std::move(routine));
    }
}

void SquadGuiWidgetsBehaviour::OnLeave() {
    Run(LeaveProcess());
}

void SquadGuiWidgetsBehaviour::OnKick(const GameEventSimpleArg<Engine::PlayerId>& player) {
    Run(KickProcess(player.Value));
}

void SquadGuiWidgetsBehaviour::OnInvite() {
    Run(OpenAddPlayerDialogProcess());
}

Routine SquadGuiWidgetsBehaviour::OnlineFriendsProcess() {
    const Task<std::vector<MetaPlayerModel>> players =
        _services.playersProvider.GetPlayers(RecentTeammateIds(_services.recentTeammates));
    co_yield WaitWithRoutine(players);
    // Release may have cleared the widget during the wait, so it is tested here and not before. A
    // failed lookup leaves the earlier count in place.
    if (players.IsCompletedSuccessfully() && _squadWidget != nullptr) {
        _squadWidget->SetFriendsOnline(static_cast<int>(
            std::ranges::count_if(players.Result(), [](const MetaPlayerModel& player) { return player.IsOnline; })));
    }
}

// The redraw follows whether or not the request succeeded, so the widget shows what the manager
// holds rather than what was asked for.
Routine SquadGuiWidgetsBehaviour::LeaveProcess() {
    co_yield WaitWithRoutine(_services.squadManager.LeaveSquad());
    UpdateSquadWidget(false);
}

// The id is taken by value because the routine outlives the click event that supplied it; a
// reference would dangle after the first wait.
Routine SquadGuiWidgetsBehaviour::KickProcess(Engine::PlayerId playerId) {
    co_yield WaitWithRoutine(_services.squadManager.KickPlayer(playerId));
    UpdateSquadWidget(false);
}

Routine SquadGuiWidgetsBehaviour::OpenAddPlayerDialogProcess() {
    if (_addSquadPlayerDialog) {
        co_return;
    }
    const Task<std::vector<MetaPlayerModel>> found =
        _services.playersProvider.GetPlayers(RecentTeammateIds(_services.recentTeammates));
    co_yield WaitWithRoutine(found);
    std::vector<MetaPlayerModel> online;
    if (found.IsCompletedSuccessfully()) {
        std::ranges::copy_if(found.Result(), std::back_inserter(online),
                             [](const MetaPlayerModel& player) { return player.IsOnline; });
    }
    // Checked again after the wait: two quick clicks both pass the first test, and the second to
    // get here must not open another dialog. Release may also have taken the hangar's
    // subscriptions meanwhile.
    if (_addSquadPlayerDialog || _hangarSubscriptions == nullptr) {
        co_return;
    }
    _addSquadPlayerDialog = _services.guiManager.CreateDialog<GuiControllerAddSquadPlayerDialog>(
        GuiMap::AddSquadPlayerDialog, ShowDialogOptions::DefaultDialogOption, ResourcesContextsMap::CommonUi);
    // Fills the new dialog's squad view and also refreshes the maps that StatusOf reads in the
    // loop below, so it has to come first.
    UpdateSquadWidget(false);
    std::vector<PlayerWithSquadStatus> recent;
    for (const MetaPlayerModel& player : online) {
        recent.emplace_back(player, StatusOf(player.Id));
    }
    _addSquadPlayerDialog->SetRecentPlayers(recent);

    // Handlers already on these events are removed, so one search or invite starts one routine.
    // The new ones belong to the hangar's aggregator, which HandleDialogClosed leaves alone.
    _addSquadPlayerDialog->OnSearch.Clear();
    _addSquadPlayerDialog->OnInvitePlayer.Clear();
    _hangarSubscriptions->ListenEvent(
        _addSquadPlayerDialog->OnSearch,
        [this](const GameEventSimpleArg<std::string>& text) { Run(SearchProcess(text.Value)); });
    _hangarSubscriptions->ListenEvent(
        _addSquadPlayerDialog->OnInvitePlayer,
        [this](const GameEventSimpleArg<Engine::PlayerId>& player) { Run(InviteProcess(player.Value)); });
    _dialogSubscriptions.ListenEvent(_addSquadPlayerDialog->OnUninit, [this] { HandleDialogClosed(); });
    OnChangeActiveInvitePlayerDialog.Dispatch(this, GameEventSimpleArg<bool>{true});
}

Routine SquadGuiWidgetsBehaviour::SearchProcess(std::string text) {
    // Typing "#ab12" leaves text as "ab12" and id as "AB12", and both are looked up. Typing "AB12"
    // makes them equal, so one id is sent.
    std::erase(text, '#');
    const std::string id = Text::ToUpper(text);
    std::vector<PlayerWithSquadStatus> result;
    // A blank entry or the player's own id, in either case, skips the lookup and yields an empty
    // result.
    if (!Text::IsBlank(id) && !Text::EqualsIgnoreCase(id, LocalPlayerId().Value())) {
        // This server's ids are in lower case, so the id is also looked up as it was typed.
        std::vector<Engine::PlayerId> ids{Engine::PlayerId(id)};
        if (text != id) {
            ids.emplace_back(text);
        }
        const Task<std::vector<MetaPlayerModel>> found = _services.playersProvider.GetPlayers(ids);
        co_yield WaitWithRoutine(found);
        const std::vector<MetaPlayerModel> players =
            found.IsCompletedSuccessfully() ? found.Result() : std::vector<MetaPlayerModel>();
        // At most one player is shown: the first online one. An offline match counts as not found.
        const auto online = std::ranges::find_if(players, &MetaPlayerModel::IsOnline);
        if (online != players.end()) {
            RefreshSquadInfo(ShownSquad());
            result.emplace_back(*online, StatusOf(online->Id));
        }
    }
    // The dialog may have been closed during the lookup. An empty result is passed on too, so the
    // dialog learns that nothing was found.
    if (_addSquadPlayerDialog) {
        _addSquadPlayerDialog->SetFoundPlayers(result);
    }
}

// Inviting without a squad first creates one, and a failed creation ends the routine before an
// invite is sent.
Routine SquadGuiWidgetsBehaviour::InviteProcess(Engine::PlayerId playerId) {
    ISquadManager& squads = _services.squadManager;
    if (!squads.TryGetCurrentSquad()) {
        const Task<SquadView> created = squads.CreateSquad();
        co_yield WaitWithRoutine(created);
        if (!created.IsCompletedSuccessfully()) {
            co_return;
        }
    }
    // The squad is read anew after the possible wait, since it may have been created, changed or
    // left by then. Ownership is judged on this reading.
    const SquadView squad = squads.TryGetCurrentSquad();
    if (!squad) {
        co_return;
    }
    if (squad->OwnerId() != LocalPlayerId()) {
        Run(GuiManagerErrorDialogExtensions::ShowErrorDialog(
            _services.guiManager, "squad_only_leader_can_create_invite_title",
            "squad_only_leader_can_create_invite_description", "squad_only_leader_can_create_invite_accept"));
        co_return;
    }
    co_yield WaitWithRoutine(squads.InvitePlayer(playerId));
}

// Reads the list anew and picks the lowest Id, so the choice does not depend on the manager's
// order: 7 and 3 give 3. Without invites the result is empty.
Maybe<SquadInviteIncome> SquadIncomingInviteBehaviour::CurrentInvite() {
    _incomeInvites = _squadManager.GetIncomeInvites();
    std::ranges::sort(_incomeInvites, {}, &SquadInviteIncome::Id);
    if (_incomeInvites.empty()) {
        return {};
    }
    return _incomeInvites.front();
}

// Both states refer back to this behaviour, which must therefore outlive the machine. Starting in
// the waiting state also covers invites that came earlier, because its entry looks for them.
void SquadIncomingInviteBehaviour::Initialize() {
    _fsm = std::make_unique<Fsm>();
    _fsm->RegistryState(std::make_shared<SquadIncomingInviteBehaviourWaitingInviteState>(_app, _lobby, *this));
    _fsm->RegistryState(std::make_shared<SquadIncomingInviteBehaviourHandleInviteIncomeState>(
        _app, _lobby, *this, _squadService, _lockedContent));
    _fsm->ToState<SquadIncomingInviteBehaviourWaitingInviteState>();
}

void SquadIncomingInviteBehaviour::Dispose() {
    CloseDialog();
    if (_fsm) {
        _fsm->Stop();
        _fsm = nullptr;
    }
}

// Can be called repeatedly: Dispose and the handling state's exit both use it, and the second call
// finds nothing to close.
void SquadIncomingInviteBehaviour::CloseDialog() {
    if (_controller) {
        std::exchange(_controller, nullptr)->Close();
    }
}

void SquadIncomingInviteBehaviourWaitingInviteState::CustomEnter() {
    // Looks before subscribing, because an invite that arrived while another was being handled
    // raised its event with nobody listening here. It would otherwise wait until the next one
    // came.
    if (_behaviour.CurrentInvite()) {
        ChangeState<SquadIncomingInviteBehaviourHandleInviteIncomeState>();
        return;
    }
    Subscriptions().ListenEvent(_behaviour._squadManager.OnIncomeInviteReceived, [this](const SquadInviteIncome&) {
        ChangeState<SquadIncomingInviteBehaviourHandleInviteIncomeState>();
    });
}

void SquadIncomingInviteBehaviourHandleInviteIncomeState::CustomEnter() {
    // The same state object serves invite after invite, and Decline leaves the block set, so it is
    // released on entry.
    _inputBlock = false;
    _squadInviteIncome = _behaviour.CurrentInvite();
    if (!_squadInviteIncome) {
        ChangeState<SquadIncomingInviteBehaviourWaitingInviteState>();
        return;
    }
    // With squads locked the invite is rejected without sound or dialog, and the waiting state
    // then looks for another.
    if (_lockedContent.IsLocked(LockableContent::Squads)) {
        Decline();
        return;
    }
    ResolveLobby<ISoundService>().SendUISoundEvent(UISoundEventTypes::SquadInviteNotification);
    auto dialog = _behaviour._guiManager.CreateDialog<GuiControllerSquadInviteDialog>(
        GuiMap::SquadInviteDialog, InviteDialogOptions, ResourcesContextsMap::CommonUi);
    _behaviour._controller = dialog;
    dialog->InitMessage(_squadInviteIncome->InvitingPlayerName);
    dialog->StartCountdown(*_squadInviteIncome);
    Subscriptions().ListenEvent(dialog->OnAcceptClick, [this] { Accept(); });
    Subscriptions().ListenEvent(dialog->OnDeclinedClick, [this] { Decline(); });
    Subscriptions().ListenEvent(_behaviour._squadManager.OnIncomeInviteExpired,
                                [this](const SquadInviteIncome& expired) {
                                    // Other pending invites can expire while this one is on
                                    // screen, so the squad ids are compared. Unsubscribing first
                                    // keeps a late click from answering the expired invite.
                                    if (_squadInviteIncome && expired.SquadId == _squadInviteIncome->SquadId) {
                                        Subscriptions().Unsubscribe();
                                        ChangeState<SquadIncomingInviteBehaviourWaitingInviteState>();
                                    }
                                });
}

void SquadIncomingInviteBehaviourHandleInviteIncomeState::CustomExit() {
    _behaviour.CloseDialog();
    Processes().UnInit();
}

// The exchange returns the old value: the first click gets false and goes on, a second gets true
// and stops. Decline shares the flag, so one invite cannot be both accepted and rejected.
void SquadIncomingInviteBehaviourHandleInviteIncomeState::Accept() {
    if (std::exchange(_inputBlock, true)) {
        return;
    }
    Processes().Register(AcceptProcess());
}

void SquadIncomingInviteBehaviourHandleInviteIncomeState::Decline() {
    if (std::exchange(_inputBlock, true)) {
        return;
    }
    _behaviour._squadManager.RejectIncomeInvite(_squadInviteIncome->SquadId);
    ChangeState<SquadIncomingInviteBehaviourWaitingInviteState>();
}

Routine SquadIncomingInviteBehaviourHandleInviteIncomeState::AcceptProcess() {
    co_yield WaitWithRoutine(_behaviour._squadManager.AcceptInvite(*_squadInviteIncome));
    _inputBlock = false;
    _squadService.UpdateWidgets();
    // Comes last because leaving the state uninitialises the process aggregator that runs this
    // routine. If the accept failed and the invite is still listed, the waiting state brings it up
    // again.
    ChangeState<SquadIncomingInviteBehaviourWaitingInviteState>();
}

void SquadStartMatchMakingBehaviour::Initialize() {
    // The faction is read when the event fires, not at subscription, so the battle starts with the
    // one chosen at that moment.
    _subscriptions.ListenEvent(_squadManager.OnGoToMatchMaking, [this](const SquadData& squad) {
        _goToMatchController.StartBattle(_factionService.CurrentFaction().Value(), squad);
    });
}

} // namespace Qel::Lumo::Client
