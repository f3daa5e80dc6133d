#pragma once

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <list>
#include <unordered_map>
#include <utility>

#include "base/exceptions.h"
#include "base/hash.h"

namespace Qel::inline Base {

/// What `OrderedMap` and `OrderedSet` share: elements in insertion order at stable addresses, with a hashed index.
/// Erasing invalidates only the erased element. A table of a few elements is searched along its list and gets its
/// index once it grows past them: most tables are that small (the rows of the configuration's bundles), and for them
/// the index took as much as the elements.
template <class Key, class Element, class Hash, class Equal>
class OrderedTable {
public:
    /// The most elements that a table holds without its index.
    static constexpr std::size_t Unindexed = 8;

    using key_type = Key;
    using value_type = Element;
    using iterator = typename std::list<Element>::iterator;
    using const_iterator = typename std::list<Element>::const_iterator;

    OrderedTable() = default;
    OrderedTable(std::initializer_list<Element> elements) : OrderedTable(elements.begin(), elements.end()) {}
    template <std::input_iterator Iterator>
    OrderedTable(Iterator first, Iterator last) {
        std::for_each(first, last, [this](const auto& element) { insert(element); });
    }
    OrderedTable(const OrderedTable& other) : OrderedTable(other.begin(), other.end()) {}
    OrderedTable(OrderedTable&&) noexcept = default;
    OrderedTable& operator=(const OrderedTable& other) { return *this = OrderedTable(other); }
    OrderedTable& operator=(OrderedTable&&) noexcept = default;

    iterator begin() { return _elements.begin(); }
    iterator end() { return _elements.end(); }
    const_iterator begin() const { return _elements.begin(); }
    const_iterator end() const { return _elements.end(); }
    std::size_t size() const { return _elements.size(); }
    bool empty() const { return _elements.empty(); }
    bool contains(const Key& key) const { return find(key) != end(); }

    iterator find(const Key& key) {
        if (_index.empty()) {
            return std::ranges::find_if(_elements,
                                        [&](const Element& element) { return Equal()(KeyOf(element), key); });
        }
        const auto found = _index.find(key);
        return found == _index.end() ? end() : found->second;
    }
    const_iterator find(const Key& key) const { return const_cast<OrderedTable*>(this)->find(key); }

    /// Appends the element unless its key is already there.
    std::pair<iterator, bool> insert(Element element) {
        if (_index.empty() && _elements.size() < Unindexed) {
            if (const iterator found = find(KeyOf(element)); found != end()) {
                return {found, false};
            }
            return {_elements.insert(end(), std::move(element)), true};
        }
        if (_index.empty()) {
            for (auto position = begin(); position != end(); ++position) {
                _index.emplace(KeyOf(*position), position);
            }
        }
        const auto [slot, added] = _index.try_emplace(KeyOf(element));
        if (added) {
            slot->second = _elements.insert(end(), std::move(element));
        }
        return {slot->second, added};
    }

    /// A table that loses its elements keeps its index until it is empty.
    iterator erase(const_iterator position) {
        _index.erase(KeyOf(*position));
        return _elements.erase(position);
    }

    bool erase(const Key& key) {
        const const_iterator found = find(key);
        if (found == end()) {
            return false;
        }
        erase(found);
        return true;
    }

    void clear() {
        _index.clear();
        _elements.clear();
    }

    /// Order counts.
    bool operator==(const OrderedTable& other) const { return _elements == other._elements; }

private:
    static const Key& KeyOf(const Element& element) {
        if constexpr (std::same_as<Key, Element>) {
            return element;
        } else {
            return element.first;
        }
    }

    std::list<Element> _elements;
    /// Empty while the table has no more than `Unindexed` elements.
    std::unordered_map<Key, iterator, Hash, Equal> _index;
};

/// A hashed set that enumerates in insertion order.
template <class Key, class Hash = std::hash<Key>, class Equal = std::equal_to<Key>>
class OrderedSet : public OrderedTable<Key, Key, Hash, Equal> {
public:
    using OrderedTable<Key, Key, Hash, Equal>::OrderedTable;
};

/// A hashed map that enumerates in insertion order. Assigning to a key keeps its place.
template <class Key, class Value, class Hash = std::hash<Key>, class Equal = std::equal_to<Key>>
class OrderedMap : public OrderedTable<Key, std::pair<const Key, Value>, Hash, Equal> {
public:
    using mapped_type = Value;
    using OrderedTable<Key, std::pair<const Key, Value>, Hash, Equal>::OrderedTable;

    /// The value under `key`, or null.
    Value* Find(const Key& key) {
        const auto found = this->find(key);
        return found == this->end() ? nullptr : &found->second;
    }
    const Value* Find(const Key& key) const { return const_cast<OrderedMap*>(this)->Find(key); }

    Value& at(const Key& key) {
        Value* value = Find(key);
        if (!value) {
            throw KeyNotFoundException("The given key was not present in the dictionary.");
        }
        return *value;
    }
    const Value& at(const Key& key) const { return const_cast<OrderedMap*>(this)->at(key); }

    Value& operator[](const Key& key) { return try_emplace(key).first->second; }

    template <class... Args>
    auto try_emplace(const Key& key, Args&&... arguments) {
        if (const auto found = this->find(key); found != this->end()) {
            return std::pair(found, false);
        }
        return this->insert({key, Value(std::forward<Args>(arguments)...)});
    }

    Value& insert_or_assign(const Key& key, Value value) {
        if (Value* existing = Find(key)) {
            return *existing = std::move(value);
        }
        return Add(key, std::move(value));
    }

    /// Adds a key that must be new.
    Value& Add(const Key& key, Value value) {
        const auto [position, added] = this->insert({key, std::move(value)});
        if (!added) {
            throw ArgumentException("An item with the same key has already been added.");
        }
        return position->second;
    }
};

} // namespace Qel::inline Base
