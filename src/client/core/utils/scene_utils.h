#pragma once

#include "platform/ui/controls/scroll_view.h"
#include "platform/ui/rect_transform.h"
#include "shared/namespaces.h"

namespace Qel::Lumo::Client {

namespace RectExtensions {

/// The inner rectangle may stick out by half a pixel.
bool IsInside(const RectTransform& innerRect, const RectTransform& outsideRect);

} // namespace RectExtensions

namespace RectTransformUtils {

/// Rectangles that only touch do not overlap.
bool Overlap(const RectTransform& a, const RectTransform& b);

} // namespace RectTransformUtils

/// Shows the edges of a scroll view only along the axes on which its content does not fit.
class ScrollBordersController final : public SceneComponent {
public:
    void Describe(Fields& fields) override;

private:
    void OnUpdate() override;

    Ref<ScrollView> _rect;
    std::vector<Ref<SceneObject>> _horizontalBorders;
    std::vector<Ref<SceneObject>> _verticalBorders;
};

} // namespace Qel::Lumo::Client
