#pragma once

#include <optional>
#include <vector>

#include "shared/physics/hit_scans_service.h"
#include "shared/physics/move_behaviour.h"
#include "shared/physics/speed_settings.h"
#include "shared/simulation/view_controller.h"

namespace Qel::Lumo::Shared {

/// Moves a robot where the stick points, relative to where it looks, while its body turns towards the aim.
/// The configuration overrides the limits that the template gives.
class StrafeMoveControllerBase : public SceneComponent,
                                 public IViewControllerPart,
                                 public IPhysicsMoveBehaviour,
                                 public IMetaDataSlave,
                                 public IDeltaTurnAngle,
                                 public IMaxSpeedProvider,
                                 public IAiMoveDataProvider {
public:
    void Describe(Fields& fields) override;
    void Prepare(const Model::LumoGameConfig& config, const Engine::BlueprintId& sourceId,
                 ClientEntity& entity) override;
    void EmbedToEntity(Contexts& contexts, ClientEntity& entity) override;
    void DetachFromEntity(ClientEntity& entity) override;

    PhysicsImmunityKind Immunity() const override { return _immunity; }
    void Execute(Contexts& contexts, ClientEntity& entity, const InputComponent& input, float deltaTime) override;

    float GetDeltaTurnAngle() const override { return _deltaTurnAngle; }
    float MaxSpeed() const override { return _forward.maxSpeed; }
    float AiMoveSpeed() const override { return _forward.maxSpeed; }
    float AiMoveAcceleration() const override { return _forward.maxAcceleration; }
    float AiTurnSpeed() const override { return _turnSpeed; }

protected:
    /// Factors on the speed and acceleration of each direction.
    struct LimitFactors {
        float forward = 1;
        float reverse = 1;
        float side = 1;
    };

    /// What a step towards a direction makes of the horizontal velocity, and the cap on it.
    struct Steering {
        Vector3 lateralVelocity;
        float maxSpeed = 0;
    };

    const SceneObject& Body() const { return _body ? *_body : Object(); }

    virtual LimitFactors CurrentFactors() const { return {}; }
    /// `wanted` is the present speed turned into the new direction, under that direction's cap.
    virtual Steering Steer(const ClientEntity& /*entity*/, const Steering& wanted, float /*deltaTime*/) const {
        return wanted;
    }

private:
    void Accelerate(ClientEntity& entity, Vector3 direction, float deltaTime) const;
    void Rotate(float targetYaw, float deltaTime);

    Ref<SceneObject> _body;
    SpeedSettings _forward = SpeedSettings::Of(100, 10);
    SpeedSettings _reverse = SpeedSettings::Of(50, 5);
    SpeedSettings _side = SpeedSettings::Of(75, 7);
    float _brakeForce = 10; ///< per second
    float _turnSpeed = 180; ///< degrees per second
    PhysicsImmunityKind _immunity = PhysicsImmunityKind::None;

    float _deltaTurnAngle = 0;
    std::optional<HitScansService> _hitScansService;
};

/// A walker, which changes direction at once.
class CharacterWithStrafeMoveController final : public StrafeMoveControllerBase {};

/// The factors on a hover's limits during a flight that began at most `maxHeight` metres above the ground.
struct FreeFallMod {
    float maxHeight = 0;
    float forwardMaxSpeedMod = 1;
    float reverseMaxSpeedMod = 1;
    float sideMaxSpeedMod = 1;

    void Describe(Fields& fields);
};

/// A hover, which drifts into a new direction, sheds speed gradually and also steers in the air.
class CharacterHoverWithStrafeMoveController final : public StrafeMoveControllerBase, public IHoverMovement {
public:
    void Describe(Fields& fields) override;
    void OnLoaded() override;
    void EmbedToEntity(Contexts& contexts, ClientEntity& entity) override;
    void DetachFromEntity(ClientEntity& entity) override;
    void Execute(Contexts& contexts, ClientEntity& entity, const InputComponent& input, float deltaTime) override;

    void SetMaxSpeed() override { _freeFallIndex = _freeFallMods.size() - 1; }
    bool IsMaxFreeFall() const override { return _freeFallIndex + 1 == _freeFallMods.size(); }

private:
    LimitFactors CurrentFactors() const override;
    Steering Steer(const ClientEntity& entity, const Steering& wanted, float deltaTime) const override;
    std::size_t MeasureHeightBand() const;

    float _changeDirectionSpeed = 0.1F;     ///< share of the speed cap per second
    float _deceleration = 20;               ///< at which the speed cap falls
    std::vector<FreeFallMod> _freeFallMods; ///< by increasing height; the first also holds on the ground

    std::size_t _freeFallIndex = 0;
    bool _lastIsOnGroundState = true;
};

}
