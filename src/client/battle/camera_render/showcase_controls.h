#pragma once

#include <array>

#include "platform/scene/scene_component.h"
#include "shared/namespaces.h"

namespace Qel::Lumo::Client {

/// For showcase scenes: C and V choose between two set-ups of lights and camera.
class CameraAndLight final : public SceneComponent {
public:
    void Describe(Fields& fields) override;

private:
    void OnUpdate() override;
    void Choose(bool studio);

    Ref<SceneObject> _lights1;
    Ref<SceneObject> _lights2;
    std::array<Ref<SceneObject>, 5> _lightsTemplates;
    Ref<SceneObject> _cam1;
    Ref<SceneObject> _cam2;
};

/// For showcase scenes: A and D turn the model.
class RotateFocusCharacter final : public SceneComponent {
private:
    void OnUpdate() override;
};

} // namespace Qel::Lumo::Client
