#pragma once

#include <concepts>
#include <memory>

#include "ecs_world/systems.h"
#include "shared/simulation/system_slot.h"

namespace Qel::Lumo::Shared {

class IMetaLoadNestedDataSystem;
class IMetaLoadRootsSystem;

/// The places in a client frame where features put their systems; client_order.cpp decides where each lies.
struct ClientGameBuilder {
    SystemSlot<IExecuteSystem> finishWarmUp;
    SystemSlot<IInitializeSystem> metaLoadViaInit;
    SystemSlot<IMetaLoadRootsSystem> metaLoadRoots;
    SystemSlot<IMetaLoadNestedDataSystem> metaLoadNestedData;
    SystemSlot<IExecuteSystem> prepareFrame;
    SystemSlot<IExecuteSystem> spawn;
    SystemSlot<IExecuteSystem> initAbilities;
    SystemSlot<IExecuteSystem> physicsExternalForces;
    SystemSlot<IExecuteSystem> execAbilities;
    SystemSlot<IExecuteSystem> cleanup;

    /// Makes a loader of descriptions and files it under each kind that it is.
    template <class System, class... Arguments>
    void AddLoadMetaSystem(Arguments&&... arguments) {
        const auto system = std::make_shared<System>(std::forward<Arguments>(arguments)...);
        if constexpr (std::convertible_to<System*, IInitializeSystem*>) {
            metaLoadViaInit.AddShared(system);
        }
        if constexpr (std::convertible_to<System*, IMetaLoadRootsSystem*>) {
            metaLoadRoots.AddShared(system);
        }
        if constexpr (std::convertible_to<System*, IMetaLoadNestedDataSystem*>) {
            metaLoadNestedData.AddShared(system);
        }
    }
};

} // namespace Qel::Lumo::Shared
