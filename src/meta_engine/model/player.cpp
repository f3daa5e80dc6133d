/*
 * Rebuilds a live player from a snapshot plus later events, and takes snapshots of it again. The
 * name and the wallet live in the internals bundle, while characters and items have collections of
 * their own, all tied to one registry. The versions of a persisted player are read from its newest
 * part without rebuilding it.
 */
#include "meta_engine/model/player.h"

namespace Qel::Meta::Engine {
namespace {

constexpr std::string_view GlobalsPath = "__internals";

}

// Members are initialized in the order of their declaration: `_registry` and `_internals` must
// stay ahead of the collections and the wallet, which are built from them. The replay comes last,
// when the snapshot's state is in place.
Player::Player(PlayerId id, Versioned<Engine::GameConfig> gameConfig, std::shared_ptr<EventsRegistry> registry,
               const PlayerSnapshot& snapshot, std::span<const EventEnvelope> events)
    : _id(std::move(id)), _gameConfig(std::move(gameConfig)), _registry(std::move(registry)),
      _internals(
          Bundle::Restore(EventsContext::Root(_registry), EventPathPart::ValueOf(GlobalsPath), snapshot.Internals)),
      _characters(EventsContext::Root(_registry), _gameConfig.Value, _internals, snapshot.Characters),
      _items(EventsContext::Root(_registry), _gameConfig.Value, _internals, snapshot.Items), _wallet(_internals) {
    _registry->ReplayAll(events);
}

Player Player::ReadOnly(const PlayerSnapshot& snapshot, Versioned<Engine::GameConfig> gameConfig) {
    return {snapshot.Id, std::move(gameConfig), std::make_shared<EventsRegistry>(true), snapshot};
}

bool Player::IsPlayerNameSet() const {
    return _internals.Contains(PlayerSnapshot::PlayerNameKey);
}

std::string Player::Name() const {
    return _internals.Get(PlayerSnapshot::PlayerNameKey).AsString();
}

void Player::SetName(std::string_view name) const {
    _internals.Set(PlayerSnapshot::PlayerNameKey, Ensure::NotBlank(name, "value"));
}

PlayerSnapshot Player::CreateSnapshot() const {
    return {_id, _gameConfig.Version, _internals.CreateSnapshot(), _characters.CreateSnapshot(),
            _items.CreateSnapshot()};
}

Version PersistedPlayer::GameConfigVersion() const {
    return Snapshot && Transactions.empty() ? Snapshot->Value.GameConfigVersion
                                            : GetLastTransaction().GameConfigVersion;
}

// With a snapshot of version 7 and transactions of versions 8 and 9 this gives 9; with the
// snapshot alone, 7. With neither it throws.
Version PersistedPlayer::PlayerVersion() const {
    return Snapshot && Transactions.empty() ? Snapshot->Version : GetLastTransaction().PlayerVersion;
}

const Transaction& PersistedPlayer::GetLastTransaction() const {
    Ensure::That(!Transactions.empty(), "Persisted player has no transactions");
    return Transactions.back();
}

} // namespace Qel::Meta::Engine
