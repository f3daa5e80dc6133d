#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "meta_engine/model/characters.h"
#include "meta_engine/model/events_registry.h"
#include "meta_engine/model/items.h"
#include "meta_engine/model/snapshots.h"
#include "meta_engine/model/wallet.h"

namespace Qel::Meta::Engine {

/// The persistent player. Every change to it becomes an event in its registry. One thread at a time.
/// This is a reference: copies are the same player, and keep it alive.
class Player {
public:
    /// The player of `snapshot` (by default a new, empty one) after `events`, which are not recorded.
    Player(PlayerId id, Versioned<Engine::GameConfig> gameConfig, std::shared_ptr<EventsRegistry> registry,
           const PlayerSnapshot& snapshot = {}, std::span<const EventEnvelope> events = {});

    /// A view of `snapshot` that refuses every change with "Model is readonly".
    static Player ReadOnly(const PlayerSnapshot& snapshot, Versioned<Engine::GameConfig> gameConfig);

    const PlayerId& Id() const { return _id; }
    const Versioned<Engine::GameConfig>& GameConfig() const { return _gameConfig; }
    const CharactersCollection& Characters() const { return _characters; }
    const ItemsCollection& Items() const { return _items; }
    const Engine::Wallet& Wallet() const { return _wallet; }
    EventsRegistry& Registry() const { return *_registry; }

    bool IsPlayerNameSet() const;
    /// Throws when no name is set.
    std::string Name() const;
    void SetName(std::string_view name) const;

    PlayerSnapshot CreateSnapshot() const;

private:
    PlayerId _id;
    Versioned<Engine::GameConfig> _gameConfig;
    std::shared_ptr<EventsRegistry> _registry;
    Bundle _internals;
    CharactersCollection _characters;
    ItemsCollection _items;
    Engine::Wallet _wallet;
};

/// What a repository holds of a player: its last stored snapshot, if any, and the transactions after it, oldest first.
struct PersistedPlayer {
    Maybe<Versioned<PlayerSnapshot>> Snapshot;
    std::vector<Transaction> Transactions;

    Version GameConfigVersion() const;
    Version PlayerVersion() const;
    const Transaction& GetLastTransaction() const;
};

} // namespace Qel::Meta::Engine
