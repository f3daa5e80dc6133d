/*
 * Draws whole frames: portraits and cameras that have a texture of their own first, then the
 * screen's camera, then the UI and the debug UI on top. Each step reports whether its result
 * changed; when none did, a composed picture kept from an earlier frame is copied to the screen
 * instead of painting the UI again. Textures are found by name, among the targets drawn here first
 * and then among those painted once from assets. The GL context must be current on the calling
 * thread.
 */
#include "platform/render/renderer.h"

#include <bit>
#include <cstdio>

#include <epoxy/gl.h>

#include "platform/assets/assets.h"
#include "platform/graphics/camera.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/scene_properties.h"
#include "platform/graphics/studio.h"
#include "platform/graphics/texture_recipe.h"
#include "platform/scene/scene_world.h"
#include "platform/services/frame_timings.h"

namespace Qel::Platform {
namespace {

constexpr std::string_view PortraitPrefix = "model:";

/// The side in pixels at which to draw each portrait that the UI shows. It goes by steps, so that one which is being
/// scaled is seldom drawn again.
std::map<std::string, int> PortraitSides(const UiDrawList& ui) {
    constexpr int Step = 384;
    constexpr int Largest = 5 * Step;
    std::map<std::string, int> sides;
    for (const UiBatch& batch : ui.batches) {
        if (!batch.texture.starts_with(PortraitPrefix)) {
            continue;
        }
        // Each portrait starts at one step and its side only grows from there, so the widest
        // triangle that shows it decides, over all batches.
        int& side = sides.try_emplace(batch.texture, Step).first->second;
        for (std::uint32_t i = batch.firstIndex; i < batch.firstIndex + batch.indexCount; i += 3) {
            const auto x = [&](std::uint32_t corner) { return ui.vertices[ui.indices[i + corner]].position.x; };
            const auto [left, right] = std::minmax({x(0), x(1), x(2)});
            // A triangle 500 pixels wide is 1.3 steps, rounded up to 2, so the side is 768. Widths
            // are capped at 1920 before the conversion to int, and the side so far is the lower
            // bound.
            side = std::clamp(CeilToInt(std::min(right - left, float{Largest}) / Step) * Step, side, Largest);
        }
    }
    return sides;
}

// A plain sum of the channels, which serves to rank suns and to drop lights that give nothing.
float Brightness(const Light& light) {
    const Vector4 radiance = light.Radiance();
    return radiance.x + radiance.y + radiance.z;
}

void ChooseLights(std::span<const Light* const> lights, Shot& shot) {
    const Frustum frustum = shot.view.Sides();
    float brightestSun = 0;
    // When this is null, lights of every scene count.
    const Scene* ownScene = shot.camera->litByOwnScene ? shot.camera->Object().OwningScene() : nullptr;
    for (const Light* light : lights) {
        if (ownScene != nullptr && light->Object().OwningScene() != ownScene) {
            continue;
        }
        const float brightness = Brightness(*light);
        // The comparison is strict, so of two equally bright suns the first in the list stays, and
        // a sun without radiance is not taken.
        if (light->kind == LightKind::Sun && brightness > brightestSun) {
            brightestSun = brightness;
            shot.sun = {light->Object().Rotation(), light->Radiance(), light->shadowStrength};
        } else if (light->kind == LightKind::Point && brightness > 0 && light->range > 0 &&
                   frustum.Touches({light->Object().Position(), Vector3::One * light->range})) {
            shot.lamps.push_back(light);
        }
    }
    // Sorted by distance in units of each lamp's range: a lamp 10 away with range 20 scores 0.5
    // and comes before one 4 away with range 5, at 0.8. Lamps without a range were left out above,
    // so the divisor is not 0.
    std::ranges::sort(shot.lamps, {}, [&](const Light* lamp) {
        return Distance(lamp->Object().Position(), shot.view.position) / lamp->range;
    });
}

} // namespace

Renderer::Renderer(SceneWorld& world, std::filesystem::path shaderFolder)
    : _world(world), _shaders(std::move(shaderFolder)),
      _views(_shaders, world.Get<Graphics>().Globals(), std::bind_front(&Renderer::FindTexture, this)), _ui(_shaders),
      _debugUi(_shaders) {
    // Its context has just been made, so nothing of it is bound yet.
    Bound() = {};
}

void Renderer::DrawFrame(const RenderTarget& screen, const UiDrawList& ui, const UiDrawList& debugUi) {
    RenderTally().BeginFrame();
    TakeGpuTiming();
    _gpuTimer.Begin();
    // Whether a texture that the UI may show was drawn anew.
    bool texturesChanged = false;
    for (const auto& [name, side] : PortraitSides(ui)) {
        // A portrait is drawn again only when its side changes. The flag is raised even if drawing
        // fails, since the old target may have been replaced by then.
        if (!_named.contains(name) || _named.at(name)->Layout() != TextureLayout{{side, side}}) {
            RunGuarded("Drawing a portrait", [&] { DrawPortrait(name, Vector2::One * static_cast<float>(side)); });
            texturesChanged = true;
        }
    }
    const Graphics& graphics = _world.Get<Graphics>();
    for (const Camera* camera : graphics.Cameras()) {
        if (!camera->texture.empty()) {
            // DrawCamera stands on the left of the || so that it runs for each camera; the other
            // way round, one change would keep the later cameras from being drawn.
            texturesChanged = DrawCamera(*camera, NamedTarget(camera->texture, camera->PixelSize())) || texturesChanged;
        }
    }
    const TextureFinder findTexture = std::bind_front(&Renderer::FindTexture, this);
    // Loaded after the portraits and cameras, whose targets may have been replaced above, so that
    // the finder gives the current textures. The two results are kept apart so that both loads
    // run.
    const bool uiChanged = _ui.Load(ui, findTexture);
    const bool debugUiChanged = _debugUi.Load(debugUi, findTexture);
    // A UI over a world that are both as in the last frame make the frame's picture again.
    const Camera* camera = ui.hidesWorld ? nullptr : graphics.ScreenCamera();
    const bool asBefore = !uiChanged && !debugUiChanged && !texturesChanged;
    // The camera is compared even when it is null, so a picture made without the world does not
    // serve once the world shows again.
    const bool composedServes = asBefore && _composed.picture && _composed.camera == camera &&
                                _composed.picture->Size() == screen.Size() && _composed.fromWindow == screen.IsWindow();
    bool worldChanged = false;
    if (camera != nullptr) {
        // A camera need not show its own kept picture when the composed one may be copied over it
        // below.
        worldChanged = DrawCamera(*camera, screen, !composedServes);
    } else if (!composedServes) {
        screen.Clear({0, 0, 0, 1});
    }
    _views.EndFrame();
    if (composedServes && !worldChanged) {
        _composed.picture->ResolveInto(screen);
    } else {
        _ui.Paint(screen);
        _debugUi.Paint(screen);
        // The picture is kept from the second of two equal frames: the first, which changed, drops
        // it, the second stores it and the third is copied from it. With both UIs empty there is
        // nothing to save by keeping it.
        Compose(screen, camera, asBefore && !worldChanged && !(_ui.IsEmpty() && _debugUi.IsEmpty()));
    }
    _gpuTimer.End();
    // The driver's threads draw what was sent only once it is flushed, read or shown: flushed now, they draw the
    // frame's last passes and its UI while the game goes on to its next frame.
    glFlush();
    _stats = RenderTally();
    _recent.push_back(_stats);
    if (_recent.size() > RecentFrames) {
        _recent.pop_front();
    }
    // RenderRecorder numbers the kept statistics from this count and the length of the deque, so
    // each frame must add exactly one to both.
    ++_framesDrawn;
}

void Renderer::TakeGpuTiming() {
    // With no answer ready, the last time measured stays in place.
    if (const Maybe<double> milliseconds = _gpuTimer.TakeAnswered()) {
        _gpuFrameMilliseconds = *milliseconds;
        ++_gpuFramesTimed;
        _world.Get<FrameTimings>().SetGpuFrameTime(*milliseconds);
    }
}

GraphicsDeviceInfo Renderer::DeviceInfo() {
    const auto text = [](GLenum name) {
        const auto* value = reinterpret_cast<const char*>(glGetString(name));
        // glGetString returns null on failure, from which a std::string must not be built.
        return std::string(value != nullptr ? value : "");
    };
    GraphicsDeviceInfo info{.name = text(GL_RENDERER), .api = "OpenGL " + text(GL_VERSION)};
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &info.maxTextureSize);
    // "4.50 ..." is 450.
    const std::string language = text(GL_SHADING_LANGUAGE_VERSION);
    int major = 0;
    int minor = 0;
    // Text that does not start with a number, such as "OpenGL ES GLSL ES 3.20", leaves the level
    // at its default.
    if (std::sscanf(language.c_str(), "%d.%d", &major, &minor) == 2) {
        info.shaderLevel = major * 100 + minor;
    }
    return info;
}

