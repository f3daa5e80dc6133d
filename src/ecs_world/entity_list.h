#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <vector>

#include "ecs_world/entity.h"

namespace Qel::Lumo::Shared {

/// Entities in the order they were added. It can be walked while it changes: a walk visits those that were members when
/// it began and have not left since.
class EntityList {
public:
    /// How a member is found for removal. A table costs memory for every entity of the context, so it suits the few
    /// long lists (groups) and not the many short ones (an index's sets).
    enum class Lookup { Search, Table };

    /// Keeps the positions of the list stable for as long as it lives.
    class Cursor {
    public:
        Cursor() = default;
        explicit Cursor(const EntityList& list) : _list(&list), _end(list._entries.size()) {
            ++list._cursors;
            SkipGaps();
        }
        Cursor(const Cursor& other);
        Cursor& operator=(Cursor other);
        ~Cursor() {
            if (_list != nullptr) {
                --_list->_cursors;
            }
        }

        bool AtEnd() const { return _position == _end; }
        Entity& Current() const { return *_current; }
        /// The record that the list keeps beside the current member (see `KeepRecordsOf`), or null once that member
        /// has left the list.
        void* CurrentRecord() const {
            return _list->_entries[_position] != nullptr ? _list->_kept[_position] : nullptr;
        }
        void Advance() {
            ++_position;
            SkipGaps();
        }

    private:
        void SkipGaps() {
            while (_position != _end && (_current = _list->_entries[_position]) == nullptr) {
                ++_position;
            }
        }

        const EntityList* _list = nullptr;
        Entity* _current = nullptr;
        std::size_t _position = 0;
        std::size_t _end = 0;
    };

    explicit EntityList(Lookup lookup = Lookup::Search) : _lookup(lookup) {}
    EntityList(const EntityList&) = delete;
    EntityList& operator=(const EntityList&) = delete;

    int Count() const { return _count; }
    bool IsEmpty() const { return _count == 0; }
    bool IsBeingWalked() const { return _cursors != 0; }
    bool Contains(const Entity& entity) const { return PositionOf(entity) != Absent; }
    /// Keeps beside each member, from now on, its record of a slot that every member holds as long as it is one, for
    /// walks that read it without going through the entity. A record stays at one address while it is held.
    void KeepRecordsOf(int slot);
    /// The slot whose records the list keeps, or `NoSlot`.
    int KeptSlot() const { return _keptSlot; }
    /// The oldest member, or null.
    Entity* First() const {
        if (_count != 0) {
            for (Entity* entry : _entries) {
                if (entry != nullptr) {
                    return entry;
                }
            }
        }
        return nullptr;
    }

    // In line, since groups gain and lose members by the dozen in a frame; only growing and closing gaps are calls.

    /// The entity must not be a member.
    [[gnu::always_inline]] void Add(Entity& entity) {
        CloseGapsIfSparse();
        const auto position = static_cast<std::uint32_t>(_entries.size());
        if (_lookup == Lookup::Table && entity.StorageId() < _positions.size()) [[likely]] {
            _positions[entity.StorageId()] = position;
        } else {
            SetPosition(entity, position);
        }
        _entries.push_back(&entity);
        if (_keptSlot != NoSlot) [[unlikely]] {
            _kept.push_back(entity.Held(_keptSlot));
        }
        ++_count;
    }
    /// The entity must be a member.
    [[gnu::always_inline]] void Remove(const Entity& entity) {
        _entries[PositionOf(entity)] = nullptr;
        if (_lookup == Lookup::Table) {
            _positions[entity.StorageId()] = Absent; // a member's place is in the table
        }
        --_count;
        CloseGapsIfSparse();
    }

private:
    static constexpr std::uint32_t Absent = UINT32_MAX;

    std::uint32_t PositionOf(const Entity& entity) const {
        if (_lookup == Lookup::Search) {
            return Search(entity);
        }
        return entity.StorageId() < _positions.size() ? _positions[entity.StorageId()] : Absent;
    }
    std::uint32_t Search(const Entity& entity) const;
    void SetPosition(const Entity& entity, std::uint32_t position);
    void CloseGapsIfSparse() {
        if (!IsBeingWalked() && std::ssize(_entries) > 2 * _count) {
            CloseGaps();
        }
    }
    void CloseGaps();

    std::vector<Entity*> _entries; // null where a member has left
    std::vector<void*> _kept;      // beside the entries, when the list keeps records
    std::vector<std::uint32_t> _positions;
    int _keptSlot = NoSlot;
    int _count = 0;
    mutable int _cursors = 0;
    Lookup _lookup;
};

/// A live, typed view of an `EntityList`: `for (ServerEntity& entity : view)`.
template <class E>
class EntityView {
public:
    class Iterator {
    public:
        using value_type = E;
        using difference_type = std::ptrdiff_t;

        Iterator() = default;
        explicit Iterator(const EntityList& list) : _cursor(list) {}

        E& operator*() const { return static_cast<E&>(_cursor.Current()); }
        E* operator->() const { return &**this; }
        Iterator& operator++() {
            _cursor.Advance();
            return *this;
        }
        void operator++(int) { _cursor.Advance(); }
        bool operator==(std::default_sentinel_t) const { return _cursor.AtEnd(); }

    private:
        EntityList::Cursor _cursor;
    };

    explicit EntityView(const EntityList& list) : _list(&list) {}

    Iterator begin() const { return Iterator(*_list); }
    std::default_sentinel_t end() const { return {}; }

    int Count() const { return _list->Count(); }
    bool IsEmpty() const { return _list->IsEmpty(); }
    bool Contains(const E& entity) const { return _list->Contains(entity); }
    /// The oldest member, or null.
    E* First() const { return static_cast<E*>(_list->First()); }

    /// A copy of the members, to sort or to pick from. A plain walk needs none, even if it destroys them.
    std::vector<E*> GetEntities() const {
        std::vector<E*> entities;
        GetEntities(entities);
        return entities;
    }
    void GetEntities(std::vector<E*>& buffer) const {
        buffer.clear();
        for (E& entity : *this) {
            buffer.push_back(&entity);
        }
    }

private:
    const EntityList* _list;
};

/// A fixed batch of entities, such as a collector hands over. An entity destroyed meanwhile stays in it, disabled.
template <class E>
class EntityBatch {
public:
    class Iterator {
    public:
        using value_type = E;
        using difference_type = std::ptrdiff_t;

        Iterator() = default;
        explicit Iterator(Entity* const* position) : _position(position) {}

        E& operator*() const { return static_cast<E&>(**_position); }
        E* operator->() const { return &**this; }
        Iterator& operator++() {
            ++_position;
            return *this;
        }
        Iterator operator++(int) { return Iterator(_position++); }
        bool operator==(const Iterator&) const = default;

    private:
        Entity* const* _position = nullptr;
    };

    explicit EntityBatch(std::span<Entity* const> entities) : _entities(entities) {}

    Iterator begin() const { return Iterator(_entities.data()); }
    Iterator end() const { return Iterator(_entities.data() + _entities.size()); }
    int Count() const { return static_cast<int>(_entities.size()); }

private:
    std::span<Entity* const> _entities;
};

} // namespace Qel::Lumo::Shared
