#pragma once

#include <map>
#include <memory>
#include <span>

#include "platform/graphics/draw_set.h"
#include "platform/graphics/lighting.h"
#include "platform/graphics/render_quality.h"
#include "platform/render/piece_painter.h"
#include "platform/render/render_pass.h"
#include "platform/render/ui_painter.h"
#include "platform/scene/debug_lines.h"

namespace Qel::Platform {

class Renderable;
struct FrameUniforms;

/// The light that casts shadows.
struct Sunlight {
    Quaternion rotation;
    Vector4 radiance;
    float shadowStrength = 0;
};

/// All that goes into one picture.
struct Shot {
    Viewpoint view;
    std::span<const Renderable* const> things;
    LayerMask layers = LayerMask::All;
    bool drawsSky = true;
    Atmosphere atmosphere;
    Sunlight sun;
    std::vector<const Light*> lamps; ///< The most important first.
    std::span<const DebugLines::Line> debugLines;
    std::span<const DebugLines::Solid> debugSolids;
    RenderQuality quality;
    float time = 0;
    const Camera* camera = nullptr; ///< Needed only with passes.
    std::vector<RenderPass*> passes;
};

/// Where the sun's view of the ground ahead of the eye lies, in the sun's own axes. Across the light it moves in whole
/// texels, or the edges of shadows would crawl.
struct SunPlacement {
    glm::ivec2 centre{}; ///< In texels.
    float depth = 0;     ///< Of the centre along the light, in metres.
    float radius = 0;    ///< Half the side of the view, in metres.
    float texel = 0;     ///< In metres.
    int side = 0;        ///< In texels.
};

/// Makes the picture of one shot: shadows, solid pieces, sky, see-through pieces, then bloom and tone.
class ViewPainter final : private PassContext {
public:
    ViewPainter(ShaderLibrary& shaders, const MaterialValues& globals, TextureFinder findTexture);
    ~ViewPainter() override;
    ViewPainter(const ViewPainter&) = delete;
    ViewPainter& operator=(const ViewPainter&) = delete;

    /// False where the shot's last picture served again. That is copied to the destination only if `showsKept`.
    bool Paint(const Shot& shot, const RenderTarget& destination, bool showsKept = true);

    /// Frees what the frame did not need.
    void EndFrame();

private:
    const Camera& CurrentCamera() const override { return *_shot->camera; }
    const RenderTarget& Picture() const override { return *_picture; }
    const RenderTarget& Temporary(const std::string& name, const TextureLayout& layout) override;
    ShaderLibrary& Shaders() override { return _shaders; }
    void DrawScreen(const Shader& shader, const RenderTarget& target, Blending blending) override;
    void DrawScreen(const Shader& shader, const RenderTarget& target, Blending blending, glm::ivec4 area) override;
    bool DrawLayers(LayerMask layers, const Shader& shader, const RenderTarget& target) override;
    glm::ivec4 DrawnArea() const override { return _drawnArea; }

    /// The depth of what never moves, seen by the sun over more than a frame's view: a margin of texels on each side
    /// and of metres along the light, so that it serves as long as the eye's view of the sun stays within it.
    struct StillShadows {
        std::unique_ptr<RenderTarget> map;
        Viewpoint view;
        glm::ivec2 centre{}; ///< Of the frame's view that it was drawn for.
        float depth = 0;
        float texel = 0;
        std::uint64_t contents = 0;
    };

    /// The picture that a camera (or a destination) showed last, kept while nothing in it changes.
    struct Kept {
        std::unique_ptr<RenderTarget> picture;
        std::uint64_t contents = 0;
        unsigned skyQuery = 0; ///< Whether the sky showed, which makes the time count;
        bool skyAsked = false; ///< its answer is read once,
        bool skyShowed = true; ///< and is this.
        bool used = false;
        std::uint64_t painted = 0; ///< The contents of the picture painted last, kept or not.
        StillShadows still;
    };

    /// Which of the casters a gathering for the shadows takes.
    enum class Casters { All, Still, Moving };

