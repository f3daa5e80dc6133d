#pragma once

#include "client/gui/binding/model_components.h"
#include "client/gui/binding/view_component.h"
#include "platform/ui/canvas.h"

namespace Qel::Lumo::Client {

/// Fades a part of a marker by a curve of alpha over the depth of the marker's screen point, in metres.
class GuiViewComponentDepthFade final : public GuiViewComponentValueBase<ModelComponentVector3, Vector3> {
    void DescribeSettings(Fields& fields) override {
        fields.Required("group", _group);
        fields.Required("alpha", _alpha);
    }
    void SetValue(Vector3 screenPoint) override { _group->SetAlpha(_alpha.Evaluate(screenPoint.z)); }

    Ref<CanvasGroup> _group;
    Curve _alpha;
};

} // namespace Qel::Lumo::Client
