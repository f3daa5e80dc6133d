#pragma once

#include <optional>

#include "shared/motion/move_behaviour.h"
#include "shared/physics/speed_settings.h"
#include "shared/targeting/hit_scans_service.h"
#include "shared/views/view_controller.h"

namespace Qel::Lumo::Shared {

class CharacterAttributes;

/// A view part that is one of its robot's ways of moving. The configuration overrides the limits that the template
/// gives.
class MoveBehaviourPart : public SceneComponent,
                          public IViewControllerPart,
                          public IPhysicsMoveBehaviour,
                          public IMetaDataSlave {
public:
    void Describe(Fields& fields) override;
    void Prepare(const Model::LumoGameConfig& config, const Engine::BlueprintId& sourceId, ClientEntity& entity) final;
    void EmbedToEntity(Contexts& contexts, ClientEntity& entity) override;
    void DetachFromEntity(ClientEntity& entity) override;

    PhysicsImmunityKind Immunity() const final { return _immunity; }

protected:
    explicit MoveBehaviourPart(PhysicsMoveBehaviourKind kind) : _kind(kind) {}

    virtual void ReadAttributes(const CharacterAttributes& attributes) = 0;

private:
    PhysicsMoveBehaviourKind _kind;
    PhysicsImmunityKind _immunity = PhysicsImmunityKind::None;
};

/// The limits of a body along its forward axis, against it and across it.
struct DirectionalSpeeds {
    SpeedSettings forward = SpeedSettings::Of(100, 10);
    SpeedSettings reverse = SpeedSettings::Of(50, 5);
    SpeedSettings side = SpeedSettings::Of(75, 7);

    void Describe(Fields& fields);
    void ReadGroundAttributes(const CharacterAttributes& attributes);
};

/// A robot's way of moving on the ground, whether it walks, hovers or drives.
class GroundMoveBehaviour : public MoveBehaviourPart,
                            public IDeltaTurnAngle,
                            public IMaxSpeedProvider,
                            public IAiMoveDataProvider {
public:
    void Describe(Fields& fields) override;
    void EmbedToEntity(Contexts& contexts, ClientEntity& entity) override;
    void Execute(Contexts& contexts, ClientEntity& entity, const InputComponent& input, float deltaTime) override;

    float GetDeltaTurnAngle() const final { return _deltaTurnAngle; }
    float MaxSpeed() const final { return _speeds.forward.maxSpeed; }
    float AiMoveSpeed() const final { return _speeds.forward.maxSpeed; }
    float AiMoveAcceleration() const final { return _speeds.forward.maxAcceleration; }
    float AiTurnSpeed() const final { return _turnSpeed; }

protected:
    /// Factors on the speed and acceleration of each direction.
    struct LimitFactors {
        float forward = 1;
        float reverse = 1;
        float side = 1;
    };

    /// What a step towards a direction makes of the horizontal velocity, and the cap on it.
    struct Redirection {
        Vector3 lateralVelocity;
        float maxSpeed = 0;
    };

    GroundMoveBehaviour(DirectionalSpeeds speeds, float turnSpeed)
        : MoveBehaviourPart(PhysicsMoveBehaviourKind::Walk), _speeds(std::move(speeds)), _turnSpeed(turnSpeed) {}

    void ReadAttributes(const CharacterAttributes& attributes) override;

    /// Writes the entity's velocity, acceleration and speed cap, and turns the body.
    virtual void Steer(ClientEntity& entity, Vector2 stick, float deltaTime) = 0;

    /// Goes in `direction` whichever way the body points, within the limits of the angle between the two.
    void Accelerate(ClientEntity& entity, Vector3 direction, float deltaTime) const;
    virtual LimitFactors CurrentFactors() const { return {}; }
    /// `wanted` is the present speed turned into the new direction, under that direction's cap.
    virtual Redirection Redirect(const ClientEntity& /*entity*/, const Redirection& wanted, float /*deltaTime*/) const {
        return wanted;
    }

    void StopAtOtherRobots(ClientEntity& entity);
    /// About the world's up axis, as this step's turn.
    void Turn(SceneObject& object, float degrees);

    /// What the entity's position and rotation are taken from.
    SceneObject& Body() const { return _body ? *_body : Object(); }

    DirectionalSpeeds _speeds;
    float _turnSpeed;       ///< Degrees a second.
    float _brakeForce = 10; ///< Per second.
    float _deltaTurnAngle = 0;

private:
    Ref<SceneObject> _body;
    std::optional<HitScansService> _hitScansService;
};

} // namespace Qel::Lumo::Shared
