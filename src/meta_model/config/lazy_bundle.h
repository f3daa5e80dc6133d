#pragma once

#include <vector>

#include "meta_engine/model/items.h"
#include "meta_model/namespaces.h"

namespace Qel::Lumo::Meta::Model {

/// A player item, or a bundle nested in one, that comes into being only when something is first written to it.
/// It holds a place rather than the data, so copies and separately made views always agree.
class LazyBundle final : public IBundleValueProvider {
public:
    /// `itemId` must be a symbol.
    LazyBundle(ItemsCollection items, ItemId itemId);
    LazyBundle(const LazyBundle& rootBundle, BundleKey rootBundleKey);

    const BundleValue* TryGet(const BundleKey& key) const override;
    void Set(const BundleKey& key, BundleValue value) const;
    /// Whether the key was there. An emptied item stays.
    bool Remove(const BundleKey& key) const;

private:
    Maybe<Bundle> FindBundle() const;

    ItemsCollection _items;
    ItemId _itemId;
    /// The keys that lead from the item to this bundle.
    std::vector<BundleKey> _path;
};

} // namespace Qel::Lumo::Meta::Model
