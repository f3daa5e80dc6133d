/*
 * Sends pooled scene objects back to their pools and carries out the steps those pools share
 * whatever their item type. DisposeAny finds the handle and disposes it. The handle's signal
 * reaches the pool that handed the item out, and that pool calls PutBack, which parks or destroys
 * the object.
 */
#include "client/core/pools/engine_pools.h"

namespace Qel::Lumo::Client {
namespace {

SceneObject& ObjectOf(IPoolable& poolable) {
    return dynamic_cast<EnginePoolableObject&>(poolable).Object();
}

} // namespace

void EnginePoolableObject::DisposeAny(SceneObject* target) {
    if (!target || target->IsExpired()) {
        throw PoolableException(nullptr, "Engine Object dispose exception. Target can not be null");
    }
    target->Get<EnginePoolableObject>().Dispose();
}

void EnginePoolableObject::DisposeAny(SceneComponent* target) {
    if (auto* poolable = dynamic_cast<IPoolable*>(target); poolable && !target->IsExpired()) {
        poolable->Dispose();
    } else {
        DisposeAny(target ? &target->Object() : nullptr);
    }
}

void EnginePooling::CheckSettings(const IPool& pool, const PoolSettings* settings) {
    const auto* engineSettings = dynamic_cast<const EnginePoolSettings*>(settings);
    if (!engineSettings) {
        throw PoolException(&pool, Format("Settings type have to be {0} to use it with {1}, but it's real type is {2}",
                                          "EnginePoolSettings", "EngineObjectsPool",
                                          settings ? ReadableName(typeid(*settings)) : "null"));
    }
    if (!engineSettings->Context) {
        throw PoolException(&pool, "Pool context is NULL");
    }
}

void EnginePooling::HideItem(IPoolable& poolable, const EnginePoolSettings& settings) {
    SceneObject& object = ObjectOf(poolable);
    // The parent is set first, because the shift is local: the object ends at (0, 100000, 0)
    // relative to the root.
    object.SetParent(settings.Root.Get(), Keep::LocalPose);
    object.SetLocalPosition({0, HideShift, 0});
}

void EnginePooling::PutBack(IPoolable& poolable, const EnginePoolSettings& settings) {
    // With pooling on, the pool has already listed the item as free, so the object must survive.
    if (settings.Pooling) {
        HideItem(poolable, settings);
    } else {
        ObjectOf(poolable).Destroy();
    }
}

} // namespace Qel::Lumo::Client
