/*
 * Describes two requests for a configuration of a given version: one is answered with the whole
 * record, the other with a single piece of its compressed bytes. Requests and responses list their
 * fields by name in `Describe`.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "meta_engine/gateway_client/protocol/rpc.h"
#include "meta_engine/model/wire/records.h"

namespace Qel::Meta::Engine {

struct GetConfigRpc {
    static constexpr RpcCode Code = RpcCode::ConfigGet;

    struct Request {
        std::int32_t Version = 0;

        void Describe(Fields& fields) { fields("Version", Version); }
    };

    struct Response {
        // Can be absent, which a reader must tell apart from a configuration that is present.
        Maybe<GameConfigDto> ConfigDto;

        void Describe(Fields& fields) { fields("ConfigDto", ConfigDto); }
    };
};

/// One piece of the configuration's compressed form.
struct GetConfigChunkRpc {
    static constexpr RpcCode Code = RpcCode::GetConfigChunk;

    struct Request {
        std::int32_t Version = 0;
        std::int32_t ChunkIndex = 0;

        void Describe(Fields& fields) {
            fields("Version", Version);
            fields("ChunkIndex", ChunkIndex);
        }
    };

    struct Response {
        Bytes Chunk;
        // Comes with each chunk, so whichever arrives first tells how many are needed.
        std::int32_t ChunksCount = 0;
        /// Chunks of different splits must not be joined.
        std::string SplitId;

        void Describe(Fields& fields) {
            fields("Chunk", Chunk);
            fields("ChunksCount", ChunksCount);
            fields("SplitId", SplitId);
        }
    };
};

} // namespace Qel::Meta::Engine
