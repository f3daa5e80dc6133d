#pragma once

#include <memory>
#include <string>
#include <utility>

#include "platform/animation/animatable.h"
#include "platform/graphics/material.h"
#include "platform/math/geometry.h"
#include "platform/scene/scene_component.h"

namespace Qel::Platform {

class DrawSet;

/// Anything that is drawn with a material: meshes, lines, trails, decals and particles.
class Renderable : public SceneComponent, public IAnimatable {
public:
    void Describe(Fields& fields) override;
    void OnLoaded() override;
    void OnCopied(const SceneComponent& original) override;

    /// The material in use. Changing it shows on everything that shares it.
    const std::shared_ptr<Material>& SharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> material);

    /// The material, copied on first use so that changes show here alone. Copies still draw in one call.
    const std::shared_ptr<Material>& OwnMaterial();

    /// Multiplies the material's colour, alpha and emission.
    Color Tint() const { return _look.tint; }
    void SetTint(Color tint) { _look.tint = tint; }

    bool CastsShadow() const { return _look.castsShadow; }
    void SetCastsShadow(bool casts) { _look.castsShadow = casts; }

    /// The box around it in world space.
    virtual Bounds WorldBounds() const = 0;

    /// Whether a camera took it in at the end of the last frame. Needs no window.
    bool IsVisible() const;

    virtual void Draw(DrawSet& set) const = 0;

    /// "color" and "alpha" are the tint's; a name that begins with "_" is a value of its own material.
    std::optional<Vector4> AnimatedValue(std::string_view property) const override;
    void SetAnimatedValue(std::string_view property, Vector4 value) override;

protected:
    void OnEnabled() override;
    void OnDisabled() override;

    /// The material's look with the tint applied.
    PieceLook TintedLook(const DrawSet& set) const;

private:
    friend class Graphics;

    /// What a template sets.
    struct Look {
        std::string materialName;
        Color tint = Color::White;
        bool castsShadow = true;
    };

    Look _look;
    /// The tint in linear light, as last worked out, and the tint it was worked out from.
    mutable std::pair<Color, Vector4> _linearTint{Color::White, {1, 1, 1, 1}};
    mutable std::shared_ptr<Material> _material;
    bool _ownsMaterial = false;
    bool _materialGiven = false; ///< By `SetSharedMaterial`, in place of its name's.
    std::size_t _slot = 0;       ///< In the list of running renderables.
};

} // namespace Qel::Platform
