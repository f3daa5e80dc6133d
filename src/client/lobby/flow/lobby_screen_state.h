#pragma once

#include <functional>
#include <vector>

#include "client/app/states/application_state.h"
#include "client/lobby/flow/lobby_fsm.h"

namespace Qel::Lumo::Client {

/// A screen state of the lobby's machine. It is made by the lobby with the application's container and the lobby's,
/// lives as long as one stay in the lobby, and leads to the others by id.
class BaseLobbyState : public BaseApplicationState {
protected:
    BaseLobbyState(ApplicationContainer& app, DiContainer& lobby) : BaseApplicationState(app), _lobby(lobby) {}

    /// The lobby's services, and through them the application's.
    DiContainer& Lobby() const { return _lobby; }
    template <class T>
    T& ResolveLobby() const {
        return _lobby.Resolve<T>();
    }

    LobbyFsm& LobbyMachine() const { return static_cast<LobbyFsm&>(Machine()); }
    void ChangeState(LobbyStateId id) const { LobbyMachine().ToState(id); }
    template <class TData>
    void ChangeState(LobbyStateId id, TData data) const {
        LobbyMachine().ToState(id, std::move(data));
    }
    using BaseApplicationState::ChangeState;

private:
    DiContainer& _lobby;
};

/// A lobby screen state that is handed something before it is entered.
template <class TData>
class BaseLobbyStateWithData : public BaseLobbyState, public IStateDataReceiver<TData> {
public:
    void SetStateData(TData data) final { StateData = std::move(data); }

protected:
    using BaseLobbyState::BaseLobbyState;

    TData StateData{};
};

/// One line of the lobby's list of screen states.
struct LobbyScreenStateRow {
    LobbyStateId id;
    std::function<void(LobbyFsm&, ApplicationContainer&, DiContainer&)> registerIn;
};

/// The row of a state that is made as `T(app, lobby)`, and then injected from the lobby when it asks.
template <class T>
LobbyScreenStateRow LobbyScreenState(LobbyStateId id) {
    return {id, [id](LobbyFsm& fsm, ApplicationContainer& app, DiContainer& lobby) {
                fsm.Register<T>(id, [&app, &lobby] {
                    auto state = std::make_shared<T>(app, lobby);
                    if constexpr (std::is_base_of_v<IInjectable, T>) {
                        static_cast<IInjectable&>(*state).Inject(lobby);
                    }
                    return state;
                });
            }};
}

/// The lobby's screen states in the order of registration.
const std::vector<LobbyScreenStateRow>& LobbyScreenStates();

/// The states that the lobby's machine may start in, by preference: the first that is registered wins.
inline constexpr LobbyStateId LobbyStartStates[] = {LobbyStateId::MigrationsState, LobbyStateId::MainScreenState};

} // namespace Qel::Lumo::Client
