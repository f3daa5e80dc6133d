#pragma once

#include <stop_token>

#include "base/clock.h"
#include "client/app/states/application_state.h"
#include "client/lobby/flow/go_to_match.h"
#include "client/meta/match_making_service.h"
#include "meta_model/items/faction.h"
#include "shared/matchmaking/squads/i_squad_manager.h"

namespace Qel::Lumo::Client {

class IGuiControllerWaitPlayersScreen;
class IGuiViewController;
class LastBattleInfoProvider;
class LoadingState;
class LobbyFsm;

/// Asks for a battle: puts the player's side of it into `GameRoomInfo`.
class GoToMatchController final : public IGoToMatchController {
public:
    explicit GoToMatchController(ApplicationContainer& app) : _app(app) {}

    void StartBattle(Model::Faction faction, Maybe<SquadData> squadData = {}) override;

    GameEvent<> GoToMatchMakingRequested;

private:
    ApplicationContainer& _app;
};

/// Shows the wait screen until there is a battle, and completes `GameRoomInfo` with it. A player's first battles are
/// against bots in this process; later ones come from the matchmaker.
class BaseMatchMakingState : public BaseApplicationState {
public:
    /// Raised with the battle's scene.
    GameEvent<GameEventSimpleArg<std::string>> OnBattleRedirect;

protected:
    using BaseApplicationState::BaseApplicationState;

    void CustomEnter() override;
    void CustomExit() override;

    IGuiControllerWaitPlayersScreen& WaitScreen() const { return *_waitScreenControls; }

private:
    virtual std::string ResourceContext() const = 0;
    virtual void HandleExitRequested() = 0;

    Routine MatchMakingProcess();
    Routine BotsOnlyProcess();
    void TransferToGameServer(const MatchedGame& game, bool isBotsOnly);
    void ReportFailure(const std::exception_ptr& error);
    void Cancel();
    std::unique_ptr<Analytics::Client::IAnalyticsEventBuilder> CreateEventWithWaitTime(const std::string& name) const;

    /// The leagues' screen for a player with a division, the plain one otherwise.
    std::shared_ptr<IGuiViewController> _waitScreen;
    IGuiControllerWaitPlayersScreen* _waitScreenControls = nullptr;
    std::stop_source _cancellation;
    Stopwatch _sinceEntry;
};

/// Finds a battle for the last request, outside the lobby.
class BattleMatchMakingState final : public BaseMatchMakingState {
public:
    BattleMatchMakingState(ApplicationContainer& app, LoadingState& loadingState)
        : BaseMatchMakingState(app), _loadingState(loadingState) {}

private:
    void CustomEnter() override;
    std::string ResourceContext() const override;
    void HandleExitRequested() override;

    LoadingState& _loadingState;
};

/// Finds a battle for the lobby's battle button. Leaving it, or the squad's cancel, leads to the hangar.
class LobbyMatchMakingState final : public BaseMatchMakingState {
public:
    /// Without squads in the environment there is no squad manager to ask: the one there refuses everything.
    LobbyMatchMakingState(ApplicationContainer& app, LastBattleInfoProvider& lastBattle, ISquadManager* squads)
        : BaseMatchMakingState(app), _lastBattle(lastBattle), _squads(squads) {}

private:
    void CustomEnter() override;
    void CustomExit() override;
    std::string ResourceContext() const override;
    void HandleExitRequested() override;
    void ToHangar();

    LastBattleInfoProvider& _lastBattle;
    ISquadManager* _squads;
    SubscribeAggregator _lobbySubscriptions;
};

} // namespace Qel::Lumo::Client
