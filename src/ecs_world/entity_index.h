#pragma once

#include <memory_resource>
#include <optional>
#include <string_view>
#include <unordered_map>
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
template <class Key>
class PrimaryEntityIndex final : public KeyedEntityIndex<Key> {
public:
    using KeyedEntityIndex<Key>::KeyedEntityIndex;

    Entity* Find(const Key& key) const {
        const auto found = _entities.find(key);
        return found != _entities.end() ? found->second : nullptr;
    }

    void Check(const Entity& entity, const void* record) const override {
        if (const Entity* holder = Find(this->_keyOf(record)); holder != nullptr && holder != &entity) {
            this->ThrowDuplicate(*holder);
        }
    }

private:
    void File(const Key& key, Entity& entity) override { _entities.emplace(key, &entity); }
    void Unfile(const Key& key, const Entity& /*entity*/) override { _entities.erase(key); }

    // Ids come and go with every shot; the pool reuses their nodes.
    std::pmr::unsynchronized_pool_resource _nodes;
    std::pmr::unordered_map<Key, Entity*> _entities{&_nodes};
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
