#pragma once

#include <initializer_list>

#include "ecs_world/collector.h"
#include "ecs_world/systems.h"

namespace Qel::Lumo::Shared {

/// Runs in the frames in which its triggers have collected something, and collects from its construction on.
template <class E>
class ReactiveSystem : public IReactiveSystem {
public:
    void Execute() override {
        _collector.Drain([this](E& entity) { return Filter(entity); },
                         [this](EntityBatch<E> entities) { React(entities); });
    }

    void Activate() override { _collector.Activate(); }
    void Deactivate() override { _collector.Deactivate(); }
    void Clear() override { _collector.ClearCollectedEntities(); }

protected:
    ReactiveSystem(Context<E>& context, const TriggerOnEvent<E>& trigger) : _collector(context, trigger) {}
    ReactiveSystem(Context<E>& context, std::initializer_list<TriggerOnEvent<E>> triggers)
        : _collector(context, triggers) {}

    /// An entity may have changed since it was collected; only those that pass are handed to `React`.
    virtual bool Filter(const E& /*entity*/) const { return true; }
    virtual void React(EntityBatch<E> entities) = 0;

private:
    Collector<E> _collector;
};

} // namespace Qel::Lumo::Shared
