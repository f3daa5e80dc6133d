/*
 * Supplies small interactive and decorative widgets and registers them by name as content types.
 * `ElementInteractionsColorChanger` reacts within the pointer event itself, while `StateButton`
 * and `SwipeButton` work out their result once a frame in late update. In `CutTiledRectView` the
 * anchors and size of `rectTarget` are the shared state: `CutByRect` moves the hole and then calls
 * `Sync`, so code that moves or resizes the hole by other means has to call `Sync` itself.
 * `BoardersMover` hands its movement over to `Tweens`.
 */
#include "client/gui/widgets/kit_widgets.h"

#include "client/gui/gui_content.h"
#include "platform/animation/tweens.h"
#include "platform/assets/content_types.h"
#include "platform/input/input.h"
#include "platform/scene/scene_world.h"
#include "platform/ui/controls/dropdown.h"
#include "platform/ui/controls/scroll_view.h"
#include "platform/ui/graphic.h"

namespace Qel::Lumo::Client {
namespace {

/// Tints a graphic under the pointer. Letting go gives the default colour, even over the element.
class ElementInteractionsColorChanger final : public PointerTarget {
    void Describe(Fields& fields) override {
        fields.Required("target", _target);
        fields("defaultColor", _defaultColor);
        fields("hoveredColor", _hoveredColor);
        fields("pressedColor", _pressedColor);
    }
    void OnCreated() override { _target->SetColor(_defaultColor); }
    void OnPointerEnter(const PointerEvent&) override { _target->SetColor(_hoveredColor); }
    void OnPointerDown(const PointerEvent&) override { _target->SetColor(_pressedColor); }
    void OnPointerUp(const PointerEvent&) override { _target->SetColor(_defaultColor); }
    void OnPointerExit(const PointerEvent&) override { _target->SetColor(_defaultColor); }

    // Has to be set, because the pointer handlers use it without a check.
    Ref<Graphic> _target;
    Color _defaultColor;
    Color _hoveredColor;
    Color _pressedColor;
};

/// A button that shows one object for each state, in place of being shaded.
class StateButton final : public Button {
    void Describe(Fields& fields) override {
        fields("defaultState", _defaultState);
        fields("hoveredState", _hoveredState);
        fields("pressedState", _pressedState);
        fields("disabledState", _disabledState);
        Button::Describe(fields);
    }
    void PrepareDraw(Painter&) override {}

    // The four conditions exclude one another and cover every case, so one state is on at a time.
    // A press that has slid off the button counts as not hovered and shows the default state.
    void OnLateUpdate() override {
        const bool usable = IsUsable();
        Switch(_defaultState, usable && !IsHovered());
        Switch(_hoveredState, usable && IsHovered() && !IsPressed());
        Switch(_pressedState, usable && IsHovered() && IsPressed());
        Switch(_disabledState, !usable);
    }

    // A state without an object is skipped, so content can leave some of them out.
    static void Switch(const Ref<SceneObject>& state, bool active) {
        if (state) {
            state->SetActive(active);
        }
    }

