/*
 * Carries the outcome of an attempt as a value, and adds numbers through a common interface. A Try
 * wraps an Either with the error on the left and the value on the right, so the filled side is the
 * only record of success. Reading the other side throws, so callers check IsSuccess first.
 */
#pragma once

#include <cstdint>
#include <type_traits>
#include <utility>

#include "base/numbers.h"
#include "meta_engine/commons/either.h"
#include "meta_engine/commons/unit.h"
#include "shared/foundation/lumo_exception.h"

namespace Qel::Lumo::Shared {

using Qel::Meta::Engine::Either;
using Qel::Meta::Engine::Unit;

/// The value of an attempt, or the reason it failed.
template <class TValue, class TError>
class [[nodiscard]] Try {
public:
    static Try Success(TValue value) { return Try(Outcome::Right(std::move(value))); }
    static Try Fail(TError error) { return Try(Outcome::Left(std::move(error))); }

    bool IsSuccess() const { return !_outcome.IsLeft(); }

    const TValue& Value() const {
        if (!IsSuccess()) {
            throw LumoException("Can't get value from failed attempt.");
        }
        return _outcome.GetRight();
    }

    const TError& Error() const {
        if (IsSuccess()) {
            throw LumoException("Can't get error from success attempt.");
        }
        return _outcome.GetLeft();
    }

private:
    using Outcome = Either<TError, TValue>;

    // Private, so a Try is made only by Success or Fail. They name the side, which keeps the two
    // apart even when TValue and TError are the same type.
    explicit Try(Outcome outcome) : _outcome(std::move(outcome)) {}

    Outcome _outcome;
};

/// A way to accumulate values of `T`.
template <class T>
class IMonoid {
public:
    virtual ~IMonoid() = default;
    virtual T Identity() const = 0;
    virtual T Combine(T x, T y) const = 0;
};

namespace Sum {

/// Addition. Integers wrap on overflow.
template <class T>
class SumMonoid final : public IMonoid<T> {
public:
    // The start value of a fold: combining it with x gives x, and a fold over nothing yields it.
    T Identity() const override { return 0; }

    T Combine(T x, T y) const override {
        if constexpr (std::is_integral_v<T>) {
            // A plain + would be undefined when signed integers overflow; here INT32_MAX + 1
            // becomes INT32_MIN.
            return WrappingAdd(x, y);
        } else {
            return x + y;
        }
    }
};

inline const SumMonoid<std::int32_t> OfInt{};
inline const SumMonoid<std::uint32_t> OfUInt{};
inline const SumMonoid<float> OfFloat{};

} // namespace Sum

} // namespace Qel::Lumo::Shared
