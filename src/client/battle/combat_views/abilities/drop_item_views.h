#pragma once

#include "client/battle/combat_views/abilities/energy_shield_controller.h"
#include "platform/behaviour/behaviour_tree.h"
#include "platform/physics/colliders.h"
#include "shared/bots/ai_controller.h"
#include "shared/bots/ai_task.h"
#include "shared/damage/hit_visuals.h"
#include "shared/views/physics_view.h"
#include "shared/views/view_controller.h"

namespace Qel::Lumo::Client {

// The views of the items that robots put down: a turret, a wall, and the parts that make a view a team's obstacle.

/// Turns off what lets an unkillable item be aimed at or hit: its hit boxes, its aim box and its visibility member.
void DisableHitBox(SceneObject& view);

/// A turret. On the client that controls it, its tree picks a target into its "Target" variable and fires; the tower
/// turns towards that target at a limited speed. Other clients follow the replicated tower.
class TurretViewController final : public ViewControllerBase, public IPhysicsViewController, public IAiController {
public:
    static constexpr std::string_view TargetVar = "Target";

    void Describe(Fields& fields) override;

    void InitializeView(std::shared_ptr<HierarchyLocator> hierarchyLocator, Contexts& contexts,
                        ClientEntity& entity) override;

    void UpdateEntityWithDataFromView() override;
    void UpdateViewWithDataFromEntity(bool extrapolation) override;
    /// It stays where it was put.
    Vector3 MoveTo(Vector3 newPosition) override;

    void InitializeAi(AiSetup setup) override;
    const AiSetup& Setup() const override { return _setup; }
    bool IsAiEnabled() const override;
    void EnableAi() override;
    void DisableAi() override;
    void UpdateAi(float time) override;

private:
    void TurnTower(float deltaTime);

    Ref<BehaviourTree> _behaviorTree;
    Ref<SceneObject> _tower;
    float _towerRotationSpeed = 90; ///< degrees a second
    Vector3 _targetPosition;
    AiSetup _setup;
};

/// Of a turret's tree: puts the view of a target into a transform variable, such as "Target", or empties it.
class AiTurretTargetTransform final : public AiEcsActionBase {
public:
    void Describe(Fields& fields) override;

private:
    TaskStatus OnEcsActionUpdate() override;

    SharedTarget _inTarget;
    TreeVariable<Handle<SceneObject>> _outTransform;
};

/// The view of any other item: it stands where the room put it.
class DropItemViewController : public ViewControllerBase, public IHierarchyMountCallback {
public:
    void DestroyView() override;
    void OnMounted(IHierarchyNode& mountNode) override;
};

/// A wall of energy that flashes where it is hit, and fades or breaks when it goes.
class DropItemWallShieldViewController final : public DropItemViewController,
                                               public IViewControllerPart,
                                               public IHitVisualizer {
public:
    void Describe(Fields& fields) override;
    void OnLoaded() override;

    void InitializeView(std::shared_ptr<HierarchyLocator> hierarchyLocator, Contexts& contexts,
                        ClientEntity& entity) override;
    void EmbedToEntity(Contexts& contexts, ClientEntity& entity) override;
    void DetachFromEntity(ClientEntity& entity) override;
    HitVisualizerKind Visualize(const HitViewData& hit) override;

private:
    int _emitCount = 1;
    Ref<ParticleSystem> _hitParticle;
    Ref<EnergyShieldController> _shieldViewController;
    Ref<Collider> _shieldCollision;
    bool _absorbsProjectile = true;
};

/// Puts colliders on the ally or the enemy obstacle layer, as seen by this client's player.
class TeamObstacleControllerPart : public SceneComponent, public IViewControllerPart {
public:
    void Describe(Fields& fields) override;
    void EmbedToEntity(Contexts& contexts, ClientEntity& entity) override;
    void DetachFromEntity(ClientEntity&) override {}

    /// With `isAllowShoot`, the owner's team shoots through them.
    void Apply(const Contexts& contexts, const ClientEntity& entity, bool isAllowShoot) const;
    /// False whenever a team is unknown.
    static bool IsAllyTeam(const Contexts& contexts, const ClientEntity& entity);

private:
    bool _applyParamsOnStart = false;
    bool _allowShootThroughAllyObstacle = false;
    std::vector<Ref<Collider>> _colliders;
};

/// Makes a wall a team obstacle when its ability says so.
class TeamObstacleWallShieldAbilityControllerPart final : public TeamObstacleControllerPart {
public:
    void EmbedToEntity(Contexts& contexts, ClientEntity& entity) override;
};

} // namespace Qel::Lumo::Client
