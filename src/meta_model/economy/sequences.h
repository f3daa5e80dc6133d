#pragma once

#include <algorithm>
#include <vector>

#include "meta_engine/commons/ensure.h"
#include "meta_model/namespaces.h"

namespace Qel::Lumo::Meta::Model {

/// `transform` of each element, in order.
template <class TElements, class TTransform>
auto Mapped(const TElements& elements, TTransform transform) {
    std::vector<std::remove_cvref_t<std::invoke_result_t<TTransform, decltype(*std::begin(elements))>>> results;
    for (const auto& element : elements) {
        results.push_back(std::invoke(transform, element));
    }
    return results;
}

/// The element that `matches` takes, or null. A second match is a fault of the configuration.
template <class T, class TPredicate>
const T* FindSingle(const std::vector<T>& elements, TPredicate matches) {
    const auto found = std::ranges::find_if(elements, matches);
    if (found == elements.end()) {
        return nullptr;
    }
    Ensure::That(std::none_of(found + 1, elements.end(), matches), "Sequence contains more than one matching element");
    return &*found;
}

} // namespace Qel::Lumo::Meta::Model
