#pragma once

#include <functional>
#include <initializer_list>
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
    /// Empties the collector and hands `handle` what passes `filter`, unless that is nothing.
    void Drain(const std::function<bool(Entity&)>& filter, const std::function<void(std::span<Entity* const>)>& handle);

private:
    friend class ContextBase;
    friend class GroupBase;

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
        CollectorBase::Drain([&](Entity& entity) { return filter(static_cast<E&>(entity)); },
                             [&](std::span<Entity* const> entities) { handle(EntityBatch<E>(entities)); });
    }
    void Drain(auto handle) {
        Drain([](E&) { return true; }, std::move(handle));
    }
};

} // namespace Qel::Lumo::Shared
