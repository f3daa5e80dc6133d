#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "meta_engine/model/bundle.h"
#include "meta_engine/model/game_config.h"
#include "meta_engine/model/snapshots.h"

namespace Qel::Meta::Engine {

/// A counter kept in a bundle.
class IntSequence {
public:
    IntSequence(const Bundle& bundle, BundleKey name, std::int32_t startValue = 1)
        : _bundle(bundle), _name(std::move(name)), _startValue(startValue) {}

    std::int32_t Next() const;

private:
    Bundle _bundle;
    BundleKey _name;
    std::int32_t _startValue;
};

/// One item of a player or character. Reads fall back to its blueprint; writes go to its own data.
/// This is a reference: copies are the same item.
class Item final : public IBundleValueProvider {
public:
    const ItemId& Id() const;
    /// None for a free-standing item, and when the configuration no longer holds the blueprint.
    const Maybe<Engine::Blueprint>& Blueprint() const;
    DateTime CreatedAt() const;

    /// The item's own values, without the blueprint's.
    const Bundle& Self() const;
    const BundleValue* TryGet(const BundleKey& key) const override;
    void Set(const BundleKey& key, BundleValue value) const { Self().Set(key, std::move(value)); }
    bool Remove(const BundleKey& key) const { return Self().Remove(key); }

    /// The item's own tags, then its blueprint's. Valid until a tag is added or removed.
    const TagSet& Tags() const;
    bool HasTag(const Tag& tag) const { return Tags().contains(tag); }
    void AddTag(const Tag& tag) const;
    /// A tag of the blueprint stays.
    void RemoveTag(const Tag& tag) const;

    ItemSnapshot CreateSnapshot() const;

    std::size_t GetHashCode() const { return Id().GetHashCode(); }
    /// Compares identity.
    bool operator==(const Item& other) const { return _state == other._state; }

private:
    friend class ItemsCollection;
    struct State;

    explicit Item(std::shared_ptr<State> state) : _state(std::move(state)) {}

    std::shared_ptr<State> _state;
};

/// The items of a player or character, indexed by id, blueprint and tag. This is a reference, like `Item`.
/// The lists that it returns are copies, so items may be made and removed while one is walked.
class ItemsCollection {
public:
    /// Binds itself and every restored item below `context`. `internals` is the owner's bundle, which keeps the
    /// counter.
    ItemsCollection(const EventsContext& context, const GameConfig& gameConfig, const Bundle& internals,
                    const ItemsCollectionSnapshot& itemsSnapshot);

    Item New() const;
    /// With a symbol id, which must be free.
    Item New(std::string_view id) const;
    Item NewFrom(const BlueprintId& blueprintId) const;
    /// With `check`, refuses a blueprint that the configuration does not hold.
    Item NewFrom(const Blueprint& blueprint, bool check = true) const;
    void Remove(const ItemId& id) const;

    Maybe<Item> FindById(const ItemId& id) const;
    std::vector<Item> FindByTag(const Tag& tag) const;
    std::vector<Item> FindByBlueprintId(const BlueprintId& id) const;

    ItemsCollectionSnapshot CreateSnapshot() const;

private:
    friend class Item;
    class Store;

    std::shared_ptr<Store> _store;
};

/// Items that hold a count serve as stacks.
namespace StackableItemExtentions {

inline constexpr std::string_view CountKey = "__count";

/// The count in the item's own data; 0 when there is none.
std::int32_t GetStackSize(const Item& item);
std::int32_t GetStackSize(const ItemSnapshot& item);

/// Adds `count`, which may be negative, to the stack; makes the item if there is none. Refuses an overflow.
Item GrantStackableItem(const ItemsCollection& items, std::string_view id, std::int32_t count);
Item GrantStackableItem(const ItemsCollection& items, const BlueprintId& id, std::int32_t count);

} // namespace StackableItemExtentions

} // namespace Qel::Meta::Engine