bool Renderer::IsSoftware() {
    const std::string_view driver = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // Mesa's software rasterisers put more detail after these names, so only the start is
    // compared.
    return driver.starts_with("llvmpipe") || driver.starts_with("softpipe");
}

void Renderer::Compose(const RenderTarget& screen, const Camera* camera, bool keeps) {
    if (!keeps) {
        // Without a picture the next frame cannot be served from a copy and is painted in full.
        _composed.picture.reset();
        return;
    }
    if (!_composed.picture || _composed.picture->Size() != screen.Size()) {
        _composed.picture = std::make_unique<RenderTarget>(TextureLayout{screen.Size()});
    }
    // Copies the finished screen, so it has to come after both UIs are painted.
    screen.ResolveInto(*_composed.picture);
    _composed.camera = camera;
    _composed.fromWindow = screen.IsWindow();
}

bool Renderer::DrawCamera(const Camera& camera, const RenderTarget& target, bool showsKept) {
    Graphics& graphics = _world.Get<Graphics>();
    Shot shot{.view = camera.View(),
              .things = graphics.Renderables(),
              .layers = camera.layers,
              .drawsSky = camera.drawsSky,
              .atmosphere = graphics.CurrentAtmosphere(),
              .debugLines = _world.Get<DebugLines>().Lines(),
              .debugSolids = _world.Get<DebugLines>().Solids(),
              .quality = _world.Get<RenderQuality>(),
              .time = _world.Time().now,
              .camera = &camera};
    // Reads the view and the camera from the shot, so it follows their setting.
    ChooseLights(graphics.Lights(), shot);
    // The shot takes only pointers to the passes, in the order of the features, which is also
    // their order within a stage.
    for (const auto& feature : _features) {
        feature->AddPasses(camera, shot.passes);
    }
    return _views.Paint(shot, target, showsKept);
}

