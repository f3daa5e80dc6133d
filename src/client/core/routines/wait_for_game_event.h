/*
 * Turns event dispatches into yield instructions that are polled through `KeepWaiting`. A single
 * wait subscribes when constructed, copies the arguments of the first dispatch and unsubscribes in
 * its handler, so later dispatches don't replace them. The timeout variant adds a deadline, and
 * the group holds one single wait per added event.
 */
#pragma once

#include <algorithm>
#include <deque>
#include <functional>
#include <initializer_list>

#include "base/maybe.h"
#include "client/core/events/subscribe_aggregator.h"
#include "shared/foundation/routine.h"
#include "shared/foundation/time_provider.h"

namespace Qel::Lumo::Client {

/// Yield it to wait for the first dispatch of an event since its construction.
template <class TArgs = GameEventArgs>
class WaitForGameEvent : public IYieldInstruction {
public:
    explicit WaitForGameEvent(GameEvent<TArgs>& event) {
        _subscription.ListenEvent(event, {this, &WaitForGameEvent::HandleInvokeEvent});
    }

    bool Dispatched() const { return _args.HasValue(); }
    /// Throws before the dispatch.
    const TArgs& Args() const { return *_args; }
    void ClearSubscription() { _subscription.Unsubscribe(); }

    bool KeepWaiting() override { return !Dispatched(); }

private:
    void HandleInvokeEvent(const TArgs& args) {
        _args = args;
        ClearSubscription();
    }

    Maybe<TArgs> _args;
    SubscribeAggregator _subscription;
};

/// The same, but it gives up after `timeout` seconds of the provider's time.
template <class TArgs = GameEventArgs>
class WaitForGameEventWithTimeout final : public WaitForGameEvent<TArgs> {
public:
    // The deadline is fixed here, not at the first poll: a `Time` of 12 and a timeout of 5 give
    // 17. Only a reference to the provider is kept, so it must outlive the wait.
    WaitForGameEventWithTimeout(GameEvent<TArgs>& event, float timeout, const ITimeProvider& time)
        : WaitForGameEvent<TArgs>(event), _time(time), _timeEnd(time.Time() + timeout) {}

    bool FinishedByTimeout() const { return _finishedByTimeout; }

    bool KeepWaiting() override {
        // A dispatch that came before this poll wins, even past the deadline. After a timeout the
        // subscription is dropped, so a late dispatch can't make `Dispatched` true as well.
        if (!this->Dispatched() && _time.Time() >= _timeEnd) {
            _finishedByTimeout = true;
            this->ClearSubscription();
        }
        return !this->Dispatched() && !_finishedByTimeout;
    }

private:
    const ITimeProvider& _time;
    float _timeEnd;
    bool _finishedByTimeout = false;
};

/// Yield it to wait until each of several events has been dispatched.
template <class TArgs = GameEventArgs>
class WaitForGameEvents final : public IYieldInstruction {
public:
    WaitForGameEvents(std::initializer_list<std::reference_wrapper<GameEvent<TArgs>>> events = {}) {
        for (GameEvent<TArgs>& event : events) {
            AddEvent(event);
        }
    }

    void AddEvent(GameEvent<TArgs>& event) { _events.emplace_back(event); }
    // True for an empty group, which therefore doesn't wait at all.
    bool AllDispatched() const { return std::ranges::all_of(_events, &WaitForGameEvent<TArgs>::Dispatched); }

    bool KeepWaiting() override { return !AllDispatched(); }

private:
    // A deque, because adding at its end doesn't move the elements, and each has subscribed with
    // its own address.
    std::deque<WaitForGameEvent<TArgs>> _events;
};

} // namespace Qel::Lumo::Client
