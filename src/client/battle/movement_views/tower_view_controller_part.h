#pragma once

#include "shared/views/physics_view.h"
#include "shared/views/view_controller.h"

namespace Qel::Lumo::Client {

/// The part of a robot that turns to face its sight, or what its bot looks at.
class TowerViewControllerPart final : public SceneComponent, public IViewControllerPart, public ITowerBehavior {
public:
    void Describe(Fields& fields) override;
    void EmbedToEntity(Contexts& contexts, ClientEntity& entity) override;
    void DetachFromEntity(ClientEntity& entity) override;

    void Execute(Contexts& contexts, ClientEntity& entity, float deltaTime) override;
    void SetRotation(Quaternion rotation) override;
    void Rotate(float wantAngle, float deltaTime);

private:
    void OnLateUpdate() override { UndoAnimation(); }
    void UndoAnimation() const;

    Ref<SceneObject> _tower;
    float _turnSpeed = 0;
    bool _localRotation = false;         ///< It turns about its parent's up axis, not the world's.
    bool _overrideTowerRotation = false; ///< Animations do not turn it.
    Quaternion _savedRotation;
};

} // namespace Qel::Lumo::Client
