#pragma once

#include <functional>
#include <memory>
#include <string_view>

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

struct PlayerSessionOptions {
    /// A snapshot is stored when a committed version is a multiple of this.
    int SavePlayerSnapshotStep = 10;
    /// Whether each operation moves the player on to a newer configuration, rather than only a restore from storage.
    bool InvalidateGameConfig = false;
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

    /// An id that is stored already is answered from its transaction, and nothing is executed.
    CommandResult ExecuteCommand(OperationSource operationSource, const TransactionId& transactionId,
                                 const AnyCommand& command);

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
    };

    void RestorePlayer();
    Versioned<GameConfig> ConfigFor(Version playerConfigVersion) const;
    /// Returns whether the player is new, which it is until its creation has been committed.
    bool LoadPlayer();
    void CreatePlayer(Context& context) const;

    CommandResult RunUnitOfWork(OperationSource operationSource, const TransactionId& transactionId,
                                std::string_view operationName, const std::function<void(Context&)>& operation);
    CommandResult SaveChanges(const Context& context, std::string_view operationName);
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
