#pragma once

#include "platform/ui/ui_component.h"

namespace Qel::Platform {

/// The mouse's primary button, or a finger. Positions are screen pixels.
struct PointerEvent {
    static constexpr int MouseId = -1;

    int pointerId = MouseId;
    Vector2 position;
    Vector2 delta; ///< since the previous frame
    Vector2 pressPosition;
    Vector2 scroll; ///< wheel notches
};

/// The ways of using the pointer. Each goes to the nearest object at or above the one hit that has a part for it.
enum class Gesture { Press, Drag, Scroll };

/// A part that reacts to the pointer anywhere in its rectangle. Enter and exit reach every object above the one hit.
/// A drag that another object takes, such as a list around a button, ends the press without a click.
class PointerTarget : public UiComponent {
public:
    virtual bool Takes(Gesture gesture) const { return gesture == Gesture::Press; }

    virtual void OnPointerEnter(const PointerEvent&) {}
    virtual void OnPointerExit(const PointerEvent&) {}
    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}
    /// After `OnPointerUp`, if the pointer is still over the object that it pressed.
    virtual void OnPointerClick(const PointerEvent&) {}
    virtual void OnBeginDrag(const PointerEvent&) {}
    virtual void OnDrag(const PointerEvent&) {}
    virtual void OnEndDrag(const PointerEvent&) {}
    virtual void OnScroll(const PointerEvent&) {}

    PointerVerdict JudgePointer(Vector2) const override { return PointerVerdict::Catch; }
};

} // namespace Qel::Platform
