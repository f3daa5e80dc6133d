/*
 * Turns the object's pose and the lens into a viewpoint, and uses it to convert between pixels,
 * viewport shares and the world. The viewpoint and the pixel size are worked out anew on each
 * call, so a moved object or resized screen needs no update. While enabled, the camera is listed
 * in the world's `Graphics`.
 */
#include "platform/graphics/camera.h"

#include "platform/graphics/graphics.h"
#include "platform/input/screen.h"
#include "platform/scene/scene_world.h"

namespace Qel::Platform {

void DescribeLens(Fields& fields, Lens& lens) {
    fields("fieldOfView", lens.fieldOfView);
    fields("nearClip", lens.nearClip);
    fields("farClip", lens.farClip);
    fields("orthographicSize", lens.orthographicSize);
}

void Camera::Describe(Fields& fields) {
    DescribeLens(fields, lens);
    fields("layers", layers);
    fields("priority", priority);
    fields("texture", texture);
    fields("textureSize", textureSize);
    fields("sky", drawsSky);
    fields("litByOwnScene", litByOwnScene);
}

Vector2 Camera::PixelSize() const {
    // At least one pixel each way, since `Aspect` and `ScreenToViewport` divide by it.
    return Max(texture.empty() ? World().Get<Screen>().Size() : textureSize, Vector2::One);
}

Viewpoint Camera::View() const {
    return {Object().Position(), Object().Rotation(), lens, PixelSize()};
}

Vector3 Camera::WorldToScreen(Vector3 point) const {
    const Viewpoint view = View();
    // Depth is scaled by 1 and stays in metres: {0.5, 0.5, 10} at 1920 by 1080 gives {960, 540,
    // 10}.
    return Scale(view.WorldToViewport(point), {view.pixels.x, view.pixels.y, 1});
}

Vector3 Camera::ScreenToWorld(Vector3 point) const {
    const Vector2 share = ScreenToViewport(point.XY());
    return ViewportToWorld({share.x, share.y, point.z});
}

Ray Camera::ViewportToRay(Vector2 point) const {
    const Viewpoint view = View();
    const Vector3 start = view.ViewportToWorld({point.x, point.y, lens.nearClip});
    return {start, view.ViewportToWorld({point.x, point.y, lens.farClip}) - start};
}

Ray Camera::ScreenToRay(Vector2 point) const {
    return ViewportToRay(ScreenToViewport(point));
}

Vector2 Camera::ScreenToViewport(Vector2 point) const {
    const Vector2 pixels = PixelSize();
    return {point.x / pixels.x, point.y / pixels.y};
}

void Camera::OnEnabled() {
    World().Get<Graphics>()._cameras.push_back(this);
}

void Camera::OnDisabled() {
    // The list holds bare pointers, so this must run before the camera is destroyed.
    std::erase(World().Get<Graphics>()._cameras, this);
}

} // namespace Qel::Platform
