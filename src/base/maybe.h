/*
 * Wraps `std::optional` with checked access and with operations that pass absence along. The
 * unwrapping operators go through `Value` and its check, while the other members test `HasValue`
 * first and then read the value directly. Equality, hash and text form are defined here as well,
 * so that a `Maybe` can be compared, used as a hashed key and printed when its content can.
 */
#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "base/format.h"
#include "base/hash.h"

namespace Qel::inline Base {

[[noreturn]] void ThrowEmptyMaybe();

template <class T>
class Maybe;

// True only for the bare type: `const Maybe<int>` or a reference to it gives false, so strip those
// first.
template <class T>
inline constexpr bool IsMaybe = false;
template <class T>
inline constexpr bool IsMaybe<Maybe<T>> = true;

/// A value that may be absent. `{}` and `std::nullopt` are the absent one. Unwrapping that throws in every build.
template <class T>
class Maybe {
public:
    using value_type = T;

    constexpr Maybe() = default;
    constexpr Maybe(std::nullopt_t) {}
    constexpr Maybe(const T& value) : _value(value) {}
    constexpr Maybe(T&& value) : _value(std::move(value)) {}
    constexpr Maybe(const char* text)
        requires std::same_as<T, std::string>
        : _value(text) {}
    // Takes an `optional` of exactly `T`; one of another type does not convert.
    template <std::same_as<T> U>
    constexpr Maybe(std::optional<U> value) : _value(std::move(value)) {}

    static constexpr Maybe Some(T value) { return Maybe(std::move(value)); }
    static constexpr Maybe None() { return {}; }

    constexpr bool HasValue() const { return _value.has_value(); }
    constexpr explicit operator bool() const { return HasValue(); }

    constexpr const T& Value() const& { return Checked(_value); }
    constexpr T& Value() & { return Checked(_value); }
    // Returns by value, so that the result outlives the temporary it came from.
    constexpr T Value() && { return std::move(Checked(_value)); }
    constexpr const T& operator*() const& { return Value(); }
    constexpr T& operator*() & { return Value(); }
    // Inside the function `*this` is an lvalue, so `Value()` gives a reference, and without the
    // move the content would be copied.
    constexpr T operator*() && { return std::move(Value()); }
    constexpr const T* operator->() const { return &Value(); }
    constexpr T* operator->() { return &Value(); }

    bool TryGet(T& value) const {
        // When absent, this overwrites the caller's variable with `T{}`.
        value = GetOrElse(T{});
        return HasValue();
    }

    T GetOrElse(T fallback) const { return HasValue() ? *_value : std::move(fallback); }

    // A callable that converts to `T` is itself the fallback, as when `T` is a `std::function`.
    // For `bool` it is still called, since a lambda without captures would otherwise convert to
    // true.
    template <std::invocable Make>
        requires(!std::convertible_to<Make, T> || std::same_as<T, bool>)
    T GetOrElse(Make&& makeFallback) const {
        if (HasValue()) {
            return *_value;
        }
        return makeFallback();
    }

    template <class F>
    auto Map(F&& transform) const {
        using Result = Maybe<std::remove_cvref_t<std::invoke_result_t<F, const T&>>>;
        return HasValue() ? Result(std::invoke(transform, *_value)) : Result();
    }

    // `transform` returns a `Maybe` itself, which is handed on without a second layer.
    template <class F>
    auto FlatMap(F&& transform) const {
        using Result = std::remove_cvref_t<std::invoke_result_t<F, const T&>>;
        return HasValue() ? Result(std::invoke(transform, *_value)) : Result();
    }

    /// Runs `action` on the value, if there is one.
    template <class F>
    const Maybe& Just(F&& action) const {
        if (HasValue()) {
            std::invoke(action, *_value);
        }
        return *this;
    }

    /// A range of zero or one element.
    const T* begin() const { return HasValue() ? &*_value : nullptr; }
    const T* end() const { return HasValue() ? &*_value + 1 : nullptr; }

    bool operator==(const Maybe& other) const { return other.HasValue() ? Holds(*other._value) : !HasValue(); }

    // Restricted to exactly `T`, so that other operands, such as `std::nullopt`, convert to
    // `Maybe` and use the overload above.
    template <std::same_as<T> U>
    bool operator==(const U& value) const {
        return Holds(value);
    }

    std::int32_t GetHashCode() const {
        // The final bit flip keeps a content hash of 0 apart from the absent value: it gives 0 *
        // 397 ^ 1 = 1, not 0. A content hash of 5 gives 1985 ^ 1 = 1984.
        return HasValue() ? static_cast<std::int32_t>(std::hash<T>{}(*_value) * 397 ^ 1) : 0;
    }

    std::string ToString() const { return HasValue() ? Format("Some({0})", *_value) : "None()"; }

private:
    static constexpr auto& Checked(auto& value) {
        if (!value) {
            ThrowEmptyMaybe();
        }
        return *value;
    }

    /// NaN counts as equal to itself, so that an observed value does not appear to change for ever.
    bool Holds(const T& value) const {
        if constexpr (std::floating_point<T>) {
            if (HasValue() && value != value) {
                return *_value != *_value;
            }
        }
        return HasValue() && *_value == value;
    }

    std::optional<T> _value;
};

// Decays its argument, so `Some("ab")` holds a `const char*` and not a string.
template <class T>
Maybe<std::decay_t<T>> Some(T&& value) {
    return Maybe<std::decay_t<T>>(std::forward<T>(value));
}

template <class T>
Maybe<T> ToMaybe(std::optional<T> value) {
    return value;
}

/// A copy of what the map holds under `key`.
template <class Map, class Key>
Maybe<typename Map::mapped_type> FindBy(const Map& map, const Key& key) {
    if (const auto found = map.find(key); found != map.end()) {
        return found->second;
    }
    return {};
}

} // namespace Qel::inline Base
