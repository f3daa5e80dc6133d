#pragma once

#include "platform/render/debug_ui.h"
#include "platform/render/renderer.h"
#include "platform/window/window.h"

namespace Qel::Platform {

/// Puts a world in a window: all that a game with a picture has over a headless one, but sound. A frame is
///
///     while (display.BeginFrame(seconds)) { world.Tick(seconds); display.Present(); }
///
/// While it lives, the world lends its `Renderer` and its `DebugUi`. It must die before the world.
class Display {
public:
    /// Starts at the highest quality level that suits the driver. Throws as `Window` does.
    Display(SceneWorld& world, const WindowOptions& options);
    ~Display();

    Window& GetWindow() { return _window; }

    /// Brings the world's `Input` and `Screen` up to date. False once the player has closed the window.
    bool BeginFrame(float seconds);

    /// Draws the world as it is now, and shows it.
    void Present();

    /// Draws the same into a picture.
    Bitmap Photograph();

private:
    void Draw(const RenderTarget& target);
    PixelSize ScreenSize() const;

    SceneWorld& _world;
    Window _window;
    Renderer _renderer;
    DebugUi _debugUi;
};

} // namespace Qel::Platform
