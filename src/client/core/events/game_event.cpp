/*
 * Keeps the handler lists of an event and calls them. Adding or removing a handler swaps in a new
 * list, so a dispatch can walk the one it holds while handlers change the event.
 */
#include "client/core/events/game_event.h"

namespace Qel::Lumo::Client {

using SlotList = std::vector<std::shared_ptr<IGameEvent::Slot>>;

void IGameEvent::Clear() {
    _handlers.reset();
    _earlyHandlers.reset();
}

void IGameEvent::Append(Slots& slots, std::shared_ptr<Slot> slot) {
    SlotList changed = slots ? *slots : SlotList();
    changed.push_back(std::move(slot));
    slots = std::make_shared<SlotList>(std::move(changed));
}

void IGameEvent::RemoveLast(Slots& slots, const std::function<bool(const Slot&)>& matches) {
    // Runs from the end, so of two equal handlers the later goes; a null list gives no pass.
    for (auto index = slots ? std::ssize(*slots) : 0; index-- > 0;) {
        if (matches(*(*slots)[index])) {
            SlotList changed = *slots;
            changed.erase(changed.begin() + index);
            slots = std::make_shared<SlotList>(std::move(changed));
            return;
        }
    }
}

void IGameEvent::DispatchUntyped(Sender dispatcher, const void* args) const {
    // Taken up front for the case that an early handler destroys the event: its members are then
    // out of reach, and this list is called instead.
    Slots ordinary = _handlers;
    if (const Slots early = _earlyHandlers) {
        const Ticket self(*this);
        Call(early, dispatcher, args);
        if (self.IsCurrent()) {
            ordinary = _handlers;
        }
    }
    if (ordinary) {
        Call(ordinary, dispatcher, args);
    }
}

void IGameEvent::Call(const Slots& slots, Sender dispatcher, const void* args) {
    for (const auto& slot : *slots) {
        if (!slot->owner || slot->owner->IsCurrent()) {
            slot->Invoke(dispatcher, args);
        }
    }
}

} // namespace Qel::Lumo::Client
