#pragma once

#include <array>
#include <optional>
#include <string>

#include "platform/graphics/render_quality.h"

namespace Qel::Platform {
class SceneWorld;
}

namespace Qel::Lumo {

struct ViewOptions {
    std::string path;
    std::string shot; ///< A PNG file to write in place of opening a window.
    std::array<int, 2> size{1280, 720};
    std::optional<Platform::QualityLevel> quality;
    float seconds = 2;                          ///< How long things run before the shot.
    std::optional<std::array<float, 2>> angles; ///< Pitch and yaw.
    std::optional<std::array<float, 3>> from;
};

/// Shows a template or a scene through its own camera and in its own light, or else framed in a studio.
/// In a window, dragging with the right button turns the view and the wheel moves it.
void View(Platform::SceneWorld& world, const ViewOptions& options);

} // namespace Qel::Lumo
