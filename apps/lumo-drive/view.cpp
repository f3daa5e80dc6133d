/*
 * Brings one template or scene into a world, adds whatever camera, sky and light it lacks, then
 * runs it in a window or saves one picture of it. `View` makes the display, sets the render
 * quality and stages the asset once; only after that do the two ways part. The list of subjects
 * measured while staging decides both the framing and the height of the studio's ground.
 */
#include "view.h"

#include <chrono>

#include "client/battle/camera_render/camera_content.h"
#include "client/battle/camera_render/fps_counter_graph.h"
#include "client/core/localization/content_text_tables.h"
#include "client/gui/core/gui_view.h"
#include "platform/assets/assets.h"
#include "platform/audio/sound_engine.h"
#include "platform/graphics/camera.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/mesh.h"
#include "platform/graphics/studio.h"
#include "platform/input/input.h"
#include "platform/services/preferences.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/window/display.h"

namespace Qel::Lumo {
namespace {

using namespace Platform;

// A fixed step makes a shot depend on game time and not on the speed of the machine: two seconds
// take about 120 ticks, however long each one lasts.
constexpr float ShotFrameTime = 1.0F / 60;

/// The things to frame: ground and skyline far beyond the rest would leave nothing to see.
std::vector<const Renderable*> Subjects(const SceneObject& root) {
    constexpr float Reach = 160;
    std::vector<const Renderable*> things = Studio::ShownMeshes(root);
    std::erase_if(things, [](const Renderable* thing) {
        const Bounds bounds = thing->WorldBounds();
        // This is the distance from the origin to the farthest corner of the bounds. Extents of
        // 200, 0 and 200 around the origin give about 283, so such a ground is dropped, while a
        // centre at 50, 0, 0 with extents of 5 gives about 55 and stays. Something small but
        // placed far out is dropped too.
        return Length(Abs(bounds.center) + bounds.extents) > Reach;
    });
    return things;
}

Viewpoint ChooseView(std::span<const Renderable* const> subjects, Vector2 pixels, const ViewOptions& options) {
    constexpr float Margin = 1.15F;
    const Vector3 angles = options.angles ? Vector3{(*options.angles)[0], (*options.angles)[1], 0} : Studio::ViewAngles;
    // A given position rules out framing. Without angles the eye looks back at the origin: from 0,
    // 2, -5 it looks along 0, -2, 5.
    if (options.from) {
        const auto [x, y, z] = *options.from;
        return {{x, y, z}, options.angles ? Quaternion::Euler(angles) : Quaternion::LookRotation({-x, -y, -z})};
    }
    if (subjects.empty()) {
        // Effects have no size until they play.
        const Bounds room = Bounds::FromSize({}, Vector3::One * 8);
        // A box 8 wide around the origin stands in for the missing subjects, so the view still has
        // something to frame.
        return Viewpoint::Framing({&room, 1}, Quaternion::Euler(angles), Lens{}.fieldOfView, pixels, Margin);
    }
    return Studio::Frame(subjects, angles, pixels, Margin);
}

void BuildStudio(SceneWorld& world, std::span<const Renderable* const> subjects, const Viewpoint& view) {
    SceneObject& studio = world.Create("Studio");
    studio.Add<Sky>().Settings() = Studio::AirFor(view);
    SceneObject& lamp = studio.AddChild("Sun");
    // The sun turns with the viewer's yaw, so the subject is lit from the same side whichever way
    // it is seen: a view 30 degrees past the default yaw moves the sun by 30 degrees as well.
    lamp.SetEulerAngles(Studio::SunAngles + Vector3{0, view.rotation.EulerAngles().y - Studio::ViewAngles.y, 0});
    Light& sun = lamp.Add<Light>();
    sun.kind = LightKind::Sun;
    sun.color = Studio::SunColor;
    sun.intensity = Studio::SunIntensity;
    if (subjects.empty()) {
        return;
    }
    // Starting at zero keeps the ground from rising above the origin. Subjects that hover at 2
    // still have it at -0.01, and one that reaches down to -1.5 lowers it to -1.51. The small gap
    // keeps flat undersides from flickering against the ground.
    float floor = 0;
    for (const Renderable* thing : subjects) {
        floor = std::min(floor, thing->WorldBounds().Min().y);
    }
    Mesh& ground = studio.Add<Mesh>();
    ground.SetForm(
        {.shape = MeshShape::Quad, .size = Vector3::One * view.lens.farClip, .center = {0, floor - 0.01F, 0}});
    ground.SetSharedMaterial(world.Get<Graphics>().FindMaterial("Map/Deck"));
    ground.SetCastsShadow(false);
}

/// Puts a view's template on a canvas, with its fixed texts in English. What its model would fill stays as authored.
void ShowAsView(SceneObject& root) {
    SceneWorld& world = root.World();
    SceneObject& canvas = world.Create("Canvas");
    canvas.Add<Canvas>();
    root.SetParent(&canvas, Keep::LocalPose);

    Preferences preferences;
    Client::ManagerLocalization texts(Client::ContentTextTables(world.Get<Assets>()), preferences,
                                      Client::SystemLanguage::English);
    texts.Initialize();
    // Inactive objects are included, so texts that start hidden are filled in as well.
    for (auto* localizer : root.FindAllInChildren<Client::ITextLocalizer>(Inactive::Include)) {
        localizer->Localize(texts);
    }
}

void Stage(SceneWorld& world, const ViewOptions& options) {
    SceneObject& root = world.Get<Assets>().Instantiate(options.path);
    // Only a template with a rect but no canvas of its own needs one. This comes before the
    // subjects are collected, so they are measured where they will be shown.
    if (root.Find<RectTransform>() != nullptr && root.Find<Canvas>() == nullptr) {
        ShowAsView(root);
    }
    const std::vector<const Renderable*> subjects = Subjects(root);
    const Graphics& graphics = world.Get<Graphics>();
    const Viewpoint view = ChooseView(subjects, world.Get<Screen>().Size(), options);
    if (graphics.ScreenCamera() == nullptr || options.angles || options.from) {
        SceneObject& eye = world.Create("Viewer");
        eye.SetPositionAndRotation(view.position, view.rotation);
        Camera& camera = eye.Add<Camera>();
        camera.lens = view.lens;
        // Angles or a position asked for must win over a camera that the asset brings, hence the
        // highest priority there is.
        camera.priority = std::numeric_limits<int>::max();
    }
    if (world.FindFirst<Sky>() == nullptr) {
        BuildStudio(world, subjects, view);
    }
}

// Turns the eye around the world's origin, not around the subject's centre. The right axis is read
// after the yaw, so the pitch follows the new heading; a drag of 100 pixels makes 30 degrees.
void Steer(SceneObject& eye, const Input& input) {
    constexpr float DegreesPerPixel = 0.3F;
    constexpr float SharePerNotch = 0.1F;
    if (input.IsButtonHeld(MouseButton::Right)) {
        eye.RotateAround({}, Vector3::Up, input.MouseDelta().x * DegreesPerPixel);
        eye.RotateAround({}, eye.Right(), -input.MouseDelta().y * DegreesPerPixel);
    }
    // The step is a tenth of the distance to the origin: one notch moves 1 from 10 away, but 0.1
    // from 1 away. It goes along the line of sight, which need not pass through the origin.
    eye.SetPosition(eye.Position() + eye.Forward() * input.ScrollDelta().y * SharePerNotch * Length(eye.Position()));
}

void ShowInWindow(SceneWorld& world, Display& display) {
    using Clock = std::chrono::steady_clock;
    world.Get<SoundEngine>().SetDevice(SoundDevice::OpenSpeakers());
    // F1 is the key of a frame counter that the scene has of its own; elsewhere it shows and hides what a frame costs.
    const bool hasCounter = world.FindFirst<Client::FPSCounterGraph>() != nullptr;
    bool showsCost = false;
    Clock::time_point last = Clock::now();
    // The first frame advances by zero seconds, as nothing has been measured yet; each later one
    // advances by the time the round before it took.
    for (float seconds = 0; display.BeginFrame(seconds);) {
        const Input& input = world.Get<Input>();
        if (const Camera* camera = world.Get<Graphics>().ScreenCamera()) {
            Steer(camera->Object(), input);
        }
        // The inequality flips the flag on a press and keeps it otherwise. A scene with its own
        // counter holds it at false, so F1 does not bring up two displays.
        showsCost = !hasCounter && showsCost != input.WasKeyPressed(KeyCode::F1);
        if (DebugUi& debug = world.Get<DebugUi>(); showsCost) {
            const RenderStats& stats = world.Get<Renderer>().Stats();
            debug.Panel("Frame", [&] {
                debug.Label(
                    Format("{0:F1} ms, {1} draw calls, {2} pieces", seconds * 1000, stats.drawCalls, stats.pieces));
            });
        }
        world.Tick(seconds);
        display.Present();
        const Clock::time_point now = Clock::now();
        // The exchange hands back the old time and stores the new one in a single step, so no time
        // is lost between rounds.
        seconds = std::chrono::duration<float>(now - std::exchange(last, now)).count();
    }
}

} // namespace

void View(SceneWorld& world, const ViewOptions& options) {
    const bool toFile = !options.shot.empty();
    Display display(world, {"Lumo: " + options.path, options.size[0], options.size[1], toFile});
    Client::AddRenderFeatures(world.Get<Renderer>());
    // A shot without a chosen quality is taken at High, while a window without one leaves the
    // world's setting alone.
    if (options.quality || toFile) {
        world.Get<RenderQuality>() = RenderQuality::Of(options.quality.value_or(QualityLevel::High));
    }
    Stage(world, options);
    if (!toFile) {
        ShowInWindow(world, display);
        return;
    }
    // The test comes after the tick, so even a shot at zero seconds has run one frame before it is
    // photographed.
    do {
        world.Tick(ShotFrameTime);
    } while (world.Time().unscaledNow < options.seconds);
    display.Photograph().SavePng(options.shot);
}

} // namespace Qel::Lumo
