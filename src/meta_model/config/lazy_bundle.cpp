/*
 * Looks up the item by id and follows the path of keys anew on each call, with no bundle kept in
 * between. Reading and removing share FindBundle and do nothing when the place is absent; writing
 * goes its own way, since it may have to create the item.
 */
#include "meta_model/config/lazy_bundle.h"

namespace Qel::Lumo::Meta::Model {

LazyBundle::LazyBundle(ItemsCollection items, ItemId itemId) : _items(std::move(items)), _itemId(std::move(itemId)) {}

// Copies the parent's place and adds one key, so a view of a view has a path of two.
LazyBundle::LazyBundle(const LazyBundle& rootBundle, BundleKey rootBundleKey) : LazyBundle(rootBundle) {
    _path.push_back(std::move(rootBundleKey));
}

const BundleValue* LazyBundle::TryGet(const BundleKey& key) const {
    const auto bundle = FindBundle();
    return bundle ? bundle->TryGet(key) : nullptr;
}

void LazyBundle::Set(const BundleKey& key, BundleValue value) const {
    const auto item = _items.FindById(_itemId);
    Bundle bundle = (item ? *item : _items.New(_itemId.AsString())).Self();
    for (const BundleKey& step : _path) {
        bundle = bundle / step;
    }
    bundle.Set(key, std::move(value));
}

bool LazyBundle::Remove(const BundleKey& key) const {
    const auto bundle = FindBundle();
    return bundle && bundle->Remove(key);
}

Maybe<Bundle> LazyBundle::FindBundle() const {
    Maybe<Bundle> bundle = _items.FindById(_itemId).Map(&Item::Self);
    // Stops at the first step that leads nowhere, with an empty result.
    for (auto step = _path.begin(); bundle && step != _path.end(); ++step) {
        bundle = bundle->TryGetAsBundle(*step);
    }
    return bundle;
}

} // namespace Qel::Lumo::Meta::Model
