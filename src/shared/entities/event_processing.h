#pragma once

#include <utility>
#include <vector>

#include "base/handle.h"
#include "base/signal.h"
#include "ecs_world/contexts.h"
#include "ecs_world/events_context.h"
#include "ecs_world/systems.h"

namespace Qel::Lumo::Shared {

/// Reacts to battle events. An event is an entity of the events context that lives for one frame.
class IEventSystem : public virtual ISystem {
public:
    virtual const Group<EventsEntity>& EventsGroup() const = 0;

    /// The members of that group that were raised since the last wave.
    virtual void Handle(EntityBatch<EventsEntity> events) = 0;
};

/// The usual event system: it takes the events of one record type, one at a time.
template <class Event>
class EventSystem : public IEventSystem {
public:
    const Group<EventsEntity>& EventsGroup() const final { return _events; }

    void Handle(EntityBatch<EventsEntity> events) final {
        for (EventsEntity& event : events) {
            OnEvent(event.Get<Event>());
        }
    }

protected:
    explicit EventSystem(Contexts& contexts)
        : _events(contexts.events().GetGroup(
              ComponentMatcher<EventsEntity>(contexts.events().Info().GetIndexOf(ComponentType::Of<Event>())))) {}

    virtual void OnEvent(const Event& event) = 0;

private:
    const Group<EventsEntity>& _events;
};

/// Raises an event. Its handlers run as soon as the current system returns.
template <class Event>
Event& CreateEvent(Contexts& contexts, Event event = {}) {
    EventsEntity& entity = contexts.events().CreateEntity();
    entity.Replace(std::move(event));
    return entity.Get<Event>();
}

/// Delivers each event once, in waves: what a handler raises goes to all systems in the next wave of the same call.
class EventsProcessingSystems {
public:
    explicit EventsProcessingSystems(Contexts& contexts);

    void Add(IEventSystem& system) { _systems.push_back(&system); }
    /// The events raised since the last delivery.
    const std::vector<Base::Handle<EventsEntity>>& Waiting() const { return _newEvents; }
    /// Most systems raise nothing, so this costs them a test.
    void Execute() {
        if (!_newEvents.empty()) {
            DeliverWaves();
        }
    }

private:
    void DeliverWaves();
    void Deliver(IEventSystem& system);

    std::vector<IEventSystem*> _systems;
    std::vector<Base::Handle<EventsEntity>> _newEvents;
    std::vector<Base::Handle<EventsEntity>> _currentEvents;
    std::vector<Entity*> _groupEvents;
    Subscription _onCreated;
};

/// Destroys the frame's events, but for remote calls, which wait to be sent.
class CleanupEventsSystem final : public ICleanupSystem {
public:
    explicit CleanupEventsSystem(Contexts& contexts) : _events(contexts.events()) {}
    void Cleanup() override;

private:
    EventsContext& _events;
};

} // namespace Qel::Lumo::Shared
