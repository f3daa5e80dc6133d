/*
 * Prepares a thing to be shown on its own: gathers its meshes, fits a view around their world
 * bounds and makes an atmosphere scaled to that view.
 */
#include "platform/graphics/studio.h"

#include "platform/graphics/mesh.h"
#include "platform/scene/scene_object.h"

namespace Qel::Platform::Studio {

std::vector<const Renderable*> ShownMeshes(const SceneObject& root) {
    std::vector<const Renderable*> shown;
    std::ranges::copy_if(root.FindAll<Mesh>(), std::back_inserter(shown), &Mesh::IsEnabled);
    for (const SceneObject* child : root.Children()) {
        // An inactive child hides its whole subtree; the root's own state is not checked, so the
        // caller decides on that.
        if (child->IsActive()) {
            std::ranges::copy(ShownMeshes(*child), std::back_inserter(shown));
        }
    }
    return shown;
}

Viewpoint Frame(std::span<const Renderable* const> things, Vector3 angles, Vector2 pixels, float margin) {
    constexpr float FieldOfView = 28;
    std::vector<Bounds> boxes;
    std::ranges::transform(things, std::back_inserter(boxes), &Renderable::WorldBounds);
    return Viewpoint::Framing(boxes, Quaternion::Euler(angles), FieldOfView, pixels, margin);
}

Atmosphere AirFor(const Viewpoint& view) {
    // Haze and shadows both follow this distance, so small and large things look alike: at 10 the
    // fog density is 0.02 and shadows reach 20.
    const float distance = view.lens.nearClip * Viewpoint::FramingDepthRatio;
    return {.zenith = {0.1F, 0.13F, 0.2F},
            .horizon = {0.42F, 0.47F, 0.56F},
            .clouds = 0,
            .skyAmbient = {0.62F, 0.69F, 0.82F},
            .fogColor = {0.36F, 0.41F, 0.5F},
            .fogDensity = 0.2F / distance,
            .shadowDistance = 2 * distance,
            .vignette = 0};
}

} // namespace Qel::Platform::Studio
