#pragma once

#include <memory>
#include <vector>

#include "base/ordered_map.h"
#include "client/core/events/subscribe_aggregator.h"
#include "client/core/utils/lifetime_hooks.h"
#include "client/lobby/flow/lobby_screen_state.h"
#include "client/lobby/hangar/battle_button_state.h"
#include "client/lobby/main/squad_dialogs.h"
#include "shared/matchmaking/squads/i_squad_manager.h"

namespace Qel::Lumo::Client {

class EmptySquadProvider;
class GuiControllerAddSquadPlayerDialog;
class GuiControllerSquadInviteDialog;
class GuiControllerSquadWidget;
class IGoToMatchController;
class IGuiManager;
class ILockedContentManager;
class IPlayerManagerHighLevel;
class ITutorialLockedContentManager;
class IViewClientSquadService;
class FactionViewService;
class PlayersProvider;
class RecentTeammatesProvider;

/// Keeps the hangar's squad widget, the add-player dialog and the battle button in step with the squad manager, and
/// turns the widget's and the dialog's clicks into squad operations. It lasts the lobby's visit; the widget and the
/// drop-team overview's routines and subscriptions are handed to it while that overview is shown.
class SquadGuiWidgetsBehaviour final : public IInitializable, public IDisposable {
public:
    static constexpr int TeammatesForCheckOnline = 25;

    struct Services {
        ISquadManager& squadManager;
        PlayersProvider& playersProvider;
        RecentTeammatesProvider& recentTeammates;
        IPlayerManagerHighLevel& playerManager;
        IGuiManager& guiManager;
        ILockedContentManager& lockedContent;
        ITutorialLockedContentManager& tutorialLockedContent;
        EmptySquadProvider& emptySquadProvider;
    };

    explicit SquadGuiWidgetsBehaviour(Services services) : _services(services) {}

    void Initialize() override;
    void Dispose() override;

    void Construct(IProcessAggregator& processes, SubscribeAggregator& subscriptions,
                   GuiControllerSquadWidget& squadWidget);
    /// Forgets the widget, its dialog and the overview's aggregators once the overview has gone.
    void Release();
    void InitSquadWidget();
    void UpdateSquadWidget(bool withFriendsOnline);

    GameEvent<GameEventSimpleArg<BattleButtonState>> OnUpdateToBattleButton;
    GameEvent<GameEventSimpleArg<bool>> OnChangeActiveInvitePlayerDialog;

private:
    bool IsSquadsLocked() const;
    Engine::PlayerId LocalPlayerId() const;
    Shared::SquadView ShownSquad() const;
    void RefreshSquadInfo(const Shared::SquadView& squad);
    PlayerSquadStatus StatusOf(const Engine::PlayerId& playerId) const;
    BattleButtonState WorkOutBattleButtonState();
    void UpdatePlayerStatus(const Engine::PlayerId& playerId);
    void HandleDialogClosed();
    void OnLeave();
    void OnKick(const GameEventSimpleArg<Engine::PlayerId>& player);
    void OnInvite();
    /// Outside the overview there is nowhere to run them, and they are skipped.
    void Run(Routine routine);

    Routine OnlineFriendsProcess();
    Routine LeaveProcess();
    Routine KickProcess(Engine::PlayerId playerId);
    Routine OpenAddPlayerDialogProcess();
    Routine SearchProcess(std::string text);
    Routine InviteProcess(Engine::PlayerId playerId);

