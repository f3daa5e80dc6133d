#pragma once

#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "meta_model/namespaces.h"

namespace Qel::Lumo::Meta::Model {

namespace CollectionCompanion {

template <class TItems, class TDestination>
void CopyTo(const TItems& items, TDestination& destination) {
    for (const auto& item : items) {
        if constexpr (requires { destination.push_back(item); }) {
            destination.push_back(item);
        } else {
            destination.insert(item);
        }
    }
}

/// The same items, each shown to `action` on its way.
template <class TItems, class TAction>
TItems PassTrough(TItems items, TAction&& action) {
    std::for_each(std::begin(items), std::end(items), action);
    return items;
}

/// The items without every occurrence of `subject`.
template <class TItems, class T>
std::vector<T> Except(const TItems& items, const T& subject) {
    std::vector<T> rest;
    std::remove_copy(std::begin(items), std::end(items), std::back_inserter(rest), subject);
    return rest;
}

} // namespace CollectionCompanion

namespace DictionaryUtils {

template <class TMap>
const TMap& Empty() {
    static const TMap empty;
    return empty;
}

template <class TMap>
void Add(TMap& lists, const typename TMap::key_type& key, typename TMap::mapped_type::value_type value) {
    lists[key].push_back(std::move(value));
}

template <class TMap>
void AddOrPlus(TMap& counts, const typename TMap::key_type& key, int value) {
    counts[key] += value;
}

} // namespace DictionaryUtils

/// The pieces of a list cell, trimmed. Empty pieces are dropped, but a piece of white space stays as an empty text.
std::vector<std::string> SplitList(std::string_view text, std::string_view separators = ",;");

} // namespace Qel::Lumo::Meta::Model
