#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/key_code.h"
#include "platform/math/vector.h"
#include "platform/scene/frame.h"

namespace Qel::Platform {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

/// A finger on the screen in this frame. Pixels from the bottom left.
struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vector2 position{};
    Vector2 deltaPosition{};
};

enum class CursorLockMode { None, Locked };

/// Keyboard, mouse and touch state of the current frame. The window, or a test in its place, feeds it between frames;
/// a key that goes down and up before one frame is seen as both pressed and released in it.
class Input final : public WorldService {
public:
    bool IsKeyHeld(KeyCode key) const { return State(key).held; }
    bool WasKeyPressed(KeyCode key) const { return State(key).pressed; }
    bool WasKeyReleased(KeyCode key) const { return State(key).released; }
    bool WasAnyKeyPressed() const;

    bool IsButtonHeld(MouseButton button) const { return State(button).held; }
    bool WasButtonPressed(MouseButton button) const { return State(button).pressed; }
    bool WasButtonReleased(MouseButton button) const { return State(button).released; }

    /// Pixels from the bottom left.
    Vector2 MousePosition() const { return _mousePosition; }
    /// Pixels moved in this frame, y up; also while the cursor is locked.
    Vector2 MouseDelta() const { return _mouseDelta; }
    /// Wheel notches in this frame; y is positive away from the user.
    Vector2 ScrollDelta() const { return _scrollDelta; }

    /// "Horizontal" and "Vertical" (WASD or arrows, -1 to 1), "Mouse X" and "Mouse Y" (a tenth of the pixels moved) or
    /// "Mouse ScrollWheel" (a tenth of the notches). Any other name throws.
    float Axis(std::string_view name) const;

    const std::vector<Touch>& Touches() const { return _touches; }
    /// UTF-8 text typed in this frame.
    const std::string& TypedText() const { return _typedText; }
    /// Keys that went down or auto-repeated in this frame, in order; for editing text.
    const std::vector<KeyCode>& KeyStrokes() const { return _keyStrokes; }

    /// The game's wishes for the cursor, which the window applies.
    CursorLockMode CursorLock() const { return _cursorLock; }
    void SetCursorLock(CursorLockMode mode) { _cursorLock = mode; }
    bool CursorVisible() const { return _cursorVisible; }
    void SetCursorVisible(bool visible) { _cursorVisible = visible; }

    /// Pressing a key that is already held counts as an auto-repeat.
    void FeedKey(KeyCode key, bool down);
    void FeedButton(MouseButton button, bool down);
    void FeedMousePosition(Vector2 position) { _mousePosition = position; }
    void FeedMouseMotion(Vector2 delta) { _mouseDelta += delta; }
    void FeedScroll(Vector2 notches) { _scrollDelta += notches; }
    void FeedText(std::string_view text) { _typedText += text; }
    void FeedTouch(int fingerId, TouchPhase phase, Vector2 position);
    /// Lets go of everything, as when the window loses focus.
    void ReleaseAll();

    /// When the frame ends, forgets what happened in it and keeps what is still held.
    void OnPhase(FramePhase phase) override;

private:
    struct Switch {
        bool held = false;
        bool pressed = false;
        bool released = false;

        void Set(bool down);
    };

    const Switch& State(KeyCode key) const { return _keys.at(static_cast<std::size_t>(key)); }
    const Switch& State(MouseButton button) const { return _buttons.at(static_cast<std::size_t>(button)); }

    std::array<Switch, static_cast<std::size_t>(KeyCode::Count)> _keys{};
    std::array<Switch, static_cast<std::size_t>(MouseButton::Count)> _buttons{};
    Vector2 _mousePosition{-1, -1};
    Vector2 _mouseDelta{};
    Vector2 _scrollDelta{};
    std::vector<Touch> _touches;
    std::vector<Touch> _deferredEnds; ///< of fingers that began in this frame, so that no tap is lost
    std::string _typedText;
    std::vector<KeyCode> _keyStrokes;
    CursorLockMode _cursorLock = CursorLockMode::None;
    bool _cursorVisible = true;
};

} // namespace Qel::Platform