    Services _services;
    IProcessAggregator* _processes = nullptr;
    SubscribeAggregator* _hangarSubscriptions = nullptr;
    GuiControllerSquadWidget* _squadWidget = nullptr;
    std::shared_ptr<GuiControllerAddSquadPlayerDialog> _addSquadPlayerDialog;
    OrderedMap<Engine::PlayerId, Shared::SquadMember> _squadMembers;
    OrderedMap<Engine::PlayerId, Shared::SquadInviteOutcome> _squadOutcomeInvites;
    SubscribeAggregator _subscriptions;
    SubscribeAggregator _dialogSubscriptions;
};

class SquadIncomingInviteBehaviour;

/// Waits for an invitation to arrive.
class SquadIncomingInviteBehaviourWaitingInviteState final : public BaseLobbyState {
public:
    SquadIncomingInviteBehaviourWaitingInviteState(ApplicationContainer& app, DiContainer& lobby,
                                                   SquadIncomingInviteBehaviour& behaviour)
        : BaseLobbyState(app, lobby), _behaviour(behaviour) {}

private:
    void CustomEnter() override;

    SquadIncomingInviteBehaviour& _behaviour;
};

/// Shows the oldest invitation until it is answered or expires.
class SquadIncomingInviteBehaviourHandleInviteIncomeState final : public BaseLobbyState {
public:
    SquadIncomingInviteBehaviourHandleInviteIncomeState(ApplicationContainer& app, DiContainer& lobby,
                                                        SquadIncomingInviteBehaviour& behaviour,
                                                        IViewClientSquadService& squadService,
                                                        ILockedContentManager& lockedContent)
        : BaseLobbyState(app, lobby), _behaviour(behaviour), _squadService(squadService),
          _lockedContent(lockedContent) {}

private:
    void CustomEnter() override;
    void CustomExit() override;
    void Accept();
    void Decline();
    Routine AcceptProcess();

    SquadIncomingInviteBehaviour& _behaviour;
    IViewClientSquadService& _squadService;
    ILockedContentManager& _lockedContent;
    bool _inputBlock = false;
    Maybe<Shared::SquadInviteIncome> _squadInviteIncome;
};

/// Shows the invitations that other players send, one at a time and oldest first, and answers them as the player
/// chooses. Until squads are unlocked every invitation is declined unseen.
class SquadIncomingInviteBehaviour final : public IInitializable, public IDisposable {
public:
    SquadIncomingInviteBehaviour(ApplicationContainer& app, DiContainer& lobby, IGuiManager& guiManager,
                                 ISquadManager& squadManager, IViewClientSquadService& squadService,
                                 ILockedContentManager& lockedContent)
        : _app(app), _lobby(lobby), _guiManager(guiManager), _squadManager(squadManager), _squadService(squadService),
          _lockedContent(lockedContent) {}

    void Initialize() override;
    void Dispose() override;

private:
    friend SquadIncomingInviteBehaviourWaitingInviteState;
    friend SquadIncomingInviteBehaviourHandleInviteIncomeState;

    /// The oldest that has not expired, if any.
    Maybe<Shared::SquadInviteIncome> CurrentInvite();
    void CloseDialog();

    ApplicationContainer& _app;
    DiContainer& _lobby;
    IGuiManager& _guiManager;
    ISquadManager& _squadManager;
    IViewClientSquadService& _squadService;
    ILockedContentManager& _lockedContent;
    std::shared_ptr<GuiControllerSquadInviteDialog> _controller;
    std::unique_ptr<Fsm> _fsm;
    std::vector<Shared::SquadInviteIncome> _incomeInvites;
};

/// Every member's client, the leader's too, goes into matchmaking when the squad does, without the hangar's checks.
class SquadStartMatchMakingBehaviour final : public IInitializable, public IDisposable {
public:
    SquadStartMatchMakingBehaviour(IGoToMatchController& goToMatchController, ISquadManager& squadManager,
                                   FactionViewService& factionService)
        : _goToMatchController(goToMatchController), _squadManager(squadManager), _factionService(factionService) {}

    void Initialize() override;
    void Dispose() override { _subscriptions.Unsubscribe(); }

private:
    IGoToMatchController& _goToMatchController;
    ISquadManager& _squadManager;
    FactionViewService& _factionService;
    SubscribeAggregator _subscriptions;
};

} // namespace Qel::Lumo::Client
