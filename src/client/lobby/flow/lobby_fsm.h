#pragma once

#include <map>

#include "base/maybe.h"
#include "client/core/state_machine.h"
#include "client/screens/lobby_state_ids.h"

namespace Qel::Lumo::Client {

/// The lobby's screen state machine. Besides by class, its states are reached by id, so that a screen's state
/// can lead to any other without knowing its class. A state's class name must be its id's name.
class LobbyFsm final : public Fsm {
public:
    using Fsm::ToState;

    /// The state is made when it is first needed.
    template <class T>
    void Register(LobbyStateId id, std::function<std::shared_ptr<T>()> factory) {
        RegistryState<T>(std::move(factory));
        Remember(id, typeid(T));
    }

    /// A state made already.
    template <class T>
    T& Register(LobbyStateId id, std::shared_ptr<T> state) {
        T& registered = RegistryState(std::move(state));
        Remember(id, typeid(T));
        return registered;
    }

    bool Has(LobbyStateId id) const { return _types.contains(id); }
    /// Throws for a state that is not registered.
    const std::type_info& TypeOf(LobbyStateId id) const;
    /// None when no state is current, or the current one has no id.
    Maybe<LobbyStateId> CurrentId() const;

    /// Exits the current state, even if it is this one, and enters it.
    void ToState(LobbyStateId id) { ToState(TypeOf(id)); }
    /// The state must take this kind of data.
    template <class TData>
    void ToState(LobbyStateId id, TData data) {
        ToStateWithData(TypeOf(id), std::move(data));
    }

private:
    void Remember(LobbyStateId id, const std::type_info& type);

    std::map<LobbyStateId, const std::type_info*> _types;
};

} // namespace Qel::Lumo::Client
