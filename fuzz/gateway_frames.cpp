/*
 * Drives the frame reader with input that arrives in pieces, then reads the header of each message
 * it yields and decompresses it; malformed input ends the run by a SerializationException.
 */
#include "meta_engine/gateway_client/protocol/framing.h"
#include "meta_engine/gateway_client/protocol/msg_pack_serializer.h"

using namespace Qel;
using namespace Qel::Meta::Engine;

/// The first byte chooses the compression, and the pieces in which the rest arrives.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const auto compression = static_cast<ChannelCompression>(data[0] % 2);
    // Halving drops the bit that chose the compression: a first byte of 7 gives compression 1 and
    // pieces of 4 bytes. The added 1 keeps the loop moving when the byte is 0 or 1.
    const std::size_t pieceLength = 1 + data[0] / 2;
    FrameReader reader(compression, MaxMessageLength);
    try {
        for (std::size_t start = 1; start < size; start += pieceLength) {
            reader.Append({data + start, std::min(pieceLength, size - start)});
            while (const Maybe<Bytes> message = reader.Next()) {
                MessageHeader::Read(*message);
                MsgPackSerializer::Decompress(*message);
            }
        }
    } catch (const SerializationException&) {
    }
    return 0;
}
