/*
 * Pairs each of a player's items with the description of its blueprint, giving a view whose level
 * comes from the item's upgrade history. A collection fills its list through `Load` for items that
 * exist already and through `Create` for new ones; both need a description and throw without one.
 * `Create` and `Remove` change the items collection and the list together, so that the two agree.
 */
#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "meta_engine/commons/ensure.h"
#include "meta_engine/model/items.h"
#include "meta_model/economy/rentable_item.h"
#include "meta_model/items/descriptions.h"

namespace Qel::Lumo::Meta::Model {

/// A robot or weapon that a player holds. This is a view of the player's item: copies are the same robot or weapon,
/// and each keeps its description alive.
class UpgradableItem : public IRentableItem {
public:
    const ItemId& Id() const { return _item.Id(); }
    const Item& BackedItem() const final { return _item; }
    const ItemDescription& Description() const { return *_description; }
    const Maybe<Model::Faction>& Faction() const { return _description->Faction; }

    const Model::UpgradableTrait& UpgradableTrait() const { return _upgradableTrait; }
    int Level() const { return _upgradableTrait.Level(); }
    /// The value in the blueprint, before any upgrade.
    Maybe<BundleValue> TryGetOriginValueParameter(const BundleKey& parameterKey) const {
        return _description->TryGetCustomParameter(parameterKey);
    }

    virtual ~UpgradableItem() = default;

protected:
    // `description` must not be null, since its `Progression` is addressed here. The trait's
    // pointer leads to that part but shares ownership of the whole description, so it keeps all of
    // it alive.
    UpgradableItem(const Item& item, const std::shared_ptr<const ItemDescription>& description, bool readonly)
        : _item(item), _description(description),
          _upgradableTrait(item, {description, &description->Progression}, readonly) {}
    // Protected, so that code outside can't copy an item through the base and lose its derived
    // part.
    UpgradableItem(const UpgradableItem&) = default;
    UpgradableItem& operator=(const UpgradableItem&) = default;

private:
    Item _item;
    std::shared_ptr<const ItemDescription> _description;
    Model::UpgradableTrait _upgradableTrait;
};

/// What the collections of a player's robots and weapons share. It enumerates them in the order they were acquired.
template <class TItem, class TDescription>
class OwnedItems {
public:
    // Adding or removing an item can invalidate these iterators.
    auto begin() const { return _owned.cbegin(); }
    auto end() const { return _owned.cend(); }
    std::size_t size() const { return _owned.size(); }

    void Remove(const TItem& owned) {
        // A copy, because `owned` may be an element of `_owned`, which the erase below overwrites
        // or destroys.
        const ItemId id = owned.Id();
        _items.Remove(id);
        std::erase_if(_owned, [&id](const TItem& other) { return other.Id() == id; });
    }

protected:
    /// `kind` begins messages. `descriptions` must outlive the collection.
    OwnedItems(std::string_view kind, ItemsCollection items, const DescriptionsById<TDescription>& descriptions,
               bool readonly)
        : _kind(kind), _items(std::move(items)), _descriptions(descriptions), _readonly(readonly) {}

    void Load(const Item& item) { _owned.emplace_back(item, DescriptionOf(item.Blueprint()->Id()), _readonly); }

    TItem Create(const BlueprintId& descriptionId) {
        Ensure::That(!_readonly, "Can't mutate readonly player");
        // Looked up before `NewFrom` runs, so that an unknown blueprint throws before an item is
        // made from it.
        const auto& description = DescriptionOf(descriptionId);
        return _owned.emplace_back(TItem::Init(_items.NewFrom(descriptionId), description));
    }

    Maybe<TItem> Find(const ItemId& id) const {
        const auto found = std::ranges::find(_owned, id, &TItem::Id);
        return found == _owned.end() ? Maybe<TItem>() : *found;
    }

    std::vector<TItem> Of(Faction faction) const {
        std::vector<TItem> found;
        std::ranges::copy_if(_owned, std::back_inserter(found),
                             [faction](const TItem& owned) { return owned.Faction() == faction; });
        return found;
    }

private:
    const std::shared_ptr<const TDescription>& DescriptionOf(const BlueprintId& id) const {
        if (const auto* description = _descriptions.Find(id)) {
            return *description;
        }
        throw InvalidOperationException(Format("{0} description not found: {1}", _kind, id));
    }

    // Doesn't own its text, which must outlive the collection, as a string literal does.
    std::string_view _kind;
    ItemsCollection _items;
    const DescriptionsById<TDescription>& _descriptions;
    bool _readonly;
    std::vector<TItem> _owned;
};

} // namespace Qel::Lumo::Meta::Model
