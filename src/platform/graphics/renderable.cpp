#include "platform/graphics/renderable.h"

#include "platform/graphics/draw_set.h"
#include "platform/graphics/graphics.h"
#include "platform/scene/scene_world.h"

namespace Qel::Platform {

void Renderable::Describe(Fields& fields) {
    fields("material", _materialName);
    fields("tint", _tint);
    fields("shadow", _castsShadow);
}

void Renderable::OnLoaded() {
    SharedMaterial();
}

const std::shared_ptr<Material>& Renderable::SharedMaterial() const {
    if (!_material) {
        _material = World().Get<Graphics>().FindMaterial(_materialName);
    }
    return _material;
}

void Renderable::SetSharedMaterial(std::shared_ptr<Material> material) {
    _material = std::move(material);
    _ownsMaterial = false;
}

const std::shared_ptr<Material>& Renderable::OwnMaterial() {
    if (!_ownsMaterial) {
        _material = std::make_shared<Material>(*SharedMaterial());
        _ownsMaterial = true;
    }
    return _material;
}

bool Renderable::IsVisible() const {
    return IsRunning() && World().Get<Graphics>().WasInView(WorldBounds(), Object().Layer());
}

void Renderable::OnEnabled() {
    World().Get<Graphics>().Add(*this);
}

void Renderable::OnDisabled() {
    World().Get<Graphics>().Remove(*this);
}

PieceLook Renderable::TintedLook(const DrawSet& set) const {
    PieceLook look = SharedMaterial()->Look(set.Globals());
    if (_tint != Color::White) {
        look.Tint(ToLinear(_tint));
    }
    return look;
}

}  // namespace Qel::Platform
