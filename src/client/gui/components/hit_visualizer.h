#pragma once

#include "client/gui/binding/model_components.h"
#include "client/gui/binding/view_component.h"

namespace Qel::Platform {
class CanvasGroup;
}

namespace Qel::Lumo::Client {

/// The crosshair's confirmations of a hit and of a kill. It needs no process aggregator.
class GuiComponentHitVisualizer final : public GuiViewComponentBase<ModelComponentHitVisualizer> {
private:
    /// One confirmation. Its curves run over its progress, from 0 to 1; its last look stays.
    struct Widget {
        Curve alphaBehaviour;
        Curve scaleBehaviour = Curve::Constant(1);
        float speedChange = 1; ///< Progress a second.
        Ref<CanvasGroup> canvasGroup;
        Ref<SceneObject> viewRoot;
        Maybe<float> progress;

        void Advance(float seconds);
        void Hide();
    };

    void DescribeSettings(Fields& fields) override;
    void CustomInit() override;
    void CustomUninit() override;
    void OnUpdate() override;

    Widget _hit;
    Widget _kill;
    /// Seconds between two confirmations of a hit.
    float _updateMaxFrequency = 0;
    float _possibleVisualizeHitTime = -Infinity;
};

} // namespace Qel::Lumo::Client
