/*
 * Connects scroll views and scrollbars to the model. Some components move the content: by an
 * animated alignment to an element, by an instant jump to a target, or by a normalized position.
 * Another works the other way and reports which element lies under a probe point. Where an
 * anchored position is computed, both ends are first measured in the viewport's space, and
 * AlongScrollAxes then keeps the axes that do not scroll where they are. The scrollbar components
 * only set the size of the handle.
 */
#include "client/core/routines/animation_skip.h"
#include "client/gui/binding/model_components.h"
#include "client/gui/binding/view_component.h"
#include "client/gui/gui_content.h"
#include "platform/animation/tweens.h"
#include "platform/assets/content_types.h"
#include "platform/scene/scene_world.h"
#include "platform/ui/controls/scroll_view.h"
#include "platform/ui/controls/slider.h"
#include "platform/ui/rect_transform.h"

namespace Qel::Lumo::Client {
namespace {

/// `wanted` on the axes along which the view scrolls, and the content's present position on the others.
Vector2 AlongScrollAxes(const ScrollView& scroll, Vector2 wanted) {
    const Vector2 present = scroll.Content().AnchoredPosition();
    // In a view that scrolls only horizontally, with the content at (10, 5), a wanted (40, 30)
    // becomes (40, 5).
    return {scroll.Horizontal() ? wanted.x : present.x, scroll.Vertical() ? wanted.y : present.y};
}

// Points are compared in the viewport's local space, so its scale on screen does not distort the
// distances that are added to anchored positions.
Vector2 InViewport(const ScrollView& scroll, Vector3 worldPoint) {
    return scroll.Viewport().Object().InverseTransformPoint(worldPoint).XY();
}

/// Moves the content until the top left corners, the centres or the bottom right corners of an element and the
/// viewport meet.
class GuiViewComponentRichScroll final : public GuiViewComponentBase<ModelComponentRichScroll> {
    void DescribeSettings(Fields& fields) override {
        fields.Required("scroll", _scroll);
        fields("scrollDuration", _scrollDuration);
    }

    void CustomInit() override {
        // Each of these handlers dereferences the element, so the model has to announce an
        // existing one.
        OnChange(Model().FirstElement, [this](const auto& element) { Align(*element, Alignment::TopLeft); });
        OnChange(Model().CentralElement, [this](const auto& element) { Align(*element, Alignment::Center); });
        OnChange(Model().LastElement, [this](const auto& element) { Align(*element, Alignment::BottomRight); });
        Subscriptions().ListenEvent(AnimationSkipController::OnAnimationSkipRequested(), [this] { Skip(); });
    }

    // Starts from the rectangle's minimum corner, so the element's pivot does not matter. A 200 by
    // 100 element whose minimum is (-100, -50) has its centre at (0, 0), whichever point it is
    // placed by.
    Vector2 PointOf(const RectTransform& element, Alignment alignment) const {
        const Vector2 local = element.LocalRect().Min() + Scale(element.Size(), UnitPoint(alignment));
        return InViewport(*_scroll, element.Object().TransformPoint({local.x, local.y, 0}));
    }

    void Align(const RectTransform& element, Alignment alignment) {
        RectTransform& content = _scroll->Content();
        // Items added or resized just before would still have their old places, and the distances
        // below would be measured from those.
        content.RebuildLayoutNow();
        const Vector2 from = content.AnchoredPosition();
        // The content moves by the gap between the two points. With the content at -50, the
        // viewport's point at 0 and the element's at 300, the goal is -50 + 0 - 300 = -350.
        const Vector2 to =
            AlongScrollAxes(*_scroll, from + PointOf(_scroll->Viewport(), alignment) - PointOf(element, alignment));

        // The earlier move must stop first, or two tweens would write the same position. The new
        // one starts from wherever the content was at that moment.
        Kill(_tween);
        if (_scroll->Horizontal() || _scroll->Vertical()) {
            _tween = World().Get<Tweens>().Float(&content, 0, 1, _scrollDuration, [&content, from, to](float t) {
                content.SetAnchoredPosition(Lerp(from, to, t));
            });
        }
        // Published once the tween exists, so that whoever runs the routine waits for this move
        // and not for the one before.
        Model().moveProcess = [self = Ref<GuiViewComponentRichScroll>(this)] { return WaitForMove(self); };
        // The skip request may have come before this move began, so the running skip is checked
        // here as well as listened for.
        if (AnimationSkipController::IsSkippingAnimation()) {
            Skip();
        }
    }

    // Completing the tween, unlike just stopping it, puts the content at its goal.
    void Skip() { Kill(_tween, Completion::Complete); }

    // A static routine with its own reference, because it can outlast the component. The wait ends
    // when the tween is gone or the component is.
    static Routine WaitForMove(Ref<GuiViewComponentRichScroll> self) {
        while (self && self->_tween) {
            co_yield NextFrame;
        }
    }

    Ref<ScrollView> _scroll;
    float _scrollDuration = 0;
    Ref<Tween> _tween;
};

/// Jumps so that each new target sits at `offset`; with `anySide`, at the far side when that is the way it goes.
class GuiViewComponentScroll final : public GuiViewComponentBase<ModelComponentTransform> {
    void DescribeSettings(Fields& fields) override {
        fields.Required("scroll", _scroll);
        fields("offset", _offset);
        fields("anySide", _anySide);
    }

