#pragma once

#include "platform/render/debug_ui.h"
#include "platform/render/renderer.h"
#include "platform/window/window.h"

namespace Qel::Platform {

/// Puts a world in a window: all that a game with a picture has over a headless one, but sound. A frame is
///
///     while (display.BeginFrame(seconds)) { world.Tick(seconds); display.Present(); }
///
/// A frame's picture is shown by the next frame's `Present`, once that frame has ticked the world and laid out its
/// UI: the driver's threads finish drawing it meanwhile, where showing it at once would have the game wait for them.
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

    /// Shows the last frame's picture, then draws the world as it is now, to be shown by the next call.
    void Present();

    /// Draws the same into a picture.
    Bitmap Photograph();

private:
    void Draw(const RenderTarget& target);
    /// The picture drawn last, if it has not been shown yet.
    void Show();
    PixelSize ScreenSize() const;

    SceneWorld& _world;
    Window _window;
    Renderer _renderer;
    DebugUi _debugUi;
    bool _isDrawn = false; ///< A picture waits in the window to be shown.
};

} // namespace Qel::Platform
