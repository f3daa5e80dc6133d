#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "base/maybe.h"
#include "client/core/events/game_event.h"

namespace Qel::Lumo::Client {

/// Whether assigning the value that is already there counts as a change.
enum class TypeDispatchEventMode : std::int32_t { Always, ValueChange };

/// Equality as observers need it: NaN equals itself, vectors have no tolerance, and values that cannot be compared
/// differ.
template <class T>
bool IsSameValue(const T& a, const T& b) {
    if constexpr (std::floating_point<T>) {
        return a == b || (a != a && b != b);
    } else if constexpr (IsMaybe<T>) {
        return a && b ? IsSameValue(*a, *b) : !a && !b;
    } else if constexpr (requires { a.x, a.y, a.z; } && sizeof(T) == 3 * sizeof(float)) {
        return IsSameValue(a.x, b.x) && IsSameValue(a.y, b.y) && IsSameValue(a.z, b.z);
    } else if constexpr (requires { a.x, a.y; } && sizeof(T) == 2 * sizeof(float)) {
        return IsSameValue(a.x, b.x) && IsSameValue(a.y, b.y);
    } else if constexpr (std::equality_comparable<T>) {
        return a == b;
    } else {
        return false;
    }
}

/// A value that views can follow. Assigning allocates nothing. A handler may assign again: the remaining handlers of
/// the outer dispatch then see the newer value.
template <class T>
class NotifierProperty {
public:
    using Comparer = std::function<bool(const T& newValue, const T& current)>;

    NotifierProperty() : NotifierProperty(T()) {}
    explicit NotifierProperty(TypeDispatchEventMode mode) : NotifierProperty(T(), mode) {}
    explicit NotifierProperty(T value, TypeDispatchEventMode mode = TypeDispatchEventMode::ValueChange,
                              Action<> onChangeAction = {}, Comparer comparer = {})
        : _args(std::make_shared<GenericEventArg<T>>(std::move(value))), _dispatchEventMode(mode),
          _onChangeAction(std::move(onChangeAction)), _comparer(std::move(comparer)) {}

    /// Dispatches in the name of its owner instead of its own.
    void SetSender(Sender sender) { _sender = sender; }

    const T& Value() const { return _args->Value; }
    const T& Get() const { return Value(); }
    void SetValue(T value) { Set(std::move(value)); }

    /// Most assignments repeat the value, so that check stays at the caller and the change is made out of line.
    void Set(T value) {
        if (_dispatchEventMode == TypeDispatchEventMode::ValueChange &&
            (_comparer ? _comparer(value, Value()) : IsSameValue(value, Value()))) {
            return;
        }
        Change(std::move(value));
    }

    std::string ToString() const {
        if constexpr (requires { Value().get() == nullptr; } || std::is_pointer_v<T>) {
            return Value() ? ToText(Value()) : "NULL value";
        } else {
            return ToText(Value());
        }
    }

    /// Listening does not change the property, so a read-only one can be followed too.
    mutable GameEvent<GenericEventArg<T>> OnValueChanged;

private:
    [[gnu::noinline]] void Change(T value) {
        // Copies, because a handler may destroy this property.
        const auto args = _args;
        const auto onChangeAction = _onChangeAction;
        args->Value = std::move(value);
        OnValueChanged.Dispatch(_sender, *args);
        if (onChangeAction) {
            onChangeAction();
        }
    }

    std::shared_ptr<GenericEventArg<T>> _args;
    TypeDispatchEventMode _dispatchEventMode;
    Action<> _onChangeAction;
    Comparer _comparer;
    Sender _sender = this;
};

} // namespace Qel::Lumo::Client
