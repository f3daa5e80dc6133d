#pragma once

#include <initializer_list>
#include <span>
#include <utility>
#include <vector>

#include "ecs_world/context.h"

namespace Qel::Lumo::Shared {

/// The untyped part of `Collector`.
class CollectorBase {
public:
    CollectorBase(const CollectorBase&) = delete;
    CollectorBase& operator=(const CollectorBase&) = delete;

    /// How many entities wait, destroyed ones included.
    int Count() const { return static_cast<int>(_collected.size()); }
    void Activate() { _isActive = true; }
    /// Stops collecting and forgets what was collected.
    void Deactivate();
    void ClearCollectedEntities();

protected:
    explicit CollectorBase(ContextBase& context);
    ~CollectorBase();

    void Watch(const MatcherRule& rule, GroupEvent event);
    /// Empties the collector and hands `handle` what passes `filter`, unless that is nothing. Both are called directly,
    /// since a frame drains some entities through each of them.
    template <class Filter, class Handle>
    void DrainInto(Filter& filter, Handle& handle) {
        Batch batch(*this);
        for (Entity* entity : batch.entities) {
            if ((entity->IsEnabled() || _watchesRemovals) && filter(*entity)) {
                batch.selection.push_back(entity);
            }
        }
        if (!batch.selection.empty()) {
            handle(std::span<Entity* const>(batch.selection));
        }
    }

private:
    friend class ContextBase;
    friend class GroupBase;

    /// The entities of one drain. The buffers are moved out and back, so they keep their capacity and a nested drain
    /// finds its own; what was collected is released when the batch ends, also when a handler throws.
    class Batch {
    public:
        explicit Batch(CollectorBase& collector);
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
        ~Batch();

        std::vector<Entity*> entities;
        std::vector<Entity*> selection;

    private:
        CollectorBase& _collector;
    };

    void Collect(Entity& entity);
    void Release(std::vector<Entity*>& entities);
    /// Called by a context that dies first.
    void Orphan();

    ContextBase* _context;
    std::vector<GroupBase*> _groups;
    std::vector<Entity*> _collected;
    std::vector<bool> _isCollected; // by storage id
    std::vector<Entity*> _spareBatch;
    std::vector<Entity*> _spareSelection;
    bool _isActive = true;
    bool _watchesRemovals = false;
};

/// Notes the entities that entered or left some groups: first in, first out, each once. It may outlive its context.
///
/// A collected entity is not reused until it was handed over. One that was destroyed meanwhile is dropped, unless the
/// collector watches removals: then it arrives disabled and without components.
template <class E>
class Collector final : public CollectorBase {
public:
    Collector(Context<E>& context, std::initializer_list<TriggerOnEvent<E>> triggers) : CollectorBase(context) {
        for (const TriggerOnEvent<E>& trigger : triggers) {
            Watch(trigger.rule, trigger.event);
        }
    }
    Collector(Context<E>& context, const TriggerOnEvent<E>& trigger) : Collector(context, {trigger}) {}

    /// Empties the collector into `handle(EntityBatch<E>)`. What is collected meanwhile waits for the next call.
    void Drain(auto filter, auto handle) {
        // Most systems find nothing most frames, which should not cost them the two wrappers.
        if (Count() == 0) {
            return;
        }
        auto typedFilter = [&](Entity& entity) { return filter(static_cast<E&>(entity)); };
        auto typedHandle = [&](std::span<Entity* const> entities) { handle(EntityBatch<E>(entities)); };
        DrainInto(typedFilter, typedHandle);
    }
    void Drain(auto handle) {
        Drain([](E&) { return true; }, std::move(handle));
    }
};

} // namespace Qel::Lumo::Shared
