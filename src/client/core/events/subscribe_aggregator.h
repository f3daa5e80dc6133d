#pragma once

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/signal.h"
#include "client/core/events/game_event.h"
#include "client/core/observables/notifier_property.h"

namespace Qel::Lumo::Client {

class SubscribeAggregator;

/// One subscription of an aggregator. Dropping this handle leaves the subscription in place.
class EventSubscription {
public:
    EventSubscription() = default;

    /// May be called twice, and after the aggregator or the event has died.
    void Dispose();

private:
    friend SubscribeAggregator;

    Handle<SubscribeAggregator> _aggregator;
    Handle<IGameEvent> _event;
    std::weak_ptr<IGameEvent::Slot> _slot;
};

/// A platform control that can be clicked.
template <class T>
concept Clickable = std::same_as<decltype(T::Clicked), Signal<>>;

/// All the subscriptions of one owner, dropped by `Unsubscribe` or when it dies. The events may die first.
class SubscribeAggregator : public Trackable {
public:
    template <class TArgs>
    using Handler = std::type_identity_t<MessageHandler<TArgs>>;

    SubscribeAggregator() = default;
    SubscribeAggregator(const SubscribeAggregator&) = delete;
    SubscribeAggregator& operator=(const SubscribeAggregator&) = delete;
    ~SubscribeAggregator() { Unsubscribe(); }

    // Game events

    template <class TArgs>
    EventSubscription ListenEvent(GameEvent<TArgs>& event, Handler<TArgs> handler) {
        return Listen(event, event._handlers, event.SlotOf(std::move(handler)));
    }

    /// Also calls the handler at once, with `defaultValue`.
    template <class TArgs>
    void ListenEvent(GameEvent<TArgs>& event, Handler<TArgs> handler, const std::type_identity_t<TArgs>& defaultValue) {
        ListenEvent(event, handler);
        handler(this, defaultValue);
    }

    /// The handler runs before all ordinary ones.
    template <class TArgs>
    EventSubscription ListenEventEarly(GameEvent<TArgs>& event, Handler<TArgs> handler) {
        return Listen(event, event._earlyHandlers, event.SlotOf(std::move(handler)));
    }

    /// Removes every equal handler that this aggregator subscribed.
    template <class TArgs>
    void UnsubscribeEvent(GameEvent<TArgs>& event, Handler<TArgs> handler) {
        Forget(event, *event.SlotOf(std::move(handler)));
    }

    /// Every dispatch of `source` dispatches `repeater` with the same sender and arguments.
    template <class TArgs>
    EventSubscription Redispatch(GameEvent<TArgs>& source, GameEvent<TArgs>& repeater) {
        return ListenEvent(source, [target = Handle<GameEvent<TArgs>>(repeater)](Sender sender, const TArgs& args) {
            if (target) {
                target->Dispatch(sender, args);
            }
        });
    }

    /// The same with a fixed argument in place of the source's.
    template <class TArgs, class TArg>
    EventSubscription RedispatchWithArg(GameEvent<TArgs>& source, GameEvent<GameEventSimpleArg<TArg>>& repeater,
                                        std::type_identity_t<TArg> arg) {
        return ListenEvent(
            source, [target = Handle<GameEvent<GameEventSimpleArg<TArg>>>(repeater), arg](Sender sender, const TArgs&) {
                if (target) {
                    target->Dispatch(sender, arg);
                }
            });
    }

    // Observable properties

    template <class T>
    EventSubscription ListenEvent(const NotifierProperty<T>& property, Handler<GenericEventArg<T>> handler,
                                  bool invokeAfterSubscribe = false) {
        const EventSubscription subscription = ListenEvent(property.OnValueChanged, handler);
        if (invokeAfterSubscribe) {
            handler(&property, property.Value());
        }
        return subscription;
    }

    template <class T>
    void UnsubscribeEvent(const NotifierProperty<T>& property, Handler<GenericEventArg<T>> handler) {
        UnsubscribeEvent(property.OnValueChanged, std::move(handler));
    }

    // The platform's signals and buttons

    template <class... TArgs>
    void ListenEvent(Signal<TArgs...>& signal, std::type_identity_t<Action<TArgs...>> handler) {
        Keep(&signal, signal.Subscribe(std::move(handler)), {});
    }

    void ListenEvent(Signal<>& signal, GameEvent<>& repeater);

    template <Clickable TButton>
    void ListenEvent(TButton& button, const Action<>& action, bool invokeAfterSubscribe = false) {
        Keep(&button.Clicked, button.Clicked.Subscribe(action), action);
        if (invokeAfterSubscribe) {
            action();
        }
    }

    template <Clickable TButton>
    void UnsubscribeEvent(TButton& button, const Action<>& action) {
        RemoveSubscription(&button.Clicked, action);
    }

    // Any other notifier

    void AddSubscription(const void* notifyContainer, std::function<void()> unsubscribeAction, Action<> handler = {});
    void RemoveSubscription(const void* notifyContainer, const Action<>& handler);

    /// The aggregator can be used again afterwards.
    void Unsubscribe();

private:
    friend EventSubscription;

    struct EventRecord {
        Handle<IGameEvent> event;
        IGameEvent::Slots* list;
        std::shared_ptr<IGameEvent::Slot> slot;
    };

    struct NotifierRecord {
        const void* container;
        std::function<void()> unsubscribe;
        Action<> handler;
    };

    EventSubscription Listen(IGameEvent& event, IGameEvent::Slots& list, std::shared_ptr<IGameEvent::Slot> slot);
    void Forget(const IGameEvent& event, const IGameEvent::Slot& like);
    void Keep(const void* container, Subscription subscription, Action<> handler);
    static void Detach(const EventRecord& record);

    std::vector<EventRecord> _eventSubscriptions;
    std::vector<NotifierRecord> _notifyContainerSubscriptions;
};

/// Base of a class that listens to events for as long as it lives.
class EventBased {
protected:
    SubscribeAggregator& Subscriptions() { return _subscribeAggregator; }
    void UnsubscribeEvent() { _subscribeAggregator.Unsubscribe(); }

private:
    SubscribeAggregator _subscribeAggregator;
};

} // namespace Qel::Lumo::Client
