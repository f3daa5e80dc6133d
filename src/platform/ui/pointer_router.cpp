/*
 * Works out what the mouse and each finger are over, and tells the objects concerned when they are
 * entered, left, pressed, clicked, dragged or scrolled. A pointer is normally moved first, which
 * hit-tests its new position and renews its chain of hovered objects. Pressing, releasing and
 * scrolling then pick their object from that chain, so they rely on the move having come before.
 * Between updates a pointer remembers what it pressed and what it may drag, while the focus is
 * shared by all pointers.
 */
#include "platform/ui/pointer_router.h"

#include "platform/input/input.h"
#include "platform/scene/scene_world.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace Qel::Platform {
namespace {

/// Pixels that a pressed pointer travels before it drags.
constexpr float DragThreshold = 10;

bool Holds(const std::vector<Ref<SceneObject>>& objects, const SceneObject* wanted) {
    return std::ranges::any_of(objects, [wanted](const Ref<SceneObject>& object) { return object.Get() == wanted; });
}

} // namespace

PointerRouter::PointerRouter(SceneWorld& world, UiSystem& ui) : _ui(ui), _input(world.Get<Input>()) {}

void PointerRouter::Update() {
    UpdateMouse();
    UpdateTouches();
}

void PointerRouter::UpdateMouse() {
    if (_input.CursorLock() == CursorLockMode::Locked) {
        // The chain is emptied before the release, so `FindTaker` finds nothing and the pressed
        // object gets its up without a click.
        Hover(_mouse, nullptr);
        Release(_mouse);
        return;
    }
    Move(_mouse, _input.MousePosition());
    if (_input.WasButtonPressed(MouseButton::Left)) {
        // Ends a press that is still open, as when the button went up and down again between two
        // updates. Its object would otherwise miss its up.
        Release(_mouse);
        Press(_mouse);
    }
    // Tested after the press, so a button that was pressed but is no longer held goes down and up
    // in one update.
    if (!_input.IsButtonHeld(MouseButton::Left)) {
        Release(_mouse);
    }
    _mouse.event.scroll = _input.ScrollDelta();
    if (_mouse.event.scroll != Vector2::Zero) {
        Send(FindTaker(_mouse, Gesture::Scroll), &PointerTarget::OnScroll, _mouse.event);
    }
}

void PointerRouter::UpdateTouches() {
    // The loop runs over a copy, so a callback that changes the input's touches can't disturb it.
    for (const Touch& touch : std::vector(_input.Touches())) {
        Pointer& finger = _fingers[touch.fingerId];
        if (touch.phase == TouchPhase::Began) {
            // Starting at the touch's own position makes the first delta zero instead of a jump
            // from the origin.
            finger.event = {.pointerId = touch.fingerId, .position = touch.position};
        }
        Move(finger, touch.position);
        if (touch.phase == TouchPhase::Began) {
            Press(finger);
        } else if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) {
            // A canceled touch leaves its objects before the release and so can't click; an ended
            // one leaves them afterwards.
            if (touch.phase == TouchPhase::Canceled) {
                Hover(finger, nullptr);
            }
            Release(finger);
            Hover(finger, nullptr);
            _fingers.erase(touch.fingerId);
        }
    }
}

void PointerRouter::Move(Pointer& pointer, Vector2 position) {
    PointerEvent& event = pointer.event;
    event.delta = position - event.position;
    event.position = position;
    Hover(pointer, _ui.HitTest(position));
    if (!pointer.dragged || event.delta == Vector2::Zero) {
        return;
    }
    const bool isOwnDrag = pointer.dragged.Get() == pointer.pressed.Get();
    // The distance counts from the press, not from the last frame: (100, 100) to (106, 108) is 10
    // and starts the drag. An object that took both press and drag needs no threshold and keeps
    // its press, so it can still be clicked.
    if (!pointer.dragging && (isOwnDrag || Distance(position, event.pressPosition) >= DragThreshold)) {
        pointer.dragging = true;
        if (!isOwnDrag) {
            Send(std::exchange(pointer.pressed, {}).Get(), &PointerTarget::OnPointerUp, event);
        }
        Send(pointer.dragged.Get(), &PointerTarget::OnBeginDrag, event);
    }
    if (pointer.dragging) {
        Send(pointer.dragged.Get(), &PointerTarget::OnDrag, event);
    }
}

