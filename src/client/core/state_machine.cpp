/*
 * Moves the application from state to state: the old one exits, the new one is found or made,
 * receives its data, is announced and then enters. `_registry` maps each class to its factory,
 * while `_made` owns the states in the order of their making.
 */
#include "client/core/state_machine.h"

#include "platform/scene/ref.h"
#include "shared/foundation/log.h"

namespace Qel::Lumo::Client {
namespace {

const Logger Log("Qel.Lumo.Client.SceneManagement.Fsm");

}

// Asked in every frame, mostly of the same state, and spelling a name out costs some 3,000 instructions.
std::string ShortNameOf(const std::type_info& type) {
    thread_local const std::type_info* last = nullptr;
    thread_local std::string lastName;
    if (last == nullptr || *last != type) {
        const std::string name = ReadableName(type);
        // "A::B::Menu" gives "Menu". Without a colon, `rfind` returns `npos`, and adding 1 wraps
        // to 0, which keeps the whole name.
        lastName = name.substr(name.rfind(':') + 1);
        last = &type;
    }
    return lastName;
}

Fsm::~Fsm() {
    // A state may use those that were made before it.
    _registry.clear();
    // A vector does not promise to destroy its elements from last to first, hence the loop. The
    // registry goes first because a factory may hold a `shared_ptr` to its state and keep it
    // alive.
    while (!_made.empty()) {
        _made.pop_back();
    }
}

void Fsm::Stop() {
    if (_current != nullptr) {
        Log.Debug("FSM exit state: {0}", ShortNameOf(typeid(*_current)));
        _current->Exit();
        _current = nullptr;
    }
}

IState& Fsm::StateOf(const std::type_info& type) {
    const auto found = _registry.find(type);
    if (found == _registry.end()) {
        throw KeyNotFoundException(Format("The state {0} is not registered", ShortNameOf(type)));
    }
    Entry& entry = found->second;
    if (entry.state == nullptr) {
        // The factory finishes before its state is appended, so states that it asks for come
        // earlier in `_made` and are destroyed later.
        entry.state = _made.emplace_back(entry.factory()).get();
        entry.state->SetFsm(*this);
    }
    return *entry.state;
}

void Fsm::Register(const std::type_info& type, std::function<std::shared_ptr<IState>()> factory) {
    if (!_registry.try_emplace(type, Entry{std::move(factory)}).second) {
        throw ArgumentException(Format("The state {0} is registered already", ShortNameOf(type)));
    }
}

void Fsm::Switch(const std::type_info& state, const std::function<void()>& beforeEnter) {
    // Exits before the lookup, so an unregistered class throws with no state current.
    Stop();
    Log.Debug("FSM enter state: {0}", ShortNameOf(state));
    _current = &StateOf(state);
    if (beforeEnter) {
        beforeEnter();
    }
    OnIntentEnterState.Dispatch(this, _current);
    _current->Enter();
}

void BaseState::Enter() {
    BeforeCustomEnter();
    CustomEnter();
    PostCustomEnter();
}

void BaseState::Exit() {
    CustomExit();
    PostCustomExit();
    // Comes last, so subscriptions still work during both exit hooks.
    _subscriptions.Unsubscribe();
}

} // namespace Qel::Lumo::Client
