#pragma once

#include <vector>

#include "client/gui/binding/controller_component.h"
#include "client/gui/core/gui_controller.h"
#include "client/meta/player_providers.h"

namespace Qel::Meta::Engine {
class TestKitGatewayTransport;
}

namespace Qel::Lumo::Client {

struct ModelTextInputComponent;
struct SquadsSettings;

using PlayerIdAndName = GameEventPairtArgs<std::string, std::string>;
using PlayerIdAndFlag = GameEventPairtArgs<std::string, bool>;

/// One panel of the squads' debug dialog, shown while it is active; its back button returns to the menu.
class SquadDebugState : public GuiControllerSubComponent {
public:
    virtual void ChangeActive(bool isActive) { _isActive->Value.Set(isActive); }

    GameEvent<> OnBackClick;

protected:
    void CustomInit() override;
    void CustomUninit() override { _subscriptions.Unsubscribe(); }
    SubscribeAggregator& PanelSubscriptions() { return _subscriptions; }
    /// A text input whose edits the model keeps.
    ModelTextInputComponent& Input(const std::string& id);
    static std::string TextOf(const ModelTextInputComponent& input);

private:
    ModelComponentBool* _isActive = nullptr;
    SubscribeAggregator _subscriptions;
};

/// The menu: create a squad, send an invitation, or the list of invented players.
class SelectCommandDebugComponent final : public SquadDebugState {
public:
    GameEvent<> OnCreateSquadClick;
    GameEvent<> OnSendInviteClick;
    GameEvent<> OnPlayersListClick;

private:
    void CustomInit() override;
};

/// A squad owned by any player.
class CreateSquadDebugComponent final : public SquadDebugState {
public:
    std::string OwnerPlayerId() const { return TextOf(*_ownerPlayerIdInput); }

    GameEvent<> OnCreateSquadClick;

private:
    void CustomInit() override;

    ModelTextInputComponent* _ownerPlayerIdInput = nullptr;
};

/// One player's invitation to another; either may be the local player.
class SendSquadInviteDebugComponent final : public SquadDebugState {
public:
    std::string SenderPlayerId() const { return TextOf(*_sender); }
    std::string TargetPlayerId() const { return TextOf(*_target); }

    GameEvent<> OnSendClick;

private:
    void Inject(DiContainer& container) override { container.Fill(_playerManager); }
    void CustomInit() override;

    IPlayerManagerHighLevel* _playerManager = nullptr;
    ModelTextInputComponent* _sender = nullptr;
    ModelTextInputComponent* _target = nullptr;
};

namespace Debug {

/// The invented players, whether each is in the local squad and ready; their toggles bring them in, kick them and
/// ready them.
class PlayersListSquadsDebugComponent final : public SquadDebugState {
public:
    explicit PlayersListSquadsDebugComponent(const std::vector<MetaPlayerModel>& players) : _players(players) {}

    void ChangeActive(bool isActive) override;
    void UpdatePlayers();
    void SetLoading(bool isActive) { _loadingPanel->Value.Set(isActive); }

    GameEvent<PlayerIdAndName> OnAddPlayerClick;
    GameEvent<GameEventSimpleArg<std::string>> OnInvitePlayer;
    GameEvent<GameEventSimpleArg<std::string>> OnKickPlayer;
    GameEvent<PlayerIdAndFlag> OnChangeIsReady;

private:
    void Inject(DiContainer& container) override { container.Fill(_squadManager, _emptySquadProvider); }
    void CustomInit() override;
    void UpdateSquad();
    void AddRow(const MetaPlayerModel& player);
    /// Throws for a player without a row.
    void FillRow(const MetaPlayerModel& player);

    const std::vector<MetaPlayerModel>& _players;
    ISquadManager* _squadManager = nullptr;
    EmptySquadProvider* _emptySquadProvider = nullptr;
    ModelTextInputComponent* _idInput = nullptr;
    ModelTextInputComponent* _nameInput = nullptr;
    ModelComponentBool* _loadingPanel = nullptr;
    ModelComponentDictionaryComponentsContainer* _playersContainer = nullptr;
    Shared::SquadView _squad;
    OrderedMap<Engine::PlayerId, Shared::SquadMember> _members;
};

} // namespace Debug

/// A developer's way to try squads without other players: invented players, acting through the in-process server's
/// lobby, create squads, invite, join, are kicked and get ready, while this client's squad manager reacts as it would
/// to real ones. Nothing in the game opens it.
class GuiControllerSquadDebugDialog final : public GuiControllerShooterBase<ModelsComponentContainer> {
public:
    /// The player's public profile, online; a player without a name is called after its id.
    void CrutchSetupPlayer(const std::string& playerId, const std::string& name);

private:
    void Inject(DiContainer& container) override;
    void CustomInit() override;
    /// In the components container under that name; its back button returns to the menu.
    template <class TState>
    TState& RegistryState(const std::string& subComponentName, std::shared_ptr<TState> state);
    void SelectState(SquadDebugState& state);

    void CreateSquad();
    void SendInvite();
    void AddPlayer(const PlayerIdAndName& player);
    Routine InviteProcess(std::string playerId);
    Routine KickProcess(std::string playerId);
    Routine ChangeReadyProcess(std::string playerId, bool isReady);
    /// Refreshes the list a second after a change, unless the dialog has closed meanwhile.
    Routine FinishChange();

    ISquadManager* _squadManager = nullptr;
    SquadsSettings* _squadsSettings = nullptr;
    Engine::TestKitGatewayTransport* _lobbyTestGateway = nullptr;
    GuiControllersComponentContainer* _controllersComponentContainer = nullptr;
    std::vector<MetaPlayerModel> _players;
    SelectCommandDebugComponent* _selectCommandState = nullptr;
    CreateSquadDebugComponent* _createSquadState = nullptr;
    SendSquadInviteDebugComponent* _sendSquadInviteState = nullptr;
    Debug::PlayersListSquadsDebugComponent* _playersListState = nullptr;
    SquadDebugState* _currentActiveState = nullptr;
};

} // namespace Qel::Lumo::Client
