#pragma once

#include <functional>
#include <map>
#include <typeindex>

#include "client/core/events/subscribe_aggregator.h"
#include "shared/namespaces.h"

namespace Qel::Lumo::Client {

class Fsm;

/// One state of an `Fsm`. It keeps its fields from one visit to the next.
class IState {
public:
    virtual ~IState() = default;
    virtual void SetFsm(Fsm& fsm) = 0;
    virtual void Enter() = 0;
    virtual void Exit() = 0;
};

/// A state that is handed something before it is entered.
template <class TData>
class IStateDataReceiver {
public:
    virtual ~IStateDataReceiver() = default;
    virtual void SetStateData(TData data) = 0;
};

/// A class's name without its namespace.
std::string ShortNameOf(const std::type_info& type);

/// The application's state machine, with one state of each class. A switch runs inside the call that asks for it, also
/// from a state's own `Enter`, and catches nothing. States live as long as the machine.
class Fsm {
public:
    Fsm() = default;
    Fsm(const Fsm&) = delete;
    Fsm& operator=(const Fsm&) = delete;
    ~Fsm();

    /// Raised with the state that is about to be entered.
    GameEvent<GameEventSimpleArg<IState*>> OnIntentEnterState;

    template <class T>
    T& RegistryState(std::shared_ptr<T> state) {
        Register(typeid(T), [state] { return state; });
        return static_cast<T&>(StateOf(typeid(T)));
    }
    /// The state is made when it is first needed.
    template <class T>
    void RegistryState(std::type_identity_t<std::function<std::shared_ptr<T>()>> factory) {
        Register(typeid(T), std::move(factory));
    }

    /// Exits the current state, even if it is of this class, and enters the new one.
    void ToState(const std::type_info& state) { Switch(state, {}); }
    template <class T>
    void ToState() {
        ToState(typeid(T));
    }
    template <class T, class TData>
    void ToState(TData data) {
        IStateDataReceiver<TData>& receiver = static_cast<T&>(StateOf(typeid(T)));
        Switch(typeid(T), [&] { receiver.SetStateData(std::move(data)); });
    }
    /// The same for a state known only by its class at run time; it must take this kind of data.
    template <class TData>
    void ToStateWithData(const std::type_info& state, TData data) {
        auto& receiver = dynamic_cast<IStateDataReceiver<TData>&>(StateOf(state));
        Switch(state, [&] { receiver.SetStateData(std::move(data)); });
    }
    /// Exits the current state and enters none.
    void Stop();

    /// Null when there is none.
    IState* Current() const { return _current; }
    /// Throws for a class that is not registered.
    IState& StateOf(const std::type_info& type);

private:
    struct Entry {
        std::function<std::shared_ptr<IState>()> factory;
        IState* state = nullptr;
    };

    void Register(const std::type_info& type, std::function<std::shared_ptr<IState>()> factory);
    void Switch(const std::type_info& state, const std::function<void()>& beforeEnter);

    std::map<std::type_index, Entry> _registry;
    std::vector<std::shared_ptr<IState>> _made;
    IState* _current = nullptr;
};

/// A state with hooks, whose subscriptions end with each visit.
class BaseState : public IState {
public:
    void SetFsm(Fsm& fsm) final { _fsm = &fsm; }
    void Enter() final;
    void Exit() final;

    std::string StateName() const { return ShortNameOf(typeid(*this)); }

protected:
    virtual void BeforeCustomEnter() {}
    virtual void CustomEnter() {}
    virtual void PostCustomEnter() {}
    virtual void CustomExit() {}
    virtual void PostCustomExit() {}

    Fsm& Machine() const { return *_fsm; }
    template <class T, class... TData>
    void ChangeState(TData... data) {
        _fsm->ToState<T>(std::move(data)...);
    }

    SubscribeAggregator& Subscriptions() { return _subscriptions; }

private:
    Fsm* _fsm = nullptr;
    SubscribeAggregator _subscriptions;
};

} // namespace Qel::Lumo::Client
