// Any datagram is either refused or gives a message that can be framed again.

#include "base/exceptions.h"
#include "shared/netcode/network_message_map.h"

using namespace Qel::Lumo::Shared;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const NetworkMessageMap map = RukMessageMapResolver::CollectFrom();
    MessagePtr message;
    try {
        message = NetworkMessageFactory::CreateMessage(map, {data, size});
    } catch (const Qel::Exception&) {
        return 0;
    }
    NetworkMessageFactory::Frame(map, *message);
    return 0;
}
