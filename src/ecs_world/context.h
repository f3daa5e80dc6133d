#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/signal.h"
#include "ecs_world/component_type.h"
#include "ecs_world/group.h"

namespace Qel::Lumo::Shared {

class EntityIndex;
class RecordPool;
class RukActorId;
class RukEntityId;

/// The component table of one context.
struct ContextInfo {
    std::string_view name;
    ContextKind kind;
    std::span<const std::string_view> componentNames;
    std::span<const ComponentType* const> componentTypes;

    /// The slot of a type; throws when the context lacks it.
    int GetIndexOf(const ComponentType& type) const;
    [[noreturn]] void ThrowMissing(const ComponentType& type) const;
    /// The slot of the component with exactly this name ("Health"), or `NoSlot`.
    int FindSlot(std::string_view componentName) const;
};

/// The untyped part of `Context`: owns the entities, their records, the groups and the indices.
class ContextBase {
public:
    /// Runs when an entity has gained a component, before any group hears of it.
    using AddedHook = void (*)(Entity& entity);

    explicit ContextBase(const ContextInfo& info);
    ContextBase(const ContextBase&) = delete;
    ContextBase& operator=(const ContextBase&) = delete;
    virtual ~ContextBase();

    const ContextInfo& Info() const { return _info; }
    std::string ToString() const { return std::string(_info.name); }
    int Count() const { return _entities.Count(); }

    void DestroyAllEntities();
    /// Destroys every entity and counts creations from 0 again. Groups, indices and collectors keep working.
    void Reset();
    /// Drops the listeners of the context and of its groups.
    void RemoveAllEventHandlers();

    void AddEntityIndex(std::unique_ptr<EntityIndex> index);
    /// Throws when there is no index of that name.
    const EntityIndex& GetEntityIndex(std::string_view name) const;
    int EntityIndexCount() const;

    void SetAddedHook(int slot, AddedHook hook);

    /// Whether a replace of the slot's record only overwrites it: no index reads the slot and no group that mentions it
    /// has ever been observed. A replace that would leave the record as it is then changes nothing but the entity's
    /// note of what was written. It stays so until such an index or observer comes.
    bool IsPlain(int slot) const { return _slots.at(static_cast<std::size_t>(slot)).isPlain; }

protected:
    enum class LifeEvent { Created, WillBeDestroyed };

    Entity& NewEntity();
    const EntityList& Entities() const { return _entities; }
    GroupBase& GroupOf(const MatcherRule& rule);
    /// Indices are numbered in the order they were added.
    const EntityIndex& IndexAt(int number) const { return *_indices.at(static_cast<std::size_t>(number)); }

    // Unique components. The holder is an ordinary entity.
    // Inline, since the generated accessors of unique components ask it many times a frame.
    [[gnu::always_inline]] Entity* FindHolder(int slot) {
        const GroupBase* holders = _slots[slot].holders;
        if (holders == nullptr) [[unlikely]] {
            return FindFirstHolder(slot);
        }
        return holders->FindSingle();
    }
    Entity& GetHolder(int slot) {
        Entity* holder = FindHolder(slot);
        if (holder == nullptr) [[unlikely]] {
            ThrowNoHolder(slot);
        }
        return *holder;
    }
    Entity& SetUnique(int slot, void* record, std::string_view recordFullName);
    void ReplaceUnique(int slot, void* record);
    void SetUniqueFlag(int slot, bool value);

private:
    friend class CollectorBase;
    friend class Entity;
    friend class GroupBase;

    struct Store;

    /// A group that mentions a slot, and how.
    struct SlotGroup {
        GroupBase* group;
        bool isRequired; // leaves when the slot goes
        bool isExcluded; // leaves when the slot comes
        bool isAlone;    // the group's rule is this slot and nothing else, so holding the slot decides
    };

    struct Slot {
        RecordPool* records = nullptr;
        std::vector<SlotGroup> groups;
        std::vector<EntityIndex*> indices;
        GroupBase* holders = nullptr;
        AddedHook onAdded = nullptr;
        /// No index reads the slot and no group that mentions it has ever been observed: overwriting the record is
        /// all that a replace has to do.
        bool isPlain = true;
    };

