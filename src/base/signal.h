#pragma once

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "base/delegate.h"

namespace Qel::inline Base {

/// Keeps a handler connected for as long as it lives. It may outlive its signal.
class [[nodiscard]] Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::weak_ptr<bool> connected);
    Subscription(Subscription&&) noexcept;
    Subscription& operator=(Subscription&& other) noexcept;
    ~Subscription();

    void Dispose();

private:
    std::weak_ptr<bool> _connected;
};

/// An event for one thread. Handlers may subscribe, unsubscribe or destroy the signal while it is raised: new
/// handlers wait for the next time, and removed ones are not called again.
template <class... Args>
class Signal {
public:
    Signal() = default;

    /// A copy starts without handlers, so that components which own signals can be cloned.
    Signal(const Signal&) {}
    Signal& operator=(const Signal&) = delete;
    ~Signal() { Clear(); }

    Subscription Subscribe(Action<Args...> handler) {
        Add(std::move(handler));
        return Subscription(std::shared_ptr<bool>(_slots->back(), &_slots->back()->connected));
    }

    /// Connects without a token, for a handler that outlives the signal or is removed by name.
    void Add(Action<Args...> handler) {
        auto slots = _slots ? std::make_shared<Slots>(*_slots) : std::make_shared<Slots>();
        std::erase_if(*slots, [](const auto& slot) { return !slot->connected; });
        slots->push_back(std::make_shared<Slot>(std::move(handler), true));
        _slots = std::move(slots);
    }

    /// Disconnects the latest handler that equals this one.
    void Remove(const Action<Args...>& handler) {
        for (auto i = _slots ? _slots->size() : 0; i-- > 0;) {
            if (Slot& slot = *(*_slots)[i]; slot.connected && slot.handler == handler) {
                slot.connected = false;
                return;
            }
        }
    }

    void Clear() {
        if (const auto slots = std::exchange(_slots, nullptr)) {
            for (const auto& slot : *slots) {
                slot->connected = false;
            }
        }
    }

    bool HasHandlers() const { return _slots && std::ranges::any_of(*_slots, &Slot::connected); }

    void Raise(Args... arguments) const {
        if (const auto snapshot = _slots) {
            for (const auto& slot : *snapshot) {
                if (slot->connected) {
                    slot->handler(arguments...);
                }
            }
        }
    }

private:
    struct Slot {
        Action<Args...> handler;
        bool connected;
    };
    using Slots = std::vector<std::shared_ptr<Slot>>;

    std::shared_ptr<const Slots> _slots;
};

} // namespace Qel::inline Base