    void PaintShadows(Kept& kept);
    /// Copies the kept depth of what never moves into the shadow map and draws what moves over it; the kept depth is
    /// drawn again first where the sun's view has left it or what it holds has changed.
    void PaintOverStillShadows(StillShadows& still, const SunPlacement& at);
    /// The gathered set's depth, from the sun's view, into the bound target.
    void DrawShadowCasters(const Viewpoint& view);
    /// Tells apart the pictures of the gathered set: what would change a pixel of them.
    std::uint64_t PictureContents(Kept& kept, PixelSize size) const;
    const RenderTarget& Finished(Kept& kept, PixelSize size);
    void PaintScene(PixelSize size, Kept& kept);
    void PaintBatches(const std::vector<PieceBatch>& batches, const DrawState& state);
    /// Hands the shaders the spots of the shields in the set.
    void LoadShieldSpots();
    /// Gives a lit surface's program the textures of the scene's features that it takes.
    void BindSceneTextures(Shader& shader, unsigned features) const;
    void PaintSky();
    void PaintOcclusion(const RenderTarget& canvas);
    const RenderTarget& PaintBloom();
    /// Whether the edges of the picture are smoothed after it is toned.
    bool Smooths() const;
    /// Tones the picture into the finished one, which may be larger, smoothing it where the quality asks.
    void Develop(const RenderTarget& finished);
    /// Those of the stage, but the ones that painted with the tone.
    void RunPasses(PassStage stage, std::span<RenderPass* const> painted = {});

    /// Fills the set; what is drawn of it must be loaded first.
    void Gather(const Viewpoint& view, DrawSet::Purpose purpose, LayerMask layers, Casters casters = Casters::All);
    /// Where shadows fall, for the sun's view last set: along the sunlight, and a margin of its texels beyond.
    struct ShadowFall {
        Vector3 along;
        float margin = 0;
    };
    ShadowFall FallOfShadows() const;
    /// Whether the shadow of something so placed may fall on what the picture shows.
    bool ShadowMayShow(const Bounds& caster, const ShadowFall& fall) const;
    void DrawSolid(const Shader& shader);
    void Draw(const PieceBatch& batch);
    void CoverTarget();
    FrameUniforms FrameFor(const Viewpoint& view) const;
    void SetView(const Viewpoint& view);
    Shader& Filter(const std::string& name, const RenderTarget& source);

    ShaderLibrary& _shaders;
    const MaterialValues& _globals;
    TextureFinder _findTexture;
    PiecePainter _pieces;
    RenderTargetPool _targets;
    GpuBuffer _frameUniforms;
    GpuBuffer _shieldSpots;
    std::vector<Vector4> _shieldSpotsBlock; ///< As long as the shaders' block, whatever the set holds.
    unsigned _surfaceFeatures = 0;          ///< Of the view last set.
    VertexLayout _noVertices;
    DrawSet _set;
    /// What `DrawLayers` draws, apart from the picture's own set, which it may be asked for before that is drawn.
    DrawSet _layerSet;
    int _maxSamples = 1;

    const Shot* _shot = nullptr; ///< While painting, as are the rest.
    std::vector<Bounds> _bounds; ///< Of the shot's things, in their order; each is asked once a picture.
    std::vector<bool> _never;    ///< Whether each never moves, where the quality keeps the shadows of those.
    std::vector<bool> _inView;   ///< Whether each is on the shot's layers and touches the sides of its view.
    /// The passes after post-processing that painted with the tone.
    std::vector<RenderPass*> _paintedWithTone;
    Viewpoint _sunView;
    /// What the picture shows: its sides, and, for the shadows, the lowest point of anything in them.
    Frustum _shownSides;
    float _lowestShown = 0;
    const RenderTarget* _shadowMap = nullptr;
    const RenderTarget* _picture = nullptr;
    glm::ivec4 _drawnArea{};
    std::map<const void*, Kept> _kept; ///< By camera, or by destination for a shot without one.
};

} // namespace Qel::Platform
