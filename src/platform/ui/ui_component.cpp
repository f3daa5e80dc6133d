/*
 * Ties a component to its object's rectangle, looked up on first use and then kept, and reports to
 * it what makes its layout or structure stale.
 */
#include "platform/ui/ui_component.h"

#include "platform/scene/scene_world.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace Qel::Platform {

RectTransform& UiComponent::Element() const {
    if (!_element) {
        _element = &RectTransform::Of(Object());
    }
    return *_element;
}

UiSystem& UiComponent::Ui() const {
    return World().Get<UiSystem>();
}

void UiComponent::MarkLayoutDirty() const {
    if (IsRunning()) {
        Element().MarkLayoutDirty();
    }
}

void UiComponent::OnEnabled() {
    Element().InvalidateStructure();
}

void UiComponent::OnDisabled() {
    // Goes by the kept reference, so disabling never looks a rectangle up.
    if (_element) {
        _element->InvalidateStructure();
    }
}

} // namespace Qel::Platform
