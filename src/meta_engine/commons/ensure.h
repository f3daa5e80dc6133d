#pragma once

#include <iterator>
#include <string>
#include <string_view>
#include <utility>

#include "base/exceptions.h"

/// The meta engine's guards. Each returns what it tested, so that it can wrap an initialiser.
namespace Qel::Meta::Engine::Ensure {

template <class TPointer>
TPointer NotNull(TPointer&& value, std::string_view message) {
    if (!value) {
        throw NullReferenceException(std::string(message));
    }
    return std::forward<TPointer>(value);
}

/// Refuses a text that is empty or white space only.
std::string NotBlank(std::string_view value, std::string_view message);

template <class TCollection>
TCollection NotEmpty(TCollection&& collection, std::string_view paramName) {
    if (std::empty(collection)) {
        throw ArgumentException("Value is null or empty (Parameter '" + std::string(paramName) + "')");
    }
    return std::forward<TCollection>(collection);
}

void That(bool condition, std::string_view message);

} // namespace Qel::Meta::Engine::Ensure
