#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "base/handle.h"
#include "ecs_world/component_type.h"
#include "ecs_world/matcher.h"

namespace Qel::Lumo::Shared {

class ContextBase;

/// A set of components. Its context makes, owns and reuses it, so keep it past the current call only in a
/// `Handle`. A record stays at one address from its add to its removal; a replace overwrites it there.
///
/// Adding, replacing and removing update indices and groups at once. Writing into a record tells nobody, but the
/// entity notes each slot that it added, replaced, removed or handed out for writing, for the one who takes the notes.
class Entity : public Trackable {
public:
    Entity() = default;
    Entity(const Entity&) = delete;
    Entity& operator=(const Entity&) = delete;
    virtual ~Entity() = default;

    /// Counts the entities made by the context since its last reset.
    int CreationIndex() const { return _creationIndex; }
    /// False once destroyed.
    bool IsEnabled() const { return _isEnabled; }
    /// Dense within the context and kept across reuse; lets groups and indices keep their data in arrays.
    std::uint32_t StorageId() const { return _storageId; }
    ContextBase& Owner() const { return *_context; }
    const ComponentMask& Components() const { return _components; }

    /// Removes every component and hands the entity back to its context. Throws when already destroyed.
    void Destroy();
    /// "Entity_7(Position, Velocity)".
    std::string ToString() const;

    // By slot, for code that learns the component at run time. `record` is moved from.

    bool HasComponent(int slot) const {
        return static_cast<unsigned>(slot) < ComponentMask::Capacity && _components.Has(slot);
    }
    const void* GetComponent(int slot) const { return RecordAt(slot); }
    /// Notes the slot as written.
    void* GetComponent(int slot) {
        void* record = RecordAt(slot);
        _written.Add(slot);
        return record;
    }
    /// Adds the given record, or a new one with its initial values.
    void AddComponent(int slot, void* record = nullptr);
    /// Adds or overwrites. Passing the entity's own record only reports it as replaced.
    void ReplaceComponent(int slot, void* record) {
        RequireChangeable("replace", slot);
        ReplaceChecked(slot, record);
    }
    void RemoveComponent(int slot);
    void SetFlag(int slot, bool value) {
        if (value != HasComponent(slot)) {
            ChangeFlag(slot, value);
        }
    }
    /// Lets the indices read a record's key again after it was written in place. Groups are not told.
    void Reindex(int slot);

    /// The slot of a type in this entity's context; throws when the context lacks it.
    int IndexOf(const ComponentType& type) const {
        const int slot = type.IndexIn(_kind);
        if (slot == NoSlot) [[unlikely]] {
            ThrowNoSlot(type);
        }
        return slot;
    }

    // By record type, for code that is generic over components.

    template <class Record>
    bool Has() const {
        return HasComponent(IndexOf(ComponentType::Of<Record>()));
    }
    template <class Record>
    const Record& Get() const {
        return *static_cast<const Record*>(GetComponent(IndexOf(ComponentType::Of<Record>())));
    }
    template <class Record>
    Record& Get() {
        return *static_cast<Record*>(GetComponent(IndexOf(ComponentType::Of<Record>())));
    }
    /// The record, or null.
    template <class Record>
    const Record* Find() const {
        const int slot = IndexOf(ComponentType::Of<Record>());
        return _components.Has(slot) ? static_cast<const Record*>(Held(slot)) : nullptr;
    }
    template <class Record>
    Record* Find() {
        const int slot = IndexOf(ComponentType::Of<Record>());
        if (!_components.Has(slot)) {
            return nullptr;
        }
        _written.Add(slot);
        return static_cast<Record*>(Held(slot));
    }

    // Change tracking.

    /// The slots noted as written since the last call, which forgets them. Reading through a const entity notes
    /// nothing; writing through a record kept from before the last call goes unnoticed.
    ComponentMask TakeWritten() { return std::exchange(_written, {}); }

protected:
    /// The record without a note, for contexts whose writes nobody follows.
    void* RecordAt(int slot) const {
        if (!HasComponent(slot)) [[unlikely]] {
            ThrowAbsent("get", slot);
        }
        return Held(slot);
    }

public:
    template <class Record>
    void Replace(Record record) {
        ReplaceComponent(IndexOf(ComponentType::Of<Record>()), &record);
    }

private:
    friend class ContextBase;
    friend class EntityList;

    [[noreturn]] void ThrowAbsent(const char* action, int slot) const;
    [[noreturn]] void ThrowNoSlot(const ComponentType& type) const;
    [[noreturn]] void ThrowUnchangeable(const char* action, int slot) const;
    void RequireChangeable(const char* action, int slot) const {
        if (!_isEnabled || static_cast<unsigned>(slot) >= _slotCount) [[unlikely]] {
            ThrowUnchangeable(action, slot);
        }
    }
    void ReplaceChecked(int slot, void* record);
    void ChangeFlag(int slot, bool value);

    /// The records of a run of slots. A page is lent by the context when the entity first holds one of its slots, and
    /// given back when the entity is destroyed, so an entity takes room for the few runs of slots that it holds.
    static constexpr unsigned PageSlots = 32;
    using RecordPage = std::array<void*, PageSlots>;

    /// The record of a held slot, whose page exists.
    void* Held(int slot) const {
        const auto place = static_cast<unsigned>(slot);
        return (*_pages[place / PageSlots])[place % PageSlots];
    }

    ComponentMask _components;
    ComponentMask _written;
    std::array<RecordPage*, ComponentMask::Capacity / PageSlots> _pages{};
    unsigned _slotCount = 0; ///< Of the context.
    ContextBase* _context = nullptr;
    Entity* _nextSpare = nullptr;
    std::uint32_t _storageId = 0;
    int _creationIndex = 0;
    int _retainCount = 0;
    ContextKind _kind = ContextKind::Client;
    bool _isEnabled = false;
    bool _isBeingDestroyed = false;
};

} // namespace Qel::Lumo::Shared
