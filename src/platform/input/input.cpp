/*
 * Gathers fed events into a state that holds still for queries during a frame. Keys and buttons
 * share one switch type, which keeps what is held apart from what changed; touches move through
 * phases instead. The end of the frame clears the changes, drops lifted fingers and replays ends
 * that were put off.
 */
#include "platform/input/input.h"

#include <algorithm>
#include <utility>

#include "base/exceptions.h"

namespace Qel::Platform {
namespace {

constexpr float MouseAxisScale = 0.1f;

bool HasLifted(const Touch& touch) {
    return touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
}

} // namespace

void Input::Switch::Set(bool down) {
    // Both flags compare with the old `held`, so it must be set last. They add up over the frame,
    // and a repeated press sets neither.
    pressed = pressed || (down && !held);
    released = released || (!down && held);
    held = down;
}

bool Input::WasAnyKeyPressed() const {
    return std::ranges::any_of(_keys, &Switch::pressed) || std::ranges::any_of(_buttons, &Switch::pressed);
}

float Input::Axis(std::string_view name) const {
    const auto either = [this](KeyCode first, KeyCode second) {
        return IsKeyHeld(first) || IsKeyHeld(second) ? 1.0f : 0.0f;
    };
    if (name == "Horizontal") {
        // Opposite keys cancel: D and A together give 1 - 1 = 0, while D with the right arrow is
        // still 1.
        return either(KeyCode::D, KeyCode::RightArrow) - either(KeyCode::A, KeyCode::LeftArrow);
    }
    if (name == "Vertical") {
        return either(KeyCode::W, KeyCode::UpArrow) - either(KeyCode::S, KeyCode::DownArrow);
    }
    if (name == "Mouse X") {
        return _mouseDelta.x * MouseAxisScale;
    }
    if (name == "Mouse Y") {
        return _mouseDelta.y * MouseAxisScale;
    }
    if (name == "Mouse ScrollWheel") {
        return _scrollDelta.y * MouseAxisScale;
    }
    throw ArgumentException("Unknown input axis '" + std::string(name) + "'");
}

void Input::FeedKey(KeyCode key, bool down) {
    if (key == KeyCode::None) {
        return;
    }
    _keys.at(static_cast<std::size_t>(key)).Set(down);
    if (down) {
        _keyStrokes.push_back(key);
    }
}

void Input::FeedButton(MouseButton button, bool down) {
    _buttons.at(static_cast<std::size_t>(button)).Set(down);
}

void Input::FeedTouch(int fingerId, TouchPhase phase, Vector2 position) {
    const Touch fed{fingerId, phase, position, {}};
    // Lifted touches are passed over, so a finger that returns under the same id in one frame gets
    // an entry of its own.
    const auto touch = std::ranges::find_if(
        _touches, [fingerId](const Touch& known) { return known.fingerId == fingerId && !HasLifted(known); });
    if (touch == _touches.end()) {
        if (phase == TouchPhase::Began) {
            _touches.push_back(fed);
        }
    } else if (touch->phase != TouchPhase::Began) {
        // Moves add up: 3 and then 4 pixels within a frame give 7.
        touch->deltaPosition += position - touch->position;
        touch->position = position;
        touch->phase = phase;
    } else if (HasLifted(fed)) {
        _deferredEnds.push_back(fed);
    }
}

void Input::ReleaseAll() {
    for (Switch& key : _keys) {
        key.Set(false);
    }
    for (Switch& button : _buttons) {
        button.Set(false);
    }
    // Walks a copy, because FeedTouch changes the list.
    for (const Touch& touch : std::vector(_touches)) {
        FeedTouch(touch.fingerId, TouchPhase::Canceled, touch.position);
    }
}

void Input::OnPhase(FramePhase phase) {
    if (phase != FramePhase::EndOfFrame) {
        return;
    }
    for (Switch& key : _keys) {
        key = {.held = key.held};
    }
    for (Switch& button : _buttons) {
        button = {.held = button.held};
    }
    _mouseDelta = {};
    _scrollDelta = {};
    _typedText.clear();
    _keyStrokes.clear();

    std::erase_if(_touches, HasLifted);
    for (Touch& touch : _touches) {
        touch.phase = TouchPhase::Stationary;
        touch.deltaPosition = {};
    }
    // Replayed only once the touches are stationary; while still `Began` they would be put off
    // again. A quick tap thus shows as begun in one frame and ended in the next. The exchange
    // empties the list before FeedTouch can add to it.
    for (const Touch& end : std::exchange(_deferredEnds, {})) {
        FeedTouch(end.fingerId, end.phase, end.position);
    }
}

} // namespace Qel::Platform
