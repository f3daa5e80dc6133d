#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/exceptions.h"
#include "base/maybe.h"

// Everyday chores over any range, read-only or not.
namespace Qel::Lumo::Shared {

template <class TRange>
using ElementOf = std::remove_cvref_t<decltype(*std::begin(std::declval<const TRange&>()))>;

namespace Predicates {

inline constexpr auto True = [](const auto&) { return true; };
inline constexpr auto False = [](const auto&) { return false; };

} // namespace Predicates

template <class TRange, class TPredicate = decltype(Predicates::True)>
Maybe<ElementOf<TRange>> FirstOrNone(const TRange& collection, TPredicate predicate = {}) {
    for (const auto& element : collection) {
        if (predicate(element)) {
            return element;
        }
    }
    return {};
}

template <class TRange, class TAction>
void ForEach(TRange&& collection, TAction action) {
    for (auto&& element : collection) {
        action(element);
    }
}

template <class TRange>
bool IsEmpty(const TRange& collection) {
    return std::empty(collection);
}

template <class TRange>
bool IsNullOrEmpty(const Maybe<TRange>& collection) {
    return !collection.HasValue() || IsEmpty(*collection);
}

/// -1 when the predicate accepts no element.
template <class TRange, class TPredicate>
int FindIndex(const TRange& collection, TPredicate predicate) {
    const auto found = std::find_if(std::begin(collection), std::end(collection), predicate);
    return found == std::end(collection) ? -1 : static_cast<int>(std::distance(std::begin(collection), found));
}

/// -1 when the element is missing.
template <class TRange, class T>
int IndexOf(const TRange& collection, const T& elementToFind) {
    return FindIndex(collection, [&](const auto& element) { return element == elementToFind; });
}

/// Same members in any order. Meant for sets and dictionaries: duplicates are not counted.
template <class TRange>
bool IsEqualByValue(const TRange& self, const TRange& other) {
    return std::size(self) == std::size(other) &&
           std::all_of(std::begin(self), std::end(self), [&](const auto& one) { return IndexOf(other, one) >= 0; });
}

template <class TDictionary, class TKey>
auto GetOrNone(const TDictionary& dictionary, const TKey& key) {
    return FindBy(dictionary, key);
}

/// The last element stands for every index past the end.
template <class TRange>
Maybe<ElementOf<TRange>> GetByIndexOrLastOptional(const TRange& array, int index) {
    if (std::empty(array)) {
        return {};
    }
    return At(array, std::min<long long>(index, std::ssize(array) - 1));
}

/// Positions between the old end and `index` are filled with default values.
template <class T>
void ReplaceOrExtend(std::vector<T>& list, int index, std::type_identity_t<T> item) {
    if (index < 0) {
        throw ArgumentOutOfRangeException("Index must not be negative.");
    }
    const auto position = static_cast<std::size_t>(index);
    list.resize(std::max(list.size(), position + 1));
    list[position] = std::move(item);
}

/// Copies `items` into a list that the caller reuses, so that a loop over it may change the source.
template <class TRange, class T>
std::vector<T>& IterateOver(TRange&& items, std::vector<T>& destination, bool clearBefore = false) {
    if (clearBefore) {
        destination.clear();
    }
    for (auto&& item : items) {
        destination.push_back(item);
    }
    return destination;
}

/// The lazy sequence that `Enumerate` gives. It refers to a named range and owns a temporary one.
template <class TRange>
class Enumerated {
    using Source = decltype(std::begin(std::declval<TRange&>()));

public:
    struct Item {
        decltype(*std::declval<Source>()) value;
        int index;
    };

    struct Iterator {
        Item operator*() const { return {*source, index}; }
        bool operator==(const Source& end) const { return source == end; }

        void operator++() {
            ++source;
            ++index;
        }

        Source source;
        int index = 0;
    };

    explicit Enumerated(TRange&& range) : _range(std::forward<TRange>(range)) {}

    Iterator begin() { return {std::begin(_range)}; }
    Source end() { return std::end(_range); }

private:
    TRange _range;
};

/// Pairs each element with its position: `for (auto [value, index] : Enumerate(list))`.
template <class TRange>
Enumerated<TRange> Enumerate(TRange&& collection) {
    return Enumerated<TRange>(std::forward<TRange>(collection));
}

} // namespace Qel::Lumo::Shared
