#pragma once

#include "platform/math/color.h"
#include "platform/ui/ui_component.h"

namespace Qel::Platform {

/// A part that shows something in a colour.
class Graphic : public UiComponent {
public:
    virtual Color GetColor() const = 0;
    virtual void SetColor(Color color) = 0;
    void SetAlpha(float alpha) { SetColor(GetColor().WithAlpha(alpha)); }
};

} // namespace Qel::Platform
