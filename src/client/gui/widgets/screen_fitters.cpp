/*
 * Adapts the GUI to the screen's shape. `ScreenOrientationManager` compares the orientation in
 * every update phase and raises a signal on a change, to which an enabled `FitterSafeArea`
 * responds by refitting its anchors. `CanvasMatchUpdater` needs no signal, since it sets the
 * canvas scaling anew each frame.
 */
#include "base/signal.h"
#include "client/core/utils/platform_helper.h"
#include "client/gui/gui_content.h"
#include "platform/assets/content_types.h"
#include "platform/input/screen.h"
#include "platform/scene/scene_world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace Qel::Lumo::Client {
namespace {

/// Notices when the device is turned.
class ScreenOrientationManager : public WorldService {
public:
    explicit ScreenOrientationManager(SceneWorld& world) : _screen(world.Get<Screen>()) {}

    void OnPhase(FramePhase phase) override {
        if (phase == FramePhase::Update && _screen.Orientation() != _lastOrientation) {
            // Stored before the signal, so that one turn is reported once.
            _lastOrientation = _screen.Orientation();
            OrientationChanged.Raise();
        }
    }

    Signal<> OrientationChanged;

private:
    const Screen& _screen;
    // Must stay declared after `_screen`: members are initialised in order of declaration, and
    // this one reads the screen.
    ScreenOrientation _lastOrientation = _screen.Orientation();
};

/// Stretches its element over the part of the screen that no notch hides.
class FitterSafeArea final : public SceneComponent {
    void OnEnabled() override {
        _turned =
            World().Get<ScreenOrientationManager>().OrientationChanged.Subscribe([this] { UpdateSafeAreaOnRect(); });
        // Fits at once, because turns made while the component was disabled were not heard.
        UpdateSafeAreaOnRect();
    }

    void OnStart() override { UpdateSafeAreaOnRect(); }
    void OnDisabled() override { _turned.Dispose(); }

    void UpdateSafeAreaOnRect() {
        const Screen& screen = World().Get<Screen>();
        const Vector2 size = Max(screen.Size(), Vector2::One);
        const Vector2 perPixel{1 / size.x, 1 / size.y};
        // Anchors are shares of the parent, so the parent is expected to fill the screen. On a
        // screen 2000 wide with a safe area from 100 to 1900 they become 0.05 and 0.95.
        RectTransform::Of(Object()).SetAnchors(Scale(screen.SafeArea().Min(), perPixel),
                                               Scale(screen.SafeArea().Max(), perPixel));
    }

    Subscription _turned;
};

/// On a canvas: keeps the reference height on screens wider than `ratio`, and the reference width on the others.
class CanvasMatchUpdater final : public SceneComponent {
    void Describe(Fields& fields) override {
        fields("mobileReferenceResolution", _mobileReferenceResolution);
        fields("pcReferenceResolution", _pcReferenceResolution);
        fields("ratio", _ratio);
    }

    void OnUpdate() override {
        const Vector2 screen = World().Get<Screen>().Size();
        auto& canvas = Object().Get<Canvas>();
        // 1 matches the height, 0 the width. At 1920x1080 the limit is 1.78 * 1080 = 1922.4, so
        // the width is matched; at 2400x1080 it is the height. Multiplying also avoids dividing by
        // a height of zero.
        canvas.SetMatch(screen.x > _ratio * screen.y ? 1 : 0);
        canvas.SetReferenceResolution(PlatformHelper::IsMobilePlatform() ? _mobileReferenceResolution
                                                                         : _pcReferenceResolution);
    }

    Vector2 _mobileReferenceResolution{2560, 1080};
    Vector2 _pcReferenceResolution{1920, 1080};
    float _ratio = 1.78F;
};

} // namespace

void AddScreenFitters(ContentTypes& types) {
    types.Add<CanvasMatchUpdater>("CanvasMatchUpdater");
    types.Add<FitterSafeArea>("FitterSafeArea");
}

} // namespace Qel::Lumo::Client
