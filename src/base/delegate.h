/*
 * Wraps a function, lambda or bound method behind one shared, type-erased target, which calls go
 * through. Comparison looks first at whether two delegates share a target, then asks the targets
 * themselves, which only compare equal for function pointers and bound methods. An empty delegate
 * has no target, tests false and throws when called.
 */
#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "base/exceptions.h"

namespace Qel::inline Base {

template <class Signature>
class Delegate;

/// A callback that can be compared. `{this, &Hud::OnDamage}` equals any delegate of the same object and method, and a
/// function equals itself; a lambda equals only copies of the delegate made from it.
template <class R, class... Args>
class Delegate<R(Args...)> {
public:
    Delegate() = default;
    Delegate(std::nullptr_t) {}

    // Stores the bare pointer without owning the object, which must therefore outlive every call.
    template <class Object, class Method>
        requires std::is_member_function_pointer_v<Method>
    Delegate(Object* object, Method method) : Delegate(BoundMethod<Object, Method>{object, method}) {}

    // Excludes the delegate itself, or copying a non-const one would pick this constructor and
    // wrap it in another target.
    template <class F>
        requires(!std::same_as<std::decay_t<F>, Delegate> && std::is_invocable_r_v<R, std::decay_t<F>&, Args...>)
    Delegate(F&& function) {
        if constexpr (std::same_as<std::decay_t<F>, std::function<R(Args...)>>) {
            // An empty `std::function` leaves the delegate empty too, so that the test for a
            // callback stays truthful.
            if (!function) {
                return;
            }
        }
        _target =
            std::shared_ptr<ITarget>(static_cast<ITarget*>(new Target<std::decay_t<F>>(std::forward<F>(function))));
    }

    explicit operator bool() const { return _target != nullptr; }

    /// The callback may overwrite or destroy this delegate while it runs.
    R operator()(Args... arguments) const {
        // This second owner keeps the target alive until `Invoke` returns.
        const auto target = _target;
        if (!target) {
            throw NullReferenceException("An empty delegate was called.");
        }
        return target->Invoke(std::forward<Args>(arguments)...);
    }

    bool operator==(const Delegate& other) const {
        // A shared target covers copies, and also two empty delegates.
        return _target == other._target || (_target && other._target && _target->Equals(*other._target));
    }

private:
    template <class Object, class Method>
    struct BoundMethod {
        using ComparesByValue = void;

        Object* object;
        Method method;

        R operator()(Args... arguments) const {
            // The cast also lets a method that returns a value serve a `void` delegate.
            return static_cast<R>((object->*method)(std::forward<Args>(arguments)...));
        }
        bool operator==(const BoundMethod&) const = default;
    };

    struct ITarget {
        virtual ~ITarget() = default;
        virtual R Invoke(Args... arguments) = 0;
        virtual bool Equals(const ITarget& other) const = 0;
    };

    template <class F>
    struct Target final : ITarget {
        explicit Target(F callable) : function(std::move(callable)) {}

        R Invoke(Args... arguments) override { return static_cast<R>(function(std::forward<Args>(arguments)...)); }

        bool Equals(const ITarget& other) const override {
            if constexpr (std::is_pointer_v<F> || requires { typename F::ComparesByValue; }) {
                // Null when the other target holds a different type, which makes the two unequal.
                const auto* twin = dynamic_cast<const Target*>(&other);
                return twin && twin->function == function;
            } else {
                return false;
            }
        }

        F function;
    };

    // Copies share this, so state that a callable changes is seen by all of them.
    std::shared_ptr<ITarget> _target;
};

template <class... Args>
using Action = Delegate<void(Args...)>;

} // namespace Qel::inline Base
