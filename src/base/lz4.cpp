/*
 * Wraps the LZ4 library's block functions for byte buffers. Working memory is kept between calls:
 * the compressor's state and the decoding buffer per thread, the output buffer of the second
 * `Compress` by its caller. Decoding failures surface as `SerializationException`.
 */
#include "base/lz4.h"

#include <lz4.h>

#include "base/exceptions.h"
#include "base/format.h"

namespace Qel::inline Base::Lz4 {
namespace {

/// No byte of a block stands for more raw bytes than this.
constexpr std::int64_t MaxRatio = 255;

const char* AsChars(ByteSpan bytes) {
    return reinterpret_cast<const char*>(bytes.data());
}

/// The calling thread's state of the compressor. Made once, since making one clears a table of 16 KB; a fast
/// reset before each block keeps the blocks independent.
struct Compressor {
    // The fast reset in `Compress` relies on a stream that has been fully initialised once.
    Compressor() { LZ4_initStream(&stream, sizeof(stream)); }

    LZ4_stream_t stream;
};

} // namespace

Bytes Compress(ByteSpan raw) {
    Bytes block;
    // The inner call grows `block` to the worst case and returns the part used, to which it is
    // then cut.
    block.resize(Compress(raw, block).size());
    return block;
}

ByteSpan Compress(ByteSpan raw, Bytes& scratch) {
    thread_local Compressor compressor;
    const int rawLength = static_cast<int>(raw.size());
    // Only ever grows, so the length of the result is that of the returned span, not of `scratch`.
    // The span points into `scratch` and ends with its next change.
    scratch.resize(std::max(scratch.size(), static_cast<std::size_t>(LZ4_compressBound(rawLength))));
    LZ4_resetStream_fast(&compressor.stream);
    const int length =
        LZ4_compress_fast_continue(&compressor.stream, AsChars(raw), reinterpret_cast<char*>(scratch.data()), rawLength,
                                   static_cast<int>(scratch.size()), 1);
    return ByteSpan(scratch).first(static_cast<std::size_t>(length));
}

Bytes DecompressAtMost(ByteSpan block, std::size_t maxLength) {
    thread_local Bytes scratch;
    scratch.resize(std::max(scratch.size(), maxLength));
    const int decoded = LZ4_decompress_safe(AsChars(block), reinterpret_cast<char*>(scratch.data()),
                                            static_cast<int>(block.size()), static_cast<int>(maxLength));
    if (decoded < 0) {
        throw SerializationException(
            Format("Invalid LZ4 block (length={0},max_raw_length={1})", block.size(), maxLength));
    }
    return {scratch.begin(), scratch.begin() + decoded};
}

void Decompress(ByteSpan block, std::int64_t rawLength, Bytes& target) {
    // A block of 10 bytes can announce at most 2550.
    if (block.empty() || rawLength < 0 || rawLength > LZ4_MAX_INPUT_SIZE || rawLength > std::ssize(block) * MaxRatio) {
        throw SerializationException(Format("Invalid LZ4 block (length={0},raw_length={1})", block.size(), rawLength));
    }
    const std::size_t start = target.size();
    target.resize(start + static_cast<std::size_t>(rawLength));
    const int decoded = LZ4_decompress_safe(AsChars(block), reinterpret_cast<char*>(target.data() + start),
                                            static_cast<int>(block.size()), static_cast<int>(rawLength));
    // Covers both a negative error code, which includes output that does not fit, and a block that
    // ends early.
    if (decoded != rawLength) {
        throw SerializationException(
            Format("LZ4 block does not decode to its announced length (raw_length={0})", rawLength));
    }
}

} // namespace Qel::inline Base::Lz4
