#pragma once

#include "platform/animation/animatable.h"
#include "platform/math/color.h"
#include "platform/ui/ui_component.h"

namespace Qel::Platform {

/// A part that shows something in a colour. Clips and tweens can drive its "color" and its "alpha".
class Graphic : public UiComponent, public IAnimatable {
public:
    virtual Color GetColor() const = 0;
    virtual void SetColor(Color color) = 0;
    void SetAlpha(float alpha) { SetColor(GetColor().WithAlpha(alpha)); }

    std::optional<Vector4> AnimatedValue(std::string_view property) const override;
    void SetAnimatedValue(std::string_view property, Vector4 value) override;
};

} // namespace Qel::Platform
