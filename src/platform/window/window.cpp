#include "platform/window/window.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include <SDL.h>

#include "base/exceptions.h"
#include "base/shared_library.h"
#include "platform/input/input.h"

namespace Qel::Platform {
namespace {

/// The calls of the window library, which is loaded with the first window: a program that opens none, such as a
/// battle played headless, keeps it and the libraries of displays and of the desktop under it out of memory.
struct VideoCalls {
    SharedLibrary library{"libSDL2-2.0.so.0"};
#define QEL_VIDEO_CALL(name) decltype(&::SDL_##name) name = library.Find<decltype(&::SDL_##name)>("SDL_" #name)
    QEL_VIDEO_CALL(CreateWindow);
    QEL_VIDEO_CALL(DestroyWindow);
    QEL_VIDEO_CALL(DisableScreenSaver);
    QEL_VIDEO_CALL(EnableScreenSaver);
    QEL_VIDEO_CALL(GL_CreateContext);
    QEL_VIDEO_CALL(GL_DeleteContext);
    QEL_VIDEO_CALL(GL_GetDrawableSize);
    QEL_VIDEO_CALL(GL_SetAttribute);
    QEL_VIDEO_CALL(GL_SetSwapInterval);
    QEL_VIDEO_CALL(GL_SwapWindow);
    QEL_VIDEO_CALL(GetCurrentVideoDriver);
    QEL_VIDEO_CALL(GetDesktopDisplayMode);
    QEL_VIDEO_CALL(GetDisplayBounds);
    QEL_VIDEO_CALL(GetDisplayUsableBounds);
    QEL_VIDEO_CALL(GetError);
    QEL_VIDEO_CALL(GetRelativeMouseMode);
    QEL_VIDEO_CALL(GetWindowBordersSize);
    QEL_VIDEO_CALL(GetWindowDisplayIndex);
    QEL_VIDEO_CALL(GetWindowFlags);
    QEL_VIDEO_CALL(GetWindowSize);
    QEL_VIDEO_CALL(InitSubSystem);
    QEL_VIDEO_CALL(PollEvent);
    QEL_VIDEO_CALL(Quit);
    QEL_VIDEO_CALL(SetHint);
    QEL_VIDEO_CALL(SetRelativeMouseMode);
    QEL_VIDEO_CALL(SetWindowFullscreen);
    QEL_VIDEO_CALL(SetWindowPosition);
    QEL_VIDEO_CALL(SetWindowSize);
    QEL_VIDEO_CALL(ShowCursor);
    QEL_VIDEO_CALL(getenv);
#undef QEL_VIDEO_CALL
};

/// Loads the library on the first call; throws `IOException` when it is missing.
const VideoCalls& Sdl() {
    static const VideoCalls calls;
    return calls;
}

/// Keys that follow one another in both numberings.
struct KeyRun {
    SDL_Scancode first;
    KeyCode key;
    int count = 1;
};

constexpr auto KeyRuns = std::to_array<KeyRun>({
    {SDL_SCANCODE_A, KeyCode::A, 26},
    {SDL_SCANCODE_1, KeyCode::Digit1, 9},
    {SDL_SCANCODE_0, KeyCode::Digit0},
    {SDL_SCANCODE_F1, KeyCode::F1, 12},
    {SDL_SCANCODE_ESCAPE, KeyCode::Escape},
    {SDL_SCANCODE_RETURN, KeyCode::Return},
    {SDL_SCANCODE_KP_ENTER, KeyCode::KeypadEnter},
    {SDL_SCANCODE_SPACE, KeyCode::Space},
    {SDL_SCANCODE_TAB, KeyCode::Tab},
    {SDL_SCANCODE_BACKSPACE, KeyCode::Backspace},
    {SDL_SCANCODE_DELETE, KeyCode::Delete},
    {SDL_SCANCODE_INSERT, KeyCode::Insert},
    {SDL_SCANCODE_HOME, KeyCode::Home},
    {SDL_SCANCODE_END, KeyCode::End},
    {SDL_SCANCODE_PAGEUP, KeyCode::PageUp},
    {SDL_SCANCODE_PAGEDOWN, KeyCode::PageDown},
    {SDL_SCANCODE_LEFT, KeyCode::LeftArrow},
    {SDL_SCANCODE_RIGHT, KeyCode::RightArrow},
    {SDL_SCANCODE_UP, KeyCode::UpArrow},
    {SDL_SCANCODE_DOWN, KeyCode::DownArrow},
    {SDL_SCANCODE_LSHIFT, KeyCode::LeftShift},
    {SDL_SCANCODE_RSHIFT, KeyCode::RightShift},
    {SDL_SCANCODE_LCTRL, KeyCode::LeftControl},
    {SDL_SCANCODE_RCTRL, KeyCode::RightControl},
    {SDL_SCANCODE_LALT, KeyCode::LeftAlt},
    {SDL_SCANCODE_RALT, KeyCode::RightAlt},
    {SDL_SCANCODE_GRAVE, KeyCode::BackQuote},
    {SDL_SCANCODE_MINUS, KeyCode::Minus, 5},
    {SDL_SCANCODE_SEMICOLON, KeyCode::Semicolon, 2},
    {SDL_SCANCODE_COMMA, KeyCode::Comma, 3},
});

void FeedKey(Input& input, SDL_Scancode code, bool down) {
    for (const KeyRun& run : KeyRuns) {
        if (const int offset = code - run.first; offset >= 0 && offset < run.count) {
            input.FeedKey(static_cast<KeyCode>(static_cast<int>(run.key) + offset), down);
        }
    }
}

void FeedButton(Input& input, int button, bool down) {
    constexpr std::array Buttons{MouseButton::Left, MouseButton::Middle, MouseButton::Right};
    if (button >= SDL_BUTTON_LEFT && button <= SDL_BUTTON_RIGHT) {
        input.FeedButton(Buttons.at(static_cast<std::size_t>(button - SDL_BUTTON_LEFT)), down);
    }
}

void FeedFinger(Input& input, const SDL_TouchFingerEvent& finger, TouchPhase phase, Vector2 screen) {
    input.FeedTouch(static_cast<int>(finger.fingerId), phase, Scale(Vector2{finger.x, 1 - finger.y}, screen));
}

[[noreturn]] void Fail(const std::string& what) {
    throw InvalidOperationException(what + " (" + Sdl().GetError() + ")");
}

} // namespace

Window::Video::Video(bool isHidden) {
    // Fingers and the mouse reach the game as they are; neither may pose as the other.
    Sdl().SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    Sdl().SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // Left to itself SDL tries one driver after another, and the one for Wayland complains on the terminal where
    // there is none. Without a display a window that nobody is to see needs none.
    if (Sdl().getenv("SDL_VIDEODRIVER") == nullptr && Sdl().getenv("WAYLAND_DISPLAY") == nullptr) {
        Sdl().SetHint(SDL_HINT_VIDEODRIVER, Sdl().getenv("DISPLAY") == nullptr && isHidden ? "offscreen" : "x11");
    }
    if (Sdl().InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Fail("There is no display to open a window on");
    }
    // With no display SDL falls back on a driver that shows nothing, which is wanted only when asked for, or for
    // a window that nobody is to see.
    const std::string_view driver = Sdl().GetCurrentVideoDriver();
    if ((driver == "offscreen" || driver == "dummy") && !isHidden && Sdl().getenv("SDL_VIDEODRIVER") == nullptr) {
        Sdl().Quit();
        throw InvalidOperationException("There is no display to open a window on");
    }
}

Window::Video::~Video() {
    Sdl().Quit();
}

Window::Window(const WindowOptions& options)
    : _video(options.hidden), _window(nullptr, Sdl().DestroyWindow), _context(nullptr, Sdl().GL_DeleteContext),
      _isHidden(options.hidden) {
    Sdl().GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    Sdl().GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    Sdl().GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    Sdl().GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    for (const SDL_GLattr channel : {SDL_GL_RED_SIZE, SDL_GL_GREEN_SIZE, SDL_GL_BLUE_SIZE}) {
        Sdl().GL_SetAttribute(channel, 8);
    }
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                   (options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    SDL_Rect place{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width, options.height};
    // As in `SetMode`, the window covers the display by itself, for where no window manager acts on the wish.
    if (SDL_Rect display{}; options.fullScreen && !options.hidden && Sdl().GetDisplayBounds(0, &display) == 0) {
        place = display;
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    _window.reset(Sdl().CreateWindow(options.title.c_str(), place.x, place.y, place.w, place.h, flags));
    if (_window) {
        _context.reset(Sdl().GL_CreateContext(_window.get()));
    }
    if (!_context) {
        Fail("The graphics driver does not offer OpenGL 3.3");
    }
    SetVerticalSync(true);
}

Window::~Window() = default;

void Window::PumpEvents(Input& input) {
    const SDL_bool locked = input.CursorLock() == CursorLockMode::Locked ? SDL_TRUE : SDL_FALSE;
    if (locked != Sdl().GetRelativeMouseMode()) {
        Sdl().SetRelativeMouseMode(locked);
    }
    Sdl().ShowCursor(input.CursorVisible() ? SDL_ENABLE : SDL_DISABLE);
    for (SDL_Event event; Sdl().PollEvent(&event) != 0;) {
        Handle(event, input);
    }
}

void Window::Handle(const SDL_Event& event, Input& input) {
    const auto pixels = [&](int x, int y) {
        return Vector2{static_cast<float>(x), static_cast<float>(-y)} * PixelsPerUnit();
    };
    const auto point = [&](int x, int y) { return pixels(x, y) + Vector2{0, Size().y - 1}; };
    switch (event.type) {
    case SDL_QUIT:
        _closeRequested = true;
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            input.ReleaseAll();
        }
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || event.window.event == SDL_WINDOWEVENT_MOVED ||
            event.window.event == SDL_WINDOWEVENT_SHOWN) {
            NoteFrame();
            FitOnDisplay();
        }
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        FeedKey(input, event.key.keysym.scancode, event.type == SDL_KEYDOWN);
        break;
    case SDL_TEXTINPUT:
        input.FeedText(event.text.text);
        break;
    case SDL_MOUSEMOTION:
        input.FeedMousePosition(point(event.motion.x, event.motion.y));
        input.FeedMouseMotion(pixels(event.motion.xrel, event.motion.yrel));
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        input.FeedMousePosition(point(event.button.x, event.button.y));
        FeedButton(input, event.button.button, event.type == SDL_MOUSEBUTTONDOWN);
        break;
    case SDL_MOUSEWHEEL:
        input.FeedScroll({event.wheel.preciseX, event.wheel.preciseY});
        break;
    case SDL_FINGERDOWN:
        FeedFinger(input, event.tfinger, TouchPhase::Began, Size());
        break;
    case SDL_FINGERMOTION:
        FeedFinger(input, event.tfinger, TouchPhase::Moved, Size());
        break;
    case SDL_FINGERUP:
        FeedFinger(input, event.tfinger, TouchPhase::Ended, Size());
        break;
    default:
        break;
    }
}

void Window::Present() {
    Sdl().GL_SwapWindow(_window.get());
}

bool Window::HasFocus() const {
    return (Sdl().GetWindowFlags(_window.get()) & SDL_WINDOW_INPUT_FOCUS) != 0;
}

Vector2 Window::Size() const {
    int width = 0;
    int height = 0;
    Sdl().GL_GetDrawableSize(_window.get(), &width, &height);
    return {static_cast<float>(std::max(width, 1)), static_cast<float>(std::max(height, 1))};
}

float Window::PixelsPerUnit() const {
    int width = 0;
    Sdl().GetWindowSize(_window.get(), &width, nullptr);
    return Size().x / static_cast<float>(std::max(width, 1));
}

DisplayMode Window::Desktop() const {
    SDL_DisplayMode desktop{};
    Sdl().GetDesktopDisplayMode(Sdl().GetWindowDisplayIndex(_window.get()), &desktop);
    const Vector2 size = Vector2{static_cast<float>(desktop.w), static_cast<float>(desktop.h)} * PixelsPerUnit();
    return {static_cast<int>(size.x), static_cast<int>(size.y)};
}

int Window::RefreshRate() const {
    SDL_DisplayMode desktop{};
    return Sdl().GetDesktopDisplayMode(Sdl().GetWindowDisplayIndex(_window.get()), &desktop) == 0 ? desktop.refresh_rate
                                                                                                  : 0;
}

std::vector<DisplayMode> Window::SupportedModes() const {
    constexpr auto Usual =
        std::to_array<DisplayMode>({{1280, 720}, {1600, 900}, {1920, 1080}, {2560, 1440}, {3840, 2160}});
    const DisplayMode desktop = Desktop();
    std::vector<DisplayMode> modes{Usual.front()};
    std::copy_if(Usual.begin() + 1, Usual.end(), std::back_inserter(modes),
                 [&](const DisplayMode& mode) { return mode.width <= desktop.width && mode.height <= desktop.height; });
    return modes;
}

DisplayMode Window::Mode() const {
    const Vector2 size = Size();
    return {static_cast<int>(size.x), static_cast<int>(size.y),
            (Sdl().GetWindowFlags(_window.get()) & SDL_WINDOW_FULLSCREEN) != 0};
}

// Without a window manager nobody acts on the wish for full screen, yet SDL then takes the window for the display's
// size: the picture would be laid out for a size that the window does not have. So the window first covers the
// display by itself, which a window manager then makes full screen in its own way; and a window that leaves full
// screen is set on the display again, where nobody else would move it.
void Window::SetMode(DisplayMode mode) {
    const int display = Sdl().GetWindowDisplayIndex(_window.get());
    const bool isFullScreen = (Sdl().GetWindowFlags(_window.get()) & SDL_WINDOW_FULLSCREEN) != 0;
    // A window that nobody sees has no display to cover: its picture keeps the size asked for.
    if (mode.fullScreen && !_isHidden) {
        SDL_Rect bounds{};
        if (!isFullScreen && Sdl().GetDisplayBounds(display, &bounds) == 0) {
            Sdl().SetWindowPosition(_window.get(), bounds.x, bounds.y);
            Sdl().SetWindowSize(_window.get(), bounds.w, bounds.h);
        }
        Sdl().SetWindowFullscreen(_window.get(), SDL_WINDOW_FULLSCREEN_DESKTOP);
        return;
    }
    const auto units = [&](int pixels) { return static_cast<int>(static_cast<float>(pixels) / PixelsPerUnit()); };
    int width = units(mode.width);
    int height = units(mode.height);
    if (isFullScreen) {
        Sdl().SetWindowFullscreen(_window.get(), 0);
    } else {
        NoteFrame();
    }
    SDL_Rect usable{};
    if (_isHidden || Sdl().GetDisplayUsableBounds(display, &usable) != 0) {
        Sdl().SetWindowSize(_window.get(), width, height);
        Sdl().SetWindowPosition(_window.get(), static_cast<int>(SDL_WINDOWPOS_CENTERED_DISPLAY(display)),
                                static_cast<int>(SDL_WINDOWPOS_CENTERED_DISPLAY(display)));
        return;
    }
    // A window as large as the display, asked for on leaving full screen, would have its frame push it past the
    // display's edge: it takes what the display has room for, frame and all, and stands in the middle.
    const int roomX = usable.w - _frame.left - _frame.right;
    const int roomY = usable.h - _frame.top - _frame.bottom;
    width = std::min(width, roomX);
    height = std::min(height, roomY);
    Sdl().SetWindowSize(_window.get(), width, height);
    Sdl().SetWindowPosition(_window.get(), usable.x + _frame.left + (roomX - width) / 2,
                            usable.y + _frame.top + (roomY - height) / 2);
}

// The frame is drawn by the window manager, and is known only once the window has been framed outside full screen.
void Window::NoteFrame() {
    if ((Sdl().GetWindowFlags(_window.get()) & SDL_WINDOW_FULLSCREEN) != 0) {
        return;
    }
    Frame frame;
    if (Sdl().GetWindowBordersSize(_window.get(), &frame.top, &frame.left, &frame.bottom, &frame.right) == 0 &&
        frame.top + frame.left + frame.bottom + frame.right > 0) {
        _frame = frame;
    }
}

// A window whose frame appears only after it has left full screen may be too large for it by then: it shrinks to fit,
// and stands in the middle. A window that fits stays where the player put it.
void Window::FitOnDisplay() {
    if (_isHidden || (Sdl().GetWindowFlags(_window.get()) & SDL_WINDOW_FULLSCREEN) != 0) {
        return;
    }
    SDL_Rect usable{};
    if (Sdl().GetDisplayUsableBounds(Sdl().GetWindowDisplayIndex(_window.get()), &usable) != 0) {
        return;
    }
    int width = 0;
    int height = 0;
    Sdl().GetWindowSize(_window.get(), &width, &height);
    const int roomX = usable.w - _frame.left - _frame.right;
    const int roomY = usable.h - _frame.top - _frame.bottom;
    if (width <= roomX && height <= roomY) {
        return;
    }
    width = std::min(width, roomX);
    height = std::min(height, roomY);
    Sdl().SetWindowSize(_window.get(), width, height);
    Sdl().SetWindowPosition(_window.get(), usable.x + _frame.left + (roomX - width) / 2,
                            usable.y + _frame.top + (roomY - height) / 2);
}

void Window::SetVerticalSync(bool wait) {
    Sdl().GL_SetSwapInterval(wait ? 1 : 0);
}

void Window::KeepScreenAwake(bool awake) {
    (awake ? Sdl().DisableScreenSaver : Sdl().EnableScreenSaver)();
}

} // namespace Qel::Platform

#if __has_feature(address_sanitizer)
/// The graphics driver and the desktop bus keep some memory until the process ends. Once unloaded, a driver's would
/// count as leaked, so under the sanitizer libraries stay loaded.
extern "C" int dlclose(void*) {
    return 0;
}

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1\n";
}
#endif