    void CustomInit() override {
        OnChange(Model().Target, [this](const Ref<SceneObject>& target) { JumpTo(*target); });
    }

    void JumpTo(const SceneObject& target) {
        // The far-side test below compares x only, so a view that scrolls vertically is refused
        // even if it also scrolls horizontally.
        if (_anySide && _scroll->Vertical()) {
            throw NotImplementedException("Scrolling to any side is horizontal only.");
        }
        RectTransform& content = _scroll->Content();
        // The distance from content to target does not depend on the present scroll, so this is an
        // absolute position. With the content at -100, the target at 200 and an offset of 20, it
        // is 20 - 100 - 200 = -280.
        Vector2 wanted =
            _offset + InViewport(*_scroll, content.Object().Position()) - InViewport(*_scroll, target.Position());
        // The content would have to move left, so the target is brought in at the right side. With
        // a viewport 500 wide and the content at 0, a wanted -800 becomes -300, which leaves the
        // target 500 further right.
        if (_anySide && content.AnchoredPosition().x > wanted.x) {
            wanted.x += _scroll->Viewport().Size().x;
        }
        content.SetAnchoredPosition(AlongScrollAxes(*_scroll, wanted));
    }

    Ref<ScrollView> _scroll;
    Vector2 _offset;
    bool _anySide = false;
};

// Uses the model component that always notifies, because a request for the same position must act
// again if the user has scrolled away since.
class GuiViewComponentScrollPosition final : public GuiViewComponentBase<ModelComponentVector2AlwaysNotifiable> {
    void DescribeSettings(Fields& fields) override { fields.Required("scroll", _scroll); }

    void CustomInit() override {
        OnChange(Model().Value, [this](Vector2 position) { _scroll->SetNormalizedPosition(position); });
    }

    Ref<ScrollView> _scroll;
};

/// Tells the model, every `updatePeriod` seconds, which variant lies `checkOffset` pixels from the viewport's pivot.
class GuiViewComponentScrollCurrentElementChecker final : public GuiViewComponentBase<ModelComponentTransform> {
    void DescribeSettings(Fields& fields) override {
        fields.Required("scroll", _scroll);
        fields("variants", _variants);
        fields("checkOffset", _checkOffset);
        fields("updatePeriod", _updatePeriod);
    }
    void CustomInit() override { Run(Watch()); }

    Routine Watch() {
        for (;;) {
            // The viewport's world position is taken directly as a screen point, so the two spaces
            // have to coincide for this view.
            const Vector2 point = _scroll->Viewport().Object().Position().XY() + _checkOffset;
            // Hidden variants are passed over, and where several overlap the first in the list
            // wins.
            const auto current = std::ranges::find_if(_variants, [point](const Ref<RectTransform>& variant) {
                return variant->Object().IsActive() && variant->ContainsScreenPoint(point);
            });
            // When the point falls between variants, the model keeps the last one found.
            if (current != _variants.end()) {
                Model().Target.Set((*current)->Object());
            }
            co_yield RoutineSystemWaitForSeconds(_updatePeriod);
        }
    }

    Ref<ScrollView> _scroll;
    std::vector<Ref<RectTransform>> _variants;
    Vector2 _checkOffset;
    float _updatePeriod = 0;
};

/// The value is the size of the handle.
class GuiViewComponentScrollbar final : public GuiViewComponentSetFloatBase {
    void DescribeSettings(Fields& fields) override { fields.Required("scrollbar", _scrollbar); }
    void SetValue(float value) override { _scrollbar->SetSize(value); }

    Ref<Scrollbar> _scrollbar;
};

/// The handle grows, or with `invers` shrinks, between two moments of real time.
class GuiViewComponentScrollbarTimeCounting final : public GuiViewComponentBase<ModelComponentDoubleFloat> {
    void DescribeSettings(Fields& fields) override {
        fields.Required("scrollbar", _scrollbar);
        fields("invers", _invers);
    }

    void CustomInit() override {
        EveryFrame([this] {
            // Unscaled time keeps the bar moving while the game is paused. From 10 to 20, a
            // present time of 12.5 gives 0.25, or 0.75 with `invers`.
            const float elapsed = InverseLerp(Model().Value1.Value(), Model().Value2.Value(), Time().unscaledNow);
            _scrollbar->SetSize(_invers ? 1 - elapsed : elapsed);
        });
    }

    Ref<Scrollbar> _scrollbar;
    bool _invers = false;
};

} // namespace

// The classes above are local to this source file, so this function is the way for them to become
// known to content.
void AddScrollComponents(ContentTypes& types) {
    types.Add<GuiViewComponentRichScroll>("GuiViewComponentRichScroll");
    types.Add<GuiViewComponentScroll>("GuiViewComponentScroll");
    types.Add<GuiViewComponentScrollCurrentElementChecker>("GuiViewComponentScrollCurrentElementChecker");
    types.Add<GuiViewComponentScrollPosition>("GuiViewComponentScrollPosition");
    types.Add<GuiViewComponentScrollbar>("GuiViewComponentScrollbar");
    types.Add<GuiViewComponentScrollbarTimeCounting>("GuiViewComponentScrollbarTimeCounting");
}

} // namespace Qel::Lumo::Client
