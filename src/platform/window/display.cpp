/*
 * Passes the window's modes and events on to the world's services, and draws the world's UI and
 * the debug UI through one renderer. A picture drawn by Present waits, marked by `_isDrawn`, until
 * the next Present or a change of mode shows it. Photograph draws into a texture instead and
 * leaves the waiting picture alone.
 */
#include "platform/window/display.h"

#include <utility>

#include "base/files.h"
#include "platform/assets/assets.h"
#include "platform/input/input.h"
#include "platform/scene/scene_world.h"
#include "platform/ui/ui_system.h"

namespace Qel::Platform {
namespace {

/// Those of the world's content, which may stand in place of the game's.
std::filesystem::path ShaderFolder(const SceneWorld& world) {
    // A world without assets gets the shaders of the game's own content folder.
    const Assets* assets = world.Find<Assets>();
    return (assets != nullptr ? assets->Folder() : Files::ContentFolder()) / "Shaders";
}

} // namespace

Display::Display(SceneWorld& world, const WindowOptions& options)
    : _world(world), _window(options), _renderer(world, ShaderFolder(world)) {
    world.Get<RenderQuality>() = RenderQuality::Of(Renderer::IsSoftware() ? QualityLevel::Low : QualityLevel::High);
    world.Get<Screen>().SetMode(_window.Mode());
    world.Get<Screen>().SetDesktop(_window.Desktop());
    world.Get<Screen>().SetRefreshRate(_window.RefreshRate());
    world.Get<Screen>().SetSupportedModes(_window.SupportedModes());
    world.Lend(_renderer);
    world.Lend(_debugUi);
}

Display::~Display() {
    // The members die only after this body, so the world gives both up while they still exist.
    _world.Withdraw<DebugUi>();
    _world.Withdraw<Renderer>();
}

bool Display::BeginFrame(float seconds) {
    Screen& screen = _world.Get<Screen>();
    Input& input = _world.Get<Input>();
    if (const auto request = screen.TakeRequest()) {
        // The picture waiting was laid out for the window as it is.
        Show();
        _window.SetMode(*request);
    }
    _window.PumpEvents(input);
    // Read after the events, which may have resized the window, so that the debug UI starts with
    // the current size.
    screen.SetMode(_window.Mode());
    _debugUi.BeginFrame(input, screen.Size(), seconds);
    return !_window.CloseRequested();
}

void Display::Present() {
    const UiDrawList& ui = _world.Get<UiSystem>().Draw();
    const UiDrawList& debugUi = _debugUi.EndFrame();
    // The window's picture is drawn over the one that waits there.
    Show();
    _renderer.DrawFrame(RenderTarget(ScreenSize()), ui, debugUi);
    _isDrawn = true;
}

void Display::Show() {
    // Clears the mark while testing it, so a picture shown before a change of mode is not
    // presented again in the same frame. The first frame has none to show.
    if (std::exchange(_isDrawn, false)) {
        _window.Present();
    }
}

Bitmap Display::Photograph() {
    const RenderTarget target(TextureLayout{ScreenSize()});
    Draw(target);
    Bitmap picture = target.Read();
    // As in a window, nothing shows through.
    for (std::size_t alpha = 3; alpha < picture.bytes.size(); alpha += 4) {
        // A pixel takes four bytes with alpha last, so bytes 3, 7, 11 and so on become opaque.
        picture.bytes[alpha] = UINT8_MAX;
    }
    return picture;
}

void Display::Draw(const RenderTarget& target) {
    _renderer.DrawFrame(target, _world.Get<UiSystem>().Draw(), _debugUi.EndFrame());
}

PixelSize Display::ScreenSize() const {
    const Screen& screen = _world.Get<Screen>();
    return {screen.Width(), screen.Height()};
}

} // namespace Qel::Platform
