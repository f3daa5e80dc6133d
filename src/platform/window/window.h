#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/input/screen.h"

struct SDL_Window;
union SDL_Event;

namespace Qel::Platform {

class Input;

struct WindowOptions {
    std::string title = "Lumo";
    int width = 1280; ///< In the desktop's units, which on a dense display are more than a pixel.
    int height = 720;
    bool hidden = false;
    /// Covers the display from the first picture on, and the size is that of the window that leaves it. A window that
    /// nobody sees keeps the size asked for.
    bool fullScreen = false;
};

/// The program's one window and its OpenGL 3.3 context, which is current on the thread that made it.
class Window {
public:
    /// Throws a one-line message when there is no display or no OpenGL 3.3.
    explicit Window(const WindowOptions& options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Feeds what the player did since the last call to `input`, and applies its wishes for the cursor.
    void PumpEvents(Input& input);
    void Present();

    bool CloseRequested() const { return _closeRequested; }
    bool HasFocus() const;

    /// The size of the picture in real pixels, the unit of every position that `Input` is fed.
    DisplayMode Mode() const;
    void SetMode(DisplayMode mode);
    DisplayMode Desktop() const;
    /// Of the display that the window is on; 0 when unknown.
    int RefreshRate() const;
    std::vector<DisplayMode> SupportedModes() const;

    void SetVerticalSync(bool wait);
    void KeepScreenAwake(bool awake);

private:
    /// Keeps the video system running.
    struct Video {
        explicit Video(bool isHidden);
        ~Video();
    };

    /// The borders that a window manager draws around a window, in the window's units.
    struct Frame {
        int top = 0;
        int left = 0;
        int bottom = 0;
        int right = 0;
    };

    void Handle(const SDL_Event& event, Input& input);
    void NoteFrame();
    void FitOnDisplay();
    Vector2 Size() const;
    float PixelsPerUnit() const;

    Video _video;
    std::unique_ptr<SDL_Window, void (*)(SDL_Window*)> _window;
    std::unique_ptr<void, void (*)(void*)> _context;
    bool _isHidden;
    bool _closeRequested = false;
    /// As last seen around the window outside full screen: in full screen it has none.
    Frame _frame;
};

} // namespace Qel::Platform
