#pragma once

#include "client/battle/movement_views/animation_components.h"
#include "client/battle/movement_views/mech_animator.h"
#include "client/scene/camera_target.h"

namespace Qel::Lumo::Client {

class ICameraInfluenceDescription;

/// A shake of the camera that fades from `max` at its source to `min` at `radius`.
struct AreaShake {
    float radius = 0;
    AssetRef<TweenPositionShakeConfig> min;
    AssetRef<TweenPositionShakeConfig> max;
    bool selfEffect = true; ///< Only the local player's robot causes it.

    void Describe(Fields& fields);
    void Raise(Contexts& contexts, const ClientEntity& robot, Vector3 position) const;
};

/// Shakes the camera at each footfall.
class MechStepImpulseMaker final : public SceneComponent, public IHybridLegIKStepEventHandler {
public:
    void Describe(Fields& fields) override { _shake.Describe(fields); }
    void StepOnHandle(Contexts& contexts, ClientEntity& entity, Vector3 position, SceneObject& foot,
                      float force) override;

private:
    AreaShake _shake{.radius = 10};
};

/// A handler of a robot's animation events. It is deaf while the view is not embedded.
class CharacterAnimationEventHandler : public AnimationEventHandler, public IViewControllerPart {
public:
    void EmbedToEntity(Contexts& contexts, ClientEntity& entity) override;
    void DetachFromEntity(ClientEntity& entity) override;
    void Receive(std::string_view key) final;

protected:
    virtual void OnEvent(Contexts& contexts, const ClientEntity& robot, std::string_view key) const = 0;

private:
    Contexts* _contexts = nullptr;
    Ref<ClientEntity> _characterEntity;
};

/// Adds influences to the camera when the animation of the local player's robot says so.
class CharacterAnimationEventCameraInfluenceMaker final : public CharacterAnimationEventHandler {
public:
    struct EventKeyInfluenceDescription {
        std::string key;
        std::vector<Ref<ICameraInfluenceDescription>> influences;

        void Describe(Fields& fields);
    };

    void Describe(Fields& fields) override;

private:
    void OnEvent(Contexts& contexts, const ClientEntity& robot, std::string_view key) const override;

    std::vector<EventKeyInfluenceDescription> _eventNameInfluencesMap;
};

/// Shakes the camera from a point of the robot when its animation says so.
class CharacterAnimationEventImpulseMaker final : public CharacterAnimationEventHandler {
public:
    struct EventKeyShakeConfig {
        std::string key;
        Ref<SceneObject> pivotImpulsePosition;
        AreaShake shake{.radius = 30};

        void Describe(Fields& fields);
    };

    void Describe(Fields& fields) override;

private:
    void OnEvent(Contexts& contexts, const ClientEntity& robot, std::string_view key) const override;

    std::vector<EventKeyShakeConfig> _eventsShakeDescriptions;
};

} // namespace Qel::Lumo::Client
