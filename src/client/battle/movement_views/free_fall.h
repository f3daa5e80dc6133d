#pragma once

#include "platform/physics/character_controller.h"
#include "shared/physics/move_behaviour_parts.h"
#include "shared/views/physics_view.h"
#include "shared/views/view_controller.h"

namespace Qel::Lumo::Client {

/// Steering in the air, relative to where the robot faces.
class FreeFallController final : public MoveBehaviourPart {
public:
    FreeFallController() : MoveBehaviourPart(PhysicsMoveBehaviourKind::FreeFall) {}

    void Describe(Fields& fields) override;
    void Execute(Contexts& contexts, ClientEntity& entity, const InputComponent& input, float deltaTime) override;

private:
    void ReadAttributes(const CharacterAttributes& attributes) override;
    void Turn(ClientEntity& entity, Vector2 stick, float deltaTime) const;

    DirectionalSpeeds _speeds;
    float _turnSpeed = 0; ///< Degrees a second; 0 for a robot that cannot turn in the air.
};

/// A robot's ground probe: a sphere cast down from `center`, and a ray that tells when the robot overhangs a ledge.
class GroundCheckViewControllerPart final : public SceneComponent,
                                            public IViewControllerPart,
                                            public IGroundCheckBehaviour {
public:
    void Describe(Fields& fields) override;
    void EmbedToEntity(Contexts& contexts, ClientEntity& entity) override;
    void DetachFromEntity(ClientEntity& entity) override;

    Maybe<GroundContact> IsOnGround() override;
    Maybe<GroundContact> IsOnGround(Vector3 origin, float distance) override;
    bool HasGround(Vector3 origin, float distance) override;

private:
    Vector3 CastPoint() const;
    Vector3 EdgeFall(Vector3 contact) const;
    void UpdateCollisionMatrix(const Contexts& contexts, const ClientEntity& entity) const;

    Ref<SceneObject> _center;
    float _radius = 0;
    float _distance = 0;
    float _stickDistance = 0.05F;
    float _edgeFallDist = 0.1F; ///< How far beside its contact the robot's middle may overhang.
    float _edgeFallSpeed = 50;
    float _upDist = 0.5F; ///< The ledge ray starts this far above the robot's origin,
    float _downDist = 2;  ///< and is this long.

    Ref<ClientEntity> _entity;
    Ref<CharacterController> _controller;
    Vector3 _controllerOffset; ///< From `center` to the controller's centre, which abilities may move.
};

} // namespace Qel::Lumo::Client
