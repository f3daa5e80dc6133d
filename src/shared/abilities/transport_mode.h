#pragma once

#include "meta_model/items/abilities/movement_abilities.h"
#include "platform/math/curve.h"
#include "shared/loadout/ability_description.h"
#include "shared/loadout/ability_factory.h"
#include "shared/motion/move_behaviour.h"
#include "shared/simulation/meta_load.h"

namespace Qel::Lumo::Shared {

// Transport mode turns a robot into a fast vehicle for a time: it drives along its body's heading towards a top speed,
// is steered by the stick and the view, and takes a factor on damage. The server ends it after its duration; the
// client that runs the robot ends it earlier when it runs into something, with a reliable message.

struct ServerGamePipeline;
struct ClientGameBuilder;

class TransportModeAbilityBehavior final : public IAbilityBehaviour, public IAbilityUseOnClientCallback {
public:
    static TransportModeAbilityBehavior& Instance();

    /// Only on the ground, and not while the mode is on.
    bool IsAbilityCanBeUsed(Contexts& contexts, ClientEntity& character, ClientEntity& ability) const override;
    void EmbedToCharacter(const Model::LumoGameConfig& gameConfig, Contexts& contexts, ClientEntity& character,
                          ClientEntity& ability) const override;
    void Use(Contexts&, ClientEntity&, ClientEntity&) override {}
};

/// Drives the robot along its heading, forwards or backwards as the mode began, and turns it to the steering.
class TransportModeAbilityMoveBehavior final : public IPhysicsMoveBehaviour, public IDeltaTurnAngle {
public:
    TransportModeAbilityMoveBehavior(float turnSpeed, Curve accelerationCurve, float maxAcceleration, float maxSpeed);

    PhysicsImmunityKind Immunity() const override { return PhysicsImmunityKind::None; }
    void Execute(Contexts& contexts, ClientEntity& entity, const InputComponent& input, float deltaTime) override;
    float GetDeltaTurnAngle() const override { return _deltaTurnAngle; }

    /// Fixes the way to drive for the whole activation.
    void UpdateReverseState(const ClientEntity& entity);
    /// Metres per second squared at that speed.
    float GetAcceleration(float speed) const;

private:
    void UpdateBodyOrientation(Vector3 steering, float deltaTime);

    Ref<SceneObject> _body;
    float _turnSpeed;
    Curve _accelerationCurve;
    float _maxAcceleration;
    float _maxSpeed;
    float _deltaTurnAngle = 0;
    bool _isReverse = false;
};

class TransportModeAbilityFactory final : public AbilityFactoryBase<Model::TransportMode> {
public:
    /// The radius of the sphere that stops the mode, for a robot whose template has no description.
    static constexpr float DefaultRadius = 2.5F;

    CooldownDescription ServerCreateCooldown(const AbilityFactoryServerContext& context) const override;
    void ServerEnrichAbility(const AbilityFactoryServerContext& context) const override;
    IAbilityBehaviour& ClientCreateAbilityBehaviour(const AbilityFactoryClientContext&) const override {
        return TransportModeAbilityBehavior::Instance();
    }
    void ClientEnrichAbility(const AbilityFactoryClientContext& context) const override;
};

/// A transport mode on a robot's template: its numbers when it has no table, and the sphere that stops it.
class TransportModeAbilityEngineDescription final : public EngineAbilityBase, public IAbilitySerializationV2 {
public:
    float duration = 6;
    float damageReduction = 0.5F;
    Ref<SceneObject> collisionCenterPivot;
    float radius = 1.4F;
    float bodyTurnSpeed = 45;
    Curve forwardAccelerationCurve = Curve::Constant(1);
    float forwardMaxAcceleration = 8;
    float forwardMaxSpeed = 16;

    void Describe(Fields& fields) override;

    const AbilityId& Id() const override;
    IAbilityBehaviour& Behaviour() const override { return TransportModeAbilityBehavior::Instance(); }
    /// It has a loader of its own.
    const ComponentType* EnrichMetaData(ClientEntity&) const override { return nullptr; }
};

/// Adds a robot's transport mode from its template to its description.
class ClientTransportModeLoadMetaSystem final : public IMetaLoadNestedDataSystem {
public:
    void LoadNestedData(Contexts& contexts, IMetaIdProvider& metaIdProvider, MetaId rootId, MetaEntity& rootEntity,
                        SceneObject& rootSource) override;
};

namespace ServerTransportModeAbilityGameModule {

void Init(Contexts& contexts, const Model::LumoGameConfig& gameConfig, IEntityIdentityFactory& idFactory,
          ServerGamePipeline& pipeline);

}

namespace ClientTransportModeAbilityGameModule {

void Init(Contexts& contexts, ClientGameBuilder& gameBuilder);

}

} // namespace Qel::Lumo::Shared