/// Whether the pointer is over the same objects as before: the one hit, then its ancestors.
bool PointerRouter::HoversAlready(const Pointer& pointer, RectTransform* hit) {
    auto hovered = pointer.hovered.begin();
    for (RectTransform* element = hit; element != nullptr; element = element->ParentElement(), ++hovered) {
        if (hovered == pointer.hovered.end() || hovered->Get() != &element->Object()) {
            return false;
        }
    }
    // Objects left over here mean that the old chain was longer, which is a change too.
    return hovered == pointer.hovered.end();
}

void PointerRouter::Hover(Pointer& pointer, RectTransform* hit) {
    if (HoversAlready(pointer, hit)) {
        return;
    }
    std::vector<Ref<SceneObject>> chain;
    for (RectTransform* element = hit; element != nullptr; element = element->ParentElement()) {
        chain.emplace_back(&element->Object());
    }
    // The new chain is in place before any callback runs. Going from a button to the panel around
    // it turns [button, panel] into [panel], so the button gets an exit and the panel gets
    // nothing.
    const std::vector<Ref<SceneObject>> before = std::exchange(pointer.hovered, chain);
    for (const Ref<SceneObject>& object : before) {
        if (!Holds(chain, object.Get())) {
            Send(object.Get(), &PointerTarget::OnPointerExit, pointer.event);
        }
    }
    for (const Ref<SceneObject>& object : chain) {
        if (!Holds(before, object.Get())) {
            Send(object.Get(), &PointerTarget::OnPointerEnter, pointer.event);
        }
    }
}

void PointerRouter::Press(Pointer& pointer) {
    pointer.down = true;
    pointer.event.pressPosition = pointer.event.position;
    pointer.pressed = FindTaker(pointer, Gesture::Press);
    pointer.dragged = FindTaker(pointer, Gesture::Drag);
    // A press that nobody takes clears the focus. It is set before the callback, so
    // `OnPointerDown` can still move it elsewhere.
    _focus = pointer.pressed;
    Send(pointer.pressed.Get(), &PointerTarget::OnPointerDown, pointer.event);
}

void PointerRouter::Release(Pointer& pointer) {
    // Makes repeated calls harmless; `UpdateMouse` calls this in each unlocked update without the
    // button held.
    if (!std::exchange(pointer.down, false)) {
        return;
    }
    SceneObject* pressed = std::exchange(pointer.pressed, {}).Get();
    SceneObject* dragged = std::exchange(pointer.dragged, {}).Get();
    Send(pressed, &PointerTarget::OnPointerUp, pointer.event);
    // Looked up again after the up, so a target that stopped running in that callback is passed
    // over.
    if (pressed == FindTaker(pointer, Gesture::Press)) {
        Send(pressed, &PointerTarget::OnPointerClick, pointer.event);
    }
    if (std::exchange(pointer.dragging, false)) {
        Send(dragged, &PointerTarget::OnEndDrag, pointer.event);
    }
}

void PointerRouter::Send(SceneObject* object, Callback callback, const PointerEvent& event) {
    if (object == nullptr) {
        return;
    }
    // A target that was hidden meanwhile still learns that the pointer has let go of it.
    const bool letsGo = callback == &PointerTarget::OnPointerUp || callback == &PointerTarget::OnPointerExit;
    for (PointerTarget* target : object->FindAll<PointerTarget>()) {
        if (letsGo || target->IsRunning()) {
            RunGuarded("a pointer event", [&] { (target->*callback)(event); });
        }
    }
}

// Searches from the object hit outwards. For a button inside a list, a press can thus stop at the
// button while a drag goes on to the list.
SceneObject* PointerRouter::FindTaker(const Pointer& pointer, Gesture gesture) {
    const auto takes = [gesture](const PointerTarget* target) { return target->IsRunning() && target->Takes(gesture); };
    for (const Ref<SceneObject>& object : pointer.hovered) {
        if (object && std::ranges::any_of(object->FindAll<PointerTarget>(), takes)) {
            return object.Get();
        }
    }
    return nullptr;
}

} // namespace Qel::Platform
