#pragma once

#include "base/maybe.h"
#include "platform/math/curve.h"
#include "platform/ui/controls/control.h"
#include "platform/ui/rect_transform.h"
#include "shared/namespaces.h"

namespace Qel::Lumo::Client {

/// Hands an element's pointer events to a view component.
class UiEventListener final : public PointerRelay {};

/// Reports drags as they go, and a swipe from a press to its release or to the pointer's leaving.
class SwipeButton final : public PointerTarget {
public:
    struct SwipeInfo {
        Vector2 Delta;      ///< Pixels.
        float Duration = 0; ///< Seconds.
    };

    Signal<const SwipeInfo&> OnSwipe;
    /// With the pointer's movement since the last frame.
    Signal<Vector2> Dragged;

    bool Takes(Gesture gesture) const override { return gesture != Gesture::Scroll; }
    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override { _end = At(event); }
    void OnPointerExit(const PointerEvent& event) override { _end = At(event); }
    void OnDrag(const PointerEvent& event) override { Dragged.Raise(event.delta); }

private:
    struct Moment {
        float time;
        Vector2 position;
    };

    void OnLateUpdate() override;
    Moment At(const PointerEvent& event) const { return {Time().unscaledNow, event.position}; }

    Maybe<Moment> _start;
    Maybe<Moment> _end;
};

/// Four tiled panels that cover their parent but for a hole, which can be put over any element.
class CutTiledRectView final : public SceneComponent {
public:
    void Describe(Fields& fields) override;

    Vector2 TextureTileSize() const { return _textureTileSize; }
    void CutByRect(const RectTransform& rectTransform);
    /// Lays the panels around the hole as it is now.
    void Sync();

private:
    struct Panel {
        Ref<RectTransform> frame;
        /// Reaches beyond the frame, so that its tiles line up with those of the other panels.
        Ref<RectTransform> inner;
    };

    RectTransform& Area() const { return RectTransform::Of(*_rectTarget->Object().Parent()); }
    void Lay(const Panel& panel, Vector2 min, Vector2 max, Vector2 tileAnchor) const;

    Vector2 _textureTileSize = Vector2::One;
    Ref<RectTransform> _rectTarget;
    Panel _left, _right, _bottom, _top;
};

/// Slides two decorations out from behind a text.
class BoardersMover final : public SceneComponent {
public:
    void Describe(Fields& fields) override;
    void MoveBoarders();

private:
    void Slide(RectTransform& boarder, float sign);

    Ref<RectTransform> _mainTextRectTransform;
    Ref<RectTransform> _leftBoarderRect;
    Ref<RectTransform> _rightBoarderRect;
    Curve _boardersAnimationCurve;
};

} // namespace Qel::Lumo::Client
