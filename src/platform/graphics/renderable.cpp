/*
 * Joins a scene component to the material and tint that it is drawn with. The material is found by
 * name when first needed, and can then be shared, replaced from outside or cloned for this
 * component alone; the tint is kept apart from it and applied when a look is built for drawing.
 * Enabling enters the component in its world's Graphics, and disabling takes it out again.
 */
#include "platform/graphics/renderable.h"

#include "platform/graphics/draw_set.h"
#include "platform/graphics/graphics.h"
#include "platform/scene/field_copier_originals.h"
#include "platform/scene/scene_world.h"

namespace Qel::Platform {

void Renderable::Describe(Fields& fields) {
    DescribeFromOriginal(
        fields,
        [&] {
            fields("material", _look.materialName);
            fields("tint", _look.tint);
            fields("shadow", _look.castsShadow);
        },
        _look);
}

void Renderable::OnLoaded() {
    SharedMaterial();
}

void Renderable::OnCopied(const SceneComponent& original) {
    // A copy draws with what its material's name gives, not with what was given to the original since.
    const auto& source = static_cast<const Renderable&>(original);
    // The pointer is shared only within one world and while it still stands for the name; an own
    // or given material sends the copy back to the name.
    if (source._material && !source._ownsMaterial && !source._materialGiven && &source.World() == &World()) {
        _material = source._material;
    } else {
        SharedMaterial();
    }
}

const std::shared_ptr<Material>& Renderable::SharedMaterial() const {
    if (!_material) {
        _material = World().Get<Graphics>().FindMaterial(_look.materialName);
    }
    return _material;
}

void Renderable::SetSharedMaterial(std::shared_ptr<Material> material) {
    _material = std::move(material);
    // With ownership cleared, a later OwnMaterial clones the given material instead of changing it
    // for everything that shares it.
    _ownsMaterial = false;
    _materialGiven = true;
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

std::optional<Vector4> Renderable::AnimatedValue(std::string_view property) const {
    if (property == "color") {
        return ToVector(_look.tint);
    }
    if (property == "alpha") {
        return Vector4{_look.tint.a};
    }
    return property.starts_with('_') ? std::optional(SharedMaterial()->GetVector(property)) : std::nullopt;
}

void Renderable::SetAnimatedValue(std::string_view property, Vector4 value) {
    if (property == "color") {
        _look.tint = ToColor(value);
    } else if (property == "alpha") {
        _look.tint.a = value.x;
    } else {
        // Writing clones a shared material first, so an animated value shows on this component
        // alone; reading one does not clone.
        OwnMaterial()->SetVector(property, value);
    }
}

void Renderable::OnEnabled() {
    World().Get<Graphics>().Add(*this);
}

void Renderable::OnDisabled() {
    World().Get<Graphics>().Remove(*this);
}

PieceLook Renderable::TintedLook(const DrawSet& set) const {
    PieceLook look = SharedMaterial()->Look(set.Globals());
    if (_look.tint != Color::White) {
        // The tint is converted again only when it differs from the last one converted.
        if (_linearTint.first != _look.tint) {
            _linearTint = {_look.tint, ToLinear(_look.tint)};
        }
        look.Tint(_linearTint.second);
    }
    return look;
}

} // namespace Qel::Platform
