#pragma once

#include "base/delegate.h"
#include "base/handle.h"

namespace Qel::Lumo::Shared {

/// Takes the tick's delta time, in seconds.
using TickHandler = Action<float>;

/// A source of ticks on the main thread. An implementation is also `Trackable`, so that a `Handle` can watch it.
class ITimeProvider {
public:
    virtual ~ITimeProvider() = default;

    virtual float DeltaTime() const = 0;
    /// The sum of all ticks before the current one.
    virtual float Time() const = 0;
    /// The handler is called once a tick, from the next one on.
    virtual void Subscribe(const TickHandler& handler) = 0;
    virtual void UnSubscribe(const TickHandler& handler) = 0;
};

/// Keeps a handler subscribed to a time provider for as long as it lives. It may outlive the provider.
class TickSubscription {
public:
    explicit TickSubscription(TickHandler handler) : _handler(std::move(handler)) {}
    TickSubscription(const TickSubscription&) = delete;
    TickSubscription& operator=(const TickSubscription&) = delete;
    ~TickSubscription() { SetProvider(nullptr); }

    ITimeProvider* Provider() const { return _provider.Get(); }

    /// Leaves the present provider. Null only unsubscribes.
    void SetProvider(ITimeProvider* provider) {
        if (_provider) {
            _provider->UnSubscribe(_handler);
        }
        _provider = provider;
        if (provider) {
            provider->Subscribe(_handler);
        }
    }

private:
    TickHandler _handler;
    Handle<ITimeProvider> _provider;
};

} // namespace Qel::Lumo::Shared
