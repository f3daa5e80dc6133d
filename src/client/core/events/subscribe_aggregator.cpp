/*
 * Keeps two lists for one owner: slots placed in game events, and closures that undo other kinds
 * of subscription. Subscribing adds a record. Undoing takes records out of their list before it
 * detaches them, so an action that calls back into the aggregator cannot upset a running loop.
 * Game event records hold handles, which lets the event die first.
 */
#include "client/core/events/subscribe_aggregator.h"

namespace Qel::Lumo::Client {
namespace {

/// Moves the matching records out, so that undoing them cannot disturb the list.
template <class TRecord, class TPredicate>
std::vector<TRecord> Extract(std::vector<TRecord>& records, TPredicate matches) {
    std::vector<TRecord> extracted;
    // The list is emptied first, and the records that stay are put back in their old order.
    for (TRecord& record : std::exchange(records, {})) {
        (matches(record) ? extracted : records).push_back(std::move(record));
    }
    return extracted;
}

} // namespace

void EventSubscription::Dispose() {
    // Emptying `_slot` makes a second call do nothing, and a dead aggregator or event leaves an
    // empty handle that ends the call here.
    if (const auto slot = std::exchange(_slot, {}).lock(); slot && _aggregator && _event) {
        _aggregator->Forget(*_event, *slot);
    }
}

void SubscribeAggregator::ListenEvent(Signal<>& signal, GameEvent<>& repeater) {
    ListenEvent(signal, [sender = &signal, target = Handle<GameEvent<>>(repeater)] {
        if (target) {
            target->Dispatch(sender);
        }
    });
}

void SubscribeAggregator::AddSubscription(const void* notifyContainer, std::function<void()> unsubscribeAction,
                                          Action<> handler) {
    _notifyContainerSubscriptions.push_back({notifyContainer, std::move(unsubscribeAction), std::move(handler)});
}

void SubscribeAggregator::RemoveSubscription(const void* notifyContainer, const Action<>& handler) {
    const auto matches = [&](const NotifierRecord& record) {
        // An empty handler matches nothing, so records kept without one, such as those of plain
        // signals, go only with `Unsubscribe`.
        return handler && record.container == notifyContainer && record.handler == handler;
    };
    for (const NotifierRecord& record : Extract(_notifyContainerSubscriptions, matches)) {
        record.unsubscribe();
    }
}

void SubscribeAggregator::Unsubscribe() {
    const auto events = std::exchange(_eventSubscriptions, {});
    const auto notifiers = std::exchange(_notifyContainerSubscriptions, {});
    for (const EventRecord& record : events) {
        Detach(record);
    }
    for (const NotifierRecord& record : notifiers) {
        record.unsubscribe();
    }
}

EventSubscription SubscribeAggregator::Listen(IGameEvent& event, IGameEvent::Slots& list,
                                              std::shared_ptr<IGameEvent::Slot> slot) {
    // A long-lived owner sees many short-lived events.
    std::erase_if(_eventSubscriptions, [](const EventRecord& record) { return !record.event; });
    slot->owner.emplace(*this);
    IGameEvent::Append(list, slot);

    EventSubscription subscription;
    subscription._aggregator = this;
    subscription._event = &event;
    // This weak copy has to come before the move below, which leaves `slot` empty.
    subscription._slot = slot;
    _eventSubscriptions.push_back({&event, &list, std::move(slot)});
    return subscription;
}

// Compares handlers, not slots or lists, so one call drops each equal handler that this aggregator
// put on the event, early or ordinary.
void SubscribeAggregator::Forget(const IGameEvent& event, const IGameEvent::Slot& like) {
    const auto matches = [&](const EventRecord& record) {
        return record.event.Get() == &event && record.slot->HasSameHandler(like);
    };
    for (const EventRecord& record : Extract(_eventSubscriptions, matches)) {
        Detach(record);
    }
}

void SubscribeAggregator::Keep(const void* container, Subscription subscription, Action<> handler) {
    // `std::function` needs a copyable callable, so the subscription sits behind a shared pointer.
    AddSubscription(
        container, [kept = std::make_shared<Subscription>(std::move(subscription))] { kept->Dispose(); },
        std::move(handler));
}

void SubscribeAggregator::Detach(const EventRecord& record) {
    // `list` lies inside the event and may be touched only while the event lives. The slot is
    // matched by address, which spares equal handlers.
    if (record.event) {
        IGameEvent::RemoveLast(*record.list, [&](const IGameEvent::Slot& slot) { return &slot == record.slot.get(); });
    }
}

} // namespace Qel::Lumo::Client
