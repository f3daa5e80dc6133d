/*
 * Disconnects a handler by clearing a flag reached through a weak pointer; once the flag's owner
 * is gone, disposal does nothing.
 */
#include "base/signal.h"

namespace Qel::inline Base {

Subscription::Subscription(std::weak_ptr<bool> connected) : _connected(std::move(connected)) {}

Subscription::Subscription(Subscription&&) noexcept = default;

Subscription& Subscription::operator=(Subscription&& other) noexcept {
    if (this != &other) {
        Dispose();
        _connected = std::move(other._connected);
    }
    return *this;
}

Subscription::~Subscription() {
    Dispose();
}

void Subscription::Dispose() {
    // Emptied before the flag is cleared, so a second call finds nothing.
    if (const auto connected = std::exchange(_connected, {}).lock()) {
        *connected = false;
    }
}

} // namespace Qel::inline Base
