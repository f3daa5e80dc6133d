/*
 * Keeps a player and the game configuration that the player needs in step with the server, and
 * logs in again when the connection is gone. Login leads to SyncPlayer, which fetches the player,
 * loads the configuration version it names and stores both together; commands then apply their
 * results to that stored player. A configuration comes from the cache or is downloaded in chunks,
 * which are saved as they arrive so that a broken download can go on later. The mutex guards the
 * login factors, the configuration and the tail of the load queue, and is not held across an
 * await.
 */
#include "meta_engine/gateway_client/client/player_manager.h"

#include "meta_engine/gateway_client/protocol/msg_pack_serializer.h"
#include "meta_engine/model/wire/converters.h"

namespace Qel::Meta::Engine {
namespace {

constexpr int MaxConfigLoadAttempts = 5;

/// A place in the queue of configuration loads. The next load goes on when this dies.
class LoadTurn {
public:
    LoadTurn(std::mutex& mutex, Task<>& lastInQueue) {
        const std::scoped_lock lock(mutex);
        // Each load leaves its own end as the new tail and waits for the old one. With loads A, B
        // and C, B waits for A and C for B.
        _previous = std::exchange(lastInQueue, _finished.GetTask());
    }
    LoadTurn(const LoadTurn&) = delete;
    LoadTurn& operator=(const LoadTurn&) = delete;
    // Runs when the load fails too, so an error does not block the loads behind it.
    ~LoadTurn() { _finished.TrySetResult(); }

