/*
 * Packs messages into length-prefixed frames and cuts a received byte stream back into messages. A
 * reader is fed through `Append`, and `Next` is then called until it returns none, since one
 * append may complete several frames. Both sides must use the compression that the preamble
 * announced, as a frame itself does not tell. Each received length is checked against the limit
 * before it is used.
 */
#include "meta_engine/gateway_client/protocol/framing.h"

#include <bit>
#include <cstring>

#include "base/lz4.h"
#include "meta_engine/commons/buffers.h"

namespace Qel::Meta::Engine {
namespace {

// Integers are copied to and from the wire as they lie in memory, which gives the channel's byte
// order only on such a machine.
static_assert(std::endian::native == std::endian::little);

constexpr std::size_t LengthSize = sizeof(std::int32_t);
constexpr std::size_t CompressionOffset = 3;

/// The caller has made sure that the bytes are there.
template <class T>
T Take(ByteSpan& bytes) {
    T value;
    std::memcpy(&value, bytes.data(), sizeof value);
    // Advances the caller's span, so that successive calls read successive fields.
    bytes = bytes.subspan(sizeof value);
    return value;
}

/// The values, then `tail`.
Bytes Join(ByteSpan tail, auto... values) {
    // Each value takes the size of its own type, without padding, so the argument types are part
    // of the wire format.
    Bytes bytes((sizeof values + ...));
    std::uint8_t* next = bytes.data();
    ((std::memcpy(next, &values, sizeof values), next += sizeof values), ...);
    bytes.insert(bytes.end(), tail.begin(), tail.end());
    return bytes;
}

std::int32_t LengthOf(std::size_t size) {
    return static_cast<std::int32_t>(size);
}

ChannelCompression Supported(ChannelCompression compression) {
    if (compression != ChannelCompression::None && compression != ChannelCompression::Lz4) {
        throw ArgumentOutOfRangeException("Unsupported compression type value");
    }
    return compression;
}

} // namespace

Preamble MakePreamble(ChannelCompression compression) {
    return {'q', 'e', 'l', static_cast<std::uint8_t>(compression), 0, 0, 0, 0};
}

ChannelCompression ReadPreamble(const Preamble& preamble) {
    const auto compression = static_cast<ChannelCompression>(preamble[CompressionOffset]);
    // Rebuilds the preamble from the compression byte and compares all 8 bytes, so only that byte
    // may vary. Whether its value is known is checked afterwards.
    if (preamble != MakePreamble(compression)) {
        throw SerializationException("Invalid channel preamble");
    }
    return Supported(compression);
}

Bytes MakeFrame(ByteSpan message, ChannelCompression compression) {
    if (Supported(compression) == ChannelCompression::None) {
        return Join(message, LengthOf(message.size()));
    }
    const Bytes block = Lz4::Compress(message);
    // The outer length includes the raw length's 4 bytes: a message of 100 bytes packed into 40
    // gives 44, then 100, then the block, 48 bytes in all.
    return Join(block, LengthOf(LengthSize + block.size()), LengthOf(message.size()));
}

FrameReader::FrameReader(ChannelCompression compression, std::size_t maxMessageLength)
    : _compression(Supported(compression)), _maxMessageLength(maxMessageLength) {}

void FrameReader::Append(ByteSpan bytes) {
    constexpr std::size_t KeptCapacity = 64 * Sizes::KB;
    // Consumed bytes are removed here and not in `Next`, so the remainder is moved once for each
    // append and not once for each frame.
    _buffer.erase(_buffer.begin(), _buffer.begin() + static_cast<std::ptrdiff_t>(std::exchange(_consumed, 0)));
    if (_buffer.empty() && _buffer.capacity() > KeptCapacity) {
        Bytes().swap(_buffer);
    }
    _buffer.insert(_buffer.end(), bytes.begin(), bytes.end());
}

Maybe<Bytes> FrameReader::Next() {
    const ByteSpan unread = ByteSpan(_buffer).subspan(_consumed);
    if (unread.size() < LengthSize) {
        return {};
    }
    const std::size_t payloadLength = CheckedLength(unread);
    // Nothing is consumed yet, so a later call starts again at the same length. A payload of 10
    // bytes needs 14 unread ones.
    if (unread.size() < LengthSize + payloadLength) {
        return {};
    }
    const ByteSpan payload = unread.subspan(LengthSize, payloadLength);
    _consumed += LengthSize + payloadLength;

    if (_compression == ChannelCompression::None) {
        return Bytes(payload.begin(), payload.end());
    }
    if (payload.size() < LengthSize) {
        throw SerializationException("Compressed frame has no raw length");
    }
    Bytes message;
    // The raw length obeys the same limit as the frame, so a small block cannot demand an output
    // beyond it.
    Lz4::Decompress(payload.subspan(LengthSize), static_cast<std::int64_t>(CheckedLength(payload)), message);
    return message;
}

std::size_t FrameReader::CheckedLength(ByteSpan bytes) const {
    const auto length = Take<std::int32_t>(bytes);
    // The sign is tested first, because the cast would turn -1 into a huge size.
    if (length < 0 || static_cast<std::size_t>(length) > _maxMessageLength) {
        throw SerializationException(Format("Frame length is out of range (length={0})", length));
    }
    return static_cast<std::size_t>(length);
}

Maybe<MessageHeader> MessageHeader::Read(ByteSpan message) {
    if (message.size() < Length) {
        return {};
    }
    // Braces guarantee evaluation from left to right, so the fields are taken in the order in
    // which `MakeMessage` writes them.
    return MessageHeader{Take<std::int32_t>(message), Take<SerializationFormat>(message), Take<RpcCode>(message)};
}

Bytes MakeMessage(const MessageHeader& header, ByteSpan body) {
    return Join(body, header.RequestId, header.Format, header.Code);
}

} // namespace Qel::Meta::Engine
