#pragma once

#include "platform/physics/colliders.h"
#include "shared/simulation/processes.h"
#include "shared/views/view_controller.h"

namespace Qel::Platform {
class Animator;
}

namespace Qel::Lumo::Shared {

/// A part of the map that moves, such as a lift.
class IDynamicEnvironment {
public:
    virtual ~IDynamicEnvironment() = default;
    virtual SceneObject& Transform() const = 0;
    /// Bodies inside it ride along. Null when the map forgot it.
    virtual const Collider* SnapVolume() const = 0;
    /// Poses the object as it is after that many seconds of its own time, and returns its position.
    virtual Vector3 Move(float objectTime) = 0;
};

/// A map object that repeats the first clip of its animator. Only its clock is replicated: every client poses its own
/// copy from that. Its name must be unique in the map.
class DynamicEnvironmentObject final : public ViewControllerBase, public IDynamicEnvironment {
public:
    Ref<Animator> animator;
    Ref<Collider> snapCollider;
    float timeScale = 1; ///< its seconds in one of the match
    bool active = true;

    void Describe(Fields& fields) override;

    SceneObject& Transform() const override { return Object(); }
    const Collider* SnapVolume() const override { return snapCollider.Get(); }
    Vector3 Move(float objectTime) override;

    // The object belongs to the map, so the view is switched and destroyed without it.
    bool IsActive() const override { return _isActive; }
    void SetActive(bool state) override { _isActive = state; }
    void DestroyView() override;

private:
    void OnStart() override;

    bool _isActive = false;
};

/// A map object that gets a client entity when the map is loaded, and that the server never hears of.
class LocalEnvironmentObject : public ViewControllerBase {};

/// Such an object with work to do in every frame of the battle.
class LocalDynamicEnvironmentObject : public LocalEnvironmentObject, public IProcessHandler {
public:
    void InitializeView(std::shared_ptr<HierarchyLocator> hierarchyLocator, Contexts& contexts,
                        ClientEntity& entity) override;
};

} // namespace Qel::Lumo::Shared
