/*
 * Turns a player's gestures into input fed to the world, running a frame after each step so that
 * the UI reacts before the next one.
 */
#include "platform/support/ui_driver.h"

#include "platform/ui/rect_transform.h"

namespace Qel::Testing {

using namespace Platform;

// The default frame function refers to the world, which must therefore outlive the driver.
UiDriver::UiDriver(SceneWorld& world, std::function<void()> runFrame)
    : _input(world.Get<Input>()), _runFrame(runFrame ? std::move(runFrame) : [&world] { world.Tick(FrameSeconds); }) {}

void UiDriver::Frames(int count) {
    for (int frame = 0; frame < count; ++frame) {
        _runFrame();
    }
}

void UiDriver::MoveTo(Vector2 screenPoint) {
    _input.FeedMousePosition(screenPoint);
    Frames();
}

void UiDriver::Press() {
    _input.FeedButton(MouseButton::Left, true);
    Frames();
}

void UiDriver::Release() {
    _input.FeedButton(MouseButton::Left, false);
    Frames();
}

void UiDriver::Click(SceneObject& object) {
    MoveTo(CenterOf(object));
    Press();
    Release();
}

void UiDriver::Drag(Vector2 from, Vector2 to) {
    MoveTo(from);
    Press();
    // The halfway stop gives the UI a frame of movement with the button held before the pointer
    // arrives.
    MoveTo((from + to) / 2);
    MoveTo(to);
    Release();
}

void UiDriver::Type(std::string_view text) {
    _input.FeedText(text);
    Frames();
}

void UiDriver::Stroke(KeyCode key) {
    _input.FeedKey(key, true);
    _input.FeedKey(key, false);
    Frames();
}

Vector2 UiDriver::CenterOf(SceneObject& object) {
    RectTransform& element = RectTransform::Of(object);
    // Brings the layout up to date first, as the rectangle could otherwise be that of an earlier
    // one.
    element.RebuildLayoutNow();
    return element.ScreenRect().Center();
}

} // namespace Qel::Testing
