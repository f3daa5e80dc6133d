#include "platform/services/deflate.h"

#include <array>

#include <zlib.h>

#include "base/exceptions.h"
#include "base/scope_exit.h"

namespace Qel::Platform::RawDeflate {
namespace {

/// No zlib header and no checksum.
constexpr int RawWindowBits = -MAX_WBITS;
constexpr int MemoryLevel = 8;

using Block = std::array<std::uint8_t, 16 * 1024>;

} // namespace

Bytes Compress(ByteSpan data) {
    z_stream stream{};
    if (deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, RawWindowBits, MemoryLevel, Z_DEFAULT_STRATEGY) != Z_OK) {
        throw IOException("Can't start compression");
    }
    const ScopeExit end([&stream] { deflateEnd(&stream); });
    // zlib does not write through the pointer that it reads from.
    stream.next_in = const_cast<std::uint8_t*>(data.data());
    stream.avail_in = static_cast<uInt>(data.size());

    Bytes compressed;
    for (int status = Z_OK; status != Z_STREAM_END;) {
        Block block;
        stream.next_out = block.data();
        stream.avail_out = block.size();
        status = deflate(&stream, Z_FINISH);
        if (status == Z_STREAM_ERROR) {
            throw IOException("Compression failed");
        }
        compressed.insert(compressed.end(), block.begin(), block.end() - stream.avail_out);
    }
    return compressed;
}

Bytes Decompress(ByteSpan compressed) {
    z_stream stream{};
    if (inflateInit2(&stream, RawWindowBits) != Z_OK) {
        throw IOException("Can't start decompression");
    }
    const ScopeExit end([&stream] { inflateEnd(&stream); });
    stream.next_in = const_cast<std::uint8_t*>(compressed.data());
    stream.avail_in = static_cast<uInt>(compressed.size());

    Bytes data;
    for (int status = Z_OK; status != Z_STREAM_END;) {
        Block block;
        stream.next_out = block.data();
        stream.avail_out = block.size();
        status = inflate(&stream, Z_NO_FLUSH);
        const bool isCutOff = status == Z_BUF_ERROR && stream.avail_in == 0;
        if ((status != Z_OK && status != Z_STREAM_END) || isCutOff) {
            throw SerializationException("Damaged Deflate stream");
        }
        data.insert(data.end(), block.begin(), block.end() - stream.avail_out);
    }
    return data;
}

} // namespace Qel::Platform::RawDeflate
