#pragma once

#include <concepts>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/delegate.h"
#include "base/handle.h"
#include "shared/namespaces.h"

namespace Qel::Lumo::Client {

/// Who dispatched an event. Only its identity can be relied on; it may be null.
using Sender = const void*;

/// The arguments of an event that has none.
struct GameEventArgs {
    static const GameEventArgs Empty;
};

inline constexpr GameEventArgs GameEventArgs::Empty{};

/// The arguments of an event that carries one value.
template <class T>
struct GameEventSimpleArg {
    GameEventSimpleArg() = default;
    GameEventSimpleArg(T value) : Value(std::move(value)) {}

    T Value{};
};

/// The arguments of an event that carries a key and its value.
template <class TKey, class TValue>
struct GameEventPairtArgs {
    TKey Key;
    TValue Value;
};

/// The arguments of an event that reports a failure.
struct EventExceptionArgs {
    std::exception_ptr Exception;
};

template <class TValue>
using GenericEventArg = GameEventSimpleArg<TValue>;

template <class TKey, class TValue>
using GenericPairEventArgs = GameEventPairtArgs<TKey, TValue>;

/// A handler of an event: a callable, or `{this, &Class::Method}`, that takes `(sender, args)`, `(args)` or nothing.
/// One made of an object and a method equals any other of the same two, so it can be removed by naming it again.
template <class TArgs>
class MessageHandler {
public:
    MessageHandler() = default;

    template <class TObject, class TMethod>
        requires std::is_member_function_pointer_v<TMethod>
    MessageHandler(TObject* object, TMethod method) : _call(BoundMethod<TObject, TMethod>{object, method}) {}

    template <class F>
        requires(!std::same_as<F, MessageHandler> &&
                 (std::invocable<F&> || std::invocable<F&, const TArgs&> || std::invocable<F&, Sender, const TArgs&>))
    MessageHandler(F function) {
        if constexpr (std::is_constructible_v<F, std::nullptr_t>) {
            if (!function) {
                return;
            }
        }
        _call = [function = std::move(function)](Sender sender, const TArgs& args) mutable {
            Call(sender, args, function);
        };
    }

    explicit operator bool() const { return static_cast<bool>(_call); }
    bool operator==(const MessageHandler&) const = default;

    /// An empty handler does nothing.
    void operator()(Sender sender, const TArgs& args) const {
        if (_call) {
            _call(sender, args);
        }
    }

private:
    template <class TObject, class TMethod>
    struct BoundMethod {
        using ComparesByValue = void;

        void operator()(Sender sender, const TArgs& args) const { Call(sender, args, method, object); }
        bool operator==(const BoundMethod&) const = default;

        TObject* object;
        TMethod method;
    };

    template <class F, class... TObject>
    static void Call(Sender sender, const TArgs& args, F& function, TObject*... object) {
        if constexpr (std::invocable<F&, TObject*...>) {
            std::invoke(function, object...);
        } else if constexpr (std::invocable<F&, TObject*..., const TArgs&>) {
            std::invoke(function, object..., args);
        } else {
            std::invoke(function, object..., sender, args);
        }
    }

    Action<Sender, const TArgs&> _call;
};

/// The part of an event that does not depend on its argument type.
class IGameEvent : public Trackable {
public:
    /// One subscribed handler.
    struct Slot {
        virtual ~Slot() = default;
        virtual void Invoke(Sender sender, const void* args) const = 0;
        /// `other` belongs to an event of the same argument type.
        virtual bool HasSameHandler(const Slot& other) const = 0;

        /// Once the owner has died the handler is skipped, even by a dispatch under way.
        std::optional<Ticket> owner;
    };

    IGameEvent(const IGameEvent&) = delete;
    IGameEvent& operator=(const IGameEvent&) = delete;

    /// Drops the ordinary and the early handlers.
    void Clear();

protected:
    /// Never changed in place, so that a dispatch can hold on to the list it took.
    using Slots = std::shared_ptr<const std::vector<std::shared_ptr<Slot>>>;

    IGameEvent() = default;
    ~IGameEvent() = default;

    static void Append(Slots& slots, std::shared_ptr<Slot> slot);
    static void RemoveLast(Slots& slots, const std::function<bool(const Slot&)>& matches);
    void DispatchUntyped(Sender dispatcher, const void* args) const;

    Slots _handlers;
    Slots _earlyHandlers;

private:
    friend class SubscribeAggregator;

    static void Call(const Slots& slots, Sender dispatcher, const void* args);
};

/// A synchronous event of the main thread. Early handlers run first. Each list is taken when its turn comes, so a
/// handler may subscribe, unsubscribe or destroy the event; one removed meanwhile is still called in that pass.
template <class TArgs = GameEventArgs>
class GameEvent final : public IGameEvent {
public:
    using Handler = MessageHandler<TArgs>;

    void AddSubscription(Handler handler) { Append(_handlers, SlotOf(std::move(handler))); }
    void AddEarlySubscription(Handler handler) { Append(_earlyHandlers, SlotOf(std::move(handler))); }

    /// Removes the last equal handler.
    void RemoveSubscription(Handler handler) { Remove(_handlers, std::move(handler)); }
    void RemoveEarlySubscription(Handler handler) { Remove(_earlyHandlers, std::move(handler)); }

    /// An exception of a handler ends the dispatch and reaches the caller.
    void Dispatch(Sender dispatcher, const TArgs& args) const { DispatchUntyped(dispatcher, &args); }

    void Dispatch(Sender dispatcher) const
        requires std::same_as<TArgs, GameEventArgs>
    {
        Dispatch(dispatcher, GameEventArgs::Empty);
    }

private:
    friend class SubscribeAggregator;

    struct TypedSlot final : Slot {
        explicit TypedSlot(Handler target) : handler(std::move(target)) {}

        void Invoke(Sender sender, const void* args) const override {
            handler(sender, *static_cast<const TArgs*>(args));
        }
        bool HasSameHandler(const Slot& other) const override {
            return handler == static_cast<const TypedSlot&>(other).handler;
        }

        Handler handler;
    };

    static std::shared_ptr<Slot> SlotOf(Handler handler) { return std::make_shared<TypedSlot>(std::move(handler)); }

    static void Remove(Slots& slots, Handler handler) {
        const TypedSlot wanted(std::move(handler));
        RemoveLast(slots, [&](const Slot& slot) { return wanted.HasSameHandler(slot); });
    }
};

} // namespace Qel::Lumo::Client
