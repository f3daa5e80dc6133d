#pragma once

#include <functional>
#include <string_view>

#include "platform/input/input.h"
#include "platform/scene/scene_world.h"

namespace Qel::Testing {

/// Uses a world's UI the way a player does: through injected input, a frame at a time.
class UiDriver {
public:
    static constexpr float FrameSeconds = 1.0f / 60;

    /// `runFrame` is for worlds whose frames something else runs; without it the world is ticked directly.
    explicit UiDriver(Platform::SceneWorld& world, std::function<void()> runFrame = {});

    void Frames(int count = 1);
    void MoveTo(Platform::Vector2 screenPoint);
    void Press();
    void Release();
    /// Presses and releases over the middle of the object, whatever lies on top of it.
    void Click(Platform::SceneObject& object);
    void Drag(Platform::Vector2 from, Platform::Vector2 to);
    void Type(std::string_view text);
    void Stroke(Platform::KeyCode key);

    static Platform::Vector2 CenterOf(Platform::SceneObject& object);

private:
    Platform::Input& _input;
    std::function<void()> _runFrame;
};

} // namespace Qel::Testing
