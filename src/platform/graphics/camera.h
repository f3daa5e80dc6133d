#pragma once

#include <string>

#include "platform/graphics/viewpoint.h"
#include "platform/scene/layers.h"
#include "platform/scene/scene_component.h"

namespace Qel::Platform {

/// Lists a lens among the fields of the component that has it.
void DescribeLens(Fields& fields, Lens& lens);

/// Looks along its object's forward axis, onto the screen or into a named texture.
/// Screen points are pixels from the bottom left; z is the depth in metres, negative behind the camera.
class Camera final : public SceneComponent {
public:
    Lens lens;
    LayerMask layers = LayerMask::All;
    int priority = 0;    ///< The screen shows the running camera with the highest; of equals, the latest.
    std::string texture; ///< If set, UI images and materials show the picture by this name.
    Vector2 textureSize{512, 512};
    bool drawsSky = true; ///< Otherwise the background is clear.
    /// Only the lights of its own scene light what it shows, as a showcase lit apart from the world around it needs.
    bool litByOwnScene = false;

    void Describe(Fields& fields) override;

    Vector2 PixelSize() const;
    float Aspect() const { return PixelSize().x / PixelSize().y; }
    Viewpoint View() const;

    Vector3 WorldToViewport(Vector3 point) const { return View().WorldToViewport(point); }
    Vector3 ViewportToWorld(Vector3 point) const { return View().ViewportToWorld(point); }
    Vector3 WorldToScreen(Vector3 point) const;
    Vector3 ScreenToWorld(Vector3 point) const;

    /// From the near plane, away from the camera.
    Ray ViewportToRay(Vector2 point) const;
    Ray ScreenToRay(Vector2 point) const;

private:
    void OnEnabled() override;
    void OnDisabled() override;

    Vector2 ScreenToViewport(Vector2 point) const;
};

} // namespace Qel::Platform
