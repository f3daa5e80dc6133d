#pragma once

#include <memory>
#include <unordered_map>

#include "meta_engine/model/wire/records.h"
#include "meta_engine/server/player_session.h"
#include "meta_engine/server/rpc_router.h"

namespace Qel::Meta::Engine {

/// Asks the repository for its newest configuration every time.
class RepositoryGameConfigCache final : public IGameConfigCache {
public:
    explicit RepositoryGameConfigCache(IGameConfigRepository& repository) : _repository(repository) {}

    Versioned<GameConfig> GetCachedConfig() override;
    Versioned<GameConfig> Invalidate() override { return GetCachedConfig(); }

private:
    IGameConfigRepository& _repository;
};

/// Runs each function at once, on the caller's thread.
class ImmediateWorkQueue final : public IWorkQueue {
    void Submit(Work work) override;
};

/// What the gateway inside the game and the one behind a socket have in common: the players' sessions, and the
/// answers about players, commands, transactions and the whole configuration. One thread at a time.
class MetaServer {
public:
    MetaServer(std::shared_ptr<const MetaRules> rules, MetaRepositories repositories,
               PlayerSessionOptions options = {});
    MetaServer(const MetaServer&) = delete;
    MetaServer& operator=(const MetaServer&) = delete;

    const MetaRepositories& Repositories() const { return _repositories; }

    /// Where a gateway adds its own answers, and finds all of them.
    RpcRouter& Router() { return _router; }

    /// Started on first use, and kept until it is ended.
    PlayerSession& Session(const PlayerId& playerId);
    void EndSession(const PlayerId& playerId) { _sessions.erase(playerId); }

    /// The form that travels in chunks.
    Bytes CompressedConfig(Version version) const;

private:
    void AddAnswers();
    GameConfigDto ConfigDto(Version version) const;

    const std::shared_ptr<const MetaRules> _rules;
    const MetaRepositories _repositories;
    RepositoryGameConfigCache _gameConfigCache;
    DefaultPlayerNameGenerator _playerNameGenerator;
    SingleScriptEnginePool _scriptEnginePool;
    ImmediateWorkQueue _saveSnapshotsQueue;
    const PlayerSessionServices _services;
    std::unordered_map<PlayerId, PlayerSession> _sessions;
    RpcRouter _router;
};

} // namespace Qel::Meta::Engine
