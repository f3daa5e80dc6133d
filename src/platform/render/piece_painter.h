#pragma once

#include <array>
#include <map>

#include "platform/graphics/draw_set.h"
#include "platform/render/gpu_buffer.h"
#include "platform/render/shader.h"

namespace Qel::Platform {

/// What a scene's settings switch on in the programs of lit surfaces, as bits.
namespace SurfaceFeature {
/// The first of three maps painted over props; the next two bits are the others.
inline constexpr unsigned PropsMap = 1U << 0U;
inline constexpr unsigned PropsMaps = 7U << 0U;
inline constexpr unsigned TerrainMap = 1U << 3U;    ///< A map painted over terrain;
inline constexpr unsigned Relief = 1U << 4U;        ///< the maps' relief turns the normals;
inline constexpr unsigned MaterialTable = 1U << 5U; ///< a table says how much of them each material takes.
inline constexpr unsigned Dither = 1U << 6U;        ///< Fades are dithered by a noise.
inline constexpr unsigned Ripples = 1U << 7U;       ///< Water runs over wet surfaces,
inline constexpr unsigned ShowsFlow = 1U << 8U;     ///< or they show the directions it runs in.
inline constexpr unsigned Caustics = 1U << 9U;      ///< The light of waves on what lies under water.
inline constexpr unsigned Wet = 1U << 10U;          ///< Surfaces are wet, by the scene or near its water.
inline constexpr unsigned MonoSH = 1U << 11U;       ///< The light baked in is one band, along the sunlight.
} // namespace SurfaceFeature

/// Holds the primitives on the graphics card and draws batches of them.
class PiecePainter {
public:
    explicit PiecePainter(ShaderLibrary& shaders);

    /// Uploads the pieces that the following draws refer to.
    void Load(const DrawSet& set);

    /// One call, with the program in use, counted in the tally.
    void Draw(const PieceBatch& batch);

    /// The program that shows a batch in its own style, in use and set for it, with those of the scene's features that
    /// its style takes.
    Shader& ShaderFor(const BatchKey& key, int shadowTaps, bool pointLights, unsigned features = 0);
    /// Those of the features that a batch takes: lit surfaces only, terrain its own map and props theirs, and the maps
    /// and their dither only where its material has an id.
    static unsigned FeaturesOf(const BatchKey& key, unsigned features);

private:
    struct IndexRange {
        int count = 0;
        std::size_t offset = 0;
        int baseVertex = 0;
        int vertices = 0;
    };

    ShaderLibrary& _shaders;
    std::map<std::tuple<Style, bool, int, bool, unsigned>, Shader*> _styled;
    VertexLayout _layout;
    GpuBuffer _vertices;
    GpuBuffer _indices;
    GpuBuffer _pieces;
    std::array<std::array<IndexRange, PrimitiveFormCount>, PrimitiveCount> _ranges; ///< By primitive and form.
};

} // namespace Qel::Platform
