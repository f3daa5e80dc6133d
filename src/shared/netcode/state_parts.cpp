/*
 * Carries a written state across messages of limited size and puts it together again. On the
 * sending side, Cut takes the bytes from the serializer, compresses them if they are long enough
 * and deals them out to parts numbered from 1. On the receiving side, the composer gathers the
 * parts of one frame, joins them by number and then decompresses the result. Both sides hold to
 * the same size limit, but the sender throws when it is exceeded, while the receiver logs the
 * error and returns null.
 */
#include "shared/netcode/state_parts.h"

#include "base/lz4.h"
#include "shared/foundation/log.h"
#include "shared/foundation/lumo_exception.h"
#include "shared/wire/bit_buffer_serializer.h"

namespace Qel::Lumo::Shared {
namespace {

const Logger Log("Qel.Lumo.Shared.CoreGameplay.Network.NetSyncStateComposer");

void RequireFits(ByteSpan payload) {
    if (payload.size() > StateParts::MaxPayload) {
        throw LumoException(Format("State payload is too long (length={0})", payload.size()));
    }
}

bool FitsAsItIs(const NetSyncState& state) {
    try {
        RequireFits(state.entitiesStateBytes);
        return true;
    } catch (const Exception&) {
        Log.Error(std::current_exception(), "Unexpected error on decode LZ compressed data. Packed will skipped.");
        return false;
    }
}

bool DecodeEntitiesData(NetSyncState& state) {
    try {
        if (state.IsLzCompressed()) {
            state.entitiesStateBytes = Lz4::DecompressAtMost(state.entitiesStateBytes, StateParts::MaxPayload);
            // The flags are cleared along with the compression, so that the state describes the
            // bytes it now holds.
            state.flags = 0;
        }
        RequireFits(state.entitiesStateBytes);
        return true;
    } catch (const Exception&) {
        Log.Error(std::current_exception(), "Unexpected error on decode LZ compressed data. Packed will skipped.");
        return false;
    }
}

} // namespace

std::vector<NetSyncState> StateParts::Cut(NetSyncState header, BitBufferSerializer& state, Maybe<int> mtu) {
    ByteSpan payload = state.PrepareByteBuffer();
    RequireFits(payload);
    const bool compress = payload.size() >= NetworkConstants::NetSyncStatePayloadSizeToEnableCompression;
    if (compress) {
        // The block outlives this scope because the payload may point into it until the parts have
        // copied their shares. Each thread reuses its own.
        thread_local Bytes block;
        payload = Lz4::Compress(payload, block);
        // Data that does not compress well can come out longer than it went in, so the limit is
        // checked again.
        RequireFits(payload);
    }

    // An `mtu` below the header size gives 0 instead of a negative number that would turn into a
    // huge unsigned one. The check below refuses 0 before anything is divided by it, and allows at
    // most 255 parts, as the count must fit in a byte.
    const std::size_t partSize = mtu ? std::max(*mtu - NetworkConstants::NetSyncStateHeaderSize, 0) : MaxPayload;
    if (payload.size() > partSize * UINT8_MAX || partSize == 0) {
        throw LumoException(Format("State needs too many parts (length={0},part_size={1})", payload.size(), partSize));
    }
    header.flags = NetSyncState::CreateFlags(compress);
    // Rounds up: 2500 bytes in parts of 1000 give 3499 / 1000 = 3 parts, holding 1000, 1000 and
    // 500 bytes. An empty payload gives no parts.
    header.partsCount = static_cast<std::uint8_t>((payload.size() + partSize - 1) / partSize);
    std::vector<NetSyncState> parts(header.partsCount, header);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const ByteSpan share = payload.subspan(i * partSize, std::min(partSize, payload.size() - i * partSize));
        parts[i].partNumber = static_cast<std::uint8_t>(i + 1);
        parts[i].entitiesStateBytes.assign(share.begin(), share.end());
    }
    return parts;
}

NetSyncState StateParts::Whole(NetSyncState header, BitBufferSerializer& state) {
    const ByteSpan payload = state.PrepareByteBuffer();
    RequireFits(payload);
    header.flags = NetSyncState::CreateFlags(false);
    header.partsCount = 1;
    header.partNumber = 1;
    header.entitiesStateBytes.assign(payload.begin(), payload.end());
    return header;
}

const NetSyncState* NetSyncStateComposer::Add(const NetSyncState& message) {
    // The current frame is still let through, since its other parts may be on their way. A
    // `partsCount` of 0 fails here too, as no part number from 1 up can be within it.
    if (message.currentFrame < _lastReceivedFrame || message.partNumber == 0 ||
        message.partNumber > message.partsCount) {
        return nullptr;
    }
    // Older frames have been refused above, so a different frame is a newer one. Parts that
    // disagree on their count cannot form one state, so collecting starts over with this message.
    const bool isNewer = std::exchange(_lastReceivedFrame, message.currentFrame) != message.currentFrame;
    if (isNewer || (!_parts.empty() && _parts.front().partsCount != message.partsCount)) {
        _parts.clear();
    }
    // A whole state as it was written, as every state of a peer in this process comes, is read where it lies.
    if (message.partsCount == 1 && !message.IsLzCompressed()) {
        return FitsAsItIs(message) ? &message : nullptr;
    }
    Maybe<NetSyncState> state = message.partsCount == 1 ? message : Collect(message);
    if (!state || !DecodeEntitiesData(*state)) {
        return nullptr;
    }
    _whole = std::move(*state);
    return &_whole;
}

Maybe<NetSyncState> NetSyncStateComposer::Collect(const NetSyncState& part) {
    // Parts may come in any order and are kept sorted. With 1 and 3 collected, part 2 finds the
    // place of 3 and goes before it, while a second 3 finds itself there and is ignored.
    const auto place = std::ranges::lower_bound(_parts, part.partNumber, {}, &NetSyncState::partNumber);
    std::size_t length = part.entitiesStateBytes.size();
    for (const NetSyncState& collected : _parts) {
        length += collected.entitiesStateBytes.size();
    }
    if ((place != _parts.end() && place->partNumber == part.partNumber) || length > StateParts::MaxPayload) {
        return {};
    }
    _parts.insert(place, part);
    // The numbers are distinct and lie between 1 and `partsCount`, so reaching that count means
    // that none is missing.
    if (_parts.size() < part.partsCount) {
        return {};
    }
    // The first part supplies the header of the whole, including the flags that decide whether the
    // joined bytes get decompressed.
    NetSyncState state = std::move(_parts.front());
    for (const NetSyncState& later : _parts | std::views::drop(1)) {
        state.entitiesStateBytes.insert(state.entitiesStateBytes.end(), later.entitiesStateBytes.begin(),
                                        later.entitiesStateBytes.end());
    }
    state.partsCount = 1;
    _parts.clear();
    return state;
}

} // namespace Qel::Lumo::Shared