    const Task<>& Begun() const { return _previous; }

private:
    TaskSource<> _finished;
    Task<> _previous;
};

// A count of 3 is complete once chunks 0, 1 and 2 are there.
bool IsComplete(const StoredChunks& download) {
    return std::ssize(download.Chunks) >= download.ChunksCount;
}

Bytes SpliceChunks(const std::vector<Bytes>& chunks) {
    Bytes whole;
    for (const Bytes& chunk : chunks) {
        whole.insert(whole.end(), chunk.begin(), chunk.end());
    }
    return whole;
}

} // namespace

PlayerManager::PlayerManager(GatewayClient& client, IGatewayClientConfigCache& configCache)
    : _client(client), _configCache(configCache), _player([&client] { return client.Player.Get(); }) {}

Task<PlayerSnapshot> PlayerManager::Auth(AuthFactors authFactors) {
    co_await Authorize(std::move(authFactors));
    co_return co_await SyncPlayer();
}

Task<bool> PlayerManager::Bind(AuthFactors authFactors) {
    co_await ConnectIfRequired();
    co_return (co_await _client.Player.Bind(std::move(authFactors))).IsSuccess;
}

Task<> PlayerManager::Reconnect() {
    // Read before the connection is checked, so this fails if nobody has logged in yet, even when
    // connected.
    const AuthFactors factors = UsedFactors();
    if (!_client.Connected()) {
        co_await Auth(factors);
    }
}

Task<PlayerSnapshot> PlayerManager::Get(bool forceSync) {
    // Without `forceSync` the answer is the stored player, and the server is not asked.
    if (!forceSync) {
        co_return _player.GetPlayer();
    }
    co_await ReconnectIfRequired();
    co_return co_await SyncPlayer();
}

Versioned<GameConfig> PlayerManager::GetConfig() const {
    const std::scoped_lock lock(_mutex);
    return _config;
}

Task<PlayerSnapshot> PlayerManager::ExecuteCommand(AnyCommand command, Maybe<TransactionId> transactionId) {
    co_await ReconnectIfRequired();
    CommandResult result = co_await _client.Player.ExecuteCommand(std::move(command), std::move(transactionId));
    co_return co_await _player.ApplyCommandResult(std::move(result));
}

Task<Maybe<CommandResult>> PlayerManager::FindTransaction(TransactionId transactionId) {
    co_await ReconnectIfRequired();
    co_return co_await _client.Player.FindTransaction(std::move(transactionId));
}

Task<PlayerSnapshot> PlayerManager::Apply(TransactionId transactionId) {
    co_await ReconnectIfRequired();
    CommandResult result = co_await _client.Player.GetTransaction(std::move(transactionId));
    co_return co_await _player.ApplyCommandResult(std::move(result));
}

Task<Maybe<PlayerSnapshot>> PlayerManager::TryApply(TransactionId transactionId) {
    Maybe<CommandResult> result = co_await FindTransaction(std::move(transactionId));
    if (!result) {
        // A transaction the server does not know gives none and leaves the stored player as it is.
        co_return std::nullopt;
    }
    co_return co_await _player.ApplyCommandResult(*std::move(result));
}

AuthFactors PlayerManager::UsedFactors() const {
    const std::scoped_lock lock(_mutex);
    if (!_usedFactors) {
        throw ConnectionLostException("Can't reconnect on not authorized connection.");
    }
    return *_usedFactors;
}

Task<> PlayerManager::ConnectIfRequired() {
    return _client.Connected() ? Task<>::FromResult() : _client.Connect();
}

Task<> PlayerManager::Authorize(AuthFactors authFactors) {
    co_await ConnectIfRequired();
    const AuthFactors used = (co_await _client.Player.Auth(authFactors, true)).UsedFactors;
    {
        const std::scoped_lock lock(_mutex);
        // Stored before the binding below, so that a reconnect can log in even if the binding
        // fails.
        _usedFactors = used;
    }
    // What is left are the factors that the login did not use. Given A and B, with A used, just B
    // is bound to the profile; internal factors are never bound.
    std::erase_if(authFactors, [&](const AuthFactor& factor) {
        return factor.Kind == AuthFactorKind::Internal || std::ranges::find(used, factor) != used.end();
    });
    if (!authFactors.empty()) {
        co_await _client.Player.Bind(std::move(authFactors));
    }
}

Task<> PlayerManager::ReconnectIfRequired() {
    return _client.Connected() ? Task<>::FromResult() : Reconnect();
}

Task<PlayerSnapshot> PlayerManager::SyncPlayer() {
    // The player comes first because the snapshot names the configuration version to load.
    const Versioned<PlayerSnapshot> snapshot = (co_await _client.Player.Get()).PlayerSnapshot;
    Versioned<GameConfig> config = GetConfig();
    if (const Version needed = snapshot.Value.GameConfigVersion; needed != config.Version) {
        // The work is done on a local copy, and `_config` is replaced after the load has
        // succeeded. A failed load therefore leaves the old configuration and the old player in
        // place.
        config.Value = co_await LoadChunkedConfig(needed, MaxConfigLoadAttempts);
        config.Version = needed;
        const std::scoped_lock lock(_mutex);
        _config = config;
    }
    co_return _player.SetPlayer(snapshot, config);
}

Task<GameConfig> PlayerManager::LoadChunkedConfig(Version version, int maxRetries) {
    const LoadTurn turn(_mutex, _lastConfigLoad);
    // The cache is searched after the wait, not before, so that a load of the same version can
    // find what the one ahead of it has saved.
    co_await turn.Begun();

    if (const Maybe<GameConfigDto> cached = co_await _configCache.FindGameConfig(version)) {
        co_return DtoToModelConverter::CreateGameConfig(*cached);
    }
    GameConfigDto dto;
    // Chunks that an earlier run left on the disk may be damaged, so a first failure starts the download afresh.
    for (bool isAfresh = false;; isAfresh = true) {
        const StoredChunks download = co_await DownloadChunks(version, maxRetries);
        // Done before decoding, whatever its outcome: if decoding fails, the second pass finds no
        // chunks and starts from 0. It could not move into the handler, where co_await is not
        // allowed.
        co_await _configCache.RemoveChunks();
        try {
            dto =
                MsgPackSerializer::Instance().DeserializeWithCompression<GameConfigDto>(SpliceChunks(download.Chunks));
            break;
        } catch (const Exception&) {
            // A second failure concerns chunks that were all just downloaded, so it is passed on.
            if (isAfresh) {
                throw;
            }
        }
    }
    // Must come before the save, which moves `dto` away.
    GameConfig config = DtoToModelConverter::CreateGameConfig(dto);
    co_await _configCache.SaveGameConfig({std::move(dto), version});
    co_return config;
}

Task<StoredChunks> PlayerManager::DownloadChunks(Version version, int maxRetries) {
    Maybe<StoredChunks> download = co_await _configCache.FindChunks();
    // Chunks of another version are of no use here and would be spliced into the wrong
    // configuration.
    if (download && download->Version != version) {
        download = {};
        co_await _configCache.RemoveChunks();
    }

    // Thrown as it stands when no attempt threw, for instance when `maxRetries` is 0 or each
    // attempt ended because the split changed.
    auto lastFailure = std::make_exception_ptr(InvalidOperationException("Game config not loaded"));
    for (int attempt = 0; attempt < maxRetries; ++attempt) {
        try {
            // The pointer lets progress outlive a failed attempt: after chunks 0 to 2 have
            // arrived, the next attempt asks for chunk 3.
            co_await ContinueDownload(version, &download);
        } catch (...) {
            lastFailure = std::current_exception();
        }
        if (download && IsComplete(*download)) {
            co_return *std::move(download);
        }
        // Only the login is repeated. Loading the player would wait for the very download that is going on.
        if (!_client.Connected()) {
            // If this login fails, its exception leaves the loop at once, whatever attempts
            // remain.
            co_await Authorize(UsedFactors());
        }
    }
    std::rethrow_exception(lastFailure);
}

Task<> PlayerManager::ContinueDownload(Version version, Maybe<StoredChunks>* download) {
    Maybe<StoredChunks>& stored = *download;
    while (!stored || !IsComplete(*stored)) {
        // Chunks are fetched strictly in order, so the number already held is the index of the
        // next.
        const auto index = static_cast<std::int32_t>(stored ? stored->Chunks.size() : 0);
        auto reply = co_await _client.Config.GetChunk(version, index);
        if (!stored) {
            // The split id and the count become known with the first reply, and they are saved
            // before its chunk.
            co_await _configCache.SaveChunksMetaInfo(version, reply.SplitId, reply.ChunksCount);
            stored = StoredChunks{version, reply.SplitId, reply.ChunksCount};
        } else if (reply.SplitId != stored->SplitId) {
            // The server now cuts the configuration differently, so old and new chunks do not fit
            // together. All are dropped, and the return uses up one attempt of DownloadChunks.
            stored = {};
            co_await _configCache.RemoveChunks();
            co_return;
        }
        // Saved before it is counted in memory. If saving fails, the next attempt asks for the
        // same index again.
        co_await _configCache.SaveChunk(index, reply.Chunk);
        stored->Chunks.push_back(std::move(reply.Chunk));
    }
}

} // namespace Qel::Meta::Engine
