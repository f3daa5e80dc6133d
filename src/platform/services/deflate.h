#pragma once

#include "base/text.h"

/// Deflate streams without a header or a checksum, as other services expect them.
namespace Qel::Platform::RawDeflate {

/// At the fastest level.
Bytes Compress(ByteSpan data);
/// Throws `SerializationException` for a damaged or cut-off stream.
Bytes Decompress(ByteSpan compressed);

} // namespace Qel::Platform::RawDeflate
