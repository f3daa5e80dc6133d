#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "shared/netcode/join_messages.h"

namespace Qel::Lumo::Shared {

/// The codes under which messages travel. The server numbers them, and a client uses whatever its server says.
class NetworkMessageMap {
public:
    NetworkMessageMap() = default;

    /// Throws when a name or a code occurs twice.
    explicit NetworkMessageMap(std::vector<MessageMapEntry> entries);

    /// Gives a new name the next code.
    void RegisterMessage(std::string_view name);

    int MessagesCount() const { return static_cast<int>(_entries.size()); }
    const std::vector<MessageMapEntry>& Entries() const { return _entries; }
    std::uint32_t GetMessageCode(std::string_view name) const;
    const std::string& GetMessageName(std::uint32_t code) const;

private:
    std::vector<MessageMapEntry> _entries;
};

namespace RukMessageMapResolver {

/// Every message of this build, numbered as a server does.
NetworkMessageMap CollectFrom();

} // namespace RukMessageMapResolver

/// Datagrams: a 16-bit code, then the body. What is written lies in the calling thread's buffer, until its next
/// datagram.
namespace NetworkMessageFactory {

ByteSpan Frame(const NetworkMessageMap& map, const INetworkMessage& message);

/// Throws for an unknown code, a short body, or a message that may not come from a peer.
MessagePtr CreateMessage(const NetworkMessageMap& map, ByteSpan datagram);

/// The server's first datagram, which carries the map itself.
ByteSpan FrameGreeting(const NetworkMessageMap& map);
NetworkMessageMap ReadGreeting(ByteSpan datagram);

} // namespace NetworkMessageFactory
} // namespace Qel::Lumo::Shared
