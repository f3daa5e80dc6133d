#pragma once

#include <algorithm>
#include <utility>
#include <vector>

#include "base/exceptions.h"
#include "client/core/events/game_event.h"

namespace Qel::Lumo::Client {

/// A list that raises one event after each change. A failed operation changes and raises nothing.
template <class T>
class NotifierList {
public:
    /// `Key` is the element's index.
    using ItemArgs = GenericPairEventArgs<int, T>;
    using RangeArgs = GenericEventArg<std::vector<T>>;

    int Count() const { return static_cast<int>(_items.size()); }
    const std::vector<T>& Items() const { return _items; }
    decltype(auto) operator[](int index) const { return At(_items, index); }
    auto begin() const { return _items.begin(); }
    auto end() const { return _items.end(); }

    bool Contains(const T& item) const { return IndexOf(item) >= 0; }

    int IndexOf(const T& item) const {
        const auto found = std::find(begin(), end(), item);
        return found == end() ? -1 : static_cast<int>(found - begin());
    }

    /// Raises its event even for an equal element.
    void Set(int index, T item) {
        At(_items, index) = item;
        OnElementChange.Dispatch(this, {index, std::move(item)});
    }

    void Add(T item) { Insert(Count(), std::move(item)); }

    void Insert(int index, T item) {
        if (index < 0 || index > Count()) {
            ThrowIndexOutOfRange(index, _items.size());
        }
        _items.insert(begin() + index, item);
        OnAddItem.Dispatch(this, {index, std::move(item)});
    }

    template <class TRange = std::vector<T>>
    void AddRange(const TRange& items) {
        const RangeArgs added(std::vector<T>(std::begin(items), std::end(items)));
        _items.insert(end(), added.Value.begin(), added.Value.end());
        OnAddRange.Dispatch(this, added);
    }

    /// Removes the first equal element.
    bool Remove(const T& item) {
        const int index = IndexOf(item);
        if (index >= 0) {
            RemoveAt(index);
        }
        return index >= 0;
    }

    void RemoveAt(int index) {
        const ItemArgs removed{index, std::move(At(_items, index))};
        _items.erase(begin() + index);
        OnRemoveItem.Dispatch(this, removed);
    }

    /// Raises its event, with what was removed, even for an empty list.
    void Clear() { OnClear.Dispatch(this, std::exchange(_items, {})); }

    mutable GameEvent<ItemArgs> OnAddItem;
    mutable GameEvent<RangeArgs> OnAddRange;
    mutable GameEvent<RangeArgs> OnClear;
    mutable GameEvent<ItemArgs> OnElementChange;
    mutable GameEvent<ItemArgs> OnRemoveItem;

private:
    std::vector<T> _items;
};

} // namespace Qel::Lumo::Client
