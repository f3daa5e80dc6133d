/*
 * Lets a viewer switch a showcase between two arrangements of lights and cameras, and spin a
 * model, with held keys. Both components poll the input on each update and act directly on scene
 * objects.
 */
#include "client/battle/camera_render/showcase_controls.h"

#include "base/fields.h"
#include "base/format.h"
#include "platform/input/input.h"
#include "platform/scene/scene_world.h"

namespace Qel::Lumo::Client {

void CameraAndLight::Describe(Fields& fields) {
    fields("lights1", _lights1);
    fields("lights2", _lights2);
    // The names count from 1, so lightsTemplate1 fills index 0.
    for (int number = 1; Ref<SceneObject> & lights : _lightsTemplates) {
        fields(Format("lightsTemplate{0}", number++), lights);
    }
    fields("cam1", _cam1);
    fields("cam2", _cam2);
}

void CameraAndLight::OnUpdate() {
    const Input& input = World().Get<Input>();
    if (input.IsKeyHeld(KeyCode::V) || input.IsKeyHeld(KeyCode::C)) {
        // V wins when both keys are held. With neither held, the last choice stands.
        Choose(!input.IsKeyHeld(KeyCode::V));
    }
}

// The numbers cross: the studio pairs _lights2 and the templates with _cam1, the other arrangement
// _lights1 with _cam2. References left unset are passed over.
void CameraAndLight::Choose(bool studio) {
    const auto show = [](const Ref<SceneObject>& object, bool shown) {
        if (object) {
            object->SetActive(shown);
        }
    };
    show(_lights1, !studio);
    show(_lights2, studio);
    for (const Ref<SceneObject>& lights : _lightsTemplates) {
        show(lights, studio);
    }
    show(_cam1, studio);
    show(_cam2, !studio);
}

void RotateFocusCharacter::OnUpdate() {
    constexpr float DegreesPerSecond = 30;
    const Input& input = World().Get<Input>();
    // A gives 1, D gives -1, and both together cancel out.
    if (const int turn = int{input.IsKeyHeld(KeyCode::A)} - int{input.IsKeyHeld(KeyCode::D)}; turn != 0) {
        // Turning about its own position spins the object in place. Scaling by the frame time
        // keeps the speed steady: a frame of 0.02 s turns it by 0.6 degrees.
        Object().RotateAround(Object().Position(), Vector3::Up,
                              static_cast<float>(turn) * DegreesPerSecond * Time().delta);
    }
}

} // namespace Qel::Lumo::Client
