#pragma once

#include <cstdint>

#include "base/text.h"

/// LZ4's block format, which stores no length of its own.
namespace Qel::inline Base::Lz4 {

Bytes Compress(ByteSpan raw);
/// The block, in `scratch`, which keeps its room for the next call.
ByteSpan Compress(ByteSpan raw, Bytes& scratch);

/// Appends the decoded block to `target`. `rawLength` comes from a peer: one that the block cannot hold is refused
/// before anything is allocated, and one that differs from the decoded length afterwards.
void Decompress(ByteSpan block, std::int64_t rawLength, Bytes& target);

/// For a block whose raw length is not known. Throws unless it decodes to `maxLength` bytes or fewer.
Bytes DecompressAtMost(ByteSpan block, std::size_t maxLength);

} // namespace Qel::inline Base::Lz4
