#pragma once

#include <filesystem>

#include "meta_engine/gateway_client/client/config_api.h"
#include "meta_model/namespaces.h"
#include "shared/matchmaking/game_settings.h"

namespace Qel::Lumo::Client {

/// Keeps downloaded configurations on the disk, in one folder an environment. Each task is complete when it is
/// returned. What cannot be read counts as absent.
class GameConfigCache final : public Engine::IGatewayClientConfigCache {
public:
    GameConfigCache(const std::filesystem::path& persistPath, GameEnvironmentKind environmentKind);

    Task<Maybe<Engine::GameConfigDto>> FindGameConfig(Engine::Version configVersion) override;
    /// A failure is only logged: the configuration is downloaded again next time.
    Task<> SaveGameConfig(Engine::Versioned<Engine::GameConfigDto> config) override;
    Task<> SaveChunksMetaInfo(Engine::Version version, std::string splitId, std::int32_t chunksCount) override;
    Task<> SaveChunk(std::int32_t chunkIndex, Bytes chunkData) override;
    Task<Maybe<Engine::StoredChunks>> FindChunks() override;
    Task<> RemoveChunks() override;

    /// Removes everything of this environment.
    void Clear();

private:
    /// The folder of this environment, named as its kind.
    std::filesystem::path EnvironmentDirectory() const { return _persistPath / EnumName(_environmentKind); }
    std::filesystem::path GetConfigFilePath(Engine::Version gameConfigVersion, bool jsonFormat) const;
    std::filesystem::path ChunksDirectory() const { return EnvironmentDirectory() / "chunks"; }
    std::filesystem::path ChunksMetaPath() const { return ChunksDirectory() / "meta.json"; }
    std::filesystem::path ChunkPath(int index) const { return ChunksDirectory() / Format("{0}.chunk", index); }

    std::filesystem::path _persistPath;
    GameEnvironmentKind _environmentKind;
};

} // namespace Qel::Lumo::Client
