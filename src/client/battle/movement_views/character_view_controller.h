#pragma once

#include "shared/bots/visibility_components.h"
#include "shared/foundation/resource_handles.h"
#include "shared/loadout/character_description.h"
#include "shared/views/physics_view.h"
#include "shared/views/view_controller.h"

namespace Qel::Platform {
class CharacterController;
class Renderable;
} // namespace Qel::Platform

namespace Qel::Lumo::Client {

/// The view of a robot: its description, and a body that the physics moves by its character controller.
/// The part of a map where robots may be: the room inside its unseen walls, in x and z around its object.
class PlayableArea final : public SceneComponent {
public:
    /// The world's first running area, as a search of every component would find it on a map of one area; kept by
    /// the areas themselves, since robots ask for it as they drop, when the scene holds thousands of components.
    static PlayableArea* Find(SceneWorld& world);

    void Describe(Fields& fields) override;
    void OnEnabled() override;
    void OnDisabled() override;

    /// The nearest place at least `margin` inside the area, at the same height.
    Vector3 KeepInside(Vector3 position, float margin) const;

private:
    Vector2 _size;
};

class CharacterViewControllerBase : public ViewControllerBase,
                                    public ICharacterDescription,
                                    public IResourceInitializer,
                                    public IPhysicsViewController,
                                    public ICollidersController {
public:
    void Describe(Fields& fields) override;

    std::uint32_t HitPoints() const override { return _hitPoints; }
    /// Also answers on a template.
    const std::vector<CharacterAbilitySlot>& Abilities() const override;
    void ResourceLoad() override { Abilities(); }

    void InitializeView(std::shared_ptr<HierarchyLocator> hierarchyLocator, Contexts& contexts,
                        ClientEntity& entity) override;
    void UpdateEntityWithDataFromView() override;
    void UpdateViewWithDataFromEntity(bool extrapolation) override;
    Vector3 MoveTo(Vector3 newPosition) override;
    bool StandsWhereMoved() const override;
    void DisableColliders() override;

protected:
    virtual void OnMoved() {}

private:
    void UpdatePositionWithCharacterController(Vector3 newPosition);
    void UpdatePositionWithoutCharacterController(Vector3 newPosition);

    std::uint32_t _hitPoints = 0;
    mutable std::optional<std::vector<CharacterAbilitySlot>> _abilities;
    Ref<CharacterController> _characterController;
    /// Where its moves may take it, if the map says.
    Ref<PlayableArea> _playableArea;
};

/// The view of a robot on legs.
class MechViewController final : public CharacterViewControllerBase {
public:
    void Describe(Fields& fields) override;
    void InitializeView(std::shared_ptr<HierarchyLocator> hierarchyLocator, Contexts& contexts,
                        ClientEntity& entity) override;

private:
    void OnMoved() override;

    float _gravityForce = 10;
    Ref<SceneObject> _legs; ///< A rig that is no child of the robot, and is placed after every move.
    Vector3 _legsOffset;
};

/// A training target that stands in a map.
class DummyViewController final : public ViewControllerBase {
public:
    void Describe(Fields& fields) override;

    Vector3 AimPoint() const;
    SceneObject& Pivot() const { return *_mainVisibilityPivot; }
    const std::vector<VisibilityPivot>& Pivots() const { return _visibilityPivots; }
    Vector3 Center() const;

private:
    Ref<SceneObject> _aimPoint;
    Ref<SceneObject> _mainVisibilityPivot;
    std::vector<VisibilityPivot> _visibilityPivots;
};

/// Marks where a map wants a bot; the client asks for it when it joins.
class PredefinedBotViewController final : public SceneComponent {
public:
    int team = 0;

    void Describe(Fields& fields) override;
};

} // namespace Qel::Lumo::Client
