/*
 * Stores game configurations and the pieces of unfinished downloads as files below one environment
 * folder. A configuration is looked up first as compressed MessagePack and then as JSON in a
 * Deflate stream, but is saved only in the first form. For a download in pieces,
 * SaveChunksMetaInfo has to come before SaveChunk because it empties the chunk folder, and
 * FindChunks later returns the record with the pieces to resume from.
 */
#include "client/meta/game_config_cache.h"

#include <zlib.h>

#include "base/files.h"
#include "base/scope_exit.h"
#include "meta_engine/gateway_client/protocol/msg_pack_serializer.h"
#include "shared/foundation/ensure.h"
#include "shared/foundation/log.h"

namespace Qel::Lumo::Client {

using Engine::GameConfigDto;

namespace {

const Logger Log("Qel.Lumo.Client.Meta.GameConfigCache");

struct ChunksMeta {
    std::int32_t Version = 0;
    std::string SplitId;
    std::int32_t ChunksCount = 0;

    void Describe(Fields& fields) {
        fields.Required("Version", Version);
        fields.Required("SplitId", SplitId);
        fields.Required("ChunksCount", ChunksCount);
    }
};

/// Decodes a Deflate stream that has no header.
std::string Inflate(Bytes compressed) {
    z_stream stream{};
    // Negative window bits make zlib expect raw Deflate data, with neither header nor checksum.
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) {
        throw IOException("Can't start decompression");
    }
    // Frees zlib's state on the throwing paths below as well as on a normal return.
    const ScopeExit end([&stream] { inflateEnd(&stream); });
    stream.next_in = compressed.data();
    stream.avail_in = static_cast<uInt>(compressed.size());

    std::string text;
    for (int status = Z_OK; status != Z_STREAM_END;) {
        std::array<std::uint8_t, 16 * 1024> block;
        stream.next_out = block.data();
        stream.avail_out = block.size();
        status = inflate(&stream, Z_NO_FLUSH);
        // A stream that is cut short ends up here too: once the input is used up, inflate can make
        // no progress and returns Z_BUF_ERROR, so the loop cannot spin forever. The length test
        // keeps a small file from growing without bound in memory.
        if ((status != Z_OK && status != Z_STREAM_END) || text.size() > Engine::MaxMessageLength) {
            throw SerializationException("Damaged Deflate stream");
        }
        // What inflate left unused is cut off: with 384 of the 16384 bytes free, the first 16000
        // are appended.
        text.append(block.begin(), block.end() - stream.avail_out);
    }
    return text;
}

} // namespace

// With a blank path the environment folder would be relative to the working directory, and Clear
// would delete there.
GameConfigCache::GameConfigCache(const std::filesystem::path& persistPath, GameEnvironmentKind environmentKind)
    : _persistPath(Ensure::NotBlank(persistPath.string(), "persistPath")), _environmentKind(environmentKind) {}

Task<Maybe<GameConfigDto>> GameConfigCache::FindGameConfig(Engine::Version configVersion) {
    Log.Debug("Try to find game config (version={0})", configVersion);
    Maybe<GameConfigDto> config;
    try {
        if (const auto packed = GetConfigFilePath(configVersion, false); exists(packed)) {
            config = Engine::MsgPackSerializer::Instance().DeserializeWithCompression<GameConfigDto>(
                Files::ReadBytes(packed));
        } else if (const auto json = GetConfigFilePath(configVersion, true); exists(json)) {
            config = FromJson<GameConfigDto>(Inflate(Files::ReadBytes(json)), {});
        }
        Log.Debug(config ? "Game config found (version={0})" : "Game config not found (version={0})", configVersion);
    } catch (...) {
        Log.Error(std::current_exception(), "Unexpected error on read game config");
    }
    co_return config;
}

Task<> GameConfigCache::SaveGameConfig(Engine::Versioned<GameConfigDto> config) {
    Log.Debug("Save game config (version={0})", config.Version);
    try {
        Files::WriteAtomically(GetConfigFilePath(config.Version, false),
                               Engine::MsgPackSerializer::Instance().SerializeToByteArrayWithCompression(config.Value));
    } catch (...) {
        Log.Error(std::current_exception(), "Unexpected error on save game config");
    }
    co_return;
}

Task<> GameConfigCache::SaveChunksMetaInfo(Engine::Version version, std::string splitId, std::int32_t chunksCount) {
    // Chunks left by a download whose record was lost must not pass for this one's.
    remove_all(ChunksDirectory());
    Files::WriteAtomically(ChunksMetaPath(), ToJson(ChunksMeta{version.Value, std::move(splitId), chunksCount}, {}));
    co_return;
}

Task<> GameConfigCache::SaveChunk(std::int32_t chunkIndex, Bytes chunkData) {
    Files::WriteAtomically(ChunkPath(chunkIndex), chunkData);
    co_return;
}

Task<Maybe<Engine::StoredChunks>> GameConfigCache::FindChunks() {
    try {
        const auto meta = FromJson<ChunksMeta>(Files::ReadText(ChunksMetaPath()), {});
        Engine::StoredChunks stored{Engine::Version(meta.Version), meta.SplitId, meta.ChunksCount, {}};
        // Stops at the first gap, since a chunk's index is known only from its position in the
        // list. With files 0, 1 and 3 of 4, just 0 and 1 are returned.
        for (int index = 0; index < meta.ChunksCount && exists(ChunkPath(index)); ++index) {
            stored.Chunks.push_back(Files::ReadBytes(ChunkPath(index)));
        }
        co_return stored;
    } catch (const std::exception&) {
        // A missing record also ends here, so having no download to resume is an ordinary result
        // and is not logged.
        co_return std::nullopt;
    }
}

Task<> GameConfigCache::RemoveChunks() {
    remove_all(ChunksDirectory());
    co_return;
}

void GameConfigCache::Clear() {
    Log.Info("Remove folder: {0}", EnvironmentDirectory().string());
    // The chunk folder lies inside this one, so an unfinished download is lost as well.
    remove_all(EnvironmentDirectory());
}

std::filesystem::path GameConfigCache::GetConfigFilePath(Engine::Version gameConfigVersion, bool jsonFormat) const {
    return EnvironmentDirectory() /
           Format(jsonFormat ? "GameConfig_V{0}" : "GameConfig_V{0}.msgpacklz4", gameConfigVersion);
}

} // namespace Qel::Lumo::Client