void Renderer::DrawPortrait(const std::string& name, Vector2 size) {
    constexpr float Margin = 1.1F;
    // Made first, so that a portrait that fails stays empty and is not tried in every frame.
    const RenderTarget& target = NamedTarget(name, size);
    // The name without its prefix is the asset's path: "model:chair" loads "chair".
    const auto model = _world.Get<Assets>().Load<SceneObject>(name.substr(PortraitPrefix.size()));
    const std::vector<const Renderable*> meshes = Studio::ShownMeshes(*model);
    const Viewpoint view = Studio::Frame(meshes, Studio::ViewAngles, size, Margin);
    Atmosphere air = Studio::AirFor(view);
    air.fogEnabled = false;
    // Otherwise as the world is drawn, so that both use the same shaders. The driver compiles them again for shadows of
    // a side that is not a power of two, as the world's is.
    RenderQuality quality = _world.Get<RenderQuality>();
    quality.renderScale = 1;
    // The sun's view of a model that fills the portrait wants the whole of its shadow distance.
    quality.shadowReach = 1;
    // Twice the portrait's side, rounded up to a power of two: 384 gives 768 and then 1024, 768
    // gives 2048, and larger sides stay at 2048.
    quality.shadowMapSize =
        std::min(static_cast<int>(std::bit_ceil(static_cast<unsigned>(target.Size().width) * 2)), 2048);
    // No lamps are chosen and no feature adds passes here, so a portrait does not depend on the
    // lamps of the world.
    _views.Paint({.view = view,
                  .things = meshes,
                  .drawsSky = false,
                  .atmosphere = air,
                  .sun = {Quaternion::Euler(Studio::SunAngles), ToLinear(Studio::SunColor) * Studio::SunIntensity, 1},
                  .quality = quality},
                 target);
}

// A change of size destroys the old target, and pointers to its texture with it, so users must
// look the texture up again. A new one is cleared because its memory starts undefined.
const RenderTarget& Renderer::NamedTarget(const std::string& name, Vector2 size) {
    const TextureLayout layout{{static_cast<int>(size.x), static_cast<int>(size.y)}};
    std::unique_ptr<RenderTarget>& target = _named[name];
    if (!target || target->Layout() != layout) {
        target = std::make_unique<RenderTarget>(layout);
        target->Clear();
    }
    return *target;
}

// A drawn target hides an asset of the same name.
const Texture* Renderer::FindTexture(const std::string& name) const {
    const auto found = _named.find(name);
    if (found != _named.end()) {
        return found->second ? &found->second->ColorTexture() : nullptr;
    }
    return PaintedTexture(name);
}

const Texture* Renderer::PaintedTexture(const std::string& path) const {
    if (const auto found = _painted.find(path); found != _painted.end()) {
        return found->second.get();
    }
    // The entry is made before anything is tried, so a path that is missing or fails stays null
    // and later calls return at the lookup above without trying again.
    std::unique_ptr<Texture>& texture = _painted[path];
    // Comes before the search for assets, so black is there even in a world without them.
    if (path == ArrayMatHelper::BlackTexture) {
        constexpr std::array<std::uint8_t, 4> Black{0, 0, 0, UINT8_MAX};
        texture = std::make_unique<Texture>(TextureLayout{.size = {1, 1}}, Black.data());
        return texture.get();
    }
    auto* assets = _world.Find<Assets>();
    if (assets == nullptr || !assets->Exists(path)) {
        return nullptr;
    }
    RunGuarded("Painting a texture", [&] {
        if (const auto recipe = assets->Load<TextureRecipe>(path)) {
            const std::vector<std::uint8_t> bytes = recipe->Paint();
            // Lookup patterns are neither smoothed nor repeated, so that their entries do not
            // blend with neighbours or wrap at the edges.
            texture =
                std::make_unique<Texture>(TextureLayout{.size = {recipe->Width(), recipe->Height()},
                                                        .smooth = recipe->pattern != TextureRecipe::Pattern::Lookup,
                                                        .repeats = recipe->pattern != TextureRecipe::Pattern::Lookup},
                                          bytes.data());
        }
    });
    return texture.get();
}

} // namespace Qel::Platform
