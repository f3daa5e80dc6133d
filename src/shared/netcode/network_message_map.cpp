/*
 * Turns messages into datagrams and back, with the message's name as the link between the two
 * sides. On the way out, `Frame` looks up the name's code in the given map and writes the body
 * after it. On the way in, `CreateMessage` turns the code into a name through the map, then finds
 * the reader for that name in this build's own table. Two builds can therefore number their
 * messages differently, as long as both use the map from the greeting. The greeting has to be
 * exchanged first, because no code means anything to a client before it.
 */
#include "shared/netcode/network_message_map.h"

#include <algorithm>
#include <set>

#include "shared/foundation/lumo_exception.h"
#include "shared/netcode/cheat_messages.h"
#include "shared/netcode/gameplay_messages.h"
#include "shared/netcode/net_sync_state.h"
#include "shared/wire/mem_stream_serializer.h"

namespace Qel::Lumo::Shared {
namespace {

// Ties a name to the function that builds the message from its body. A null `read` marks a type
// that has a code but can't be created from a datagram.
struct MessageType {
    std::string_view name;
    MessagePtr (*read)(IDataReader& reader);
};

// Makes the table entry for one record type. The lambda captures nothing, so it converts to the
// plain function pointer that `MessageType` holds.
template <MessageRecord T>
constexpr MessageType Travelling{T::MessageName,
                                 [](IDataReader& reader) { return MakeMessage(ReadRecord<T>(reader)); }};

/// The protocol. A message's position is its code.
constexpr MessageType MessageTypes[] = {
    Travelling<AnimatableObjectCommand>,
    Travelling<BossDamageRewardRPC>,
    Travelling<BossDefeatedRPC>,
    Travelling<CheatEndGame>,
    Travelling<CheatEndZocRound>,
    Travelling<CheatKillSelf>,
    Travelling<CheatReduceHealth>,
    Travelling<CheatSpawnBotRequest>,
    Travelling<CheatStartGameRequest>,
    Travelling<ClientConnectedResponse>,
    Travelling<DestroyAllBots>,
    Travelling<JoinRequest>,
    Travelling<JoinResponse>,
    Travelling<SetDeathZoneStateRpc>,
    Travelling<SetInvisibleCommand>,
    Travelling<SetInvulnerableCommand>,
    Travelling<SpawnDamageZoneRPC>,
    Travelling<SpawnRequest>,
    Travelling<StopJumpAbilityRPC>,
    Travelling<StopTransportModeAbilityRPC>,
    Travelling<NetSyncState>,
    {"ServerStateDelta", nullptr}, // made inside the client from received states, never sent
};

} // namespace

NetworkMessageMap::NetworkMessageMap(std::vector<MessageMapEntry> entries) : _entries(std::move(entries)) {
    std::set<std::uint32_t> codes;
    // The views point into the strings of `_entries`, which stays unchanged while the loop runs.
    std::set<std::string_view> names;
    for (const auto& entry : _entries) {
        // `insert` reports false in `second` when the value was already there. Both directions of
        // lookup stop at the first match, so a repeated code or name would leave one entry
        // unreachable.
        if (!codes.insert(entry.Code).second || !names.insert(entry.Name).second) {
            throw LumoException(Format("Message map repeats an entry (code={0})", entry.Code));
        }
    }
}

void NetworkMessageMap::RegisterMessage(std::string_view name) {
    if (std::ranges::find(_entries, name, &MessageMapEntry::Name) == _entries.end()) {
        // The code is the number of entries before the push: the first name gets 0, the second 1.
        // For the built-in table this makes code and position equal, so inserting a line in the
        // middle shifts the codes of all lines below it. A name that is already known keeps its
        // code.
        _entries.push_back({static_cast<std::uint32_t>(_entries.size()), std::string(name)});
    }
}

std::uint32_t NetworkMessageMap::GetMessageCode(std::string_view name) const {
    const auto entry = std::ranges::find(_entries, name, &MessageMapEntry::Name);
    if (entry == _entries.end()) {
        throw LumoException(Format("Unknown network message (message_name={0})", name));
    }
    return entry->Code;
}

const std::string& NetworkMessageMap::GetMessageName(std::uint32_t code) const {
    const auto entry = std::ranges::find(_entries, code, &MessageMapEntry::Code);
    if (entry == _entries.end()) {
        throw LumoException(Format("Unknown message code: {0}", code));
    }
    return entry->Name;
}

NetworkMessageMap RukMessageMapResolver::CollectFrom() {
    NetworkMessageMap map;
    for (const auto& type : MessageTypes) {
        map.RegisterMessage(type.name);
    }
    return map;
}

ByteSpan NetworkMessageFactory::Frame(const NetworkMessageMap& map, const INetworkMessage& message) {
    auto& stream = MemStreamSerializer::GetMemStreamSerializer();
    // The code is looked up before anything is written, so an unregistered message throws without
    // leaving half a datagram. It travels as 16 bits, although the map keeps 32.
    stream.WriteUShort(static_cast<std::uint16_t>(map.GetMessageCode(message.Name())));
    message.WriteTo(stream);
    return stream.Bytes();
}

// Reads from a stream of its own over the datagram, not from the thread's shared write buffer, so
// a frame that is still waiting there to be sent is left alone.
MessagePtr NetworkMessageFactory::CreateMessage(const NetworkMessageMap& map, ByteSpan datagram) {
    MemStreamSerializer stream(datagram);
    const auto& name = map.GetMessageName(stream.ReadUShort());
    const auto* type = std::ranges::find(MessageTypes, name, &MessageType::name);
    // The second test matters because a map from `CollectFrom` also gives `ServerStateDelta` a
    // code. A datagram with that code finds a table entry, but its null reader must not be called.
    if (type == std::end(MessageTypes) || !type->read) {
        throw LumoException("Can't create unknown message: " + name);
    }
    return type->read(stream);
}

// Writes the body without a code in front, since the receiver has no map yet to look one up in.
// The result must go to `ReadGreeting`; `CreateMessage` would take the first two bytes for a code.
ByteSpan NetworkMessageFactory::FrameGreeting(const NetworkMessageMap& map) {
    auto& stream = MemStreamSerializer::GetMemStreamSerializer();
    MessageWriter{stream}(ClientConnectedResponse{map.Entries()});
    return stream.Bytes();
}

NetworkMessageMap NetworkMessageFactory::ReadGreeting(ByteSpan datagram) {
    MemStreamSerializer stream(datagram);
    // The map's constructor rejects a greeting that repeats a code or a name, so lookups on the
    // client have one answer.
    return NetworkMessageMap(ReadRecord<ClientConnectedResponse>(stream).MessageMap);
}

} // namespace Qel::Lumo::Shared
