#pragma once

#include "platform/ui/controls/slider.h"

namespace Qel::Platform {

/// Moves a content element inside its parent, the viewport, by dragging, flinging, the wheel or a scrollbar.
/// The content is anchored to the viewport's top left. Its bar is hidden while everything fits.
class ScrollView final : public PointerTarget {
public:
    /// The new normalized position, however the content was moved.
    Signal<Vector2> Scrolled;

    void Describe(Fields& fields) override;

    RectTransform& Content() const;
    RectTransform& Viewport() const;
    bool Horizontal() const { return _horizontal; }
    bool Vertical() const { return _vertical; }
    Scrollbar* Bar() const { return _bar.Get(); }

    /// (0, 0) shows the bottom left of the content and (1, 1) its top right.
    Vector2 NormalizedPosition() const;
    void SetNormalizedPosition(Vector2 position);
    void StopMovement() { _velocity = {}; }

    bool Takes(Gesture gesture) const override { return gesture != Gesture::Press; }
    void OnBeginDrag(const PointerEvent&) override { _dragging = true; }
    void OnDrag(const PointerEvent& event) override;
    void OnEndDrag(const PointerEvent&) override { _dragging = false; }
    void OnScroll(const PointerEvent& event) override;

private:
    void OnCreated() override;
    void OnDisabled() override;
    void OnLateUpdate() override;

    /// How far the content can travel.
    Vector2 Range() const;
    void MoveTo(Vector2 position);
    void UpdateBar();

    Ref<SceneObject> _content;
    Ref<Scrollbar> _bar;
    bool _horizontal = false;
    bool _vertical = true;

    Subscription _barMoved;
    bool _dragging = false;
    Vector2 _velocity;
    Vector2 _lastPosition;
};

} // namespace Qel::Platform
