/*
 * Moves raw byte payloads through a record's field list behind a 16-bit length, and supplies the
 * exception for records that have no wire form.
 */
#include "shared/netcode/network_message.h"

#include <limits>

#include "shared/foundation/lumo_exception.h"

namespace Qel::Lumo::Shared {

void MessageWriter::Payload(const Bytes& bytes) {
    // 65,535 bytes still fit. A length of 65,536 would be cast to 0, and the reader would then
    // take the payload for the fields that follow it.
    if (bytes.size() > std::numeric_limits<std::uint16_t>::max()) {
        throw LumoException(Format("State payload is too long (length={0})", bytes.size()));
    }
    _writer.WriteUShort(static_cast<std::uint16_t>(bytes.size()));
    _writer.WriteBytes(bytes);
}

void MessageReader::Payload(Bytes& bytes) {
    // The length passes the count check before the resize, so a length that the datagram can't
    // hold doesn't decide how much is allocated.
    bytes.resize(_reader.CheckCount(_reader.ReadUShort()));
    _reader.ReadBytes(bytes);
}

void INetworkMessage::ThrowLocalOnly() const {
    throw LumoException(Format("Message can't be sent (message_name={0})", Name()));
}

} // namespace Qel::Lumo::Shared
