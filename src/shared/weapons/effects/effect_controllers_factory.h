#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/ordered_map.h"
#include "shared/foundation/processes.h"
#include "shared/foundation/resources.h"

namespace Qel::Lumo::Shared {

class ParticleEffectController;

/// Keeps one instance of each particle effect of a battle, loaded when it is first asked for.
class EffectControllersFactory {
public:
    EffectControllersFactory(IResourceContextManager& resources, IProcessAggregatorsFactory& processAggregators);
    ~EffectControllersFactory();

    void StartSystemLoading(const std::string& reference);
    /// Null until it is loaded, and for ever if that fails.
    ParticleEffectController* GetSystemInstance(const std::string& reference);

    const OrderedMap<std::string, Ref<ParticleEffectController>>& Controllers() const { return _controllers; }
    /// The longest that a particle of any loaded effect outlives its entity, in seconds.
    float MaxParticleHoldTime() const { return _maxParticleHoldTime; }

private:
    Routine Load(std::string reference);

    IResourceContextManager& _resources;
    OrderedSet<std::string> _requested;
    OrderedMap<std::string, Ref<ParticleEffectController>> _controllers;
    std::vector<ResourceHolder> _handlers;
    float _maxParticleHoldTime = 0;
    std::unique_ptr<IProcessAggregator> _processAggregator;
};

} // namespace Qel::Lumo::Shared
