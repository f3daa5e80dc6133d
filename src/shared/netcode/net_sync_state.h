#pragma once

#include "shared/netcode/network_message.h"

namespace Qel::Lumo::Shared {

namespace NetworkConstants {

/// A part's payload is the peer's MTU less this many bytes.
inline constexpr int NetSyncStateHeaderSize = 37;
inline constexpr int NetSyncStatePayloadSizeToEnableCompression = 200;

} // namespace NetworkConstants

/// Replicated state, or one part of it: a snapshot from the room, or an upload from a client.
struct NetSyncState {
    static constexpr std::string_view MessageName = "NetSyncState";
    static constexpr std::uint8_t LzCompressedFlag = 1;

    std::uint8_t channel = 0; // an upload's `ReplicationKind`
    std::uint8_t flags = 0;
    std::uint32_t currentFrame = 0;
    std::uint32_t deltaFrame = 0;    // the frame that a delta is based on; 0 for a whole state
    std::uint32_t entitiesCount = 0; // in all parts together
    Bytes entitiesStateBytes;        // at most 65,535
    std::uint8_t partsCount = 0;
    std::uint8_t partNumber = 0; // from 1

    static std::uint8_t CreateFlags(bool compressed) { return compressed ? LzCompressedFlag : 0; }
    bool IsLzCompressed() const { return (flags & LzCompressedFlag) != 0; }

    void Transfer(auto& io) {
        io(channel, flags, currentFrame, deltaFrame, entitiesCount);
        io.Payload(entitiesStateBytes);
        io(partsCount, partNumber);
    }
};

/// Numbers the state messages of the writers that share it.
class NetSyncStateFrameSequence {
public:
    std::uint32_t Next() { return _next++; }

private:
    std::uint32_t _next = 0;
};

} // namespace Qel::Lumo::Shared
