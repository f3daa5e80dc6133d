#pragma once

#include <concepts>
#include <string>

#include "base/maybe.h"

namespace Qel::Lumo::Shared {

/// Whether a value is held that equals `test`, or that the predicate `test` accepts.
template <class T, class TTest>
bool Is(const Maybe<T>& maybe, const TTest& test) {
    if constexpr (std::predicate<const TTest&, const T&>) {
        return maybe && test(*maybe);
    } else {
        return maybe && test == *maybe;
    }
}

inline std::string OrEmpty(const Maybe<std::string>& maybe) {
    return maybe.GetOrElse("");
}

inline int OrZero(const Maybe<int>& maybe) {
    return maybe.GetOrElse(0);
}

// Optional bundle values, read as one kind. A value of a kind that does not convert throws.

template <class TBundleValue>
Maybe<std::string> MapAsString(const Maybe<TBundleValue>& maybe) {
    return maybe.Map(&TBundleValue::AsString);
}

template <class TBundleValue>
Maybe<bool> MapAsBool(const Maybe<TBundleValue>& maybe) {
    return maybe.Map(&TBundleValue::AsBool);
}

template <class TBundleValue>
Maybe<float> MapAsFloat(const Maybe<TBundleValue>& maybe) {
    return maybe.Map([](const TBundleValue& value) { return static_cast<float>(value.AsDouble()); });
}

template <class TBundleValue>
Maybe<int> MapAsInt(const Maybe<TBundleValue>& maybe) {
    return maybe.Map(&TBundleValue::AsInt);
}

} // namespace Qel::Lumo::Shared
