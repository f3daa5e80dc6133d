#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "meta_engine/commons/buffers.h"
#include "meta_engine/commons/work_queue.h"
#include "meta_engine/server/meta_rules.h"
#include "meta_engine/server/persistence/repositories.h"
#include "meta_engine/server/player_names.h"

namespace Qel::Meta::Engine {

/// Where sessions get the configuration.
class IGameConfigCache {
public:
    virtual ~IGameConfigCache() = default;

    virtual Versioned<GameConfig> GetCachedConfig() = 0;
    /// Reloads, and returns the newest one.
    virtual Versioned<GameConfig> Invalidate() = 0;
};

/// The transaction ids that clients choose, and those of the battle servers, which a client learns when it joins a
/// battle. They are kept apart, so that no client can take an id that a battle's report will use.
namespace TransactionIds {

/// Of an id that a client chooses, in bytes.
constexpr std::size_t MaxClientLength = 64;

/// The id as a client gave it. Throws `ArgumentException` unless it is 1 to `MaxClientLength` printed ASCII
/// characters, outside the battle servers' space.
TransactionId OfClient(std::string_view id);

/// Where a battle server's id is stored: in a space that no client id reaches.
TransactionId OfGameServer(const TransactionId& id);

} // namespace TransactionIds

struct PlayerSessionOptions {
    /// A snapshot is stored when a committed version is a multiple of this.
    int SavePlayerSnapshotStep = 10;
    /// Whether each operation moves the player on to a newer configuration, rather than only a restore from storage.
    bool InvalidateGameConfig = false;
    /// Of a player's snapshot, and of each transaction, as MessagePack: an operation that would make either longer
    /// fails. Far below what the store and the clients read back (`MaxMessageLength`), so that a save always loads.
    std::size_t MaxRecordLength = 4 * Sizes::MB;
};

/// What all sessions of a server share. It outlives them.
struct PlayerSessionServices {
    const MetaRules& Rules;
    std::shared_ptr<IPlayersRepository> Players;
    IGameConfigCache& GameConfigCache;
    IPlayerNameGenerator& PlayerNameGenerator;
    IScriptEnginePool& ScriptEnginePool;
    IWorkQueue& SaveSnapshotsQueue;
    PlayerSessionOptions Options;
};

/// Runs the operations of one player, one at a time. Each either commits its events as one transaction under the
/// next version, or leaves no trace. When sessions race for a player, the loser's commit fails and it reads anew.
class PlayerSession {
public:
    /// Restores the player, if it is stored.
    PlayerSession(Engine::PlayerId playerId, const PlayerSessionServices& services);

    const Engine::PlayerId& PlayerId() const { return _playerId; }
    bool IsExistPlayer() const { return _lastSnapshot.HasValue(); }

    /// Creates the player when there is none. Hooks run, so this may commit.
    Versioned<PlayerSnapshot> GetPlayer(OperationSource operationSource);

    /// An id that is stored already is answered from its transaction, and nothing is executed. The id of a battle
    /// server is kept apart from those of clients (`TransactionIds`).
    CommandResult ExecuteCommand(OperationSource operationSource, const TransactionId& transactionId,
                                 const AnyCommand& command);

    /// As a client asks: for its own command, or else for what a battle server stored under that id.
    CommandResult GetTransaction(const TransactionId& transactionId) const;
    Maybe<CommandResult> FindTransaction(const TransactionId& transactionId) const;

    PlayerPublicProfile GetPlayerPublicProfile();

    /// Deletes the stored player; the next `GetPlayer` creates it anew.
    void WipeProgress();

private:
    /// A writable player, with the values that last as long as it stays loaded.
    struct LoadedPlayer {
        Player player;
        PlayerSessionData data;
        /// No less than the length of `_lastSnapshot` as MessagePack; none until a snapshot of it has been packed.
        Maybe<std::size_t> savedLengthBound;
    };

    void RestorePlayer();
    Versioned<GameConfig> ConfigFor(Version playerConfigVersion) const;
    /// Returns whether the player is new, which it is until its creation has been committed.
    bool LoadPlayer();
    void CreatePlayer(Context& context) const;

    CommandResult RunUnitOfWork(OperationSource operationSource, const TransactionId& transactionId,
                                std::string_view operationName, const std::function<void(Context&)>& operation);
    CommandResult SaveChanges(const Context& context, std::string_view operationName);
    Maybe<CommandResult> FindStored(const TransactionId& storedId) const;
    /// Throws unless the store can take both and read them back. Returns a bound of the length of `next`.
    std::size_t RequireStorable(const Transaction& transaction, const Versioned<PlayerSnapshot>& next) const;
    void Rollback(bool restoreFromDb);

    const Engine::PlayerId _playerId;
    const PlayerSessionServices& _services;
    const std::unique_ptr<IPlayerPublicProfileBuilder> _publicProfileBuilder;

    Versioned<GameConfig> _lastGameConfig;
    /// The last committed state, or version 0 of a player that is being created.
    Maybe<Versioned<PlayerSnapshot>> _lastSnapshot;
    Maybe<LoadedPlayer> _loaded;
};

} // namespace Qel::Meta::Engine
