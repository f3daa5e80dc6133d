/*
 * Lets animations read and write a graphic's colour by property name, with a lone alpha carried in
 * the vector's x.
 */
#include "platform/ui/graphic.h"

namespace Qel::Platform {

std::optional<Vector4> Graphic::AnimatedValue(std::string_view property) const {
    if (property == "alpha") {
        return Vector4{GetColor().a};
    }
    // An unknown name reads as no value, and SetAnimatedValue ignores it.
    return property == "color" ? std::optional(ToVector(GetColor())) : std::nullopt;
}

void Graphic::SetAnimatedValue(std::string_view property, Vector4 value) {
    if (property == "alpha") {
        SetAlpha(value.x);
    } else if (property == "color") {
        SetColor(ToColor(value));
    }
}

} // namespace Qel::Platform
