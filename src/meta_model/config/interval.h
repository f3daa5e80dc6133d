#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "base/exceptions.h"
#include "base/maybe.h"
#include "meta_model/namespaces.h"

namespace Qel::inline Base {
class Random;
}

namespace Qel::Lumo::Meta::Model {

/// A range that includes its ends. An absent end leaves that side unbounded.
template <class T>
struct Interval {
    Maybe<T> Left;
    Maybe<T> Right;

    bool OpenLeft() const { return !Left; }
    bool OpenRight() const { return !Right; }
    bool Open() const { return OpenLeft() && OpenRight(); }
    bool Closed() const { return !OpenLeft() && !OpenRight(); }

    bool Contains(const T& value) const { return !(Left && value < *Left) && !(Right && *Right < value); }

    /// Touching ends count.
    bool Intersects(const Interval& other) const {
        return (Open() && other.Open()) || ContainsAnEndOf(other) || other.ContainsAnEndOf(*this);
    }

    bool ContainsAnEndOf(const Interval& other) const {
        return (other.Left && Contains(*other.Left)) || (other.Right && Contains(*other.Right));
    }

    bool operator==(const Interval&) const = default;
};

/// A uniform draw from the interval, ends included. `min` and `max` stand in for absent ends.
int Rnd(const Interval<int>& interval, Random& rnd, int min, int max);

namespace MaybeExtensions {

/// Absent for a blank text; otherwise the text as it stands.
Maybe<std::string> AsMaybe(std::string_view text);

template <class T>
T Get(Maybe<T> maybe) {
    if (!maybe) {
        throw InvalidOperationException("Expected that value exist but None was found.");
    }
    return *std::move(maybe);
}

} // namespace MaybeExtensions

} // namespace Qel::Lumo::Meta::Model
