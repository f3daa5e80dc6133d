#include "ecs_world/group.h"

#include "base/format.h"
#include "ecs_world/collector.h"
#include "ecs_world/context.h"
#include "ecs_world/ecs_exception.h"

namespace Qel::Lumo::Shared {

void GroupBase::ThrowNotSingle() const {
    throw EcsException(Format("Cannot get the single entity of {0}: it holds {1} entities!",
                              _rule.ToString(_context.Info().componentNames), _members.Count()),
                       "Only one entity may have a unique component.");
}

void GroupBase::AddCollector(CollectorBase& collector, GroupEvent event) {
    if (!IsObserved()) {
        NoteObserved();
    }
    _watchers.push_back({&collector, event});
}

void GroupBase::NoteObserved() {
    _context.NoteObserved(_rule);
}

void GroupBase::RemoveCollector(const CollectorBase& collector) {
    std::erase_if(_watchers, [&](const Watcher& watcher) { return watcher.collector == &collector; });
}

void GroupBase::Notify(GroupEvent event, Entity& entity) {
    for (const Watcher& watcher : _watchers) {
        if (watcher.event == event || watcher.event == GroupEvent::AddedOrRemoved) {
            watcher.collector->Collect(entity);
        }
    }
    if (_hasListeners) {
        Raise(event, entity);
    }
}

} // namespace Qel::Lumo::Shared
