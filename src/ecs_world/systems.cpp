/*
 * Sorts each added system into a list per role and runs a phase by walking that role's list in
 * order of adding. The role lists hold plain pointers, kept valid by the shared pointers in
 * `_systems`. A nested `Systems` has all four roles, so each phase passes down through it.
 */
#include "ecs_world/systems.h"

namespace Qel::Lumo::Shared {
namespace {

template <class Role>
void Enlist(std::vector<Role*>& list, ISystem& system) {
    // `ISystem` is a virtual base, from which only a dynamic cast can reach a role; a system
    // without the role is left out.
    if (auto* role = dynamic_cast<Role*>(&system)) {
        list.push_back(role);
    }
}

template <class Role>
void RunAll(const std::vector<Role*>& list, void (Role::*run)()) {
    // By index, because a system may add others while it runs.
    for (std::size_t i = 0; i < list.size(); ++i) {
        (list[i]->*run)();
    }
}

} // namespace

Systems& Systems::Add(std::shared_ptr<ISystem> system) {
    Enlist(_initializeSystems, *system);
    Enlist(_executeSystems, *system);
    Enlist(_cleanupSystems, *system);
    Enlist(_tearDownSystems, *system);
    _systems.push_back(std::move(system));
    return *this;
}

void Systems::Initialize() {
    RunAll(_initializeSystems, &IInitializeSystem::Initialize);
}

void Systems::Execute() {
    RunAll(_executeSystems, &IExecuteSystem::Execute);
}

void Systems::Cleanup() {
    RunAll(_cleanupSystems, &ICleanupSystem::Cleanup);
}

void Systems::TearDown() {
    RunAll(_tearDownSystems, &ITearDownSystem::TearDown);
}

void Systems::DeactivateReactiveSystems() {
    for (IExecuteSystem* system : _executeSystems) {
        if (auto* reactive = dynamic_cast<IReactiveSystem*>(system)) {
            reactive->Deactivate();
        } else if (auto* nested = dynamic_cast<Systems*>(system)) {
            // A nested group is not reactive itself, so its members are reached by recursion.
            nested->DeactivateReactiveSystems();
        }
    }
}

} // namespace Qel::Lumo::Shared
