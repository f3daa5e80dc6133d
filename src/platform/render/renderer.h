#pragma once

#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "platform/render/gpu_timer.h"
#include "platform/render/render_stats.h"
#include "platform/render/view_painter.h"

namespace Qel::Platform {

class SceneWorld;

/// What the driver tells of itself.
struct GraphicsDeviceInfo {
    std::string name;       ///< "llvmpipe (LLVM 15.0.6, 256 bits)"
    std::string api;        ///< "OpenGL 4.5 (Core Profile) Mesa 22.3.6"
    int maxTextureSize = 0; ///< Pixels a side.
    int shaderLevel = 0;    ///< The shading language's version times 100, as 450.
};

/// Draws a world's cameras and UI into the current OpenGL context.
/// The texture "model:Characters/scout" is that template's portrait on a clear background.
class Renderer {
public:
    Renderer(SceneWorld& world, std::filesystem::path shaderFolder);

    void AddFeature(std::unique_ptr<RenderFeature> feature) { _features.push_back(std::move(feature)); }

    /// Cameras into their textures, the screen's camera, then the UI and the developer's windows.
    void DrawFrame(const RenderTarget& screen, const UiDrawList& ui, const UiDrawList& debugUi);

    /// Of the last frame drawn.
    const RenderStats& Stats() const { return _stats; }
    /// Of the last frames drawn, the latest last.
    const std::deque<RenderStats>& RecentStats() const { return _recent; }
    static constexpr std::size_t RecentFrames = 16;
    std::int64_t FramesDrawn() const { return _framesDrawn; }
    /// The graphics card's time of the latest frame whose timing the driver has answered, in milliseconds, with the
    /// number of frames answered so far. Each goes to the world's `FrameTimings` too.
    double GpuFrameMilliseconds() const { return _gpuFrameMilliseconds; }
    std::int64_t GpuFramesTimed() const { return _gpuFramesTimed; }
    /// Of the current OpenGL context.
    static GraphicsDeviceInfo DeviceInfo();

    /// Whether the driver draws on the CPU, so that only the low quality level is playable.
    static bool IsSoftware();

private:
    /// False where its last picture served again.
    bool DrawCamera(const Camera& camera, const RenderTarget& target, bool showsKept = true);
    /// Keeps the frame's picture, or lets go of it.
    void Compose(const RenderTarget& screen, const Camera* camera, bool keeps);
    void DrawPortrait(const std::string& name, Vector2 size);
    /// Reads what the driver has answered of earlier frames' timings.
    void TakeGpuTiming();
    const RenderTarget& NamedTarget(const std::string& name, Vector2 size);
    /// A camera's or a portrait's, else one painted from the content's file of that path.
    const Texture* FindTexture(const std::string& name) const;
    const Texture* PaintedTexture(const std::string& path) const;

    SceneWorld& _world;
    ShaderLibrary _shaders;
    ViewPainter _views;
    UiPainter _ui;
    UiPainter _debugUi;
    std::map<std::string, std::unique_ptr<RenderTarget>> _named;
    /// Null where no such file exists, so that it is not looked for again.
    mutable std::map<std::string, std::unique_ptr<Texture>, std::less<>> _painted;
    std::vector<std::unique_ptr<RenderFeature>> _features;
    /// The last frame's picture, world and UI, kept while both stay as they were.
    struct {
        std::unique_ptr<RenderTarget> picture;
        const Camera* camera = nullptr;
        bool fromWindow = false; ///< Whose picture may differ from a texture's in its last bit.
    } _composed;
    RenderStats _stats;
    std::deque<RenderStats> _recent;
    std::int64_t _framesDrawn = 0;
    GpuTimer _gpuTimer;
    double _gpuFrameMilliseconds = 0;
    std::int64_t _gpuFramesTimed = 0;
};

} // namespace Qel::Platform
