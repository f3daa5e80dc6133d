/*
 * Packs MessagePack into LZ4 blocks and unpacks it again. Compress cuts its input into parts and
 * writes an array: first an extension that lists the raw length of each part, then one binary
 * value for each compressed block. Decompress recognises that layout and the single-block
 * extension, and copies other input through unchanged. EnvelopeReader does the parsing by
 * consuming bytes from the front, so the order of its calls must follow the layout. Malformed
 * lengths end in a SerializationException.
 */
#include "meta_engine/gateway_client/protocol/msg_pack_serializer.h"

#include <algorithm>

#include "base/lz4.h"

namespace Qel::Meta::Engine {
namespace {

// Input of 63 bytes stays plain, while 64 bytes are wrapped.
constexpr std::size_t MinCompressedLength = 64;
constexpr std::size_t PartLength = Sizes::MB;
constexpr std::uint8_t BlockArrayExtension = 98;
constexpr std::uint8_t SingleBlockExtension = 99;

/// MessagePack's first bytes. Within a family, each further marker doubles the width of what follows it.
enum Marker : std::uint8_t {
    FixArray = 0x90,
    FixStr = 0xa0,
    Bin8 = 0xc4,
    Bin32 = 0xc6,
    Ext8 = 0xc7,
    Ext32 = 0xc9,
    UInt8 = 0xcc,
    Int64 = 0xd3,
    FixExt1 = 0xd4,
    FixExt16 = 0xd8,
    Array16 = 0xdc,
    Array32 = 0xdd,
};

constexpr std::uint8_t MaxFixInt = 0x7f;

/// Reads the few forms that wrap compressed data. Documents cannot hold them, since they know no extension but dates.
class EnvelopeReader {
public:
    explicit EnvelopeReader(ByteSpan bytes) : _rest(bytes) {}

    ByteSpan Rest() const { return _rest; }

    Maybe<std::uint64_t> TryArrayHeader() {
        // The marker itself holds a small count: 0x93 lies 3 above FixArray, so the array has
        // three elements.
        if (const auto count = TryMarker(FixArray, FixStr - 1)) {
            return *count;
        }
        // Array16 is step 0 and has a 2-byte count; Array32 is step 1 and has 4 bytes.
        return TryMarker(Array16, Array32).Map([this](std::uint64_t step) { return BigEndian(2 << step); });
    }

    /// The extension's data, if one of that type comes next.
    Maybe<ByteSpan> TryExtension(std::uint8_t type) {
        std::uint64_t length = 0;
        if (const auto fixed = TryMarker(FixExt1, FixExt16)) {
            // The fixed forms double in size with each marker: 0xd6 is offset 2, hence 4 bytes of
            // data.
            length = 1U << *fixed;
        } else if (const auto sized = TryMarker(Ext8, Ext32)) {
            length = BigEndian(1 << *sized);
        } else {
            return {};
        }
        // The type byte stands between length and data. On a mismatch the header has already been
        // consumed, so the caller must not go on from Rest().
        return BigEndian(1) == type ? Take(length) : Maybe<ByteSpan>();
    }

    ByteSpan Binary() { return Take(BigEndian(1 << Require(TryMarker(Bin8, Bin32)))); }

    /// Any integer form. A negative number reads as a length that its block cannot decode to.
    std::uint64_t Length() {
        if (const auto small = TryMarker(0, MaxFixInt)) {
            return *small;
        }
        // Unsigned and signed markers form two runs of four, so the remainder gives the width for
        // both: 0xd2 is offset 6, remainder 2, hence 4 bytes.
        return BigEndian(1 << (Require(TryMarker(UInt8, Int64)) % 4));
    }

private:
    static std::uint64_t Require(const Maybe<std::uint64_t>& value) {
        if (!value) {
            throw SerializationException("Invalid compressed MessagePack: unexpected form");
        }
        return *value;
    }

    /// Takes the next byte if it lies in the range, and gives its offset there.
    Maybe<std::uint64_t> TryMarker(std::uint8_t first, std::uint8_t last) {
        // A mismatch consumes nothing, so callers can try one family after another.
        if (_rest.empty() || _rest.front() < first || _rest.front() > last) {
            return {};
        }
        return BigEndian(1) - first;
    }

