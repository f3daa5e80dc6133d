#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "meta_engine/model/items.h"

namespace Qel::Meta::Engine {

/// One of a player's characters, with data and items of its own. This is a reference: copies are the same character.
class Character final : public IBundleValueProvider {
public:
    /// Binds the character's data and items below `parent`.
    Character(const GameConfig& gameConfig, const EventsContext& parent, const CharacterSnapshot& snapshot);

    const CharacterId& Id() const { return _id; }
    DateTime CreatedAt() const { return _createdAt; }
    const ItemsCollection& Items() const { return _items; }

    /// Empty when it was never set.
    std::string Name() const;
    void SetName(std::string_view name) const;

    const BundleValue* TryGet(const BundleKey& key) const override { return _data.TryGet(key); }
    void Set(const BundleKey& key, BundleValue value) const { _data.Set(key, std::move(value)); }

    CharacterSnapshot CreateSnapshot() const;

private:
    CharacterId _id;
    DateTime _createdAt;
    Bundle _data;
    ItemsCollection _items;
};

/// A player's characters, which are never removed. This is a reference, like `Character`.
class CharactersCollection {
public:
    CharactersCollection(const EventsContext& context, const GameConfig& gameConfig, const Bundle& internals,
                         const CharactersCollectionSnapshot& charactersSnapshot);

    int Count() const;
    Character New(std::string_view name) const;
    /// With a symbol id, which must be free.
    Character New(std::string_view id, std::string_view name) const;
    Maybe<Character> FindBy(const CharacterId& id) const;

    CharactersCollectionSnapshot CreateSnapshot() const;

private:
    class Store;

    std::shared_ptr<Store> _store;
};

} // namespace Qel::Meta::Engine
