#pragma once

#include <algorithm>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/maybe.h"
#include "base/ordered_map.h"
#include "client/core/observables/notifier_property.h"

namespace Qel::Lumo::Client {

/// A dictionary that raises one event after each change. It keeps insertion order, which orders rows on screen.
template <class TKey, class TValue>
class NotifierDictionary {
public:
    using Entries = OrderedMap<TKey, TValue>;
    using ItemArgs = GenericPairEventArgs<TKey, TValue>;
    using RangeArgs = GenericEventArg<Entries>;
    using ItemEventHandler = MessageHandler<ItemArgs>;

    NotifierDictionary() = default;
    explicit NotifierDictionary(TypeDispatchEventMode mode, Sender sender = nullptr)
        : _dispatchEventMode(mode), _sender(sender ? sender : this) {}

    int Count() const { return static_cast<int>(_dictionary.size()); }
    const Entries& Items() const { return _dictionary; }
    bool ContainsKey(const TKey& key) const { return _dictionary.contains(key); }
    /// Throws for an absent key.
    const TValue& operator[](const TKey& key) const { return _dictionary.at(key); }
    Maybe<TValue> TryGetValue(const TKey& key) const { return FindBy(_dictionary, key); }
    TValue GetSafe(const TKey& key) const { return TryGetValue(key).GetOrElse(TValue()); }
    auto begin() const { return _dictionary.begin(); }
    auto end() const { return _dictionary.end(); }

    /// Copies, so a loop over them may change the dictionary.
    std::vector<TKey> Keys() const { return Column<TKey, 0>(); }
    std::vector<TValue> Values() const { return Column<TValue, 1>(); }

    /// Adds or replaces.
    void Set(TKey key, TValue value) {
        TValue* stored = _dictionary.Find(key);
        if (!stored) {
            Add(std::move(key), std::move(value));
        } else if (_dispatchEventMode == TypeDispatchEventMode::Always || !IsSameValue(*stored, value)) {
            *stored = value;
            Raise(OnElementChange, _onChangeItemHandlers, {std::move(key), std::move(value)});
        }
    }

    /// The key must be new.
    void Add(TKey key, TValue value) {
        _dictionary.Add(key, value);
        Raise(OnAddItem, _onAddItemHandlers, {std::move(key), std::move(value)});
    }

    bool Remove(TKey key) {
        TValue* stored = _dictionary.Find(key);
        if (!stored) {
            return false;
        }
        const ItemArgs removed{std::move(key), std::move(*stored)};
        _dictionary.erase(removed.Key);
        Raise(OnRemoveItem, _onRemoveItemHandlers, removed);
        return true;
    }

    /// Raises only `OnAddRange`. It stops at the first key that is present, keeping what it added and raising nothing.
    void AddRange(Entries source) {
        for (const auto& [key, value] : source) {
            _dictionary.Add(key, value);
        }
        OnAddRange.Dispatch(_sender, std::move(source));
    }

    /// Raises only `OnClear`, with what was removed.
    void Clear() { OnClear.Dispatch(_sender, std::exchange(_dictionary, {})); }

    /// Changes to be made by `Apply`, for use while the dictionary is walked.
    void AddLate(const TKey& key, TValue value) { _lateAdditions.Add(key, std::move(value)); }
    void RemoveLate(TKey key) { _lateRemoveList.push_back(std::move(key)); }

    /// Makes the queued additions, then the queued removals. If one fails, both queues stay as they are.
    void Apply() {
        for (const auto& [key, value] : _lateAdditions) {
            Add(key, value);
        }
        // By index, because a handler may queue more.
        for (std::size_t index = 0; index < _lateRemoveList.size(); ++index) {
            Remove(_lateRemoveList[index]);
        }
        _lateAdditions.clear();
        _lateRemoveList.clear();
    }

    /// Handlers of one key. They run after the event's own, and one subscribed twice runs once.
    void SubscribeOnAddItem(const TKey& key, ItemEventHandler handler) {
        Subscribe(_onAddItemHandlers, key, std::move(handler));
    }
    void SubscribeOnChangeItem(const TKey& key, ItemEventHandler handler) {
        Subscribe(_onChangeItemHandlers, key, std::move(handler));
    }
    void SubscribeOnRemoveItem(const TKey& key, ItemEventHandler handler) {
        Subscribe(_onRemoveItemHandlers, key, std::move(handler));
    }
    void UnsubscribeOnAddItem(const TKey& key, const ItemEventHandler& handler) {
        std::erase(_onAddItemHandlers[key], handler);
    }
    void UnsubscribeOnChangeItem(const TKey& key, const ItemEventHandler& handler) {
        std::erase(_onChangeItemHandlers[key], handler);
    }
    void UnsubscribeOnRemoveItem(const TKey& key, const ItemEventHandler& handler) {
        std::erase(_onRemoveItemHandlers[key], handler);
    }

    mutable GameEvent<ItemArgs> OnAddItem;
    mutable GameEvent<RangeArgs> OnAddRange;
    mutable GameEvent<RangeArgs> OnClear;
    mutable GameEvent<ItemArgs> OnElementChange;
    mutable GameEvent<ItemArgs> OnRemoveItem;

private:
    using KeyHandlers = std::unordered_map<TKey, std::vector<ItemEventHandler>>;

    template <class T, std::size_t Index>
    std::vector<T> Column() const {
        std::vector<T> column;
        for (const auto& entry : _dictionary) {
            column.push_back(std::get<Index>(entry));
        }
        return column;
    }

    static void Subscribe(KeyHandlers& handlers, const TKey& key, ItemEventHandler handler) {
        if (!handler) {
            throw ArgumentNullException("handler");
        }
        if (auto& list = handlers[key]; std::ranges::count(list, handler) == 0) {
            list.push_back(std::move(handler));
        }
    }

    void Raise(const GameEvent<ItemArgs>& event, const KeyHandlers& handlers, const ItemArgs& args) const {
        const Sender sender = _sender;
        const Trackable::Ticket alive(event);
        event.Dispatch(sender, args);
        if (alive.IsCurrent()) {
            for (const ItemEventHandler& handler : FindBy(handlers, args.Key).GetOrElse({})) {
                handler(sender, args);
            }
        }
    }

    Entries _dictionary;
    TypeDispatchEventMode _dispatchEventMode = TypeDispatchEventMode::ValueChange;
    Sender _sender = this;
    Entries _lateAdditions;
    std::vector<TKey> _lateRemoveList;
    KeyHandlers _onAddItemHandlers;
    KeyHandlers _onChangeItemHandlers;
    KeyHandlers _onRemoveItemHandlers;
};

} // namespace Qel::Lumo::Client
