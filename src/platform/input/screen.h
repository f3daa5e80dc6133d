#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "platform/math/geometry.h"

namespace Qel::Platform {

enum class ScreenOrientation { Landscape, Portrait };

/// A window size in pixels, and whether the window covers the display.
struct DisplayMode {
    int width = 0;
    int height = 0;
    bool fullScreen = false;

    bool operator==(const DisplayMode&) const = default;
};

/// The surface that the game is shown on. The window keeps it current; without one it is 1920 x 1080.
class Screen {
public:
    Vector2 Size() const { return {static_cast<float>(_mode.width), static_cast<float>(_mode.height)}; }
    int Width() const { return _mode.width; }
    int Height() const { return _mode.height; }
    bool IsFullScreen() const { return _mode.fullScreen; }
    ScreenOrientation Orientation() const {
        return Width() >= Height() ? ScreenOrientation::Landscape : ScreenOrientation::Portrait;
    }
    void SetMode(DisplayMode mode) { _mode = mode; }

    /// The part that no notch or rounded corner hides.
    Rect SafeArea() const { return _safeArea.value_or(Rect::FromMinMax({}, Size())); }
    void SetSafeArea(std::optional<Rect> area) { _safeArea = area; }

    /// The full size of the display that the window is on.
    DisplayMode Desktop() const { return _desktop; }
    void SetDesktop(DisplayMode desktop) { _desktop = desktop; }

    /// Frames a second that the display shows; 0 when it does not tell, as without a window.
    int RefreshRate() const { return _refreshRate; }
    void SetRefreshRate(int hertz) { _refreshRate = hertz; }

    /// The sizes that the display offers, smallest first.
    const std::vector<DisplayMode>& SupportedModes() const { return _supportedModes; }
    void SetSupportedModes(std::vector<DisplayMode> modes) { _supportedModes = std::move(modes); }

    /// Asks the window to change; it takes the request before the next frame.
    void RequestMode(DisplayMode mode) { _request = mode; }
    std::optional<DisplayMode> TakeRequest() { return std::exchange(_request, std::nullopt); }
    bool HasRequest() const { return _request.has_value(); }

private:
    DisplayMode _mode{1920, 1080};
    int _refreshRate = 0;
    DisplayMode _desktop = _mode;
    std::optional<Rect> _safeArea;
    std::vector<DisplayMode> _supportedModes{{1280, 720}, {1920, 1080}};
    std::optional<DisplayMode> _request;
};

} // namespace Qel::Platform
