#pragma once

#include <algorithm>
#include <utility>
#include <vector>

#include "base/clock.h"
#include "base/exceptions.h"
#include "base/fields.h"
#include "base/maybe.h"
#include "base/ordered_map.h"

namespace Qel::Lumo::Shared {

/// A per-frame work list whose slots are filled in place and keep their contents across `Clear`.
template <class T>
class CollectionOfStructs {
public:
    explicit CollectionOfStructs(int initialCapacity = 1) : entries(std::max(initialCapacity, 1)) {}

    /// The next slot, as its last user left it. The reference is good until the next add.
    T& Add() {
        if (count == std::ssize(entries)) {
            entries.resize(entries.size() * 2);
        }
        return entries[count++];
    }

    void AddEntry(T entry) { Add() = std::move(entry); }

    /// Bounded by the capacity, not by `count`.
    T& Get(int index) { return At(entries, index); }
    const T& Get(int index) const { return At(entries, index); }

    void Clear() { count = 0; }

    auto begin() { return entries.begin(); }
    auto end() { return entries.begin() + count; }
    auto begin() const { return entries.begin(); }
    auto end() const { return entries.begin() + count; }

    std::vector<T> entries;
    int count = 0;
};

/// A dictionary from which `Service` removes the entries that have been in it for a fixed time.
template <class TKey, class TItem>
class AutoCleanupDictionary {
public:
    explicit AutoCleanupDictionary(TimeSpan itemTimeout) : _itemTimeout(itemTimeout) {}

    /// The key must not be live.
    void Add(const TKey& key, TItem item) { _holders.Add(key, {std::move(item), Stopwatch::StartNew()}); }

    Maybe<TItem> TryGetValue(const TKey& key) const { return FindBy(_holders, key).Map(&Holder::Item); }

    void Service() {
        while (!_holders.empty() && _holders.begin()->second.TimeInCollection.Elapsed() >= _itemTimeout) {
            _holders.erase(_holders.begin());
        }
    }

private:
    struct Holder {
        TItem Item;
        Stopwatch TimeInCollection;
    };

    OrderedMap<TKey, Holder> _holders;
    TimeSpan _itemTimeout;
};

/// Lends a reusable collection to one scope, and empties it when the scope ends, however it ends.
template <class TCollection>
class [[nodiscard]] AutoResetCollection {
public:
    explicit AutoResetCollection(TCollection& collection) : _collection(collection) {}
    AutoResetCollection(const AutoResetCollection&) = delete;
    AutoResetCollection& operator=(const AutoResetCollection&) = delete;
    ~AutoResetCollection() { _collection.clear(); }

    void Add(typename TCollection::value_type item) { _collection.insert(_collection.end(), std::move(item)); }

    auto begin() const { return _collection.begin(); }
    auto end() const { return _collection.end(); }

private:
    TCollection& _collection;
};

/// One stored entry of a `SerializableDictionary`.
template <class TKey, class TValue>
struct SerializableKeyValuePair {
    TKey key{};
    TValue value{};

    void Describe(Fields& fields) {
        fields.Required("key", key);
        fields("value", value);
    }
};

/// A table of a settings file, stored as a list of `{key, value}` records; of two equal keys the later wins.
/// Changes made at run time are not stored.
template <class TKey, class TValue>
class SerializableDictionary : public OrderedMap<TKey, TValue> {
public:
    /// Adds to the stored list only: the table sees the entry after the next load.
    void AddInEditor(TKey key, TValue value) { _map.push_back({std::move(key), std::move(value)}); }

    void OnAfterDeserialize() {
        this->clear();
        for (const auto& pair : _map) {
            this->insert_or_assign(pair.key, pair.value);
        }
    }

    friend void DescribeValue(Fields& fields, SerializableDictionary& dictionary) {
        fields.Value(dictionary._map);
        // A walk that neither reads nor writes may have redirected references, so it rebuilds as well.
        if (!fields.IsWriting()) {
            dictionary.OnAfterDeserialize();
        }
    }

private:
    std::vector<SerializableKeyValuePair<TKey, TValue>> _map;
};

} // namespace Qel::Lumo::Shared
