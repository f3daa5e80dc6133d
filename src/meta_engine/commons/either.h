/*
 * Holds one of two values in a variant whose sides are told apart by index, not by type, so both
 * sides may have the same type. The constructors and named factories choose the index and `IsLeft`
 * reads it back. When the other side is held, the `TryGet` methods return null and the `Get`
 * methods throw through `Ensure`.
 */
#pragma once

#include <concepts>
#include <cstddef>
#include <utility>
#include <variant>

#include "base/hash.h"
#include "meta_engine/commons/ensure.h"

namespace Qel::Meta::Engine {

/// Exactly one of two values. A default-made union is a right one.
template <class TLeft, class TRight>
class Either {
public:
    Either() = default;
    // With equal types both converting constructors would have the same signature, so both drop
    // out and only `Left` and `Right` can say which side is meant.
    Either(TLeft left)
        requires(!std::same_as<TLeft, TRight>)
        : _value(std::in_place_index<LeftIndex>, std::move(left)) {}
    Either(TRight right)
        requires(!std::same_as<TRight, TLeft>)
        : _value(std::in_place_index<RightIndex>, std::move(right)) {}

    static Either Left(TLeft left) { return Either(std::in_place_index<LeftIndex>, std::move(left)); }
    static Either Right(TRight right) { return Either(std::in_place_index<RightIndex>, std::move(right)); }

    bool IsLeft() const { return _value.index() == LeftIndex; }

    /// Null when the other side is held.
    const TLeft* TryGetLeft() const { return std::get_if<LeftIndex>(&_value); }
    const TRight* TryGetRight() const { return std::get_if<RightIndex>(&_value); }

    const TLeft& GetLeft() const {
        Ensure::That(IsLeft(), "Left value is not set.");
        return *TryGetLeft();
    }

    const TRight& GetRight() const {
        Ensure::That(!IsLeft(), "Right value is not set.");
        return *TryGetRight();
    }

    // The variant compares its index first, so a left 5 and a right 5 differ.
    bool operator==(const Either&) const = default;
    std::size_t GetHashCode() const { return HashOf(_value); }

private:
    // Must stay 0 and match the order in `_value`: a default-made variant holds its first
    // alternative.
    static constexpr std::size_t RightIndex = 0;
    static constexpr std::size_t LeftIndex = 1;

    template <std::size_t Index, class T>
    Either(std::in_place_index_t<Index> side, T&& value) : _value(side, std::forward<T>(value)) {}

    std::variant<TRight, TLeft> _value;
};

} // namespace Qel::Meta::Engine
