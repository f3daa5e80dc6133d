#pragma once

#include "client/scene/camera_influences.h"
#include "ecs_world/fwd.h"
#include "ecs_world/systems.h"
#include "shared/views/view_controller.h"

// A robot's template says which camera influences its ability starts, and what ends them. A client entity tracks each.

namespace Qel::Lumo::Shared {

/// Starts the camera influences of one ability slot.
class IActivationLogicCameraInfluenceForAbility {
public:
    virtual ~IActivationLogicCameraInfluenceForAbility() = default;

    virtual int AbilitySlot() const = 0;
    /// Whether only the local player's own ability counts.
    virtual bool SelfEffect() const = 0;
    virtual void Enter(Contexts& contexts, const ServerEntity& serverAbility,
                       const ClientEntity& clientAbility) const = 0;
};

} // namespace Qel::Lumo::Shared

namespace Qel::Lumo::Client {

/// Says when an influence ends, besides with its robot.
class InfluenceDeactivationBehaviour : public SceneComponent {
public:
    virtual void Setup(ClientEntity& influence) const = 0;
};

class EndAbilityDeactivationBehaviour final : public InfluenceDeactivationBehaviour {
public:
    void Setup(ClientEntity& influence) const override;
};

class TimerDeactivationBehaviour final : public InfluenceDeactivationBehaviour {
public:
    void Describe(Fields& fields) override;
    void Setup(ClientEntity& influence) const override;

private:
    float _timer = 0; ///< seconds
};

/// One thing that an activation does to the camera.
class InfluenceActivationBehaviour : public SceneComponent {
public:
    virtual void Handle(Contexts& contexts, const ServerEntity& serverAbility,
                        const ClientEntity& clientAbility) const = 0;
};

/// Starts all of its influences at once.
class ImmediatelyActivationInfluenceBehaviour final : public InfluenceActivationBehaviour {
public:
    void Describe(Fields& fields) override;
    void Handle(Contexts& contexts, const ServerEntity& serverAbility,
                const ClientEntity& clientAbility) const override;

private:
    std::vector<Ref<CameraInfluenceDescriptionBase>> _influences;
    std::vector<Ref<InfluenceDeactivationBehaviour>> _deactivationBehaviours;
};

/// Raises an area shake at the robot.
class ImpulseActivationBehaviour final : public InfluenceActivationBehaviour {
public:
    void Describe(Fields& fields) override;
    void Handle(Contexts& contexts, const ServerEntity& serverAbility,
                const ClientEntity& clientAbility) const override;

private:
    float _radius = 10;
    AssetRef<TweenPositionShakeConfig> _min;
    AssetRef<TweenPositionShakeConfig> _max;
};

/// On the root of a robot's template.
class ActivationLogicCameraInfluenceForAbility final : public SceneComponent,
                                                       public IViewControllerPart,
                                                       public IActivationLogicCameraInfluenceForAbility {
public:
    void Describe(Fields& fields) override;

    int AbilitySlot() const override { return _abilitySlot; }
    bool SelfEffect() const override { return _selfEffect; }
    void Enter(Contexts& contexts, const ServerEntity& serverAbility, const ClientEntity& clientAbility) const override;

    void EmbedToEntity(Contexts& contexts, ClientEntity& entity) override;
    void DetachFromEntity(ClientEntity& entity) override;

private:
    int _abilitySlot = 1;
    std::vector<Ref<InfluenceActivationBehaviour>> _enterBehaviour;
    bool _selfEffect = true;
};

/// Starts the influences of this frame's activations, and winds down those whose reason has gone.
class CameraInfluenceSystem final : public IExecuteSystem {
public:
    explicit CameraInfluenceSystem(Contexts& contexts);
    void Execute() override;

private:
    void TryCreateInfluencesOnEnterAbility(const ClientEntity& ability) const;
    bool HasEnded(const ClientEntity& influence) const;

    Contexts& _contexts;
    Group<ClientEntity>& _startedAbilities;
    Group<ClientEntity>& _influences;
};

} // namespace Qel::Lumo::Client
