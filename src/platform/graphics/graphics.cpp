/*
 * Holds what is seen and what sees in a world, and answers questions about it. Cameras, lights,
 * skies and renderables are kept as plain pointers, while materials are read a family at a time
 * when a name is first asked for. At the end of a frame the views in use are copied, and
 * `WasInView` tests boxes against that copy until the next.
 */
#include "platform/graphics/graphics.h"

#include "base/exceptions.h"
#include "platform/assets/assets.h"
#include "platform/graphics/camera.h"
#include "platform/graphics/renderable.h"
#include "platform/scene/scene_world.h"

namespace Qel::Platform {

const std::shared_ptr<Material>& Graphics::FindMaterial(const std::string& name) {
    if (!_materials.contains(name)) {
        // For "Vezavid/Armour" this reads "Materials/Vezavid" and stores all its entries, so the
        // others in that family need no second read.
        const std::string family = name.substr(0, name.rfind('/'));
        for (const auto& [entry, material] : _world.Get<Assets>().Read<MaterialFamily>("Materials/" + family)) {
            _materials.try_emplace(family + "/" + entry, material);
        }
    }
    const auto found = _materials.find(name);
    if (found == _materials.end() || !found->second) {
        throw KeyNotFoundException("unknown material '" + name + "'");
    }
    return found->second;
}

Atmosphere& Graphics::CurrentAtmosphere() {
    return _skies.empty() ? _defaultAtmosphere : _skies.back()->Settings();
}

Camera* Graphics::ScreenCamera() const {
    Camera* best = nullptr;
    for (Camera* camera : _cameras) {
        // Between equal priorities the later in the list wins, because of the >=.
        if (camera->texture.empty() && (best == nullptr || camera->priority >= best->priority)) {
            best = camera;
        }
    }
    return best;
}

bool Graphics::WasInView(const Bounds& bounds, int layer) const {
    return std::ranges::any_of(
        _lastViews, [&](const auto& view) { return view.second.Contains(layer) && view.first.Touches(bounds); });
}

void Graphics::OnPhase(FramePhase phase) {
    if (phase != FramePhase::EndOfFrame) {
        return;
    }
    _lastViews.clear();
    const Camera* onScreen = ScreenCamera();
    for (const Camera* camera : _cameras) {
        // A camera outranked on the screen does not count, but one that draws to a texture does.
        if (camera == onScreen || !camera->texture.empty()) {
            _lastViews.emplace_back(camera->View().Sides(), camera->layers);
        }
    }
}

void Graphics::Add(Renderable& renderable) {
    renderable._slot = _renderables.size();
    _renderables.push_back(&renderable);
}

void Graphics::Remove(Renderable& renderable) {
    // Fills the gap with the last one, so removal needs no search but changes the order. The
    // renderable must be in the list, since its slot says where to write.
    Renderable* last = _renderables.back();
    last->_slot = renderable._slot;
    _renderables[last->_slot] = last;
    _renderables.pop_back();
}

} // namespace Qel::Platform
