/*
 * Collects the events as they are created and hands them to the systems, in the order in which
 * these were added, until a wave raises nothing new.
 */
#include "shared/entities/event_processing.h"

namespace Qel::Lumo::Shared {

// An event is created before it gets its record, so only a handle is kept here and its group is
// tested at delivery.
EventsProcessingSystems::EventsProcessingSystems(Contexts& contexts)
    : _onCreated(contexts.events().OnEntityCreated.Subscribe(
          [this](EventsEntity& event) { _newEvents.emplace_back(event); })) {}

void EventsProcessingSystems::DeliverWaves() {
    while (!_newEvents.empty()) {
        _currentEvents.clear();
        // The swap leaves the new list empty for what the handlers raise, so the wave being
        // delivered does not change under the loop.
        std::swap(_currentEvents, _newEvents);
        for (IEventSystem* system : _systems) {
            Deliver(*system);
        }
    }
}

void EventsProcessingSystems::Deliver(IEventSystem& system) {
    const auto& group = system.EventsGroup();
    _groupEvents.clear();
    for (const auto& event : _currentEvents) {
        if (event && group.Contains(*event)) {
            _groupEvents.push_back(&*event);
        }
    }
    if (!_groupEvents.empty()) {
        system.Handle(EntityBatch<EventsEntity>(_groupEvents));
    }
}

void CleanupEventsSystem::Cleanup() {
    for (EventsEntity& event : _events.GetEntities()) {
        if (!event.hasRpc()) {
            event.Destroy();
        }
    }
}

} // namespace Qel::Lumo::Shared
