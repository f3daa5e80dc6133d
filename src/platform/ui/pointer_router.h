#pragma once

#include <map>
#include <vector>

#include "platform/scene/scene_object.h"
#include "platform/ui/pointer_target.h"

namespace Qel::Platform {

class Input;

/// Turns the frame's mouse and touch input into the callbacks of pointer targets. A locked cursor is over nothing.
class PointerRouter {
public:
    PointerRouter(SceneWorld& world, UiSystem& ui);

    void Update();

    SceneObject* Focus() const { return _focus.Get(); }
    void SetFocus(SceneObject* object) { _focus = object; }

private:
    using Callback = void (PointerTarget::*)(const PointerEvent&);

    struct Pointer {
        PointerEvent event;
        std::vector<Ref<SceneObject>> hovered; ///< the object hit, then its ancestors
        Ref<SceneObject> pressed;
        Ref<SceneObject> dragged;
        bool down = false;
        bool dragging = false;
    };

    void UpdateMouse();
    void UpdateTouches();
    void Move(Pointer& pointer, Vector2 position);
    static bool HoversAlready(const Pointer& pointer, RectTransform* hit);
    void Hover(Pointer& pointer, RectTransform* hit);
    void Press(Pointer& pointer);
    void Release(Pointer& pointer);
    static void Send(SceneObject* object, Callback callback, const PointerEvent& event);
    static SceneObject* FindTaker(const Pointer& pointer, Gesture gesture);

    UiSystem& _ui;
    Input& _input;
    Pointer _mouse;
    std::map<int, Pointer> _fingers;
    Ref<SceneObject> _focus;
};

} // namespace Qel::Platform
