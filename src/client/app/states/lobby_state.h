#pragma once

#include "client/app/states/loading_state.h"

namespace Qel::Lumo::Client {

class LobbyContainer;
class MetaDeveloperConsoleContext;
class ScreensCheats;
class LobbyFsm;
class LobbyMatchMakingState;

/// The lobby, between battles: entered from the load of "LobbyScene" and its three additive scenes. Each stay
/// builds the lobby's container and screen state machine anew, and a battle request ends it with the battle's load.
class LobbyState final : public BaseApplicationState, public IRequiredLoading {
public:
    static constexpr const char* SceneName = "LobbyScene";
    /// The resource contexts of the lobby.
    static const std::vector<std::string> RequiredContexts;

    LobbyState(ApplicationContainer& app, LoadingState& loadingState);
    ~LobbyState() override;

    /// Null while the lobby is not entered, or its entry has not got that far.
    LobbyFsm* Fsm() const;
    LobbyContainer* Container() const { return _container.get(); }

    LoadingSteps GetUnloadSteps() override;
    LoadingSteps GetStepsBeforeSceneActivation() override;
    LoadingSteps GetStepsAfterSceneActivation() override;

private:
    void CustomEnter() override;
    void CustomExit() override;

    Routine EnterLobby();
    void RegisterScreenStates();
    void StartScreens();
    void HandOverToMatchMaking();
    void LoadBattle(const std::string& sceneName);

    LoadingState& _loadingState;
    SubscribeAggregator _subscriptions;
    std::shared_ptr<LobbyContainer> _container;
    std::unique_ptr<MetaDeveloperConsoleContext> _metaConsole;
    std::unique_ptr<ScreensCheats> _screensCheats;
    LobbyMatchMakingState* _matchMaking = nullptr;
    bool _listensToRedirect = false;
    bool _wasVisited = false;
};

/// Loads the lobby: the way from start-up, and back from a battle or a cancelled next battle. A quick start is one
/// battle, so coming back from it quits.
void GoToLobby(Fsm& workingMachine, ApplicationContainer& app);

} // namespace Qel::Lumo::Client