    struct GroupChange {
        GroupBase* group;
        GroupEvent event;
    };

    virtual std::unique_ptr<Entity> MakeEntity() const = 0;
    virtual std::unique_ptr<GroupBase> MakeGroup(const MatcherRule& rule) = 0;
    virtual void Raise(LifeEvent event, Entity& entity) = 0;
    virtual void RemoveListeners() = 0;

    void Attach(Entity& entity, int slot, void* record);
    void Overwrite(Entity& entity, int slot, void* record);
    /// Apart, so that the usual replace, which only overwrites, does not pay for what the rest needs.
    [[gnu::noinline]] void OverwriteWatched(Entity& entity, int slot, void* record);
    void Detach(Entity& entity, int slot);
    void CheckKeys(const Entity& entity, int slot, const void* record) const;
    void UpdateKeys(Entity& entity, int slot);
    /// After the slot was added to the entity or taken from it.
    void UpdateGroups(Entity& entity, int slot, bool added);
    void NotifyGroups(Entity& entity, std::size_t firstChange) {
        if (firstChange != _changes.size()) {
            NotifyChanges(entity, firstChange);
        }
    }
    void NotifyChanges(Entity& entity, std::size_t firstChange);
    GroupBase& WatchHolders(int slot);
    Entity* FindFirstHolder(int slot);
    /// A group of this rule has its first listener or collector.
    void NoteObserved(const MatcherRule& rule);
    [[noreturn]] void ThrowNoHolder(int slot) const;

    void DestroyEntity(Entity& entity);
    Entity& TakeSpare();
    /// Where the entity keeps the record of a slot, lending it the page.
    void*& PlaceOf(Entity& entity, int slot) {
        const auto place = static_cast<unsigned>(slot);
        Entity::RecordPage*& page = entity._pages[place / Entity::PageSlots];
        if (page == nullptr) [[unlikely]] {
            LendPage(page);
        }
        return (*page)[place % Entity::PageSlots];
    }
    void LendPage(Entity::RecordPage*& page);
    void AddSpare(Entity& entity);
    void Retain(Entity& entity);
    void Release(Entity& entity);

    const ContextInfo& _info;
    std::vector<Slot> _slots;
    // Owned: what the frequent calls need not see, kept out of this header, which nearly every file includes.
    Store* _store;
    std::vector<EntityIndex*> _indices; // those of the store, in the order they were added
    EntityList _entities{EntityList::Lookup::Table};
    Entity* _oldestSpare = nullptr;
    Entity* _newestSpare = nullptr;
    int _spareCount = 0;
    int _nextCreationIndex = 0;
    std::vector<CollectorBase*> _collectors;
    std::vector<GroupChange> _changes; // a stack, since listeners change entities too
};

/// The entities of one kind in one world. Used by one thread at a time.
template <class E>
class Context : public ContextBase {
public:
    using EntityType = E;

    Context() : ContextBase(E::Lookup::Info()) {}

    E& CreateEntity() { return static_cast<E&>(NewEntity()); }
    /// Every entity, in the order of creation.
    EntityView<E> GetEntities() const { return EntityView<E>(Entities()); }
    /// Made on first request and kept for the life of the context. Ask once, in a constructor.
    Group<E>& GetGroup(const Matcher<E>& matcher) { return static_cast<Group<E>&>(GroupOf(matcher.Rule())); }

    /// Raised before the entity has any component.
    Signal<E&> OnEntityCreated;
    /// Raised while the entity still has its components.
    Signal<E&> OnEntityWillBeDestroyed;

private:
    // Defined in "ecs_world/context_definitions.h", for the one file that instantiates each context.
    std::unique_ptr<Entity> MakeEntity() const final;
    std::unique_ptr<GroupBase> MakeGroup(const MatcherRule& rule) final;
    void Raise(LifeEvent event, Entity& entity) final;
    void RemoveListeners() final;
};

/// The client's or the server's context, for code that runs on both sides.
template <class E>
class IUniversalContext : public Context<E> {
public:
    /// Null when no entity has that id.
    virtual E* FindActor(RukActorId actorId) const = 0;
    virtual E* FindEntity(RukEntityId entityId) const = 0;
};

} // namespace Qel::Lumo::Shared
