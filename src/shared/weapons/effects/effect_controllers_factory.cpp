/*
 * Loads each particle effect template once per reference and hands out the one instance made from
 * it. A request passes from StartSystemLoading or GetSystemInstance through the _requested set
 * into the Load coroutine, which fills _controllers; until then callers get null and have to ask
 * again.
 */
#include "shared/weapons/effects/effect_controllers_factory.h"

#include "platform/scene/scene_world.h"
#include "shared/weapons/effects/particle_effect.h"

namespace Qel::Lumo::Shared {

EffectControllersFactory::EffectControllersFactory(IResourceContextManager& resources,
                                                   IProcessAggregatorsFactory& processAggregators)
    : _resources(resources), _processAggregator(processAggregators.Create()) {}

EffectControllersFactory::~EffectControllersFactory() {
    // Comes first because a Load still under way writes to the containers walked below.
    _processAggregator->UnInit();
    for (const auto& [reference, controller] : _controllers) {
        if (controller) {
            controller->Object().Destroy();
        }
    }
    for (const ResourceHolder& handler : _handlers) {
        _resources.ReleaseAssetHolder(handler);
    }
}

void EffectControllersFactory::StartSystemLoading(const std::string& reference) {
    // A reference stays in the set even if its load fails, so it is not started twice.
    if (_requested.insert(reference).second) {
        _processAggregator->Register(Load(reference));
    }
}

ParticleEffectController* EffectControllersFactory::GetSystemInstance(const std::string& reference) {
    if (const auto* controller = _controllers.Find(reference)) {
        return controller->Get();
    }
    StartSystemLoading(reference);
    return nullptr;
}

// The reference is taken by value, since the coroutine resumes when the caller's string may be
// gone.
Routine EffectControllersFactory::Load(std::string reference) {
    const auto request = _resources.LoadAsset<SceneObject>(reference, ResourcesContextsMap::Battle);
    // Kept before the wait, so that the destructor also releases a request that never completes.
    _handlers.push_back(request);
    co_yield Wait(request);

    const SceneObject& original = request.Value();
    auto& controller =
        original.World().Instantiate(original, Vector3::Zero, Quaternion::Identity).Get<ParticleEffectController>();
    _maxParticleHoldTime = std::max(_maxParticleHoldTime, controller.MaxParticleHoldTime());
    _controllers.Add(reference, controller);
}

} // namespace Qel::Lumo::Shared
