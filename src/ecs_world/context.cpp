/*
 * Owns the entities and records of one context and keeps its groups and indices in step with each
 * component change. Attach, OverwriteWatched and Detach settle the component, then the index keys,
 * then the groups, and tell group listeners after that, so that these meet a finished state.
 * Changes to be told wait in the shared stack `_changes`, where those of nested calls lie above
 * the outer ones. A destroyed entity joins a queue of spares once nobody retains it, and NewEntity
 * draws on that queue.
 */
#include "ecs_world/context.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <map>
#include <memory>
#include <utility>

#include "base/format.h"
#include "base/scope_exit.h"
#include "ecs_world/collector.h"
#include "ecs_world/ecs_exception.h"
#include "ecs_world/entity_index.h"
#include "ecs_world/record_pool.h"

namespace Qel::Lumo::Shared {
namespace {

/// A destroyed entity waits behind this many others before it is reused, so that a reference held across a destroy and
/// a create within one call still sees it as destroyed.
constexpr int MinSpareEntities = 64;

/// Slots that a group requires, in one word of the mask.
struct Need {
    std::uint64_t bits = 0;
    int word = 0;
};

} // namespace

/// The entities, records, groups and indices that a context owns.
struct ContextBase::Store {
    std::vector<RecordPool> pools; // by slot
    /// By slot, beside each of the slot's groups: the group's other required slots in the word that has most of them.
    /// A member holds all that its group requires, so an entity that lacks one of them neither was nor becomes a
    /// member when the slot comes or goes, and the group need not be looked at.
    std::vector<std::vector<Need>> needs;
    std::vector<std::unique_ptr<Entity>> entities;
    std::map<MatcherRule, std::unique_ptr<GroupBase>> groups;
    std::vector<std::unique_ptr<EntityIndex>> indices;
    std::vector<std::unique_ptr<Entity::RecordPage>> pages;
    std::vector<Entity::RecordPage*> freePages;
};

int ContextInfo::GetIndexOf(const ComponentType& type) const {
    const int slot = type.IndexIn(kind);
    if (slot == NoSlot) {
        ThrowMissing(type);
    }
    return slot;
}

void ContextInfo::ThrowMissing(const ComponentType& type) const {
    throw EcsException(Format("{0} has no component {1}!", name, type.Name()), "Check the component table.");
}

int ContextInfo::FindSlot(std::string_view componentName) const {
    const auto found = std::ranges::find(componentNames, componentName);
    return found != componentNames.end() ? static_cast<int>(found - componentNames.begin()) : NoSlot;
}

ContextBase::ContextBase(const ContextInfo& info)
    : _info(info), _slots(info.componentTypes.size()), _store(new Store()) {
    // `_slots` keeps pointers into this vector, so it must not reallocate while the loop fills it.
    _store->pools.reserve(_slots.size());
    _store->needs.resize(_slots.size());
    for (std::size_t slot = 0; slot < _slots.size(); ++slot) {
        _slots[slot].records = &_store->pools.emplace_back(info.componentTypes[slot]->Operations());
    }
}

ContextBase::~ContextBase() {
    // Nobody is told: the listeners may be gone, and the typed half of this object is.
    for (CollectorBase* collector : _collectors) {
        collector->Orphan();
    }
    for (const std::unique_ptr<Entity>& entity : _store->entities) {
        // A pass of its own: each entity is disabled and its handles are invalid before the first
        // record is destroyed, whose destructor may run game code.
        entity->_isEnabled = false;
        entity->InvalidateHandles();
    }
    for (const std::unique_ptr<Entity>& entity : _store->entities) {
        const ComponentMask held = std::exchange(entity->_components, {});
        for (int slot = held.NextFrom(0); slot < ComponentMask::Capacity; slot = held.NextFrom(slot + 1)) {
            _slots[slot].records->Free(entity->Held(slot));
        }
    }
    delete _store;
}

// The first entity is asked for anew each time because listeners may create or destroy others.
// DestroyEntity takes its entity out of `_entities` at once, and entities that listeners create
// meanwhile are destroyed as well.
void ContextBase::DestroyAllEntities() {
    while (Entity* entity = _entities.First()) {
        DestroyEntity(*entity);
    }
}

void ContextBase::Reset() {
    DestroyAllEntities();
    _nextCreationIndex = 0;
    for (CollectorBase* collector : _collectors) {
        collector->ClearCollectedEntities();
    }
    for (const auto& index : _store->indices) {
        index->Trim();
    }
}

void ContextBase::RemoveAllEventHandlers() {
    RemoveListeners();
    for (const auto& [rule, group] : _store->groups) {
        group->RemoveListeners();
    }
}

// Entities that already hold the component are entered before the index is registered. If Check
// throws, the index is dropped and the context is unchanged.
void ContextBase::AddEntityIndex(std::unique_ptr<EntityIndex> index) {
    for (Entity& entity : EntityView<Entity>(_entities)) {
        if (entity.HasComponent(index->Slot())) {
            index->Check(entity, entity.GetComponent(index->Slot()));
            index->Update(entity, entity.GetComponent(index->Slot()));
        }
    }
    Slot& slot = _slots.at(index->Slot());
    slot.indices.push_back(index.get());
    slot.isPlain = false;
    _indices.push_back(index.get());
    _store->indices.push_back(std::move(index));
}

int ContextBase::EntityIndexCount() const {
    return static_cast<int>(_store->indices.size());
}

const EntityIndex& ContextBase::GetEntityIndex(std::string_view name) const {
    const auto found = std::ranges::find(_store->indices, name, &EntityIndex::Name);
    if (found == _store->indices.end()) {
        throw EcsException(Format("{0} has no entity index '{1}'!", _info.name, name), "Check the component table.");
    }
    return **found;
}

// A slot has one hook, and setting another replaces it. Attach calls it when the record and the
// keys are in place but the groups are not yet updated.
void ContextBase::SetAddedHook(int slot, AddedHook hook) {
    _slots.at(slot).onAdded = hook;
}

Entity& ContextBase::NewEntity() {
    Entity& entity = TakeSpare();
    // A handle may have been taken from the destroyed entity.
    entity.InvalidateHandles();
    entity._isEnabled = true;
    entity._creationIndex = _nextCreationIndex++;
    _entities.Add(entity);
    Raise(LifeEvent::Created, entity);
    return entity;
}

GroupBase& ContextBase::GroupOf(const MatcherRule& rule) {
    if (const auto found = _store->groups.find(rule); found != _store->groups.end()) {
        return *found->second;
    }
    // A rule that matches an entity without components, such as one with exclusions alone, is
    // refused: NewEntity does not look at groups, so such a group would miss new entities.
    if (rule.Matches({})) {
        throw EcsException(Format("Cannot make a group of '{0}'!", rule.ToString(_info.componentNames)),
                           "A matcher must require a component.");
    }
    GroupBase& group = *_store->groups.emplace(rule, MakeGroup(rule)).first->second;
    for (int slot = 0; slot < std::ssize(_slots); ++slot) {
        if (rule.Mentions(slot)) {
            MatcherRule alone;
            alone.allOf.Add(slot);
            _slots[slot].groups.push_back({&group, rule.allOf.Has(slot), rule.noneOf.Has(slot), rule == alone});
            // With 64-bit words and a rule that requires slots 3, 5 and 70, slot 3 gets the bit of
            // 5 in word 0, since the tie with word 1 keeps the earlier word, and slot 70 gets the
            // bits of 3 and 5.
            Need need;
            for (int word = 0; word < ComponentMask::WordCount; ++word) {
                std::uint64_t bits = rule.allOf.Word(word);
                if (word == slot / ComponentMask::WordBits) {
                    bits &= ~(std::uint64_t{1} << (slot % ComponentMask::WordBits));
                }
                if (std::popcount(bits) > std::popcount(need.bits)) {
                    need = {bits, word};
                }
            }
            // Pushed once for each entry of `groups`, in the same order, as UpdateGroups walks
            // both lists in step.
            _store->needs[slot].push_back(need);
        }
    }
    for (Entity& entity : EntityView<Entity>(_entities)) {
        if (rule.Matches(entity._components)) {
            group._members.Add(entity);
        }
    }
    return group;
}

GroupBase& ContextBase::WatchHolders(int slot) {
    MatcherRule rule;
    rule.allOf.Add(slot);
    return *(_slots[slot].holders = &GroupOf(rule));
}

Entity* ContextBase::FindFirstHolder(int slot) {
    return WatchHolders(slot).FindSingle();
}

// Overwrite skips the groups of a plain slot, so each slot that an observed rule mentions must
// stop being plain, or replacements in it would go unreported.
void ContextBase::NoteObserved(const MatcherRule& rule) {
    for (int slot = 0; slot < std::ssize(_slots); ++slot) {
        if (rule.Mentions(slot)) {
            _slots[slot].isPlain = false;
        }
    }
}

void ContextBase::ThrowNoHolder(int slot) const {
    throw EcsException(Format("{0} has no entity with {1}!", _info.name, _info.componentNames[slot]),
                       "You should check if the context has the component first.");
}

Entity& ContextBase::SetUnique(int slot, void* record, std::string_view recordFullName) {
    if (FindHolder(slot) != nullptr) {
        const std::string_view name = _info.componentNames[slot];
        std::string accessor(name);
        accessor.front() = static_cast<char>(std::tolower(accessor.front()));
        throw EcsException(
            Format("Could not set {0}!\n{1} already has an entity with {2}!", name, _info.name, recordFullName),
            Format("You should check if the context already has a {0}Entity before setting it or use "
                   "context.Replace{1}().",
                   accessor, name));
    }
    Entity& holder = NewEntity();
    holder.AddComponent(slot, record);
    return holder;
}

void ContextBase::ReplaceUnique(int slot, void* record) {
    Entity* holder = FindHolder(slot);
    (holder != nullptr ? *holder : NewEntity()).ReplaceComponent(slot, record);
}

// Clearing the flag destroys the entity that holds it, together with its other components. Setting
// it twice or clearing it twice changes nothing.
void ContextBase::SetUniqueFlag(int slot, bool value) {
    Entity* holder = FindHolder(slot);
    if (value && holder == nullptr) {
        NewEntity().AddComponent(slot);
    } else if (!value && holder != nullptr) {
        holder->Destroy();
    }
}

void ContextBase::Attach(Entity& entity, int slot, void* record) {
    void*& place = PlaceOf(entity, slot);
    RecordPool& pool = *_slots[slot].records;
    void* stored = pool.Make(record);
    try {
        // Checked before the entity refers to the record: on a throw the pool gets the record
        // back, and the entity's components, keys and groups are as before.
        CheckKeys(entity, slot, stored);
    } catch (...) {
        pool.Free(stored);
        throw;
    }
    place = stored;
    entity._components.Add(slot);
    entity._written.Add(slot);
    UpdateKeys(entity, slot);
    if (const AddedHook hook = _slots[slot].onAdded) {
        hook(entity);
    }
    if (!_slots[slot].groups.empty()) {
        UpdateGroups(entity, slot, true);
    }
}

void ContextBase::Overwrite(Entity& entity, int slot, void* record) {
    entity._written.Add(slot);
    const Slot& entry = _slots[slot];
    if (!entry.isPlain) [[unlikely]] {
        OverwriteWatched(entity, slot, record);
        return;
    }
    // The held record itself may be passed after a change in place; then there is nothing to
    // assign.
    if (void* held = entity.Held(slot); record != held) {
        entry.records->Assign(held, record);
    }
}

// Here rather than with the entity, so that a replace, some 200 a frame, overwrites without a second call.
void Entity::ReplaceChecked(int slot, void* record) {
    if (_components.Has(slot)) {
        _context->Overwrite(*this, slot, record);
    } else {
        _context->Attach(*this, slot, record);
    }
}

// The set of components stays the same, so no membership changes. Observed groups that contain the
// entity still report Removed and then Added: two such groups queue four changes. The keys are
// checked before the assignment, so a throw leaves the held record unassigned.
void ContextBase::OverwriteWatched(Entity& entity, int slot, void* record) {
    CheckKeys(entity, slot, record);
    if (void* held = entity.Held(slot); record != held) {
        _slots[slot].records->Assign(held, record);
    }
    UpdateKeys(entity, slot);
    const std::size_t firstChange = _changes.size();
    for (const SlotGroup& entry : _slots[slot].groups) {
        GroupBase* group = entry.group;
        if (group->IsObserved() && group->_members.Contains(entity)) {
            _changes.push_back({group, GroupEvent::Removed});
            _changes.push_back({group, GroupEvent::Added});
        }
    }
    NotifyGroups(entity, firstChange);
}

// The record's pointer is taken at the start, as a listener may attach a new record to the slot
// before this one is freed. The mask loses the component before the groups are updated, so they
// judge the entity without it.
void ContextBase::Detach(Entity& entity, int slot) {
    // Freed last: a record's destructor can run game code, which must find everything in order.
    const ScopeExit freeRecord([&pool = *_slots[slot].records, record = entity.Held(slot)] { pool.Free(record); });
    entity._components.Remove(slot);
    entity._written.Add(slot);
    for (EntityIndex* index : _slots[slot].indices) {
        index->Remove(entity);
    }
    if (!_slots[slot].groups.empty()) {
        UpdateGroups(entity, slot, false);
    }
}

// Separate from UpdateKeys so that each index has accepted the record before one of them changes.
void ContextBase::CheckKeys(const Entity& entity, int slot, const void* record) const {
    for (const EntityIndex* index : _slots[slot].indices) {
        index->Check(entity, record);
    }
}

void ContextBase::UpdateKeys(Entity& entity, int slot) {
    for (EntityIndex* index : _slots[slot].indices) {
        index->Update(entity, entity.Held(slot));
    }
}

void ContextBase::UpdateGroups(Entity& entity, int slot, bool added) {
    const std::size_t firstChange = _changes.size();
    // Nothing in the loop runs game code, so neither can change before it ends.
    const bool isEnabled = entity._isEnabled;
    const ComponentMask& components = entity._components;
    const Need* need = _store->needs[slot].data();
    for (const SlotGroup& entry : _slots[slot].groups) {
        // `need` advances for skipped groups too, or it would fall out of step with `groups`.
        if (const Need other = *need++; (components.Word(other.word) & other.bits) != other.bits) {
            continue;
        }
        // Take a group that requires slot 3 and excludes slot 5. An enabled entity with both joins
        // when 5 is removed and leaves when 5 is added back. When 3 is removed, it leaves without
        // a look at the rest of the rule.
        GroupBase* group = entry.group;
        // An entity that is being taken apart must not pass through the groups that exclude what it has just lost.
        const bool belongs = isEnabled && !(added ? entry.isExcluded : entry.isRequired) &&
                             (entry.isAlone ? components.Has(slot) : group->Matches(components));
        if (belongs == group->_members.Contains(entity)) {
            continue;
        }
        if (belongs) {
            group->_members.Add(entity);
        } else {
            group->_members.Remove(entity);
        }
        if (group->IsObserved()) {
            _changes.push_back({group, belongs ? GroupEvent::Added : GroupEvent::Removed});
        }
    }
    NotifyGroups(entity, firstChange);
}

// Say an outer call has queued changes 0 and 1. While it tells 0, a nested call queues change 2,
// tells it and cuts the stack back to two entries; the outer call then goes on with 1. Each change
// is copied, since a nested push may move the storage. Retaining keeps the entity from being
// reused if a listener destroys it.
void ContextBase::NotifyChanges(Entity& entity, std::size_t firstChange) {
    const std::size_t end = _changes.size();
    Retain(entity);
    const ScopeExit finish([&] {
        _changes.resize(firstChange);
        Release(entity);
    });
    for (std::size_t i = firstChange; i < end; ++i) {
        const GroupChange change = _changes[i];
        change.group->Notify(change.event, entity);
    }
}

void ContextBase::DestroyEntity(Entity& entity) {
    if (std::exchange(entity._isBeingDestroyed, true)) {
        return;
    }
    _entities.Remove(entity);
    // A listener that throws must not leave half an entity behind.
    std::exception_ptr failure;
    const auto attempt = [&failure](const auto& step) {
        try {
            step();
        } catch (...) {
            // The first failure is kept for the end; later ones are dropped, and the remaining
            // steps still run.
            failure = failure ? failure : std::current_exception();
        }
    };
    // Raised while the entity still has its components, though `_entities` no longer lists it.
    attempt([&] { Raise(LifeEvent::WillBeDestroyed, entity); });
    entity._isEnabled = false;
    // Without this hold, the Release in NotifyChanges could bring the count to zero after one
    // detach and put a half-dismantled entity among the spares.
    Retain(entity);
    const ComponentMask& held = entity._components;
    for (int slot = held.NextFrom(0); slot < ComponentMask::Capacity; slot = held.NextFrom(slot + 1)) {
        attempt([&] { Detach(entity, slot); });
    }
    entity._isBeingDestroyed = false;
    entity.InvalidateHandles();
    Release(entity);
    if (failure) {
        std::rethrow_exception(failure);
    }
}

Entity& ContextBase::TakeSpare() {
    // With 64 spares a new entity is made; with 65 the oldest is reused and 64 remain. The queue
    // thus does not run empty here, and `_newestSpare` stays right.
    if (_spareCount > MinSpareEntities) {
        --_spareCount;
        return *std::exchange(_oldestSpare, _oldestSpare->_nextSpare);
    }
    Entity& entity = *_store->entities.emplace_back(MakeEntity());
    entity._context = this;
    entity._storageId = static_cast<std::uint32_t>(_store->entities.size() - 1);
    entity._kind = _info.kind;
    entity._slotCount = static_cast<unsigned>(_slots.size());
    return entity;
}

void ContextBase::LendPage(Entity::RecordPage*& page) {
    if (_store->freePages.empty()) {
        page = _store->pages.emplace_back(std::make_unique<Entity::RecordPage>()).get();
    } else {
        page = _store->freePages.back();
        _store->freePages.pop_back();
    }
}

void ContextBase::AddSpare(Entity& entity) {
    // It holds nothing now.
    for (Entity::RecordPage*& page : entity._pages) {
        if (page != nullptr) {
            _store->freePages.push_back(std::exchange(page, nullptr));
        }
    }
    // The first spare becomes the head of the queue; a later one is linked behind the newest.
    entity._nextSpare = nullptr;
    (_spareCount++ == 0 ? _oldestSpare : _newestSpare->_nextSpare) = &entity;
    _newestSpare = &entity;
}

void ContextBase::Retain(Entity& entity) {
    ++entity._retainCount;
}

void ContextBase::Release(Entity& entity) {
    // An enabled entity is in use and stays out of the queue at a count of zero. DestroyEntity
    // retains and releases on its own, so a destroyed entity gets here even if nobody else held
    // it.
    if (--entity._retainCount == 0 && !entity._isEnabled) {
        AddSpare(entity);
    }
}

} // namespace Qel::Lumo::Shared
