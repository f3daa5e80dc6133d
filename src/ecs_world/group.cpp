/*
 * Passes a group's changes on to collectors first and then, through the virtual `Raise`, to typed
 * listeners. The context is told that the group is observed when its first collector or listener
 * arrives, which lets an unobserved group stay cheap. Membership itself is not decided here.
 */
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

void GroupBase::KeepRecordsOf(int slot) {
    if (_members.KeptSlot() == slot) {
        return;
    }
    // The range is tested before `Has`, which indexes the mask unchecked. The slot must be in
    // `allOf`, since a member that matched through `anyOf` might lack the record.
    if (_members.KeptSlot() != NoSlot || slot < 0 || slot >= ComponentMask::Capacity || !_rule.allOf.Has(slot)) {
        throw EcsException(Format("A group of {0} cannot keep the records of slot {1}!",
                                  _rule.ToString(_context.Info().componentNames), slot),
                           "A group keeps the records of one slot that its rule requires.");
    }
    _members.KeepRecordsOf(slot);
}

void GroupBase::AddCollector(CollectorBase& collector, GroupEvent event) {
    // Must come before the push, because a watcher in the list already makes the group count as
    // observed.
    if (!IsObserved()) {
        NoteObserved();
    }
    _watchers.push_back({&collector, event});
}

void GroupBase::NoteObserved() {
    _context.NoteObserved(_rule);
}

void GroupBase::RemoveCollector(const CollectorBase& collector) {
    // Drops every entry of the collector, whatever event each was added for.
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
