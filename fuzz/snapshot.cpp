// Any whole state, and any delta on top of it, is either refused or can be applied to a mirror.
#include <fuzzer/FuzzedDataProvider.h>

#include "base/exceptions.h"
#include "ecs_world/contexts.h"
#include "shared/netcode/shadow_server_state.h"

using namespace Qel::Lumo::Shared;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Contexts contexts;
    contexts.Reset();
    FuzzedDataProvider input(data, size);
    ShadowServerState shadow;
    ServerMirror mirror;
    for (std::uint32_t frame = 1; frame <= 2; ++frame) {
        NetSyncState state;
        state.currentFrame = frame;
        state.deltaFrame = frame - 1;
        state.entitiesCount = input.ConsumeIntegralInRange<std::uint32_t>(0, 8);
        state.entitiesStateBytes = input.ConsumeBytes<std::uint8_t>(input.ConsumeIntegral<std::uint8_t>());
        try {
            if (const auto delta = shadow.UpdateWith(state)) {
                mirror.Apply(delta->context, contexts);
            }
        } catch (const Qel::Exception&) {
            // Two entities under one unique key. The pipeline logs that.
        }
    }
    return 0;
}