    ByteSpan Take(std::uint64_t count) {
        if (count > _rest.size()) {
            throw SerializationException("Invalid compressed MessagePack: truncated");
        }
        // exchange returns the old span, whose first count bytes are the result, while _rest
        // already starts behind them.
        return std::exchange(_rest, _rest.subspan(count)).first(count);
    }

    std::uint64_t BigEndian(int width) {
        const ByteSpan digits = Take(static_cast<std::uint64_t>(width));
        return std::accumulate(digits.begin(), digits.end(), std::uint64_t{0},
                               [](std::uint64_t value, std::uint8_t digit) { return value << 8 | digit; });
    }

    ByteSpan _rest;
};

void Append(Bytes& target, ByteSpan bytes) {
    target.insert(target.end(), bytes.begin(), bytes.end());
}

// Writes a four-byte length even where a shorter form would do: 300 becomes 00 00 01 2c. The
// length must fit 32 bits.
void AppendHeader32(Bytes& target, Marker marker, std::size_t length) {
    target.push_back(marker);
    for (int shift = 24; shift >= 0; shift -= 8) {
        target.push_back(static_cast<std::uint8_t>(length >> shift));
    }
}

void AppendPart(ByteSpan block, std::uint64_t rawLength, Bytes& plain) {
    // Compares with the room left because rawLength comes from the input and a sum could wrap
    // around. With 60 MB already unpacked, a part may claim at most 4 MB.
    if (rawLength > MaxMessageLength - plain.size()) {
        throw SerializationException("Invalid compressed MessagePack: too long");
    }
    Lz4::Decompress(block, static_cast<std::int64_t>(rawLength), plain);
}

} // namespace

const MsgPackSerializer& MsgPackSerializer::Instance() {
    static const MsgPackSerializer Shared;
    return Shared;
}

Bytes MsgPackSerializer::Compress(ByteSpan plain) {
    if (plain.size() < MinCompressedLength) {
        return {plain.begin(), plain.end()};
    }
    Bytes lengths;
    Bytes parts;
    std::size_t partsCount = 0;
    for (ByteSpan rest = plain; !rest.empty(); ++partsCount) {
        const ByteSpan part = rest.first(std::min(rest.size(), PartLength));
        rest = rest.subspan(part.size());
        const Bytes block = Lz4::Compress(part);
        // Raw lengths and blocks are collected in the same order, which is how Decompress pairs
        // them.
        Append(lengths, MessagePack::Write(part.size()));
        AppendHeader32(parts, Bin32, block.size());
        Append(parts, block);
    }

    Bytes result;
    // The extra element is the extension: 2.5 MB of input makes three blocks and an array of 4.
    AppendHeader32(result, Array32, partsCount + 1);
    AppendHeader32(result, Ext32, lengths.size());
    result.push_back(BlockArrayExtension);
    Append(result, lengths);
    Append(result, parts);
    return result;
}

Bytes MsgPackSerializer::Decompress(ByteSpan bytes) {
    EnvelopeReader reader(bytes);
    const Maybe<std::uint64_t> count = reader.TryArrayHeader();
    const Maybe<ByteSpan> extension = reader.TryExtension(count ? BlockArrayExtension : SingleBlockExtension);
    if (!extension) {
        // Plain MessagePack may itself begin with an array header that the reader has consumed, so
        // the copy is made from bytes.
        return {bytes.begin(), bytes.end()};
    }

    EnvelopeReader header(*extension);
    Bytes plain;
    if (!count) {
        const std::uint64_t rawLength = header.Length();
        AppendPart(header.Rest(), rawLength, plain);
    }
    // Starts at 1 because element 0 was the extension. The two arguments advance different
    // readers, so their order of evaluation does not matter.
    for (std::uint64_t part = 1; part < count.GetOrElse(0); ++part) {
        AppendPart(reader.Binary(), header.Length(), plain);
    }
    return plain;
}

const ISerializer& SerializerFor(SerializationFormat format) {
    if (format == SerializationFormat::Json) {
        return JsonSerializer::Instance();
    }
    return MsgPackSerializer::Instance();
}

} // namespace Qel::Meta::Engine
