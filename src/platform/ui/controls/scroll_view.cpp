#include "platform/ui/controls/scroll_view.h"

#include "platform/ui/rect_transform.h"

namespace Qel::Platform {
namespace {

constexpr float UnitsPerNotch = 90;
/// The share of a fling's speed that is left after a second.
constexpr float SpeedKeptPerSecond = 0.03f;
constexpr float RestingSpeed = 4;
/// How quickly the remembered speed follows the hand, per second.
constexpr float SpeedResponse = 20;
/// Less travel than this is rounding, not content to scroll to.
constexpr float NegligibleRange = 0.5f;

} // namespace

void ScrollView::Describe(Fields& fields) {
    fields("content", _content);
    fields("horizontal", _horizontal);
    fields("vertical", _vertical);
    fields("bar", _bar);
}

RectTransform& ScrollView::Content() const {
    return RectTransform::Of(*_content);
}

RectTransform& ScrollView::Viewport() const {
    return RectTransform::Of(*_content->Parent());
}

Vector2 ScrollView::Range() const {
    return Max(Content().Size() - Viewport().Size(), Vector2::Zero);
}

Vector2 ScrollView::NormalizedPosition() const {
    const Vector2 position = Content().AnchoredPosition();
    return {InverseLerp(0, Range().x, -position.x), 1 - InverseLerp(0, Range().y, position.y)};
}

void ScrollView::SetNormalizedPosition(Vector2 position) {
    Content().RebuildLayoutNow();
    StopMovement();
    MoveTo(Scale(Range(), {-position.x, 1 - position.y}));
}

void ScrollView::MoveTo(Vector2 position) {
    const Vector2 current = Content().AnchoredPosition();
    Content().SetAnchoredPosition({_horizontal ? Clamp(position.x, -Range().x, 0) : current.x,
                                   _vertical ? Clamp(position.y, 0, Range().y) : current.y});
}

void ScrollView::OnDrag(const PointerEvent& event) {
    const Vector2 moved =
        Viewport().ScreenToLocal(event.position) - Viewport().ScreenToLocal(event.position - event.delta);
    MoveTo(Content().AnchoredPosition() + moved);
}

void ScrollView::OnScroll(const PointerEvent& event) {
    // A strip that only moves sideways answers to the ordinary wheel too.
    const Vector2 notches = _vertical ? -event.scroll : Vector2{event.scroll.y - event.scroll.x, 0};
    StopMovement();
    MoveTo(Content().AnchoredPosition() + notches * UnitsPerNotch);
}

void ScrollView::OnCreated() {
    if (_bar) {
        _barMoved = _bar->ValueChanged.Subscribe([this](float value) {
            const Vector2 now = NormalizedPosition();
            SetNormalizedPosition(_bar->IsVertical() ? Vector2{now.x, value} : Vector2{value, now.y});
        });
    }
}

void ScrollView::OnDisabled() {
    _dragging = false;
    StopMovement();
    PointerTarget::OnDisabled();
}

void ScrollView::OnLateUpdate() {
    Content().RebuildLayoutNow();
    const float seconds = Time().unscaledDelta;
    if (!_dragging) {
        _velocity =
            Length(_velocity) > RestingSpeed ? _velocity * std::pow(SpeedKeptPerSecond, seconds) : Vector2::Zero;
        MoveTo(Content().AnchoredPosition() + _velocity * seconds);
    } else if (seconds > 0) {
        _velocity = Lerp(_velocity, (Content().AnchoredPosition() - _lastPosition) / seconds, SpeedResponse * seconds);
    }
    UpdateBar();
    if (std::exchange(_lastPosition, Content().AnchoredPosition()) != Content().AnchoredPosition()) {
        Scrolled.Raise(NormalizedPosition());
    }
}

void ScrollView::UpdateBar() {
    if (!_bar) {
        return;
    }
    const Axis axis = _bar->IsVertical() ? Axis::Y : Axis::X;
    const bool needed = Along(axis, Range()) > NegligibleRange;
    _bar->Object().SetActive(needed);
    if (needed) {
        _bar->SetSize(Along(axis, Viewport().Size()) / Along(axis, Content().Size()));
        _bar->SetValueWithoutNotify(Along(axis, NormalizedPosition()));
    }
}

} // namespace Qel::Platform
