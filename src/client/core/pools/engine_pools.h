#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "client/core/pools/pool.h"
#include "platform/scene/scene_world.h"
#include "shared/foundation/resource_handles.h"

namespace Qel::Lumo::Client {

/// The handle of a pooled instance, on the instance's own object.
class EnginePoolableObject : public SceneComponent, public IPoolable {
public:
    /// Returns a pooled object, or the object of a component, to its pool.
    static void DisposeAny(SceneObject* target);
    static void DisposeAny(SceneComponent* target);
};

/// The handle of a pooled UI element.
class UiEnginePoolableObject final : public EnginePoolableObject {
public:
    std::string OwnerPoolId;
};

/// Keeps the resource handle of a view on the view's object.
class ResourceHolderComponentContainer final : public SceneComponent {
public:
    ResourceHolder holder;
};

/// What a pool of scene objects copies, and where it keeps the copies.
struct EnginePoolSettings : PoolSettings {
    /// The template.
    Ref<SceneObject> Context;
    Ref<SceneObject> Root;
};

/// The same for UI elements, whose handles name their pool.
struct UiPoolSettings final : EnginePoolSettings {
    std::string Id;
};

/// The steps of a pool of scene objects that do not depend on its item type.
namespace EnginePooling {

inline constexpr float HideShift = 100000;

void CheckSettings(const IPool& pool, const PoolSettings* settings);
/// Moves it far above the root. It stays active, and whoever takes it next must place it.
void HideItem(IPoolable& poolable, const EnginePoolSettings& settings);
void PutBack(IPoolable& poolable, const EnginePoolSettings& settings);

} // namespace EnginePooling

/// A pool of instances of one template. `T` is `SceneObject`, or a component on the template's root.
template <class T>
class EngineObjectsPool : public AbstractPool<Ref<T>> {
public:
    void Init(std::shared_ptr<const PoolSettings> settings) override {
        EnginePooling::CheckSettings(*this, settings.get());
        AbstractPool<Ref<T>>::Init(std::move(settings));
    }

protected:
    virtual EnginePoolableObject& MakePoolableComponent(SceneObject& instance) {
        return instance.GetOrAdd<EnginePoolableObject>();
    }

private:
    const EnginePoolSettings& EngineSettings() const {
        EnginePooling::CheckSettings(*this, &this->Settings());
        return *this->template GetSettings<EnginePoolSettings>();
    }

    auto CustomCreateItem() -> typename EngineObjectsPool::Pooled override {
        const EnginePoolSettings& settings = EngineSettings();
        SceneObject& instance = settings.Context->World().Instantiate(*settings.Context, settings.Root.Get());
        if constexpr (std::is_same_v<T, SceneObject>) {
            return {&instance, &MakePoolableComponent(instance)};
        } else {
            return {&instance.Get<T>(), &MakePoolableComponent(instance)};
        }
    }

    void FistInitLogic(IPoolable& poolable) override { EnginePooling::HideItem(poolable, EngineSettings()); }
    void DisposeLogic(IPoolable& poolable) override { EnginePooling::PutBack(poolable, EngineSettings()); }
};

/// A pool of UI elements. It needs `UiPoolSettings`.
template <class T>
class UiObjectsPool final : public EngineObjectsPool<T> {
public:
    void Init(std::shared_ptr<const PoolSettings> settings) override {
        if (!std::dynamic_pointer_cast<const UiPoolSettings>(settings)) {
            throw InvalidCastException("A pool of UI elements needs UiPoolSettings.");
        }
        EngineObjectsPool<T>::Init(std::move(settings));
    }

private:
    EnginePoolableObject& MakePoolableComponent(SceneObject& instance) override {
        auto& poolable = instance.GetOrAdd<UiEnginePoolableObject>();
        poolable.OwnerPoolId = this->template GetSettings<UiPoolSettings>()->Id;
        return poolable;
    }
};

} // namespace Qel::Lumo::Client
