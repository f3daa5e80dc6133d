// Any run of state parts is either dropped or joined into states that fit a message.
#include "shared/netcode/state_parts.h"

#include "base/exceptions.h"
#include "shared/netcode/network_message.h"
#include "shared/wire/mem_stream_serializer.h"

using namespace Qel::Lumo::Shared;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    MemStreamSerializer reader({data, size});
    NetSyncStateComposer composer;
    try {
        while (true) {
            const NetSyncState part = ReadRecord<NetSyncState>(reader);
            const NetSyncState* state = composer.Add(part);
            if (state && (state->IsLzCompressed() || state->entitiesStateBytes.size() > StateParts::MaxPayload)) {
                std::abort();
            }
        }
    } catch (const Qel::EndOfStreamException&) {
        return 0;
    }
}