    Ref<SceneObject> _defaultState;
    Ref<SceneObject> _hoveredState;
    Ref<SceneObject> _pressedState;
    Ref<SceneObject> _disabledState;
};

/// A dropdown whose list opens scrolled to the chosen option.
class AutoScrollDropdown final : public Dropdown {
    void OnPointerClick(const PointerEvent& event) override {
        // Keeps the scroll position just above the very bottom, which the last option would
        // otherwise give.
        constexpr float Lowest = 0.001F;
        Dropdown::OnPointerClick(event);
        auto* list = Object().FindInChildren<ScrollView>();
        // This click may have closed the list instead of opening it. Fewer than two options need
        // no scrolling, and a single one would divide by zero below.
        if (IsOpen() && list && Options().size() >= 2) {
            Element().RebuildLayoutNow();
            // Position 1 is the top of the list. With five options and the second chosen,
            // `Value()` is 1, the share is 1 / 4 and the list scrolls to 0.75.
            const float share = static_cast<float>(Value()) / static_cast<float>(Options().size() - 1);
            list->SetNormalizedPosition({0, Clamp(1 - share, Lowest, 1)});
        }
    }
};

} // namespace

void SwipeButton::OnPointerDown(const PointerEvent& event) {
    _start = At(event);
    // The pointer can leave without a press and set an end. Left in place, that end would complete
    // the new swipe at once.
    _end = {};
}

void SwipeButton::OnLateUpdate() {
    if (_start && _end) {
        const SwipeInfo swipe{_end->position - _start->position, _end->time - _start->time};
        // Cleared before listeners run. After a swipe that ended by leaving the element, the later
        // release sets only an end, so it raises no second swipe.
        _start = _end = {};
        OnSwipe.Raise(swipe);
    }
    // Forgets a press whose release never reached this element. This comes after the swipe check,
    // so a release in the same frame still counts.
    if (const Input& input = World().Get<Input>(); input.Touches().empty() && !input.IsButtonHeld(MouseButton::Left)) {
        _start = {};
    }
}

void CutTiledRectView::Describe(Fields& fields) {
    fields("textureTileSize", _textureTileSize);
    fields.Required("rectTarget", _rectTarget);
    fields.Required("left", _left.frame);
    fields.Required("right", _right.frame);
    fields.Required("bottom", _bottom.frame);
    fields.Required("top", _top.frame);
    fields("leftInner", _left.inner);
    fields("rightInner", _right.inner);
    fields("bottomInner", _bottom.inner);
    fields("topInner", _top.inner);
}

void CutTiledRectView::CutByRect(const RectTransform& rectTransform) {
    const Rect area = Area().ScreenRect();
    const Rect hole = rectTransform.ScreenRect();
    // Turns a screen point into a share of the parent's area: with an area from x 100 to 500, a
    // hole edge at 200 becomes the anchor 0.25.
    const auto share = [&area](Vector2 point) {
        return Vector2{InverseLerp(area.Min().x, area.Max().x, point.x),
                       InverseLerp(area.Min().y, area.Max().y, point.y)};
    };
    _rectTarget->SetAnchors(share(hole.Min()), share(hole.Max()));
    Sync();
}

void CutTiledRectView::Sync() {
    // At least one unit a side, so that an empty parent does not cause a division by zero below.
    const Vector2 area = Max(Area().Size(), Vector2::One);
    const Vector2 low = _rectTarget->AnchorMin();
    // Taken from the hole's actual size, not its upper anchor, so a size that comes from offsets
    // counts too.
    const Vector2 high = low + Vector2{_rectTarget->Size().x / area.x, _rectTarget->Size().y / area.y};
    // Left and right take the full height, bottom and top just the width of the hole, so the
    // panels meet without overlapping.
    Lay(_left, {0, 0}, {low.x, 1}, {low.x, 1});
    Lay(_bottom, {low.x, 0}, {high.x, low.y}, {low.x, 0});
    Lay(_top, {low.x, high.y}, {high.x, 1}, {low.x, high.y});
    Lay(_right, {high.x, 0}, {1, 1}, {high.x, 0});
}

void CutTiledRectView::Lay(const Panel& panel, Vector2 min, Vector2 max, Vector2 tileAnchor) const {
    panel.frame->SetAnchors(min, max);
    panel.frame->SetOffsets({}, {});
    if (panel.inner) {
        const Vector2 point = Scale(tileAnchor, Area().Size());
        // The distance past the last whole tile. For a bottom panel that starts at x 250 with
        // tiles 64 wide it is 58, and 58 back from there is 192, three whole tiles.
        const Vector2 offset{std::fmod(point.x, _textureTileSize.x), std::fmod(point.y, _textureTileSize.y)};
        panel.inner->SetOffsets(-offset, offset);
    }
}

void BoardersMover::Describe(Fields& fields) {
    fields.Required("mainTextRectTransform", _mainTextRectTransform);
    fields.Required("leftBoarderRect", _leftBoarderRect);
    fields.Required("rightBoarderRect", _rightBoarderRect);
    fields("boardersAnimationCurve", _boardersAnimationCurve);
}

void BoardersMover::MoveBoarders() {
    Slide(*_leftBoarderRect, 1);
    Slide(*_rightBoarderRect, -1);
}

void BoardersMover::Slide(RectTransform& boarder, float sign) {
    // The boarder's position at the call is taken as its goal, so it has to be at rest in its
    // final place by then.
    const Vector2 end = boarder.AnchoredPosition();
    // For a text 300 wide the left boarder starts at x 150 and the right one at -150, each
    // measured from its own anchor.
    const float start = sign * _mainTextRectTransform->Size().x / 2;
    const auto place = [&boarder, end](float x) { boarder.SetAnchoredPosition({x, end.y}); };
    // Puts the boarder at the start right away, without waiting for the tween's first step.
    place(start);
    World()
        .Get<Tweens>()
        .Float(&boarder, start, end.x, _boardersAnimationCurve.Duration(), place)
        .SetEase(_boardersAnimationCurve);
}

void AddKitWidgets(ContentTypes& types) {
    types.Add<AutoScrollDropdown>("AutoScrollDropdown");
    types.Add<BoardersMover>("BoardersMover");
    types.Add<CutTiledRectView>("CutTiledRectView");
    types.Add<ElementInteractionsColorChanger>("ElementInteractionsColorChanger");
    types.Add<StateButton>("StateButton");
    types.Add<SwipeButton>("SwipeButton");
    types.Add<UiEventListener>("UiEventListener");
}

} // namespace Qel::Lumo::Client
