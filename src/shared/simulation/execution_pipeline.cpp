/*
 * Files each added system in one list for every role it can be cast to. The lists hold plain
 * pointers, while a single vector of shared pointers keeps the systems alive. Retiring can
 * therefore empty the lists and drop the event processing while the objects stay until the
 * destructor runs.
 */
#include "shared/simulation/execution_pipeline.h"

#include <typeinfo>

#include "base/type_name.h"
#include "shared/entities/event_processing.h"
#include "shared/foundation/log.h"

namespace Qel::Lumo::Shared {
namespace {

const Logger Log("Qel.Lumo.Shared.CoreGameplay.Ecs.ExecutionPipeline");

}

ExecutionPipeline::ExecutionPipeline(Contexts& contexts)
    : _eventsProcessing(std::make_unique<EventsProcessingSystems>(contexts)),
      _waitingEvents(&_eventsProcessing->Waiting()) {}

ExecutionPipeline::~ExecutionPipeline() {
    // Newest first, since a system may use anything that was made before it.
    while (!_owned.empty()) {
        // Popped one at a time, because a vector's own destructor promises no order for its
        // elements.
        _owned.pop_back();
    }
}

void ExecutionPipeline::Add(std::shared_ptr<ISystem> system) {
    ISystem& added = *system;
    _owned.push_back(std::move(system));
    // On a reference, `typeid` gives the concrete class rather than `ISystem`.
    const auto name = Symbol::ValueOf(ShortTypeName(typeid(added)));
    File(_initializeSystems, name, added);
    File(_executeSystems, name, added);
    File(_cleanupSystems, name, added);
    File(_tearDownSystems, name, added);
    if (auto* handler = dynamic_cast<IEventSystem*>(&added)) {
        _eventsProcessing->Add(*handler);
    }
    FileOwnRoles(name, added);
}

std::vector<Symbol> ExecutionPipeline::ExecuteOrder() const {
    std::vector<Symbol> names;
    for (const auto& entry : _executeSystems) {
        names.push_back(entry.name);
    }
    return names;
}

void ExecutionPipeline::DeliverEvents() {
    _eventsProcessing->Execute();
}

void ExecutionPipeline::Retire() {
    // Comes first, since it finds the reactive systems through a list that is cleared below.
    DeactivateReactiveSystems();
    _initializeSystems.clear();
    _executeSystems.clear();
    _cleanupSystems.clear();
    _tearDownSystems.clear();
    // Points into the object that is reset next; once it is null, `ProcessEvents` delivers
    // nothing.
    _waitingEvents = nullptr;
    _eventsProcessing.reset();
}

void ExecutionPipeline::DeactivateReactiveSystems() {
    // Reactive systems and groups are always execute systems.
    for (const auto& [name, system] : _executeSystems) {
        // Inside the loop, so a system that throws is logged and the rest are still deactivated.
        try {
            if (auto* reactive = dynamic_cast<IReactiveSystem*>(system)) {
                reactive->Deactivate();
            }
            if (auto* group = dynamic_cast<Systems*>(system)) {
                group->DeactivateReactiveSystems();
            }
        } catch (...) {
            Log.Error(std::current_exception(), "Error on deactivate reactive system '{0}'", name);
        }
    }
}

} // namespace Qel::Lumo::Shared
