#pragma once

#include <utility>
#include <vector>

#include "meta_engine/model/player.h"
#include "meta_model/namespaces.h"

namespace Qel::Lumo::Meta::Model {

/// The player's item of that id. A missing one is made, unless the view is read-only.
inline Maybe<Item> FindOrCreateItem(const Player& player, const ItemId& id, bool readonly) {
    const auto item = player.Items().FindById(id);
    return item || readonly ? item : player.Items().New(id.AsString());
}

/// Leaves out a value that readers assume anyway.
template <class T>
void SetUnless(const Bundle& bundle, const BundleKey& key, const T& value, const T& assumed) {
    if (value != assumed) {
        bundle.Set(key, value);
    }
}

/// A list in its stored form: `write` of each element, under the keys 0, 1, 2...
template <class TElements, class TWrite>
BundleSnapshot ToIndexedBundle(const TElements& elements, TWrite write) {
    BundleTable table;
    for (const auto& element : elements) {
        table.Add(static_cast<int>(table.size()), write(element));
    }
    return BundleSnapshot(std::move(table));
}

/// Reads such a list back, when its elements are bundles.
template <class TRead>
auto FromIndexedBundle(const BundleSnapshot& list, TRead read) {
    std::vector<std::invoke_result_t<TRead, BundleSnapshot>> elements;
    for (int index = 0; index < list.Size(); ++index) {
        elements.push_back(read(list / index));
    }
    return elements;
}

} // namespace Qel::Lumo::Meta::Model
