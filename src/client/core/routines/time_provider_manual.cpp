/*
 * Passes each tick to the subscribed handlers in order of subscription and adds up the time.
 * Unsubscribing only marks an entry: `Update` skips marked ones and erases them after its loop, so
 * the indices stay valid while handlers change the list.
 */
#include "client/core/routines/time_provider_manual.h"

#include <algorithm>

#include "base/log_sink.h"

namespace Qel::Lumo::Client {

void TimeProviderManual::Subscribe(const TickHandler& handler) {
    if (Subscriber* known = Find(handler)) {
        // Subscribing again before the erase revives the entry in its old place, so no handler is
        // listed twice.
        known->removed = false;
    } else {
        _handlers.push_back({handler});
    }
}

void TimeProviderManual::UnSubscribe(const TickHandler& handler) {
    if (Subscriber* known = Find(handler)) {
        known->removed = true;
    }
}

void TimeProviderManual::Update(float deltaTime) {
    _deltaTime = deltaTime;
    // Those subscribed during the tick lie beyond this count, and wait for the next.
    for (std::size_t index = 0, count = _handlers.size(); index < count; ++index) {
        if (!_handlers[index].removed) {
            Call(_handlers[index].handler);
        }
    }
    std::erase_if(_handlers, [](const Subscriber& subscriber) { return subscriber.removed; });
    // Added after the handlers have run: with ticks of 0.5, those of the second tick still read a
    // `Time` of 0.5.
    _time += deltaTime;
}

TimeProviderManual::Subscriber* TimeProviderManual::Find(const TickHandler& handler) {
    const auto found = std::ranges::find(_handlers, handler, &Subscriber::handler);
    return found != _handlers.end() ? &*found : nullptr;
}

void TimeProviderManual::Call(const TickHandler& handler) const {
    try {
        handler(_deltaTime);
    } catch (...) {
        LogSink::WriteException("Unexpected error in a frame callback");
    }
}

} // namespace Qel::Lumo::Client
