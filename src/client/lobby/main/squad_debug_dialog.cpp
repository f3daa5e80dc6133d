/*
 * Runs a debug dialog made of panels, one shown at a time, in which invented players act on
 * squads. The panels only collect text and clicks and raise events; the dialog listens to them,
 * switches panels and makes the calls to the lobby under the chosen player's id. The panel with
 * the player list reads the dialog's own vector of players and takes squad membership from the
 * squad manager, not from the lobby calls. A change made there therefore appears when its routine
 * refreshes the list about a second later.
 */
#include "client/lobby/main/squad_debug_dialog.h"

#include "client/core/settings/view_settings.h"
#include "client/gui/binding/model_components.h"
#include "meta_engine/commons/log.h"
#include "meta_engine/server/testkit/test_kit_gateway_transport.h"
#include "shared/foundation/lumo_exception.h"
#include "shared/matchmaking/squads/squad_member_data_key.h"

namespace Qel::Lumo::Client {
namespace {

const Engine::Logger Log("Qel.Lumo.Client.UI.Squads.GuiControllerSquadDebugDialog");

/// Anybody can be made up and put in a squad at once.
const std::vector<MetaPlayerModel> BuiltInPlayers = {
    {Engine::PlayerId("1"), "RedRex", true},   {Engine::PlayerId("2"), "SkySea", true},
    {Engine::PlayerId("3"), "Capibara", true}, {Engine::PlayerId("4"), "NoobDino", true},
    {Engine::PlayerId("5"), "Calvados", true},
};

} // namespace

// Derived panels call this first in their own CustomInit. It finds the flag that ChangeActive
// writes, so a panel can't be shown or hidden before it has run.
void SquadDebugState::CustomInit() {
    _isActive = &SubModel().Bool("isActive");
    _subscriptions.Redispatch(SubModel().Clicked("backButton").OnEvent, OnBackClick);
}

// Typing arrives as an intent and doesn't alter the text by itself; the handler writes it back,
// and without that TextOf would keep returning the old value. The text is set to empty first, so
// the field starts blank whenever the panel is initialised.
ModelTextInputComponent& SquadDebugState::Input(const std::string& id) {
    auto& input = SubModel().Registry<ModelTextInputComponent>(id);
    input.Text.Set(std::string());
    _subscriptions.ListenEvent(input.IntentTextChange,
                               [&input](const GameEventSimpleArg<std::string>& text) { input.Text.Set(text.Value); });
    return input;
}

// An input that holds no value reads as an empty string, so callers get a plain string in either
// case.
std::string SquadDebugState::TextOf(const ModelTextInputComponent& input) {
    return input.Text.Value().GetOrElse("");
}

void SelectCommandDebugComponent::CustomInit() {
    SquadDebugState::CustomInit();
    PanelSubscriptions().Redispatch(SubModel().Clicked("buttonCreateSquad").OnEvent, OnCreateSquadClick);
    PanelSubscriptions().Redispatch(SubModel().Clicked("buttonInviteToSquad").OnEvent, OnSendInviteClick);
    PanelSubscriptions().Redispatch(SubModel().Clicked("playersListButton").OnEvent, OnPlayersListClick);
}

void CreateSquadDebugComponent::CustomInit() {
    SquadDebugState::CustomInit();
    PanelSubscriptions().Redispatch(SubModel().Clicked("buttonCreateSquad").OnEvent, OnCreateSquadClick);
    _ownerPlayerIdInput = &Input("ownerPlayerIdInput");
}

void SendSquadInviteDebugComponent::CustomInit() {
    SquadDebugState::CustomInit();
    PanelSubscriptions().Redispatch(SubModel().Clicked("buttonSendInvite").OnEvent, OnSendClick);
    _sender = &Input("inputSenderPlayerId");
    _target = &Input("inputTargetPlayerId");
    // The local player's id is read at the click, not when the panel is set up, and replaces
    // whatever the field held.
    PanelSubscriptions().ListenEvent(SubModel().Clicked("buttonSetMyIdSender").OnEvent,
                                     [this] { _sender->Text.Set(_playerManager->CurrentPlayerId().Value()); });
    PanelSubscriptions().ListenEvent(SubModel().Clicked("buttonSetMyIdTarget").OnEvent,
                                     [this] { _target->Text.Set(_playerManager->CurrentPlayerId().Value()); });
}

namespace Debug {

// The squad is read before the rows are filled, because FillRow looks each player up in _members.
// The container is cleared before rows are added, since they are keyed by player id and this loop,
// unlike UpdatePlayers, doesn't check for a row already there.
void PlayersListSquadsDebugComponent::CustomInit() {
    SquadDebugState::CustomInit();
    ModelsComponentContainer& model = SubModel();
    _idInput = &Input("idInput");
    _nameInput = &Input("nameInput");
    PanelSubscriptions().ListenEvent(model.Clicked("addPlayerButton").OnEvent, [this] {
        OnAddPlayerClick.Dispatch(this, PlayerIdAndName{TextOf(*_idInput), TextOf(*_nameInput)});
    });
    _loadingPanel = &model.Bool("loadingPanel");
    _playersContainer = &model.Container("players");
    UpdateSquad();
    _playersContainer->Model.Clear();
    for (const MetaPlayerModel& player : _players) {
        AddRow(player);
        FillRow(player);
    }
}

void PlayersListSquadsDebugComponent::ChangeActive(bool isActive) {
    SquadDebugState::ChangeActive(isActive);
    // The squad may have changed while the panel was hidden, so showing it reads the squad again.
    // Hiding needs no refresh.
    if (isActive) {
        UpdatePlayers();
    }
}

// Adds rows for players that have none yet, such as one just appended by the dialog, and refreshes
// the toggles of all. Existing rows keep their handlers and the name they were created with, since
// FillRow touches neither.
void PlayersListSquadsDebugComponent::UpdatePlayers() {
    UpdateSquad();
    for (const MetaPlayerModel& player : _players) {
        if (!_playersContainer->Model.ContainsKey(player.Id.Value())) {
            AddRow(player);
        }
        FillRow(player);
    }
}

void PlayersListSquadsDebugComponent::UpdateSquad() {
    _squad = _squadManager->TryGetCurrentSquad();
    // Without a current squad an empty one stands in, so the loop below needs no special case and
    // every player shows as outside the squad.
    if (!_squad) {
        _squad = _emptySquadProvider->EmptySquad();
    }
    _members.clear();
    for (const Shared::SquadMember& member : _squad->GetSquadMembers()) {
        _members.insert_or_assign(member.PlayerId(), member);
    }
}

// Both handlers capture a copy of the id, not the player: the reference points into a vector that
// grows when a player is added, which can move its elements.
void PlayersListSquadsDebugComponent::AddRow(const MetaPlayerModel& player) {
    const SharedModels row = ModelComponentDictionaryComponentsContainer::NewItem();
    const std::string id = player.Id.Value();
    row->Text("id", id);
    row->Text("name", player.Name);
    auto& inSquad = row->Registry<ModelToggleInputComponent>("inSquadToggle");
    // Switching on asks for the player to join, switching off for a kick. The handler doesn't set
    // the toggle's value; FillRow does that from the squad, so the toggle shows actual membership
    // and not the request.
    PanelSubscriptions().ListenEvent(inSquad.IntentToggleChanged, [this, id](const GameEventSimpleArg<bool>& on) {
        if (on.Value) {
            OnInvitePlayer.Dispatch(this, GameEventSimpleArg<std::string>{id});
        } else {
            OnKickPlayer.Dispatch(this, GameEventSimpleArg<std::string>{id});
        }
    });
    auto& ready = row->Registry<ModelToggleInputComponent>("isReadyToggle");
    PanelSubscriptions().ListenEvent(ready.IntentToggleChanged, [this, id](const GameEventSimpleArg<bool>& on) {
        OnChangeIsReady.Dispatch(this, PlayerIdAndFlag{id, on.Value});
    });
    // Registered here so that FillRow can later get it by name.
    row->Bool("isReadyInteractable");
    _playersContainer->Model.Add(id, row);
}

void PlayersListSquadsDebugComponent::FillRow(const MetaPlayerModel& player) {
    const Maybe<SharedModels> row = _playersContainer->Model.TryGetValue(player.Id.Value());
    if (!row) {
        throw LumoException(
            Format("Requested player update in {0} but player doesn't exist", "PlayersListSquadsDebugComponent"));
    }
    // Null for a player outside the squad, which turns all three values off. A member who isn't
    // ready gets in squad on, interactable on and ready off. The pointer leads into _members, so
    // it holds only until UpdateSquad next rebuilds that map.
    const Shared::SquadMember* member = _members.Find(player.Id);
    (*row)->Get<ModelToggleInputComponent>("inSquadToggle").Value.Set(member != nullptr);
    (*row)->Get<ModelComponentBool>("isReadyInteractable").Value.Set(member != nullptr);
    (*row)->Get<ModelToggleInputComponent>("isReadyToggle").Value.Set(member != nullptr && member->IsReadyToBattle());
}

} // namespace Debug

void GuiControllerSquadDebugDialog::Inject(DiContainer& container) {
    container.Fill(_squadManager, _squadsSettings, _lobbyTestGateway);
}

template <class TState>
TState& GuiControllerSquadDebugDialog::RegistryState(const std::string& subComponentName,
                                                     std::shared_ptr<TState> state) {
    TState& registered = _controllersComponentContainer->RegistryComponent(subComponentName, std::move(state));
    // The menu's pointer is read at the click, not captured now: the first call registers the menu
    // itself, before _selectCommandState has been assigned.
    Subscriptions().ListenEvent(registered.OnBackClick, [this] { SelectState(*_selectCommandState); });
    return registered;
}

void GuiControllerSquadDebugDialog::CustomInit() {
    // The built-in players are put in only when the list is empty, so players added by hand aren't
    // overwritten if the dialog is initialised again. This comes before the panels are created,
    // because the list panel builds its rows from this vector.
    if (_players.empty()) {
        _players = BuiltInPlayers;
    }
    for (const MetaPlayerModel& player : _players) {
        CrutchSetupPlayer(player.Id.Value(), player.Name);
    }

    GuiControllersComponentContainer& controllers = CreateDefaultInnerController();
    _controllersComponentContainer = &controllers;
    _selectCommandState = &RegistryState("stateSelectAction", std::make_shared<SelectCommandDebugComponent>());
    _createSquadState = &RegistryState("stateCreateSquad", std::make_shared<CreateSquadDebugComponent>());
    _sendSquadInviteState = &RegistryState("stateSendInvite", std::make_shared<SendSquadInviteDebugComponent>());
    // The panel keeps a reference to _players, not a copy. That is how a player appended by
    // AddPlayer reaches it, and why the vector must outlive the panel.
    _playersListState =
        &RegistryState("playersList", std::make_shared<Debug::PlayersListSquadsDebugComponent>(_players));
    Subscriptions().ListenEvent(_selectCommandState->OnCreateSquadClick, [this] { SelectState(*_createSquadState); });
    Subscriptions().ListenEvent(_selectCommandState->OnSendInviteClick,
                                [this] { SelectState(*_sendSquadInviteState); });
    Subscriptions().ListenEvent(_selectCommandState->OnPlayersListClick, [this] { SelectState(*_playersListState); });
    Subscriptions().ListenEvent(_createSquadState->OnCreateSquadClick, [this] { CreateSquad(); });
    Subscriptions().ListenEvent(_sendSquadInviteState->OnSendClick, [this] { SendInvite(); });
    Subscriptions().ListenEvent(_playersListState->OnAddPlayerClick,
                                [this](const PlayerIdAndName& player) { AddPlayer(player); });
    Subscriptions().ListenEvent(_playersListState->OnInvitePlayer, [this](const GameEventSimpleArg<std::string>& id) {
        Processes().Register(InviteProcess(id.Value));
    });
    Subscriptions().ListenEvent(_playersListState->OnKickPlayer, [this](const GameEventSimpleArg<std::string>& id) {
        Processes().Register(KickProcess(id.Value));
    });
    Subscriptions().ListenEvent(_playersListState->OnChangeIsReady, [this](const PlayerIdAndFlag& player) {
        Processes().Register(ChangeReadyProcess(player.Key, player.Value));
    });
    Subscriptions().ListenEvent(ViewModel().Clicked("buttonClose").OnEvent, [this] { Close(); });
    // Comes last, when all panels exist and their events are connected.
    SelectState(*_selectCommandState);
}

// The old panel is hidden before the new one is shown. In this order, selecting the panel that is
// already active leaves it visible; the other way round it would end up hidden.
void GuiControllerSquadDebugDialog::SelectState(SquadDebugState& state) {
    if (_currentActiveState != nullptr) {
        _currentActiveState->ChangeActive(false);
    }
    _currentActiveState = &state;
    state.ChangeActive(true);
}

// With id 7 and an empty name the profile is called "Player: 7"; with a name, the name is used as
// it is.
void GuiControllerSquadDebugDialog::CrutchSetupPlayer(const std::string& playerId, const std::string& name) {
    _lobbyTestGateway->SetExternalPlayerPublicProfile(Engine::PlayerId(playerId),
                                                      name.empty() ? "Player: " + playerId : name, true, {});
}

void GuiControllerSquadDebugDialog::CreateSquad() {
    const std::string owner = _createSquadState->OwnerPlayerId();
    // The owner's id is free text, so it may belong to no listed player; the profile is set up
    // before the squad is created in that player's name.
    CrutchSetupPlayer(owner, {});
    Log.I(Format("Create squad. OwnerId: {0}", owner));
    _lobbyTestGateway->LobbyExternalApi().Create(Engine::PlayerId(owner), {}, {}, _squadsSettings->MaxMembers);
}

void GuiControllerSquadDebugDialog::SendInvite() {
    const std::string sender = _sendSquadInviteState->SenderPlayerId();
    const std::string target = _sendSquadInviteState->TargetPlayerId();
    CrutchSetupPlayer(sender, {});
    CrutchSetupPlayer(target, {});
    Log.I(Format("Send invite to squad. SenderId: {0}, targetId: {1}", sender, target));
    _lobbyTestGateway->LobbyExternalApi().InvitePlayer(Engine::PlayerId(sender), Engine::PlayerId(target));
}

// The player is appended before the refresh, since UpdatePlayers finds new rows to add by walking
// this same vector.
void GuiControllerSquadDebugDialog::AddPlayer(const PlayerIdAndName& player) {
    _players.push_back({Engine::PlayerId(player.Key), player.Value, true});
    CrutchSetupPlayer(player.Key, player.Value);
    _playersListState->UpdatePlayers();
}

// The id is taken by value because the routine outlives the event that carried it. Despite the
// name no invitation is sent: the invented player joins directly. If there is no current squad,
// one is created through the squad manager first, and the join waits for that routine to end.
Routine GuiControllerSquadDebugDialog::InviteProcess(std::string playerId) {
    _playersListState->SetLoading(true);
    if (!_squadManager->TryGetCurrentSquad()) {
        co_yield WaitWithRoutine(_squadManager->CreateSquad());
    }
    _lobbyTestGateway->LobbyExternalApi().Join(Engine::PlayerId(playerId), {});
    co_yield FinishChange();
}

Routine GuiControllerSquadDebugDialog::KickProcess(std::string playerId) {
    _playersListState->SetLoading(true);
    const Shared::SquadView squad = _squadManager->TryGetCurrentSquad();
    if (!squad) {
        throw LumoException(Format("Can't kick player {0} no squad found", playerId));
    }
    // The kick is made in the owner's name, whoever that is, so it doesn't depend on the local
    // player owning the squad.
    _lobbyTestGateway->LobbyExternalApi().Kick(squad->OwnerId(), Engine::PlayerId(playerId));
    co_yield FinishChange();
}

// Writes the readiness under the invented player's own id, as if that player had changed it. The
// flag and the number go in one call.
Routine GuiControllerSquadDebugDialog::ChangeReadyProcess(std::string playerId, bool isReady) {
    _playersListState->SetLoading(true);
    const Engine::BundleTable values{{Shared::SquadMemberDataKey::MemberReadyToBattleStatus, isReady},
                                     {Shared::SquadMemberDataKey::MemberReadyToBattleNumber, 0}};
    _lobbyTestGateway->LobbyExternalApi().SetLobbyMemberData(Engine::PlayerId(playerId), values);
    co_yield FinishChange();
}

Routine GuiControllerSquadDebugDialog::FinishChange() {
    co_yield Shared::Delays::OneSecond;
    // The routine ends with the dialog; a closed one has nothing left to show.
    if (!IsInited()) {
        co_return;
    }
    // Takes back the loading state that each change routine sets at its start, then reads the
    // squad again, which moves the toggles to their new positions.
    _playersListState->SetLoading(false);
    _playersListState->UpdatePlayers();
}

} // namespace Qel::Lumo::Client
