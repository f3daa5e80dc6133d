#pragma once

#include <string>
#include <vector>

#include "meta_engine/gateway_client/client/gateway_api_base.h"
#include "meta_engine/gateway_client/protocol/config_rpc.h"
#include "meta_engine/model/game_config.h"

namespace Qel::Meta::Engine {

/// A download that has begun.
struct StoredChunks {
    Engine::Version Version;
    std::string SplitId;
    std::int32_t ChunksCount = 0;
    /// From index 0 up to the first one that is missing.
    std::vector<Bytes> Chunks;
};

/// Keeps whole configurations, and the chunks of one unfinished download. It may be called from any thread.
class IGatewayClientConfigCache {
public:
    virtual ~IGatewayClientConfigCache() = default;

    virtual Task<Maybe<GameConfigDto>> FindGameConfig(Version configVersion) = 0;
    virtual Task<> SaveGameConfig(Versioned<GameConfigDto> config) = 0;

    /// Begins a download.
    virtual Task<> SaveChunksMetaInfo(Version version, std::string splitId, std::int32_t chunksCount) = 0;
    virtual Task<> SaveChunk(std::int32_t chunkIndex, Bytes chunkData) = 0;
    virtual Task<Maybe<StoredChunks>> FindChunks() = 0;
    virtual Task<> RemoveChunks() = 0;
};

/// Keeps nothing.
class NullGatewayClientConfigCache : public IGatewayClientConfigCache {
public:
    static NullGatewayClientConfigCache& Instance();

    Task<Maybe<GameConfigDto>> FindGameConfig(Version) override { return Task<Maybe<GameConfigDto>>::FromResult(); }
    Task<> SaveGameConfig(Versioned<GameConfigDto>) override { return Task<>::FromResult(); }
    Task<> SaveChunksMetaInfo(Version, std::string, std::int32_t) override { return Task<>::FromResult(); }
    Task<> SaveChunk(std::int32_t, Bytes) override { return Task<>::FromResult(); }
    Task<Maybe<StoredChunks>> FindChunks() override { return Task<Maybe<StoredChunks>>::FromResult(); }
    Task<> RemoveChunks() override { return Task<>::FromResult(); }
};

/// Downloads the game configuration.
class ConfigApi final : public GatewayApiBase {
public:
    ConfigApi(IGatewayTransport& transport, IGatewayClientConfigCache& cache)
        : GatewayApiBase(transport), _cache(cache) {}

    /// From the cache, or else in one answer.
    Task<GameConfig> Get(Version version, Maybe<TimeSpan> timeout = {});
    /// Does not touch the cache.
    Task<GetConfigChunkRpc::Response> GetChunk(Version version, std::int32_t chunkIndex, Maybe<TimeSpan> timeout = {});

private:
    IGatewayClientConfigCache& _cache;
};

} // namespace Qel::Meta::Engine
