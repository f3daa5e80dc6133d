#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "base/enum_names.h"
#include "base/signal.h"
#include "client/core/events/subscribe_aggregator.h"
#include "shared/foundation/routine.h"

namespace Qel::Lumo::Client::MiniFsm {

/// The name of a state: a text, or the name of an enumeration value.
struct StateId {
    StateId(std::string text) : name(std::move(text)) {}
    StateId(const char* text) : name(text) {}
    StateId(NamedEnum auto value) : name(EnumName(value)) {}

    std::string name;
};

/// Whether a leave action is for the named target, or for every other.
enum class FsmTransitionCondition : std::int32_t { InThisState, ButThisState };

/// An action that runs when a state is left for certain targets.
struct FsmTransitionSettings {
    std::string StateName;
    FsmTransitionCondition Condition = FsmTransitionCondition::InThisState;
    Action<> Handler;

    static FsmTransitionSettings GetInThisState(StateId state, Action<> handler);
    static FsmTransitionSettings GetButThisState(StateId state, Action<> handler);
};

/// The arguments of an event that asks for a state.
struct MiniStateEventArgs {
    std::string RequiredState;
};

/// One state of a mini state machine. What it subscribes through `Subscriptions` is dropped when it exits.
class FsmBaseState : protected EventBased {
public:
    virtual ~FsmBaseState() = default;

    /// Read once, when the state is registered.
    virtual std::vector<FsmTransitionSettings> GetTransitionActions() { return {}; }

    void Enter() { CustomEnter(); }
    Routine Execute() { return CustomExecute(); }
    void Exit();

    /// The machine switches inside this call.
    void ChangeState(const StateId& state) { OnChangeState.Raise(state); }

    using EventBased::Subscriptions;

    Signal<const StateId&> OnChangeState;

protected:
    virtual Routine CustomExecute() = 0;
    virtual void CustomEnter() {}
    virtual void CustomExit() {}
};

/// Makes a state's execute routine. It is kept for as long as that routine.
using ShortExecuteState = std::function<Routine(FsmBaseState& state)>;

/// A state made of up to three callbacks.
class FsmSimpleState final : public FsmBaseState {
public:
    FsmSimpleState(Action<> enterHandler, ShortExecuteState executeProcess, Action<> exitHandler);

private:
    Routine CustomExecute() override;
    void CustomEnter() override;
    void CustomExit() override;

    Action<> _enterHandler;
    ShortExecuteState _executeProcess;
    Action<> _exitHandler;
};

/// A state that works on its owner's data.
template <class TContext>
class FsmContextedBaseState : public FsmBaseState {
public:
    explicit FsmContextedBaseState(TContext& context) : _context(context) {}

    TContext& Context() const { return _context; }

private:
    TContext& _context;
};

/// A reason to go from one state to another.
class ICondition {
public:
    ICondition(StateId from, StateId to) : _fromState(std::move(from.name)), _toState(std::move(to.name)) {}
    virtual ~ICondition() = default;

    const std::string& FromState() const { return _fromState; }
    const std::string& ToState() const { return _toState; }

    /// Asked once a frame while the source state runs.
    virtual bool IsMatch() = 0;
    /// Fires if it matches.
    void Check();

    Signal<ICondition&> IsMatched;

protected:
    void FireIsMatched() { IsMatched.Raise(*this); }

private:
    std::string _fromState;
    std::string _toState;
};

using Condition = std::function<bool()>;

/// Matches while a predicate holds.
class SimpleCondition final : public ICondition {
public:
    SimpleCondition(Condition condition, StateId from, StateId to)
        : ICondition(std::move(from), std::move(to)), _condition(std::move(condition)) {}

    bool IsMatch() override { return _condition(); }

private:
    Condition _condition;
};

/// Fires on every dispatch of an event.
class EventCondition final : public ICondition {
public:
    template <class TArgs>
    EventCondition(StateId from, StateId to, GameEvent<TArgs>& event) : ICondition(std::move(from), std::move(to)) {
        _subscription.ListenEvent(event, [this] { FireIsMatched(); });
    }

    bool IsMatch() override { return false; }

private:
    SubscribeAggregator _subscription;
};

} // namespace Qel::Lumo::Client::MiniFsm
