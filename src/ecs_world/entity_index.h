#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ecs_world/entity_list.h"

namespace Qel::Lumo::Shared {

/// Finds entities by one field of one component. Its context keeps it current.
class EntityIndex {
public:
    EntityIndex(std::string_view name, int slot) : _name(name), _slot(slot) {}
    virtual ~EntityIndex() = default;

    std::string_view Name() const { return _name; }
    int Slot() const { return _slot; }
    /// How many entities are indexed.
    int Count() const { return _count; }

    /// Throws if the entity may not take the key of `record`. Runs before anything changes.
    virtual void Check(const Entity& /*entity*/, const void* /*record*/) const {}
    /// Files the entity under the key of `record`, taking it from its former key.
    virtual void Update(Entity& entity, const void* record) = 0;
    virtual void Remove(const Entity& entity) = 0;
    /// Lets go of what is kept for keys that no entity holds any more.
    virtual void Trim() {}

protected:
    [[noreturn]] void ThrowDuplicate(const Entity& holder) const;

    int _count = 0;

private:
    std::string_view _name;
    int _slot;
};

/// Remembers the key under which each entity was filed, since the record itself can be overwritten in place.
template <class Key>
class KeyedEntityIndex : public EntityIndex {
public:
    using KeyGetter = const Key& (*)(const void* record);

    KeyedEntityIndex(std::string_view name, int slot, KeyGetter keyOf) : EntityIndex(name, slot), _keyOf(keyOf) {}

    void Update(Entity& entity, const void* record) final {
        if (entity.StorageId() >= _keys.size()) {
            _keys.resize(entity.StorageId() + 1);
        }
        const Key& key = _keyOf(record);
        if (std::optional<Key>& filed = _keys[entity.StorageId()]; !filed || !(*filed == key)) {
            Remove(entity);
            File(key, entity);
            filed.emplace(key);
            ++_count;
        }
    }

    void Remove(const Entity& entity) final {
        if (std::optional<Key>& filed = _keys[entity.StorageId()]; filed) {
            Unfile(*filed, entity);
            filed.reset();
            --_count;
        }
    }

protected:
    virtual void File(const Key& key, Entity& entity) = 0;
    virtual void Unfile(const Key& key, const Entity& entity) = 0;

    KeyGetter _keyOf;

private:
    std::vector<std::optional<Key>> _keys;
};

/// At most one entity for a key.
///
/// The keys lie in an open table of a power-of-two size, at most half full, probed slot by slot: a lookup is a
/// multiply, a shift and one or two comparisons, where a hashed map divided and followed a node. Ids are looked up by
/// the hundreds in a frame.
template <class Key>
class PrimaryEntityIndex final : public KeyedEntityIndex<Key> {
public:
    using KeyedEntityIndex<Key>::KeyedEntityIndex;

    Entity* Find(const Key& key) const {
        if (_filed == 0) {
            return nullptr;
        }
        for (std::size_t place = HomeOf(key);; place = (place + 1) & _mask) {
            const Entry& entry = _entries[place];
            if (entry.entity == nullptr) {
                return nullptr;
            }
            if (entry.key == key) {
                return entry.entity;
            }
        }
    }

    void Check(const Entity& entity, const void* record) const override {
        if (const Entity* holder = Find(this->_keyOf(record)); holder != nullptr && holder != &entity) {
            this->ThrowDuplicate(*holder);
        }
    }

private:
    struct Entry {
        Key key{};
        Entity* entity = nullptr; // null in a free slot
    };

    std::size_t HomeOf(const Key& key) const {
        // Fibonacci hashing: the high bits of the product mix every bit of the hash, so counted ids spread evenly.
        return static_cast<std::size_t>((std::hash<Key>{}(key) * 0x9E3779B97F4A7C15ull) >> _shift);
    }

    /// A key that is filed already keeps its entity.
    void File(const Key& key, Entity& entity) override {
        if (2 * (_filed + 1) > _entries.size()) {
            Grow();
        }
        std::size_t place = HomeOf(key);
        for (; _entries[place].entity != nullptr; place = (place + 1) & _mask) {
            if (_entries[place].key == key) {
                return;
            }
        }
        _entries[place] = {key, &entity};
        ++_filed;
    }

    void Unfile(const Key& key, const Entity& /*entity*/) override {
        if (_filed == 0) {
            return;
        }
        std::size_t hole = HomeOf(key);
        for (;; hole = (hole + 1) & _mask) {
            if (_entries[hole].entity == nullptr) {
                return;
            }
            if (_entries[hole].key == key) {
                break;
            }
        }
        // Each entry after the hole, up to a free slot, moves into it unless the hole lies before its home.
        for (std::size_t next = (hole + 1) & _mask; _entries[next].entity != nullptr; next = (next + 1) & _mask) {
            const std::size_t home = HomeOf(_entries[next].key);
            if (((next - home) & _mask) >= ((next - hole) & _mask)) {
                _entries[hole] = std::move(_entries[next]);
                hole = next;
            }
        }
        _entries[hole] = Entry();
        --_filed;
    }

    void Grow() {
        std::vector<Entry> old =
            std::exchange(_entries, std::vector<Entry>(std::max<std::size_t>(16, 2 * _entries.size())));
        _mask = _entries.size() - 1;
        _shift = 64 - std::countr_zero(_entries.size());
        _filed = 0;
        for (Entry& entry : old) {
            if (entry.entity != nullptr) {
                File(entry.key, *entry.entity);
            }
        }
    }

    std::vector<Entry> _entries;
    std::size_t _mask = 0;
    int _shift = 64;
    std::size_t _filed = 0;
};

/// A set of entities for a key. An emptied set is kept, because somebody may be walking it.
template <class Key>
class MultiEntityIndex final : public KeyedEntityIndex<Key> {
public:
    using KeyedEntityIndex<Key>::KeyedEntityIndex;

    const EntityList& Find(const Key& key) const {
        const auto found = _sets.find(key);
        return found != _sets.end() ? found->second : _none;
    }

    void Trim() override {
        std::erase_if(_sets, [](const auto& entry) { return entry.second.IsEmpty() && !entry.second.IsBeingWalked(); });
    }

private:
    void File(const Key& key, Entity& entity) override { _sets[key].Add(entity); }
    void Unfile(const Key& key, const Entity& entity) override { _sets[key].Remove(entity); }

    std::unordered_map<Key, EntityList> _sets;
    EntityList _none;
};

} // namespace Qel::Lumo::Shared
