/*
 * Draws batches of pieces as instances of a few primitive meshes. The constructor packs the meshes
 * into one vertex and one index buffer and notes where each lies; `Load` puts a set's pieces on
 * the card, and `Draw` draws one batch of them. `ShaderFor` finds or builds the program that a
 * batch needs, which `Draw` leaves to its caller. A set must be loaded before its batches are
 * drawn, as they refer to pieces by position.
 */
#include "platform/render/piece_painter.h"

#include <epoxy/gl.h>

#include "platform/render/render_stats.h"

namespace Qel::Platform {
namespace {

// Inputs 0 to 3 belong to the vertices, and a piece takes 4 to 13, one `Vector4` each.
constexpr unsigned FirstPieceInput = 4;
constexpr unsigned PieceInputs = 10;
static_assert(sizeof(Piece) == PieceInputs * sizeof(Vector4));

/// In the order of `Style`.
constexpr std::array StyleDefines{"STYLE_PLAIN",   "STYLE_RIBS",   "STYLE_STRIPES", "STYLE_PANELS",
                                  "STYLE_WINDOWS", "STYLE_TILES",  "STYLE_ROCK",    "STYLE_FLAT",
                                  "STYLE_GLOW",    "STYLE_STAR",   "STYLE_SMOKE",   "STYLE_BEAM",
                                  "STYLE_RING",    "STYLE_SHIELD", "STYLE_COLUMN",  "STYLE_PICTURE"};
// Catches a style without a name, but not two names in the wrong order.
static_assert(StyleDefines.size() == StyleCount);

} // namespace

PiecePainter::PiecePainter(ShaderLibrary& shaders)
    : _shaders(shaders), _vertices(GL_ARRAY_BUFFER), _indices(GL_ELEMENT_ARRAY_BUFFER), _pieces(GL_ARRAY_BUFFER) {
    PrimitiveMesh all;
    for (std::size_t primitive = 0; primitive < PrimitiveCount; ++primitive) {
        for (std::size_t form = 0; form < PrimitiveFormCount; ++form) {
            const PrimitiveMesh mesh =
                BuildPrimitive(static_cast<Primitive>(primitive), static_cast<PrimitiveForm>(form));
            // The range is noted before the mesh is added, so the sizes so far are its start.
            // After a first mesh of 24 vertices and 36 indices, the second starts at byte 72 and
            // base vertex 24.
            _ranges[primitive][form] = {static_cast<int>(mesh.indices.size()),
                                        all.indices.size() * sizeof(std::uint16_t),
                                        static_cast<int>(all.vertices.size()), static_cast<int>(mesh.vertices.size())};
            all.vertices.insert(all.vertices.end(), mesh.vertices.begin(), mesh.vertices.end());
            all.indices.insert(all.indices.end(), mesh.indices.begin(), mesh.indices.end());
        }
    }
    // The layout is bound first so that it records the index buffer. The vertices are uploaded
    // last, which leaves their buffer bound for the feeds.
    _layout.Bind();
    _indices.Upload<std::uint16_t>(all.indices);
    _vertices.Upload<PrimitiveVertex>(all.vertices);
    VertexLayout::Feed(0, 3, GL_FLOAT, sizeof(PrimitiveVertex), offsetof(PrimitiveVertex, core));
    VertexLayout::Feed(1, 3, GL_FLOAT, sizeof(PrimitiveVertex), offsetof(PrimitiveVertex, rounding));
    VertexLayout::Feed(2, 4, GL_FLOAT, sizeof(PrimitiveVertex), offsetof(PrimitiveVertex, normal));
    VertexLayout::Feed(3, 3, GL_FLOAT, sizeof(PrimitiveVertex), offsetof(PrimitiveVertex, uv));
    for (unsigned input = 0; input < PieceInputs; ++input) {
        // A divisor of 1 advances these inputs once per piece rather than per vertex.
        glVertexAttribDivisor(FirstPieceInput + input, 1);
    }
}

void PiecePainter::Load(const DrawSet& set) {
    _pieces.Replace<Piece>(set.Pieces());
}

void PiecePainter::Draw(const PieceBatch& batch) {
    const BatchKey& key = batch.key;
    _layout.Bind();
    // `Feed` reads from the bound vertex buffer, which has to be that of the pieces here.
    _pieces.Bind();
    for (unsigned input = 0; input < PieceInputs; ++input) {
        // The draw counts its instances from 0, so the batch's start goes into the offset. A piece
        // is 160 bytes, so input 2 of a batch that starts at piece 5 begins at 800 + 32 = 832.
        VertexLayout::Feed(FirstPieceInput + input, 4, GL_FLOAT, sizeof(Piece),
                           batch.first * sizeof(Piece) + input * sizeof(Vector4));
    }
    // A shield is seen from inside as well.
    const bool twoSided = key.primitive == Primitive::Patch || key.style == Style::Shield;
    (twoSided ? glDisable : glEnable)(GL_CULL_FACE);
    // The meshes' fronts run clockwise, against OpenGL's default.
    glFrontFace(GL_CW);
    const IndexRange& range =
        _ranges.at(static_cast<std::size_t>(key.primitive)).at(static_cast<std::size_t>(key.form));
    // Each mesh's indices count from its own first vertex; the base vertex moves them to its place
    // in the shared buffer, so 16 bits need only span one mesh.
    glDrawElementsInstancedBaseVertex(GL_TRIANGLES, range.count, GL_UNSIGNED_SHORT,
                                      reinterpret_cast<const void*>(range.offset), static_cast<GLsizei>(batch.count),
                                      range.baseVertex);
    RenderStats& tally = RenderTally();
    ++tally.drawCalls;
    tally.pieces += batch.count;
    tally.triangles += std::int64_t{range.count / 3} * static_cast<std::int64_t>(batch.count);
    tally.vertices += std::int64_t{range.vertices} * static_cast<std::int64_t>(batch.count);
}

// Drops the features that make no difference to this batch, so that batches which look alike share
// a program.
unsigned PiecePainter::FeaturesOf(const BatchKey& key, unsigned features) {
    using namespace SurfaceFeature;
    if (!IsLit(key.style)) {
        return 0;
    }
    const bool terrain = key.style == Style::Tiles || key.style == Style::Rock;
    // A surface takes either the terrain's map or those of the props, never both.
    features &= ~(terrain ? PropsMaps : TerrainMap);
    // The dither breaks up the maps' edges and the fade of patterns, which only matters on what the maps cover.
    if (!key.takesSceneMaps) {
        features &= ~(PropsMaps | TerrainMap | Dither);
    }
    // Comes after the maps are cleared above, since relief and the material table go when no map
    // is left.
    if ((features & (PropsMaps | TerrainMap)) == 0) {
        features &= ~(Relief | MaterialTable);
    }
    return features;
}

Shader& PiecePainter::ShaderFor(const BatchKey& key, int shadowTaps, bool pointLights, unsigned features) {
    // Ribs are stripes of another kind and share their program, which the driver then compiles once. A plain surface
    // has a program of its own: most of what is drawn is plain, and a software renderer would spend on each of its
    // pixels the work of the stripes that it does not show.
    const bool banded = key.style == Style::Ribs || key.style == Style::Stripes;
    const Style style = banded ? Style::Stripes : key.style;
    features = FeaturesOf(key, features);
    // The reduced features are part of the key, so requests that differ only in dropped ones meet
    // in the same entry. The painter keeps a pointer to the library's shader, which must therefore
    // stay where it is.
    Shader*& shader = _styled[{style, key.dissolves, shadowTaps, pointLights, features}];
    if (shader == nullptr) {
        std::vector<std::string> defines{StyleDefines.at(static_cast<std::size_t>(style)),
                                         "SHADOW_TAPS " + std::to_string(shadowTaps)};
        // A single tap reads where the vertex stage says, which spares each fragment the sun's view.
        if (shadowTaps == 1) {
            defines.emplace_back("SHADOW_FROM_VERTICES");
        }
        // Relies on the order of `Style`, where ribs, stripes, panels and windows follow one
        // another.
        if (style >= Style::Ribs && style <= Style::Windows) {
            defines.emplace_back("FITTED_PATTERN");
        }
        if (pointLights) {
            defines.emplace_back("POINT_LIGHTS");
        }
        if (key.dissolves) {
            defines.emplace_back("DISSOLVES");
        }
        // A feature missing from this table would still split the cache, yet its programs would be
        // built from the same defines.
        constexpr std::array<std::pair<unsigned, const char*>, 13> FeatureDefines{{
            {SurfaceFeature::PropsMaps, "PROPS_MAPS"},
            {SurfaceFeature::PropsMap << 0U, "PROPS_MAP_0"},
            {SurfaceFeature::PropsMap << 1U, "PROPS_MAP_1"},
            {SurfaceFeature::PropsMap << 2U, "PROPS_MAP_2"},
            {SurfaceFeature::TerrainMap, "TERRAIN_MAP"},
            {SurfaceFeature::Relief, "MAP_RELIEF"},
            {SurfaceFeature::MaterialTable, "MATERIAL_TABLE"},
            {SurfaceFeature::Dither, "DITHER"},
            {SurfaceFeature::Ripples, "RIPPLES"},
            {SurfaceFeature::ShowsFlow, "SHOWS_FLOW"},
            {SurfaceFeature::Caustics, "CAUSTICS"},
            {SurfaceFeature::Wet, "WET"},
            {SurfaceFeature::MonoSH, "MONO_SH"},
        }};
        for (const auto& [feature, define] : FeatureDefines) {
            if ((features & feature) != 0) {
                defines.emplace_back(define);
            }
        }

        shader = &_shaders.Get("piece", IsLit(style) ? "surface" : "effect", defines);
    }
    if (banded) {
        // Ribs and stripes share this shader and its value, so it is set on every call, not just
        // when the program is built. A batch has to be drawn before the other kind is asked for.
        shader->Set("banding", key.style == Style::Stripes ? 1.0F : 0.0F);
    }
    return *shader;
}

} // namespace Qel::Platform
