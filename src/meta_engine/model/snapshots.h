#pragma once

#include <memory>
#include <string>
#include <vector>

#include "meta_engine/model/bundle.h"
#include "meta_engine/model/ids.h"
#include "meta_engine/model/version.h"
#include "meta_engine/model/wallet.h"

namespace Qel::Meta::Engine {

/// An immutable list of snapshots with distinct ids. Copies share it.
template <class TSnapshot>
class CollectionSnapshot {
public:
    using Id = decltype(TSnapshot::Id);

    CollectionSnapshot() = default;
    /// Refuses two snapshots with one id.
    explicit CollectionSnapshot(std::vector<TSnapshot> members);
    static CollectionSnapshot Empty() { return {}; }

    int Count() const { return static_cast<int>(Members().size()); }
    Maybe<TSnapshot> FindBy(const Id& id) const;
    std::string ToString() const;

    auto begin() const { return Members().begin(); }
    auto end() const { return Members().end(); }

private:
    struct Content;

    const std::vector<TSnapshot>& Members() const;

    std::shared_ptr<const Content> _content;
};

/// The state of one item. `Data` holds only the item's own values, not its blueprint's.
struct ItemSnapshot {
    ItemId Id;
    DateTime CreatedAt;
    Maybe<Engine::BlueprintId> BlueprintId;
    BundleSnapshot Data;

    const IBundleValueProvider& Self() const { return Data; }
};

using ItemsCollectionSnapshot = CollectionSnapshot<ItemSnapshot>;

/// The state of one character.
struct CharacterSnapshot {
    CharacterId Id;
    DateTime CreatedAt;
    BundleSnapshot Data;
    ItemsCollectionSnapshot Items;

    static constexpr std::string_view NameKey = "__name";

    std::string Name() const { return Data.Get(NameKey).AsString(); }
    BundleValue operator[](const BundleKey& key) const { return Data.Get(key); }
};

using CharactersCollectionSnapshot = CollectionSnapshot<CharacterSnapshot>;

/// The state of a player: the form in which it is stored, sent and shared between threads. Cheap to copy.
struct PlayerSnapshot {
    PlayerId Id;
    /// The version of the configuration under which the snapshot was taken.
    Version GameConfigVersion;
    BundleSnapshot Internals;
    CharactersCollectionSnapshot Characters;
    ItemsCollectionSnapshot Items;

    static constexpr std::string_view PlayerNameKey = "player_name";

    /// Throws when the player has no name yet.
    std::string Name() const { return Internals.Get(PlayerNameKey).AsString(); }
    Maybe<std::string> NameOpt() const { return Internals.FindAsString(PlayerNameKey); }
    /// A wallet over a private copy: changing it does not change the snapshot.
    Engine::Wallet Wallet() const { return Engine::Wallet(Bundle(Internals)); }
};

} // namespace Qel::Meta::Engine
