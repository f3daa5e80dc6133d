#pragma once

#include <vector>

#include "platform/graphics/mesh.h"
#include "platform/physics/physics_world.h"
#include "shared/loadout/ability_description.h"
#include "shared/namespaces.h"

namespace Qel::Lumo::Client {

// The guides with which a player places a turret, a wall or a station: while the button is held, a marker shows where
// the item would go; on release that point is left on the ability, which sends it with its request.

/// Looks where the camera points for flat, open ground in range and in sight, and searches back along the view when
/// the aim itself is not usable.
class DropItemAbilityRaycastGuideline final : public SceneComponent, public IAbilityGuideline {
public:
    void Describe(Fields& fields) override;

    bool IsActive() const override { return _isActive; }
    void Show(const GuidelineEnvironment& environment) override;
    void Execute(float deltaTime) override;
    bool Hide() override;

    /// Whether `hit` lies ahead along `aim` and between the nearest and the farthest distance over the ground.
    bool IsInRange(Vector3 reference, Vector3 aim, const CastHit& hit) const;
    /// Flat map ground, with room for the item's footprint.
    bool IsOnGround(const CastHit& hit);
    bool IsVisible(Vector3 cameraPosition, const CastHit& hit) const;

private:
    void OnCreated() override;
    void OnDestroyed() override;
    void SetGuideline(Vector3 position, Vector3 characterPosition, const SceneObject& cameraTransform);
    bool SearchBackwards(Vector3 camera, Vector3 direction, Vector3 start, Vector3 character,
                         const SceneObject& cameraTransform);
    void PrepareAbility();
    PhysicsWorld& Physics() const;

    Ref<SceneObject> _marker;
    Ref<SceneObject> _preview;
    float _sphereCastRadius = 0;  ///< metres
    float _groundSlopeAngle = 40; ///< degrees
    float _backwardStepSize = 1;
    float _itemHeight = 3;
    float _itemVisibilityHeight = 1;
    float _itemBottomRadius = 2;
    float _itemBottomDownCastDepth = 3;
    bool _debug = false;

    Vector3 _position;
    Contexts* _contexts = nullptr;
    Ref<ClientEntity> _abilityClientEntity;
    Ref<ClientEntity> _character;
    Ref<Decal> _decalProjector;
    float _minSpawnDistance = 0;
    float _minSpawnDistanceSqr = 0;
    float _maxSpawnDistance = 0;
    float _maxSpawnDistanceSqr = 0;
    float _downDistance = 0;
    bool _hasValidEndPoint = false;
    bool _markerAndPreviewInitialized = false;
    bool _isActive = false;
    std::vector<Vector3> _bottomCheckPoints;
    SceneObject* _parent = nullptr;
};

/// Asks the turret's placement rule where the item would go, for the point under the crosshair.
class DropItemAbilityGuideline final : public SceneComponent, public IAbilityGuideline {
public:
    void Describe(Fields& fields) override;

    bool IsActive() const override { return _isActive; }
    void Show(const GuidelineEnvironment& environment) override;
    void Execute(float deltaTime) override;
    /// Fires even without a point: the ability then places the item by its own rule.
    bool Hide() override;

private:
    void OnCreated() override;
    void OnDestroyed() override;

    Ref<SceneObject> _marker;
    Ref<SceneObject> _preview;

    Vector3 _position;
    Contexts* _contexts = nullptr;
    Ref<ClientEntity> _abilityClientEntity;
    Ref<ClientEntity> _character;
    Ref<Decal> _decalProjector;
    bool _hasValidEndPoint = false;
    bool _isActive = false;
};

} // namespace Qel::Lumo::Client
