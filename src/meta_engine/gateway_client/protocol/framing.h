#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "meta_engine/gateway_client/protocol/rpc.h"

// The gateway's channel: the client's preamble, then frames in both directions. A frame is a 32-bit length and a
// payload; a payload is a message, or its 32-bit length and one LZ4 block. All integers are little-endian.
namespace Qel::Meta::Engine {

/// Chosen once, by the preamble, for every frame of a connection.
enum class ChannelCompression : std::uint8_t { None, Lz4 };

using Preamble = std::array<std::uint8_t, 8>;

Preamble MakePreamble(ChannelCompression compression);
/// Throws for anything that `MakePreamble` does not make.
ChannelCompression ReadPreamble(const Preamble& preamble);

Bytes MakeFrame(ByteSpan message, ChannelCompression compression);

/// Cuts a peer's byte stream into messages. It holds no more than the peer has really sent.
class FrameReader {
public:
    FrameReader(ChannelCompression compression, std::size_t maxMessageLength);

    /// What the frames before took of memory goes back, unless it was little.
    void Append(ByteSpan bytes);
    /// What has arrived of frames that are not whole yet.
    std::size_t Pending() const { return _buffer.size() - _consumed; }

    /// None until a whole frame has arrived. Throws for a malformed or oversized one, after which the stream is lost.
    Maybe<Bytes> Next();

private:
    std::size_t CheckedLength(ByteSpan bytes) const;

    ChannelCompression _compression;
    std::size_t _maxMessageLength;
    Bytes _buffer;
    std::size_t _consumed = 0;
};

/// What precedes every message's body.
struct MessageHeader {
    static constexpr std::size_t Length = 7;
    static constexpr std::int32_t PushRequestId = -1;

    /// An answer carries its request's id.
    std::int32_t RequestId = 0;
    SerializationFormat Format{};
    RpcCode Code{};

    /// None when the message is too short to have one.
    static Maybe<MessageHeader> Read(ByteSpan message);
};

Bytes MakeMessage(const MessageHeader& header, ByteSpan body);

} // namespace Qel::Meta::Engine
