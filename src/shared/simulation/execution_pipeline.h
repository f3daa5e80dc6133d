#pragma once

// The simulation: the loop of a battle, the pipelines of systems that the room and each client run, the room itself
// and what runs it.

#include <concepts>
#include <memory>
#include <utility>
#include <vector>

#include "base/handle.h"
#include "ecs_world/fwd.h"
#include "ecs_world/systems.h"
#include "shared/foundation/symbol.h"
#include "shared/simulation/system_slot.h"

namespace Qel::Lumo::Shared {

class EventsProcessingSystems;

/// What the server's and the client's pipelines share: an ordered list of systems, filed under every role they play,
/// with the battle's events delivered after each of them.
class ExecutionPipeline {
public:
    ExecutionPipeline(const ExecutionPipeline&) = delete;
    ExecutionPipeline& operator=(const ExecutionPipeline&) = delete;
    virtual ~ExecutionPipeline();

    void Add(std::shared_ptr<ISystem> system);

    /// Makes and adds a system.
    template <std::derived_from<ISystem> System, class... Arguments>
    System& Add(Arguments&&... arguments) {
        auto system = std::make_shared<System>(std::forward<Arguments>(arguments)...);
        Add(system);
        return *system;
    }

    /// Adds the systems that a slot holds now, in order.
    template <class Role>
    void Embed(const SystemSlot<Role>& slot) {
        for (const auto& system : slot) {
            Add(system);
        }
    }

    /// Makes something that several systems share. It dies after every system that is added later.
    template <class Service, class... Arguments>
    Service& Own(Arguments&&... arguments) {
        auto service = std::make_shared<Service>(std::forward<Arguments>(arguments)...);
        _owned.push_back(service);
        return *service;
    }

    /// The names of the execute systems, in the order of a frame.
    std::vector<Symbol> ExecuteOrder() const;

protected:
    template <class Role>
    struct Entry {
        Symbol name;
        Role* system;
    };
    template <class Role>
    using Entries = std::vector<Entry<Role>>;

    explicit ExecutionPipeline(Contexts& contexts);

    template <class Role>
    static void File(Entries<Role>& entries, Symbol name, ISystem& system) {
        if (auto* role = dynamic_cast<Role*>(&system)) {
            entries.push_back({name, role});
        }
    }

    /// Files a system under the roles that only this side knows.
    virtual void FileOwnRoles(Symbol name, ISystem& system) = 0;

    /// Not guarded: an event handler that throws ends the frame. Runs after every system, and most raise nothing.
    void ProcessEvents() {
        if (_waitingEvents != nullptr && !_waitingEvents->empty()) [[unlikely]] {
            DeliverEvents();
        }
    }

    /// The end of a tear-down: nothing runs or collects any more. The systems themselves live until the pipeline dies.
    void Retire();

    Entries<IInitializeSystem> _initializeSystems;
    Entries<IExecuteSystem> _executeSystems;
    Entries<ICleanupSystem> _cleanupSystems;
    Entries<ITearDownSystem> _tearDownSystems;

private:
    void DeactivateReactiveSystems();
    void DeliverEvents();

    std::vector<std::shared_ptr<void>> _owned;
    std::unique_ptr<EventsProcessingSystems> _eventsProcessing;
    /// Those raised since they were last delivered; null once retired.
    const std::vector<Base::Handle<EventsEntity>>* _waitingEvents = nullptr;
};

} // namespace Qel::Lumo::Shared
