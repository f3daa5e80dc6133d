/*
 * Gives defined results to arithmetic that C++ leaves undefined at its edges. Conversions from
 * reals stop at the integer's limits, the checked operations throw, and `WrappingAdd` wraps
 * around. The functions that round to an `int` round first and then go through `SaturatingCast`.
 */
#pragma once

#include <cmath>
#include <concepts>
#include <limits>
#include <type_traits>

#include "base/exceptions.h"

namespace Qel::inline Base {

/// Truncates towards zero and stops at the limits of `Integer`; NaN gives 0.
template <std::integral Integer = int, std::floating_point Real>
constexpr Integer SaturatingCast(Real value) {
    using Limits = std::numeric_limits<Integer>;
    if (value != value) {
        return 0;
    }
    if (value <= static_cast<Real>(Limits::min())) {
        return Limits::min();
    }
    // As a float, the largest `int` rounds up to 2147483648, which the cast could not hold, so
    // equality must count as too large.
    return value >= static_cast<Real>(Limits::max()) ? Limits::max() : static_cast<Integer>(value);
}

/// Rounds halves to the even neighbour.
template <std::floating_point Real>
Real Round(Real value) {
    // Relies on the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
    return std::nearbyint(value);
}

inline double Round(double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    // With two decimals, 0.125 scales to 12.5, rounds to 12 and gives 0.12.
    return Round(value * scale) / scale;
}

int RoundToInt(std::floating_point auto value) {
    return SaturatingCast(Round(value));
}

int FloorToInt(std::floating_point auto value) {
    return SaturatingCast(std::floor(value));
}

int CeilToInt(std::floating_point auto value) {
    return SaturatingCast(std::ceil(value));
}

/// Integer division that throws where the processor would trap.
template <std::integral T>
T CheckedDivide(T dividend, std::type_identity_t<T> divisor) {
    if (divisor == 0) {
        throw DivideByZeroException("Attempted to divide by zero.");
    }
    // The smallest `int` divided by -1 would be 2147483648, one above the largest.
    if (std::is_signed_v<T> && divisor == T(-1) && dividend == std::numeric_limits<T>::min()) {
        throw OverflowException("Arithmetic operation resulted in an overflow.");
    }
    return static_cast<T>(dividend / divisor);
}

template <std::integral T>
T CheckedRemainder(T dividend, std::type_identity_t<T> divisor) {
    // Takes the dividend's sign: for -7 and 3 the quotient is -2, leaving -1.
    return static_cast<T>(dividend - CheckedDivide(dividend, divisor) * divisor);
}

template <std::integral T>
T CheckedAdd(T a, std::type_identity_t<T> b) {
    T sum;
    if (__builtin_add_overflow(a, b, &sum)) {
        throw OverflowException("Arithmetic operation resulted in an overflow.");
    }
    return sum;
}

/// For seeds and hashes, which are meant to wrap.
template <std::integral T>
constexpr T WrappingAdd(T a, std::type_identity_t<T> b) {
    // Adds as unsigned, where overflow is defined.
    return static_cast<T>(static_cast<std::make_unsigned_t<T>>(a) + static_cast<std::make_unsigned_t<T>>(b));
}

} // namespace Qel::inline Base
