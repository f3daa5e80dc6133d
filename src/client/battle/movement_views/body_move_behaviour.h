#pragma once

#include "shared/physics/hit_scans_service.h"
#include "shared/physics/move_behaviour.h"
#include "shared/physics/speed_settings.h"
#include "shared/simulation/view_controller.h"

namespace Qel::Lumo::Client {

/// What the walking and the driving behaviour have in common: a body that turns into the direction of travel, steered
/// relative to the sight. The configuration overrides the limits that the template gives.
class BodyMoveBehaviour : public SceneComponent,
                          public IViewControllerPart,
                          public IPhysicsMoveBehaviour,
                          public IMetaDataSlave,
                          public IDeltaTurnAngle,
                          public IMaxSpeedProvider,
                          public IAiMoveDataProvider {
public:
    void Describe(Fields& fields) override;
    void EmbedToEntity(Contexts& contexts, ClientEntity& entity) override;
    void DetachFromEntity(ClientEntity& entity) override;

    PhysicsImmunityKind Immunity() const override { return _immunity; }
    void Execute(Contexts& contexts, ClientEntity& entity, const InputComponent& input, float deltaTime) final;

    float GetDeltaTurnAngle() const override { return _deltaTurnAngle; }
    float MaxSpeed() const override { return _forward.maxSpeed; }
    float AiMoveSpeed() const override { return _forward.maxSpeed; }
    float AiMoveAcceleration() const override { return _forward.maxAcceleration; }
    float AiTurnSpeed() const override { return _turnSpeed; }

protected:
    BodyMoveBehaviour(SpeedSettings forward, SpeedSettings reverse, float turnSpeed)
        : _forward(std::move(forward)), _reverse(std::move(reverse)), _turnSpeed(turnSpeed) {}

    /// Writes the entity's velocity, acceleration and speed cap, and turns the body.
    virtual void Steer(ClientEntity& entity, Vector2 stick, float deltaTime) = 0;

    /// The yaw that the stick is relative to.
    float ViewAngle(const ClientEntity& entity) const;
    /// Degrees a second.
    float TurnRate(Vector2 stick) const {
        return stick.y == 0 && _turnSpeedInPlace > 0 ? _turnSpeedInPlace : _turnSpeed;
    }
    void StopAtOtherRobots(ClientEntity& entity);

    Ref<SceneObject> _body;
    SpeedSettings _forward;
    SpeedSettings _reverse;
    float _turnSpeed;
    float _turnSpeedInPlace = 45;
    float _brakeForce = 10;       ///< Per second.
    float _bodyReverseAngle = 45; ///< Half the width of the cone behind the body into which it backs.
    bool _useBodyDirection = false;
    Vector2 _inputThreshold;
    float _deltaTurnAngle = 0;

private:
    PhysicsImmunityKind _immunity = PhysicsImmunityKind::None;
    std::optional<HitScansService> _hitScansService;
};

bool IsOwnedByBot(const Contexts& contexts, const ClientEntity& entity);

}
