#pragma once

#include <cstddef>

#include "base/hash.h"

namespace Qel::Meta::Engine {

/// A pair of bounds. It checks nothing: what the ends mean is up to its user.
template <class T>
struct Range {
    T From{};
    T To{};

    bool operator==(const Range&) const = default;
    std::size_t GetHashCode() const { return HashOf(From, To); }
};

} // namespace Qel::Meta::Engine
