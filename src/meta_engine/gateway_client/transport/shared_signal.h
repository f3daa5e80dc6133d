#pragma once

#include <mutex>

#include "base/signal.h"

namespace Qel::Meta::Engine {

/// An event that is raised on one thread and subscribed to on others. Once `Remove` returns, the handler is not running
/// elsewhere and never will, so its owner may die. Hence a handler must not wait for a thread that subscribes.
template <class... Args>
class SharedSignal {
public:
    using Handler = Action<Args...>;

    void Add(Handler handler) {
        const std::scoped_lock lock(_mutex);
        _signal.Add(std::move(handler));
    }

    /// Names the handler again: `Remove({this, &Squad::OnJoined})`.
    void Remove(const Handler& handler) {
        const std::scoped_lock lock(_mutex);
        _signal.Remove(handler);
    }

    void Raise(Args... arguments) const {
        const std::scoped_lock lock(_mutex);
        _signal.Raise(arguments...);
    }

private:
    mutable std::recursive_mutex _mutex;
    Signal<Args...> _signal;
};

} // namespace Qel::Meta::Engine
