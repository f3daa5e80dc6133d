/*
 * Paints a shot, which is a view with its things, lamps, sun and passes, into a target with
 * OpenGL. Paint works out what is in view, draws the shadow map, gathers the pieces to draw and
 * takes a fingerprint of them; only where that differs from the kept picture's are the scene,
 * bloom and toning done again. The gathered set, the sun's view, the shadow map and the current
 * picture are members that one step leaves for the next, so the order of steps matters. EndFrame
 * then drops what is kept for a camera or target that was not painted since its last call.
 */
#include "platform/render/view_painter.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <iterator>
#include <limits>
#include <type_traits>
#include <utility>

#include <epoxy/gl.h>
#include <glm/ext/matrix_transform.hpp>

#include "base/numbers.h"
#include "platform/graphics/renderable.h"
#include "platform/graphics/scene_properties.h"
#include "platform/render/render_stats.h"
#include "platform/scene/scene_object.h"

namespace Qel::Platform {

// The length of both lamp arrays in the block. FrameFor never fills more, and entries past the
// lamps in use keep their default value, so they are the same in one frame's fingerprint as in the
// next.
constexpr std::size_t MaxPointLights = 8;

/// The block "Frame" of the shaders, where each member is explained.
struct FrameUniforms {
    Matrix4 viewProjection;
    Matrix4 inverseViewProjection;
    Matrix4 worldToShadow;
    Matrix4 worldToCaustics;
    Vector4 eye;
    Vector4 toSun;
    Vector4 sunColor;
    Vector4 skyAmbient;
    Vector4 groundAmbient;
    Vector4 zenith;
    Vector4 horizon;
    Vector4 fog;
    Vector4 detailReach;
    Vector4 wetness;
    Vector4 waterPlane;
    std::array<Vector4, 3> propsMaps;
    Vector4 terrainMap;
    Vector4 noise;
    Vector4 ripples;
    Vector4 caustics;
    Vector4 lighting;
    std::array<Vector4, MaxPointLights> pointPositions;
    std::array<Vector4, MaxPointLights> pointColors;
};
// A picture's fingerprint hashes it whole, so it may have no padding, whose bytes are not the same from frame to frame.
static_assert(sizeof(FrameUniforms) == sizeof(Matrix4) * 4 + sizeof(Vector4) * (19 + MaxPointLights * 2));

namespace {

// For pieces that hide what is behind them, in the picture and in depth-only draws alike. The
// depth they write is what the sky and the see-through pieces are tested against later.
constexpr DrawState SolidState{.testDepth = true, .writeDepth = true};

// The block holds nothing smaller than a four-part vector, so a lone number rides in the fourth
// part of a colour or position.
Vector4 Pack(const auto& xyz, float w) {
    return {xyz.x, xyz.y, xyz.z, w};
}

// Fills the members that come from the scene's global values. A group whose keyword is off is left
// at a value that SurfaceFeatures reads as off: 0 for the wetness and the water plane, -1 for the
// maps and the caustics.
void ReadSceneProperties(const MaterialValues& globals, FrameUniforms& frame) {
    using namespace ArrayMatHelper;
    using namespace ArrayMatHelper::ShaderKeywords::SceneGlobals;
    using ArrayMatHelper::ShaderProperties::SceneGlobals::WetnessParams;
    constexpr float Unlimited = 10000;
    // A floor for the distances that are divided by: a fade of 0 gives 1 / 0.001 = 1000 instead of
    // infinity.
    constexpr float ShortestFade = 0.001F;
    // The first part below 0 marks a map or the caustics as absent. Zero could not, as it is a
    // value that a map in use may have.
    constexpr Vector4 Off{-1};
    frame.detailReach = {Unlimited, Unlimited, 1};
    if (globals.HasKeyword(LimitDetailDistance)) {
        frame.detailReach = {globals.GetFloat(TerrainDetailRenderDistanceId),
                             globals.GetFloat(PropsDetailRenderDistanceId),
                             1 / std::max(globals.GetFloat(DetailFadeDistanceId), ShortestFade)};
    }
    if (globals.HasKeyword(Wetness)) {
        frame.wetness = {globals.GetFloat(WetnessAmountTerrainId), globals.GetFloat(WetnessAmountPropsId)};
        frame.ripples = {globals.GetFloat(WetnessParams[0]), globals.GetFloat(WetnessParams[1]),
                         globals.GetFloat(WetnessParams[2]), globals.GetFloat(WetnessParams[3])};
    }
    frame.caustics = Off;
    if (globals.HasKeyword(MainWaterPlaneInfluenceKeyword)) {
        const float reach = globals.GetFloat(WetnessParams[4]);
        const float level = globals.GetFloat(WetnessParams[5]);
        // With a reach of 12 and a level of 10 the third part is 1 / 2 = 0.5. Where the reach is
        // not above the level the divisor stops at 0.001, so the factor is never negative or
        // infinite.
        frame.waterPlane = {globals.GetFloat(WetnessParams[6]), reach, 1 / std::max(reach - level, ShortestFade)};
        // Without the texture the caustics stay off, while the water plane set above still makes
        // surfaces wet.
        if (globals.GetTexture(UnderwaterCausticsMapId) != nullptr) {
            frame.caustics = {globals.GetFloat(UnderwaterCausticsAmountId),
                              globals.GetFloat(UnderwaterCausticFadeDepthId), level};
            // The property holds the matrix by rows, whereas Matrix4 is indexed by column first,
            // so the values are transposed on the way: the z of row 1 goes to
            // worldToCaustics[2][1].
            for (int row = 0; row < 4; ++row) {
                const Vector4 values = globals.GetVectorElement(UnderwaterCausticsUVTransformId, row);
                const std::array<float, 4> columns{values.x, values.y, values.z, values.w};
                for (int column = 0; column < 4; ++column) {
                    frame.worldToCaustics[column][row] = columns[column];
                }
            }
        }
    }
    for (std::size_t map = 0; map < frame.propsMaps.size(); ++map) {
        frame.propsMaps[map] = globals.HasKeyword(AdditionalPropsMapsKeyword)
                                   ? globals.GetVectorElement(AdditionalPropsMapsParamsId, map)
                                   : Off;
    }
    frame.terrainMap =
        globals.HasKeyword(AdditionalTerrainMapKeyword) ? globals.GetVector(AdditionalTerrainMapParamsId) : Off;
    frame.noise = {globals.GetFloat(NoiseUVScaleId), globals.GetFloat(NoiseIncrementId)};
    frame.lighting = {globals.HasKeyword(MonoSHKeyword) ? 1.0F : 0.0F};
}

/// What the scene's settings switch on in the lit surfaces' programs, by their values in the frame, of what the
/// quality draws.
unsigned SurfaceFeatures(const MaterialValues& globals, const FrameUniforms& frame, const RenderQuality& quality) {
    using namespace ArrayMatHelper;
    using namespace ArrayMatHelper::ShaderKeywords::SceneGlobals;
    // A property set to the black texture counts as unset, so no feature is switched on for it.
    // Black is also what BindSceneTextures binds where a texture is not found.
    const auto painted = [&](PropertyId id) {
        const std::string* texture = globals.GetTexture(id);
        return texture != nullptr && *texture != BlackTexture;
    };
    unsigned features = 0;
    for (std::size_t map = 0; map < frame.propsMaps.size(); ++map) {
        if (frame.propsMaps[map].x >= 0) {
            // The maps take neighbouring bits, map 2 lying two bits above map 0. BindSceneTextures
            // shifts in the same way, so the two must change together.
            features |= SurfaceFeature::PropsMap << map;
        }
    }
    if (frame.terrainMap.x >= 0) {
        features |= SurfaceFeature::TerrainMap;
    }
    // Relief and the material table belong to the painted maps, so without a map neither is
    // switched on.
    if ((features & (SurfaceFeature::PropsMaps | SurfaceFeature::TerrainMap)) != 0) {
        if (globals.HasKeyword(AdditionalDerivativesMapsKeyword) && quality.mapRelief) {
            features |= SurfaceFeature::Relief;
        }
        if (painted(MaterialIdConversionTableId)) {
            features |= SurfaceFeature::MaterialTable;
        }
    }
    if (painted(DitherNoiseMapId)) {
        features |= SurfaceFeature::Dither;
    }
    if (globals.HasKeyword(Wetness) && globals.HasKeyword(WetnessFlowmapKeyword) && painted(WetnessDerivativeMapId)) {
        // One or the other, never both: PictureContents takes Ripples as moving with the clock but
        // not ShowsFlow, so a scene that shows the flow can still have its picture kept.
        features |= globals.HasKeyword(DebugWaterFlowKeyword) ? SurfaceFeature::ShowsFlow : SurfaceFeature::Ripples;
    }
    if (frame.caustics.x >= 0) {
        features |= SurfaceFeature::Caustics;
    }
    // Dry surfaces are spared working out how wet they are, and all of them the sun's side of light baked otherwise.
    if (frame.wetness.x != 0 || frame.wetness.y != 0 || frame.waterPlane.x != 0) {
        features |= SurfaceFeature::Wet;
    }
    if (frame.lighting.x != 0) {
        features |= SurfaceFeature::MonoSH;
    }
    return features;
}

// Rounds up and stops at one pixel, so that halving again and again cannot end in an empty target:
// a side of 5 at 0.5 is 2.5 and becomes 3, and a side of 1 stays 1.
PixelSize Scaled(PixelSize size, float factor) {
    const auto scale = [&](int side) {
        return std::max(static_cast<int>(std::ceil(static_cast<float>(side) * factor)), 1);
    };
    return {scale(size.width), scale(size.height)};
}

/// The layout of a picture of that size, as its pieces are drawn into it before it is smoothed.
TextureLayout SceneLayout(PixelSize size) {
    // Half floats keep light brighter than 1 until Develop tones it, which the bloom's threshold
    // of 1.3 depends on.
    return {.size = size, .format = PixelFormat::Rgba16F, .hasDepth = true};
}

// Places the shadow map's square ahead of the eye, in the sun's own axes: x and y across the
// light, z along it. With a shadow distance of 100 and a reach of 1 the radius is 60 m, the centre
// lies 40.2 m ahead, and a map of 2048 has texels of 120 / 2048, about 0.059 m.
SunPlacement PlaceSun(const Shot& shot) {
    const float radius = shot.atmosphere.shadowDistance * shot.quality.shadowReach * 0.6F;
    const int side = shot.quality.shadowMapSize;
    const float texel = 2 * radius / static_cast<float>(side);
    const Vector3 centre = Inverse(shot.sun.rotation) * (shot.view.position + shot.view.Forward() * radius * 0.67F);
    // The centre is kept in whole texels. As the camera moves, the map then samples the same
    // points of the world, so shadow edges do not crawl, and a kept map can be shifted by whole
    // texels to fit a new centre.
    return {{SaturatingCast(std::round(centre.x / texel)), SaturatingCast(std::round(centre.y / texel))},
            centre.z,
            radius,
            texel,
            side};
}

/// The sun's view at `at`, wider by `margin` texels on each side, and along the light as it would be at `depth`,
/// `reach` metres longer each way.
Viewpoint SunView(const Shot& shot, const SunPlacement& at, int margin, float depth, float reach) {
    // The view begins this much nearer the sun than the radius, so that tall or distant casters up
    // the light are still in it.
    constexpr float CasterReach = 200;
    // The size in metres grows along with the pixels, so a texel stays as large as without the
    // margin: at a radius of 60 and a side of 2048, a margin of 96 gives 131.25 m over 2240
    // pixels, again about 0.059 m each.
    const auto side = static_cast<float>(at.side + 2 * margin);
    const Vector3 centre{static_cast<float>(at.centre.x) * at.texel, static_cast<float>(at.centre.y) * at.texel,
                         depth - at.radius - CasterReach - reach};
    // Along the light the view ends at depth + 2 * radius + reach. With a depth of 0, a radius of
    // 60 and a reach of 0 it runs from -260 to 120.
    const Lens lens{.nearClip = 0,
                    .farClip = at.radius * 3 + CasterReach + reach * 2,
                    .orthographicSize = at.radius + static_cast<float>(margin) * at.texel};
    return {shot.sun.rotation * centre, shot.sun.rotation, lens, {side, side}};
}

/// A fingerprint of bytes; 0 is never one.
class Hasher {
public:
    // Bytes that fill no whole stride are taken word by word, the last word filled up with zeros.
    // Of 70 bytes, 64 go through the lanes in two strides and the other 6 make one word.
    void Mix(std::span<const std::byte> bytes) {
        // The pieces of a picture run to megabytes: their words go round lanes of their own, whose multiplications do
        // not wait for each other, and the lanes are mixed in at the end.
        constexpr std::size_t Lanes = 4;
        constexpr std::size_t Stride = Lanes * sizeof(std::uint64_t);
        std::size_t at = 0;
        if (bytes.size() >= Stride) {
            // The lanes start from four values made from the hash so far, so what was mixed before
            // still counts and equal words in different lanes do not run alike.
            std::array<std::uint64_t, Lanes> lanes{_hash, ~_hash, _hash ^ Multiplier, _hash + Multiplier};
            for (; at + Stride <= bytes.size(); at += Stride) {
                std::array<std::uint64_t, Lanes> words{};
                // Copied rather than read in place, since the bytes need not be aligned for a
                // 64-bit word.
                std::memcpy(words.data(), bytes.data() + at, Stride);
                for (std::size_t lane = 0; lane < Lanes; ++lane) {
                    lanes[lane] = Step(lanes[lane], words[lane]);
                }
            }
            for (const std::uint64_t lane : lanes) {
                _hash = Step(_hash, lane);
            }
        }
        for (; at < bytes.size(); at += sizeof(std::uint64_t)) {
            std::uint64_t word = 0;
            std::memcpy(&word, bytes.data() + at, std::min(sizeof word, bytes.size() - at));
            _hash = Step(_hash, word);
        }
    }
    // Hashes the object's bytes as they lie, so a type with padding must not be given. A span of
    // bytes goes to the overload above; any other span has to pass through as_bytes first, or its
    // pointer and length would be hashed instead of what it points to.
    template <typename T>
        requires std::is_trivially_copyable_v<T>
    void Mix(const T& value) {
        Mix(std::as_bytes(std::span(&value, 1)));
    }
    // Setting the lowest bit keeps the result from being 0, which callers use for contents that
    // are unknown or not to be kept.
    std::uint64_t Value() const { return _hash | 1U; }

private:
    static constexpr std::uint64_t Multiplier = 0xBF58476D1CE4E5B9ULL;

    // Multiplying carries a change only towards the higher bits, so the shift brings the high bits
    // down again for the next word to meet.
    static std::uint64_t Step(std::uint64_t hash, std::uint64_t word) {
        hash = (hash ^ word) * Multiplier;
        return hash ^ (hash >> 31U);
    }

    // The start must not be 0: from there, words of zero would leave the hash at 0 however many
    // came.
    std::uint64_t _hash = 0x9E3779B97F4A7C15ULL;
};

// Mixes in how the pieces are divided into draws. The looks are left out where only depth is
// drawn, since style and texture do not change it.
void MixBatches(Hasher& hash, const std::vector<PieceBatch>& batches, bool withLooks) {
    for (const PieceBatch& batch : batches) {
        hash.Mix(std::array<std::size_t, 4>{static_cast<std::size_t>(batch.key.primitive),
                                            static_cast<std::size_t>(batch.key.form), batch.first, batch.count});
        if (withLooks) {
            // The text of the texture's name is hashed, because the bytes of a string_view are
            // just a pointer and a length.
            hash.Mix(std::array<std::size_t, 3>{static_cast<std::size_t>(batch.key.style),
                                                batch.key.dissolves ? 1U : 0U,
                                                std::hash<std::string_view>{}(batch.key.texture)});
        }
    }
}

/// Tells apart what two sets of pieces seen from two views would draw.
std::uint64_t Fingerprint(const Viewpoint& view, const DrawSet& set) {
    Hasher hash;
    hash.Mix(view.ViewProjection());
    hash.Mix(view.pixels);
    // Shadows are drawn from the solid batches alone, so the see-through ones are not asked about.
    MixBatches(hash, set.Solid(), false);
    hash.Mix(std::as_bytes(std::span(set.Pieces())));
    return hash.Value();
}

/// Tells apart the depths that two sets of pieces seen from two views would draw, whatever their looks.
std::uint64_t ShapesFingerprint(const Viewpoint& view, const DrawSet& set) {
    Hasher hash;
    hash.Mix(view.ViewProjection());
    hash.Mix(view.pixels);
    MixBatches(hash, set.Solid(), false);
    for (const Piece& piece : set.Pieces()) {
        // The look is left out, so that a thing which merely changes colour does not have the kept
        // still shadows drawn again.
        hash.Mix(piece.shape);
    }
    return hash.Value();
}

/// Whether pieces of the batches move with the clock, which the shaders read.
bool FollowsTime(const std::vector<PieceBatch>& batches) {
    return std::ranges::any_of(batches, [](const PieceBatch& batch) {
        return batch.key.style == Style::Beam || batch.key.style == Style::Shield;
    });
}

// Such a piece shows a texture found by name, whose pixels may change while the batch stays the
// same. PictureContents therefore gives no fingerprint when one is in the set.
bool ShowsCameraPicture(const std::vector<PieceBatch>& batches) {
    return std::ranges::any_of(batches, [](const PieceBatch& batch) { return batch.key.style == Style::Picture; });
}

/// The pixels of a picture of this size from the view where the things on these layers may show.
glm::ivec4 AreaOf(std::span<const Renderable* const> things, std::span<const Bounds> thingBounds, LayerMask layers,
                  const Viewpoint& view, PixelSize size) {
    const Vector2 pixels{static_cast<float>(size.width), static_cast<float>(size.height)};
    // The area starts inside out. Where nothing is on the layers, a picture of 800 by 600 gives a
    // start of 799, 599 and an end of 1, 1, and the size is cut to 0 below.
    Vector2 low = pixels;
    Vector2 high;
    for (std::size_t i = 0; i < things.size(); ++i) {
        if (!layers.Contains(things[i]->Object().Layer())) {
            continue;
        }
        const Bounds& bounds = thingBounds[i];
        // The three bits of the number choose the signs: corner 5, binary 101, is at +x, -y, +z.
        for (int corner = 0; corner < 8; ++corner) {
            const Vector3 sign{corner & 1 ? 1.0F : -1.0F, corner & 2 ? 1.0F : -1.0F, corner & 4 ? 1.0F : -1.0F};
            const Vector3 point = view.WorldToViewport(bounds.center + Scale(bounds.extents, sign));
            // A corner at or behind the eye may lie anywhere on the picture.
            if (view.lens.orthographicSize == 0 && point.z < view.lens.nearClip) {
                return {0, 0, size.width, size.height};
            }
            low = Min(low, Scale(point.XY(), pixels));
            high = Max(high, Scale(point.XY(), pixels));
        }
    }
    // A pixel more on each side, for the edges that rasterising rounds outwards.
    const glm::ivec2 from{std::max(FloorToInt(low.x) - 1, 0), std::max(FloorToInt(low.y) - 1, 0)};
    const glm::ivec2 to{std::min(CeilToInt(high.x) + 1, size.width), std::min(CeilToInt(high.y) + 1, size.height)};
    return {from.x, from.y, std::max(to.x - from.x, 0), std::max(to.y - from.y, 0)};
}

/// Of areas laid out as those of `DrawScreen`, where one of no size is none.
glm::ivec4 Intersection(glm::ivec4 a, glm::ivec4 b) {
    // An area is x, y, width, height. Of (0, 0, 10, 10) and (6, 4, 10, 10) this leaves (6, 4, 4,
    // 6); areas that do not meet give a size of 0, never a negative one.
    const glm::ivec2 from = glm::max(glm::ivec2(a.x, a.y), glm::ivec2(b.x, b.y));
    const glm::ivec2 to = glm::min(glm::ivec2(a.x + a.z, a.y + a.w), glm::ivec2(b.x + b.z, b.y + b.w));
    return {from.x, from.y, std::max(to.x - from.x, 0), std::max(to.y - from.y, 0)};
}

// The smallest rectangle around both, with whatever lies between them: (0, 0, 2, 2) and (8, 0, 2,
// 2) give (0, 0, 10, 2). An empty area is passed over, so that its position does not stretch the
// result.
glm::ivec4 Union(glm::ivec4 a, glm::ivec4 b) {
    if (a.z <= 0 || a.w <= 0) {
        return b;
    }
    if (b.z <= 0 || b.w <= 0) {
        return a;
    }
    const glm::ivec2 from = glm::min(glm::ivec2(a.x, a.y), glm::ivec2(b.x, b.y));
    const glm::ivec2 to = glm::max(glm::ivec2(a.x + a.z, a.y + a.w), glm::ivec2(b.x + b.z, b.y + b.w));
    return {from.x, from.y, to.x - from.x, to.y - from.y};
}

// A line is a flat strip turned to the eye. Its width runs at right angles both to the line and to
// the direction from the eye to its middle, so it is not seen edge on.
void AddDebugLine(DrawSet& set, const DebugLines::Line& line) {
    constexpr float Width = 0.06F;
    Material ink;
    ink.SetStyle(Style::Flat);
    const Vector3 middle = (line.from + line.to) / 2;
    Piece piece{.look = {.color = ToLinear(line.color)}};
    piece.shape.Place(Normalized(Cross(line.to - line.from, middle - set.View().position)) * Width, {},
                      line.to - line.from, middle);
    // Bounds take half sizes, which must not be negative: a line from (0, 0, 0) to (2, -4, 0) has
    // its middle at (1, -2, 0) and extents of (1, 2, 0).
    if (set.Enter({middle, Abs(line.to - middle)})) {
        set.Add(Primitive::Patch, ink, piece);
    }
}

void AddDebugSolid(DrawSet& set, const DebugLines::Solid& solid) {
    Material ink;
    ink.SetStyle(Style::Flat);
    Piece piece{.look = {.color = ToLinear(solid.color)}};
    piece.shape.Place(Vector3::Right * solid.size.x, Vector3::Up * solid.size.y, Vector3::Forward * solid.size.z,
                      solid.center);
    // Place takes the whole size of the solid, the bounds half of it.
    if (set.Enter({solid.center, solid.size / 2})) {
        set.Add(solid.shape == DebugLines::SolidShape::Box ? Primitive::Box : Primitive::Sphere, ink, piece);
    }
}

} // namespace

// Needs a current OpenGL context, as the limits are asked for here. The block for the shield spots
// gets its full length once and is not resized.
ViewPainter::ViewPainter(ShaderLibrary& shaders, const MaterialValues& globals, TextureFinder findTexture)
    : _shaders(shaders), _globals(globals), _findTexture(std::move(findTexture)), _pieces(shaders),
      _frameUniforms(GL_UNIFORM_BUFFER), _shieldSpots(GL_UNIFORM_BUFFER),
      _shieldSpotsBlock(DrawSet::MaxSpottedShields * DrawSet::ShieldSpotsStride) {
    GLint depthSamples = 1;
    glGetIntegerv(GL_MAX_COLOR_TEXTURE_SAMPLES, &_maxSamples);
    glGetIntegerv(GL_MAX_DEPTH_TEXTURE_SAMPLES, &depthSamples);
    // The canvas has colour and depth with one number of samples, so the lower of the two limits
    // holds for both.
    _maxSamples = std::min(_maxSamples, depthSamples);
}

// The queries are bare OpenGL names that nothing else frees, so the context must still be current
// here. A name of 0, where no sky was ever drawn, is ignored by OpenGL.
ViewPainter::~ViewPainter() {
    for (const auto& [destination, kept] : _kept) {
        glDeleteQueries(1, &kept.skyQuery);
    }
}

// Returns whether the picture was painted anew. Where it was not, the destination is left alone
// unless showsKept is set and it holds other contents. The helpers and the passes read the shot
// through _shot, so it must stay alive and unchanged until the call returns.
bool ViewPainter::Paint(const Shot& shot, const RenderTarget& destination, bool showsKept) {
    _shot = &shot;
    const PixelSize size = Scaled(destination.Size(), shot.quality.renderScale);
    // The window's target is made anew in each frame, so a camera's picture is kept by the camera.
    Kept& kept = _kept[shot.camera != nullptr ? static_cast<const void*>(shot.camera) : &destination];
    kept.used = true;
    // _bounds, _inView and _never run parallel to the shot's things, index by index. They are
    // filled once here, before PaintShadows, because the gathers that follow look things up in
    // them by position.
    _bounds.clear();
    std::ranges::transform(shot.things, std::back_inserter(_bounds), &Renderable::WorldBounds);
    // The shadows, the picture and the outline each ask which things the view takes in.
    _shownSides = shot.view.Sides();
    _inView.clear();
    for (std::size_t i = 0; i < shot.things.size(); ++i) {
        _inView.push_back(shot.layers.Contains(shot.things[i]->Object().Layer()) && _shownSides.Touches(_bounds[i]));
    }
    // Stays empty where the quality does not keep still shadows. PaintShadows then finds nothing
    // that never moves, and Gather is not asked to tell still casters from moving ones.
    _never.clear();
    if (shot.quality.keepsStillShadows) {
        std::ranges::transform(shot.things, std::back_inserter(_never),
                               [](const Renderable* thing) { return thing->Object().IsStatic(); });
    }
    // Shadows come first: they refill the shared set, which the next line gathers anew for the
    // picture, and they leave the sun's view and the shadow map that the fingerprint and the
    // shaders need.
    PaintShadows(kept);
    Gather(_shot->view, DrawSet::Purpose::Picture, _shot->layers);
    // Where nothing in view has changed, the picture of the last frame is shown again.
    const std::uint64_t contents = PictureContents(kept, size);
    const bool same =
        contents != 0 && contents == kept.contents && kept.picture &&
        std::ranges::all_of(_shot->passes, [&](const RenderPass* pass) { return pass->DrawsAsBefore(*this); });
    if (!same) {
        // Toning takes the picture to the destination's size, unless its edges are smoothed after it. A picture that
        // has stood still since the last frame is kept, to be shown again while it stays so; one that changes would
        // not be, so it is finished in the destination itself, which spares copying it.
        const PixelSize finishedSize = Smooths() ? size : destination.Size();
        // A picture that stands still with fingerprint A is painted directly in the first frame,
        // painted into the kept target in the second, where it equals the last one painted, and
        // merely shown again from the third on.
        const bool keeps = contents != 0 && contents == kept.painted;
        const bool direct = !keeps && finishedSize == destination.Size();
        // Cleared until a kept picture is finished. After a direct paint it stays 0, so the next
        // frame cannot take a picture that was not kept for one that was.
        kept.contents = 0;
        kept.painted = contents;
        _picture = &Temporary("Scene", SceneLayout(size));
        RunPasses(PassStage::BeforeScene);
        PaintScene(size, kept);
        RunPasses(PassStage::BeforePostProcessing);
        if (direct) {
            // The picture went straight to the destination, so an older kept one is out of date
            // and its memory is let go.
            kept.picture.reset();
            Develop(destination);
            destination.SetContents(contents);
            return true;
        }
        Develop(Finished(kept, finishedSize));
        kept.contents = contents;
    }
    // A camera's texture holds its picture still.
    if (!same || (showsKept && destination.Contents() != contents)) {
        DrawScreen(Filter("copy", *kept.picture), destination, Blending::Replace);
        destination.SetContents(contents);
    }
    return !same;
}

void ViewPainter::EndFrame() {
    _targets.EndFrame();
    for (auto at = _kept.begin(); at != _kept.end();) {
        // Reads the mark and clears it for the next frame, so an entry lasts only as long as it is
        // painted between one call and the next.
        if (std::exchange(at->second.used, false)) {
            ++at;
        } else {
            glDeleteQueries(1, &at->second.skyQuery);
            at = _kept.erase(at);
        }
    }
}

// Sums up all that the picture depends on, or gives 0 where that cannot be told. It expects the
// set gathered for the picture, and the sun's view and shadow map of this frame.
std::uint64_t ViewPainter::PictureContents(Kept& kept, PixelSize size) const {
    if (ShowsCameraPicture(_set.Solid()) || ShowsCameraPicture(_set.SeeThrough())) {
        return 0;
    }
    Hasher hash;
    FrameUniforms frame = FrameFor(_shot->view);
    if (kept.skyAsked) {
        // The query was made when this picture was last painted, and its result is read once.
        // Reading waits for the graphics card if need be. Starting from 1 means that without an
        // answer the sky counts as showing.
        GLuint samples = 1;
        glGetQueryObjectuiv(kept.skyQuery, GL_QUERY_RESULT, &samples);
        kept.skyShowed = samples != 0;
        kept.skyAsked = false;
    }
    // Running water and the light under it move with the clock.
    const bool surfacesMove =
        (SurfaceFeatures(_globals, frame, _shot->quality) & (SurfaceFeature::Ripples | SurfaceFeature::Caustics)) != 0;
    if (!(_shot->drawsSky && kept.skyShowed) && !FollowsTime(_set.Solid()) && !FollowsTime(_set.SeeThrough()) &&
        !surfacesMove) {
        // The clock is in the frame's values and would make each frame differ. Where nothing
        // visible moves with it, it is taken out of the fingerprint, though not out of what the
        // shaders get.
        frame.eye.w = 0;
    }
    hash.Mix(frame);
    // The map's own fingerprint stands for its pixels, so a caster outside the view still changes
    // the picture when its shadow does.
    hash.Mix(_shadowMap != nullptr ? _shadowMap->Contents() : 0);
    hash.Mix(size);
    const Atmosphere& air = _shot->atmosphere;
    // Bloom and toning take these values directly, so the frame's block does not cover them.
    hash.Mix(std::array{air.exposure, air.bloom, air.vignette, air.saturation});
    const RenderQuality& quality = _shot->quality;
    // All are turned into floats so that the array is of one type and has no padding between its
    // members.
    hash.Mix(std::array{quality.renderScale, static_cast<float>(quality.samples),
                        static_cast<float>(quality.shadowTaps), quality.shadowReach,
                        static_cast<float>(quality.pointLights), static_cast<float>(quality.bloomDivisor),
                        quality.occlusion ? 1.0F : 0.0F, quality.bloom ? 1.0F : 0.0F, quality.smoothing ? 1.0F : 0.0F,
                        quality.mapRelief ? 1.0F : 0.0F, _shot->drawsSky ? 1.0F : 0.0F});
    // This covers which passes there are and in what order, by their addresses. Whether one of
    // them would draw something else is asked of the pass itself, through DrawsAsBefore.
    hash.Mix(std::as_bytes(std::span(_shot->passes)));
    // Passes may draw chosen layers through DrawLayers, so a thing that changes its layer changes
    // the picture even if its pieces stay the same.
    for (const Renderable* thing : _shot->things) {
        hash.Mix(thing->Object().Layer());
    }
    MixBatches(hash, _set.Solid(), true);
    MixBatches(hash, _set.SeeThrough(), true);
    hash.Mix(std::as_bytes(std::span(_set.Pieces())));
    hash.Mix(std::as_bytes(_set.ShieldSpots()));
    return hash.Value();
}

// The target is replaced when the size changes, so a reference from an earlier call must not be
// held on to.
const RenderTarget& ViewPainter::Finished(Kept& kept, PixelSize size) {
    const TextureLayout layout{size};
    if (!kept.picture || kept.picture->Layout() != layout) {
        kept.picture = std::make_unique<RenderTarget>(layout);
    }
    return *kept.picture;
}

void ViewPainter::PaintShadows(Kept& kept) {
    const SunPlacement at = PlaceSun(*_shot);
    // Set even where no shadows are drawn, because FrameFor reads it for each view.
    _sunView = SunView(*_shot, at, 0, at.depth, 0);
    // Null means that there are no shadows: PaintBatches then chooses shaders without them and the
    // fingerprint takes 0 for the map.
    _shadowMap = nullptr;
    if (_shot->quality.shadowTaps == 0 || _shot->sun.shadowStrength <= 0) {
        kept.still = {};
        return;
    }
    const int side = _shot->quality.shadowMapSize;
    _shadowMap = &Temporary("Shadows", {.size = {side, side}, .format = PixelFormat::None, .hasDepth = true});
    _shadowMap->DepthTexture().Bind(0);
    // Makes the shaders' lookups return the outcome of comparing depths instead of the depth
    // itself. It is set each time, as the target may be a new one.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    // The height down to which ShadowMayShow follows shadows, so it must be known before the
    // gathering below. With nothing in view it stays at the largest float, and shadows are given
    // no length at all.
    _lowestShown = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i < _shot->things.size(); ++i) {
        if (_inView[i]) {
            _lowestShown = std::min(_lowestShown, _bounds[i].Min().y);
        }
    }
    if (std::ranges::find(_never, true) != _never.end()) {
        PaintOverStillShadows(kept.still, at);
        return;
    }
    kept.still = {};
    Gather(_sunView, DrawSet::Purpose::Shadows, _shot->layers);
    // Where neither the sun's view nor what casts shadows has moved, the map already holds them.
    const std::uint64_t contents = Fingerprint(_sunView, _set);
    if (_shadowMap->Contents() == contents) {
        return;
    }
    _shadowMap->SetContents(contents);
    _shadowMap->Clear();
    DrawShadowCasters(_sunView);
}

// Draws the shadows in two layers. The depth of what never moves is kept from a view wider than
// needed, and copied in at an offset that follows the camera; what moves is then drawn over it.
// The still things are drawn again only when that view no longer serves or their shapes change.
void ViewPainter::PaintOverStillShadows(StillShadows& still, const SunPlacement& at) {
    // Some 18 m at the low quality's reach, which the eye's view of the sun leaves every two or three seconds of a
    // fight.
    constexpr int Margin = 96;
    // The camera may drift this far along the light before the kept view is made anew, so both
    // views are made longer by as much at each end.
    const float reach = at.radius;
    const auto side = static_cast<float>(at.side + 2 * Margin);
    const glm::ivec2 moved = at.centre - still.centre;
    // The kept depth fits only at the same light, map size and texel, and while the new square
    // lies inside the kept one: a move of (96, -40) texels still serves, one of (97, 0) does not.
    const bool serves = still.contents != 0 && still.view.rotation == _shot->sun.rotation &&
                        still.view.pixels.x == side && still.texel == at.texel && std::abs(moved.x) <= Margin &&
                        std::abs(moved.y) <= Margin && std::abs(at.depth - still.depth) <= reach;
    if (!serves) {
        // The frame's own view below gets the same depth and reach. Both then have the same near
        // and far planes, so that a copied depth means the same distance in either map.
        still.view = SunView(*_shot, at, Margin, at.depth, reach);
        still.centre = at.centre;
        still.depth = at.depth;
        still.texel = at.texel;
        // No fingerprint is 0, so the comparison below is sure to fail and the depth is drawn
        // anew.
        still.contents = 0;
    }
    Gather(still.view, DrawSet::Purpose::Shadows, _shot->layers, Casters::Still);
    const std::uint64_t stillContents = ShapesFingerprint(still.view, _set);
    if (stillContents != still.contents) {
        still.contents = stillContents;
        const TextureLayout layout{
            .size = {at.side + 2 * Margin, at.side + 2 * Margin}, .format = PixelFormat::None, .hasDepth = true};
        if (_set.Solid().empty()) {
            // The contents stay noted although no map is kept, so an empty view is not worked on
            // again in the next frame.
            still.map.reset();
        } else {
            if (!still.map || still.map->Layout() != layout) {
                still.map = std::make_unique<RenderTarget>(layout);
            }
            still.map->Clear();
            DrawShadowCasters(still.view);
        }
    }

    // What moves is drawn from the frame's own view across the light, and along it as the kept depth was.
    _sunView = SunView(*_shot, at, 0, still.depth, reach);
    Gather(_sunView, DrawSet::Purpose::Shadows, _shot->layers, Casters::Moving);
    Hasher hash;
    hash.Mix(still.contents);
    // The sun's view is part of this fingerprint, so a shift of the kept depth counts as a change
    // even when no caster has moved.
    hash.Mix(Fingerprint(_sunView, _set));
    const std::uint64_t contents = hash.Value();
    if (_shadowMap->Contents() == contents) {
        return;
    }
    _shadowMap->SetContents(contents);
    // Where nothing that never moves is in the sun's view, there is no depth kept.
    if (still.map) {
        // With the centre where it was, copying starts at texel (96, 96), past the margin; after a
        // move of (10, -5) it starts at (106, 91). The check above keeps the start between 0 and
        // 192, so the copied square stays inside the kept map. Bind then makes the frame's map the
        // target for the moving casters.
        still.map->CopyDepthInto(*_shadowMap, glm::ivec2{Margin} + at.centre - still.centre);
        _shadowMap->Bind();
    } else {
        _shadowMap->Clear();
    }
    DrawShadowCasters(_sunView);
}

// Draws the set as last gathered into whichever target is bound, so the caller gathers, and clears
// or fills the map, beforehand.
void ViewPainter::DrawShadowCasters(const Viewpoint& view) {
    SetView(view);
    _pieces.Load(_set);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the depths away from the light, more on steep surfaces, so that rounding does not
    // make a lit surface shade itself. It is switched off again, or the picture's own depths would
    // be shifted too.
    glPolygonOffset(1.5F, 64);
    DrawSolid(_shaders.Get("piece", "depth", {"DEPTH_ONLY"}));
    glDisable(GL_POLYGON_OFFSET_FILL);
}

// Solid pieces come first, then their occlusion, the sky behind them, and last the see-through
// pieces, which blend with all that. Occlusion any later would darken the sky and the see-through
// pieces as well.
void ViewPainter::PaintScene(PixelSize size, Kept& kept) {
    TextureLayout layout = SceneLayout(size);
    _picture = &Temporary("Scene", layout);
    // With more than one sample the canvas is a target apart from the picture and has to be
    // resolved into it. Otherwise both requests name the same target, and resolving does nothing.
    layout.samples = std::min(_shot->quality.samples, _maxSamples);
    const RenderTarget& canvas = Temporary("Scene", layout);
    const auto resolve = [&] {
        if (&canvas != _picture) {
            canvas.ResolveInto(*_picture);
        }
    };

    canvas.Clear();
    SetView(_shot->view);
    _pieces.Load(_set);
    PaintBatches(_set.Solid(), SolidState);
    if (_shot->quality.occlusion && _shot->view.lens.orthographicSize == 0) {
        // Occlusion reads the picture's depth, which a multisampled canvas has not handed over
        // yet.
        resolve();
        PaintOcclusion(canvas);
    }
    if (_shot->drawsSky) {
        if (kept.skyQuery == 0) {
            glGenQueries(1, &kept.skyQuery);
        }
        // Notes whether any of the sky is visible. The answer is read at the next paint of this
        // picture, in PictureContents, where a sky that is hidden does not keep the picture from
        // standing still.
        glBeginQuery(GL_ANY_SAMPLES_PASSED, kept.skyQuery);
        PaintSky();
        glEndQuery(GL_ANY_SAMPLES_PASSED);
        kept.skyAsked = true;
    }
    LoadShieldSpots();
    // Depth is tested but not written: solid pieces hide these, while they do not cut holes in
    // each other.
    PaintBatches(_set.SeeThrough(), {.blending = Blending::Premultiplied, .testDepth = true});
    resolve();
}

void ViewPainter::LoadShieldSpots() {
    const std::span<const Vector4> spots = _set.ShieldSpots();
    std::ranges::copy(spots, _shieldSpotsBlock.begin());
    // The rest of the block is cleared, so that spots of an earlier frame do not linger there, and
    // the upload has the same size whatever the number of spots.
    std::fill(_shieldSpotsBlock.begin() + static_cast<std::ptrdiff_t>(spots.size()), _shieldSpotsBlock.end(),
              Vector4{});
    _shieldSpots.Upload<Vector4>(_shieldSpotsBlock);
    glBindBufferBase(GL_UNIFORM_BUFFER, 1, _shieldSpots.Name());
}

// Expects SetView and Load to have been called for the set, since the shader variants follow the
// surface features that SetView works out.
void ViewPainter::PaintBatches(const std::vector<PieceBatch>& batches, const DrawState& state) {
    state.Apply();
    for (const PieceBatch& batch : batches) {
        const bool shadowed = _shadowMap != nullptr && IsLit(batch.key.style);
        Shader& shader = _pieces.ShaderFor(batch.key, shadowed ? _shot->quality.shadowTaps : 0,
                                           IsLit(batch.key.style) && _shot->quality.pointLights > 0, _surfaceFeatures);
        shader.Use();
        BindSceneTextures(shader, PiecePainter::FeaturesOf(batch.key, _surfaceFeatures));
        if (shadowed) {
            shader.Set("shadowMap", _shadowMap->DepthTexture());
        } else if (batch.key.style == Style::Picture) {
            const Texture* picture = _findTexture(std::string(batch.key.texture));
            if (picture == nullptr) {
                // Without its picture the piece is left out, rather than drawn with a texture that
                // was bound for something else.
                continue;
            }
            shader.Set("picture", *picture);
        }
        Draw(batch);
    }
}

// Binds a texture where its feature is on. The features have to be those the shader was chosen
// with, or a sampler in use would be left without its texture.
void ViewPainter::BindSceneTextures(Shader& shader, unsigned features) const {
    using namespace ArrayMatHelper;
    if (features == 0) {
        return;
    }
    const auto bind = [&](const char* sampler, PropertyId id) {
        const std::string* path = _globals.GetTexture(id);
        const Texture* texture = path != nullptr ? _findTexture(*path) : nullptr;
        // A texture that is missing reads as black, never as what another draw left bound.
        if (texture == nullptr) {
            texture = _findTexture(BlackTexture);
        }
        shader.Set(sampler, *texture);
    };
    if ((features & SurfaceFeature::PropsMaps) != 0) {
        constexpr std::array<std::array<const char*, 2>, 3> Samplers{
            {{"propsMap0", "propsRelief0"}, {"propsMap1", "propsRelief1"}, {"propsMap2", "propsRelief2"}}};
        for (std::size_t map = 0; map < Samplers.size(); ++map) {
            if ((features & (SurfaceFeature::PropsMap << map)) == 0) {
                continue;
            }
            bind(Samplers[map][0], AdditionalPropsMapsIds[map]);
            // A map's relief goes with the map itself, so one that is switched off binds neither.
            if ((features & SurfaceFeature::Relief) != 0) {
                bind(Samplers[map][1], AdditionalPropsNormalMapsIds[map]);
            }
        }
    }
    if ((features & SurfaceFeature::TerrainMap) != 0) {
        bind("terrainPaint", AdditionalTerrainMapsIds[0]);
        if ((features & SurfaceFeature::Relief) != 0) {
            bind("terrainRelief", AdditionalTerrainNormalMapsIds[0]);
        }
    }
    if ((features & SurfaceFeature::MaterialTable) != 0) {
        bind("materialTable", MaterialIdConversionTableId);
    }
    if ((features & SurfaceFeature::Dither) != 0) {
        bind("ditherNoise", DitherNoiseMapId);
    }
    if ((features & (SurfaceFeature::Ripples | SurfaceFeature::ShowsFlow)) != 0) {
        bind("rippleMap", WetnessDerivativeMapId);
        bind("flowMap", WetnessFlowMapId);
    }
    if ((features & SurfaceFeature::Caustics) != 0) {
        bind("causticsMap", UnderwaterCausticsMapId);
    }
}

void ViewPainter::PaintSky() {
    _shaders.ForScreen("sky").Use();
    // The sky falls only where no solid piece is nearer. It writes no depth, which leaves the
    // see-through pieces to be tested against the solid ones alone.
    DrawState{.testDepth = true}.Apply();
    CoverTarget();
}

void ViewPainter::PaintOcclusion(const RenderTarget& canvas) {
    const Viewpoint& view = _shot->view;
    const Vector2 slope = view.HalfSizeAt(1);
    // Measured at half the width and height, a quarter of the pixels, as it is costly. A side of
    // odd length is rounded up.
    const RenderTarget& occlusion = Temporary("Occlusion", {Scaled(canvas.Size(), 0.5F), PixelFormat::R8});
    Shader& measure = _shaders.ForScreen("occlusion");
    measure.Set("depth", _picture->DepthTexture())
        .Set("lens", {slope.x, slope.y, view.lens.nearClip, view.lens.farClip});
    DrawScreen(measure, occlusion, Blending::Replace);
    // Multiplying darkens the colours already there. The canvas is left bound, which PaintSky
    // relies on, as it binds no target itself.
    DrawScreen(Filter("occlusion_apply", occlusion), canvas, Blending::Multiply);
}

const RenderTarget& ViewPainter::PaintBloom() {
    constexpr float Threshold = 1.3F;
    constexpr int SmallestSide = 12;
    std::vector<const RenderTarget*> levels;
    PixelSize size = Scaled(_picture->Size(), 1 / static_cast<float>(_shot->quality.bloomDivisor));
    // At least one level is made however small the picture is, so the first level below exists.
    // From 1920 by 1080 with a divisor of 2 the levels run 960 by 540, 480 by 270, 240 by 135, 120
    // by 68, 60 by 34 and 30 by 17; 15 by 9 is too small.
    do {
        const RenderTarget& level = Temporary("Bloom", {size, PixelFormat::Rgba16F});
        Shader& shrink = Filter("bloom_down", levels.empty() ? *_picture : *levels.back());
        // The threshold applies once, to the scene itself. The later levels shrink what already
        // passed it.
        DrawScreen(shrink.Set("threshold", levels.empty() ? Threshold : 0.0F), level, Blending::Replace);
        levels.push_back(&level);
        size = Scaled(size, 0.5F);
    } while (std::min(size.width, size.height) >= SmallestSide);
    // Goes from the smallest level to the largest, so that each one already holds all the smaller
    // ones when it is drawn onto the next.
    for (std::size_t i = levels.size() - 1; i > 0; --i) {
        DrawScreen(Filter("bloom_up", *levels[i]), *levels[i - 1], Blending::Premultiplied);
    }
    return *levels.front();
}

// Smoothing is for pictures without several samples to a pixel. Paint sizes the finished target by
// this answer and Develop chooses its targets by it, so both have to ask here.
bool ViewPainter::Smooths() const {
    return std::min(_shot->quality.samples, _maxSamples) <= 1 && _shot->quality.smoothing;
}

void ViewPainter::Develop(const RenderTarget& finished) {
    const Atmosphere& air = _shot->atmosphere;
    const bool glows = _shot->quality.bloom;
    // Must come before _picture is switched to the toned target below, since the bloom is made
    // from the scene.
    const RenderTarget* bloom = glows ? &PaintBloom() : nullptr;
    const bool smooths = Smooths();
    // A filter cannot read the target it writes to, so where edges are smoothed the toned picture
    // gets a target of its own.
    const RenderTarget& toned = smooths ? Temporary("Toned", {_picture->Size()}) : finished;
    const RenderTarget& scene = *_picture;
    std::vector<std::string> defines;
    if (glows) {
        defines.emplace_back("GLOWS");
    }
    if (toned.Size() != scene.Size()) {
        defines.emplace_back("SCALED");
    }
    _picture = &toned;
    _paintedWithTone.clear();
    std::vector<std::string> paintingDefines = defines;
    for (RenderPass* pass : _shot->passes) {
        if (pass->Stage() != PassStage::AfterPostProcessing) {
            continue;
        }
        const char* define = pass->PaintsWithTone(*this);
        if (define == nullptr) {
            // Stops at the first pass that declines. Those after it have to draw on top of it, so
            // they cannot be painted along with the toning.
            break;
        }
        paintingDefines.emplace_back(define);
        _paintedWithTone.push_back(pass);
    }
    const auto tone = [&](const std::vector<std::string>& toneDefines) -> Shader& {
        Shader& shader = _shaders.ForScreen("tone", toneDefines);
        shader.Set("scene", scene.ColorTexture());
        if (bloom != nullptr) {
            shader.Set("bloom", bloom->ColorTexture());
        }
        return shader.Set("grade", {air.exposure, air.bloom, air.vignette, air.saturation});
    };
    if (_paintedWithTone.empty()) {
        DrawScreen(tone(defines), toned, Blending::Replace);
    } else {
        // Where the passes paint first: drawn after the rest, the change of program, which reads their targets, would
        // have the driver finish the rest first.
        Shader& painting = tone(paintingDefines);
        // Every one of these passes sets its values, even one that covers nothing, because the
        // shader was built with all of their defines.
        glm::ivec4 area = _paintedWithTone.front()->SetToneValues(*this, painting);
        for (RenderPass* pass : std::span(_paintedWithTone).subspan(1)) {
            area = Union(area, pass->SetToneValues(*this, painting));
        }
        const auto [width, height] = toned.Size();
        area = Intersection(area, {0, 0, width, height});
        if (area.z > 0 && area.w > 0) {
            DrawScreen(painting, toned, Blending::Replace, area);
        } else {
            // With no area the four bands below come down to the second alone, which is then the
            // whole picture.
            area = {};
        }
        Shader& plain = tone(defines);
        // The bands below, above, left and right of the area, so that each pixel is toned once. On
        // 100 by 80 with an area of (20, 10, 30, 40) they are (0, 0, 100, 10), (0, 50, 100, 30),
        // (0, 10, 20, 40) and (50, 10, 50, 40).
        for (const glm::ivec4 band :
             {glm::ivec4{0, 0, width, area.y}, glm::ivec4{0, area.y + area.w, width, height - area.y - area.w},
              glm::ivec4{0, area.y, area.x, area.w},
              glm::ivec4{area.x + area.z, area.y, width - area.x - area.z, area.w}}) {
            if (band.z > 0 && band.w > 0) {
                DrawScreen(plain, toned, Blending::Replace, band);
            }
        }
    }
    // The passes painted with the toning are handed over to be skipped, or they would be drawn
    // twice.
    RunPasses(PassStage::AfterPostProcessing, _paintedWithTone);

    if (smooths) {
        DrawScreen(Filter("smooth", toned), finished, Blending::Replace);
    }
}

void ViewPainter::RunPasses(PassStage stage, std::span<RenderPass* const> painted) {
    for (RenderPass* pass : _shot->passes) {
        if (pass->Stage() == stage && std::ranges::find(painted, pass) == painted.end()) {
            pass->Execute(*this);
        }
    }
}

// Within a frame the same name and layout have to give the same target: PaintScene compares
// addresses to tell whether its canvas is the picture itself.
const RenderTarget& ViewPainter::Temporary(const std::string& name, const TextureLayout& layout) {
    return _targets.Get(name, layout);
}

void ViewPainter::DrawScreen(const Shader& shader, const RenderTarget& target, Blending blending) {
    target.Bind();
    shader.Use();
    DrawState{blending}.Apply();
    CoverTarget();
}

void ViewPainter::DrawScreen(const Shader& shader, const RenderTarget& target, Blending blending, glm::ivec4 area) {
    glEnable(GL_SCISSOR_TEST);
    // OpenGL refuses a negative width or height, while 0 simply draws nothing. The test is
    // switched off afterwards, as it would also cut later draws and clears.
    glScissor(area.x, area.y, std::max(area.z, 0), std::max(area.w, 0));
    DrawScreen(shader, target, blending);
    glDisable(GL_SCISSOR_TEST);
}

// Draws what the shot shows on these layers with one shader, and returns whether there was
// anything. Where there was nothing, neither the target nor _drawnArea is touched, so the caller
// must not read them as new.
bool ViewPainter::DrawLayers(LayerMask layers, const Shader& shader, const RenderTarget& target) {
    // The picture's own set stays as gathered, to be drawn after.
    std::swap(_set, _layerSet);
    Gather(_shot->view, DrawSet::Purpose::Picture, layers & _shot->layers);
    const bool any = !_set.Solid().empty();
    if (any) {
        _drawnArea = AreaOf(_shot->things, _bounds, layers & _shot->layers, _shot->view, target.Size());
        target.Clear();
        SetView(_shot->view);
        _pieces.Load(_set);
        DrawSolid(shader);
    }
    // The set is back, but the pieces last loaded are still those of the layers, so the picture's
    // have to be loaded again before they are drawn, as PaintScene does.
    std::swap(_set, _layerSet);
    return any;
}

// Refills the shared set, so whatever was gathered before is gone. For shadows of things that may
// move, _sunView and _lowestShown must be set first, as they decide which casters matter.
void ViewPainter::Gather(const Viewpoint& view, DrawSet::Purpose purpose, LayerMask layers, Casters casters) {
    const RenderQuality& quality = _shot->quality;
    _set.Begin(view, purpose, _globals,
               {.scale = purpose == DrawSet::Purpose::Picture ? quality.renderScale : 1,
                .coarseRadius = quality.coarseRadius});
    const ShadowFall fall = _set.IsForShadows() && casters != Casters::Still ? FallOfShadows() : ShadowFall{};
    for (std::size_t i = 0; i < _shot->things.size(); ++i) {
        const Renderable* thing = _shot->things[i];
        // _never is looked at only when still and moving casters are told apart, since it may be
        // empty otherwise.
        const bool wanted = layers.Contains(thing->Object().Layer()) &&
                            (thing->CastsShadow() || !_set.IsForShadows()) &&
                            (casters == Casters::All || _never[i] == (casters == Casters::Still));
        if (!wanted) {
            continue;
        }
        // What never moves is kept for the frames to come, whose pictures see other things. The picture's view and
        // its sides are the shot's.
        const Bounds& bounds = _bounds[i];
        const bool entered = _set.IsForShadows()
                                 ? (casters == Casters::Still || ShadowMayShow(bounds, fall)) && _set.Enter(bounds)
                                 : _inView[i] && _set.EnterInView(bounds);
        if (entered) {
            thing->Draw(_set);
        }
    }
    for (const DebugLines::Line& line : _shot->debugLines) {
        AddDebugLine(_set, line);
    }
    for (const DebugLines::Solid& solid : _shot->debugSolids) {
        AddDebugSolid(_set, solid);
    }
    _set.Finish();
}

// Gives the direction in which the light travels and a margin of six texels in metres: 120 m over
// 2048 pixels is about 0.059 m a texel, so the margin is some 0.35 m.
ViewPainter::ShadowFall ViewPainter::FallOfShadows() const {
    // The map's filter and the receivers' offset reach a few of its texels beyond a shadow's edge.
    return {_shot->sun.rotation * Vector3::Forward, 6 * _sunView.lens.orthographicSize * 2 / _sunView.pixels.x};
}

// Sweeps the caster's box along its shadow and asks whether the view meets the result. It errs
// towards drawing: a caster may be let in whose shadow is not seen.
bool ViewPainter::ShadowMayShow(const Bounds& caster, const ShadowFall& fall) const {
    // Its shadow falls along the sunlight down to the lowest of what is in view.
    constexpr float LowestSun = 0.05F; // Below it, shadows run too far to follow.
    const auto [along, margin] = fall;
    if (along.y > -LowestSun) {
        return true;
    }
    // The path is as long as it takes to fall from the caster's top to the lowest shown height.
    // For light along (0.6, -0.8, 0) and a drop of 8 m the factor is 10 and the end lies at (6,
    // -8, 0). A caster wholly below that height gets no path.
    const Vector3 end = along * (std::max(caster.Max().y - _lowestShown, 0.0F) / -along.y);
    const Vector3 low = Min(caster.Min(), caster.Min() + end) - Vector3::One * margin;
    const Vector3 high = Max(caster.Max(), caster.Max() + end) + Vector3::One * margin;
    return _shownSides.Touches(Bounds::FromMinMax(low, high));
}

// One shader serves all batches, so their styles and textures play no part, as suits depth and the
// drawing of layers. The set must have been loaded.
void ViewPainter::DrawSolid(const Shader& shader) {
    shader.Use();
    SolidState.Apply();
    for (const PieceBatch& batch : _set.Solid()) {
        Draw(batch);
    }
}

void ViewPainter::Draw(const PieceBatch& batch) {
    _pieces.Draw(batch);
    if (_set.IsForShadows()) {
        RenderTally().shadowCasters += static_cast<int>(batch.count);
    }
}

// Draws one triangle without any vertex data, whose corners the shader has to make from the vertex
// number. OpenGL's core profile still demands a vertex array, hence the empty one.
void ViewPainter::CoverTarget() {
    _noVertices.Bind();
    glDrawArrays(GL_TRIANGLES, 0, 3);
    RenderStats& tally = RenderTally();
    ++tally.drawCalls;
    ++tally.triangles;
    tally.vertices += 3;
}

FrameUniforms ViewPainter::FrameFor(const Viewpoint& view) const {
    const Atmosphere& air = _shot->atmosphere;
    const Sunlight& sun = _shot->sun;
    // The smallest of three limits: with 12 lamps and a quality of 4, the first 4 in the shot's
    // order are used. Their number goes to the shaders beside the sky's ambient light.
    const std::size_t lamps =
        std::min({_shot->lamps.size(), MaxPointLights, static_cast<std::size_t>(_shot->quality.pointLights)});
    // Clip space runs from -1 to 1 and textures from 0 to 1, so each coordinate is halved and then
    // moved up by 0.5: -1 becomes 0 and 1 stays 1.
    const Matrix4 clipToTexture = glm::scale(glm::translate(Matrix4(1), glm::vec3(0.5F)), glm::vec3(0.5F));
    const float shadowTexel = 1 / _sunView.pixels.x;
    // The view's matrix is inverted in doubles, as floats lose too much when near and far planes
    // lie far apart. The fourth part of toSun is the size of a shadow texel in metres, and a fog
    // that is off has a density of 0. Members not named here start at their defaults, which
    // ReadSceneProperties counts on.
    FrameUniforms frame{
        .viewProjection = view.ViewProjection(),
        .inverseViewProjection = glm::inverse(glm::dmat4(view.ViewProjection())),
        .worldToShadow = clipToTexture * _sunView.ViewProjection(),
        .eye = Pack(view.position, _shot->time),
        .toSun = Pack(sun.rotation * Vector3::Back, shadowTexel * 2 * _sunView.lens.orthographicSize),
        .sunColor = Pack(sun.radiance, sun.shadowStrength),
        .skyAmbient = Pack(ToLinear(air.skyAmbient), static_cast<float>(lamps)),
        .groundAmbient = Pack(ToLinear(air.groundAmbient), shadowTexel),
        .zenith = Pack(ToLinear(air.zenith), air.clouds),
        .horizon = Pack(ToLinear(air.horizon), air.stars),
        .fog = Pack(ToLinear(air.fogColor), air.fogEnabled ? air.fogDensity : 0),
    };
    ReadSceneProperties(_globals, frame);
    for (std::size_t i = 0; i < lamps; ++i) {
        const Light& lamp = *_shot->lamps[i];
        // One over the squared range, 0.01 for a range of 10 m, so that a shader can compare
        // squared distances without taking a root.
        frame.pointPositions[i] = Pack(lamp.Object().Position(), 1 / (lamp.range * lamp.range));
        frame.pointColors[i] = lamp.Radiance();
    }
    return frame;
}

// Has to come before anything is drawn from a view. It uploads the block that the shaders read,
// and sets the surface features by which PaintBatches chooses shaders and textures.
void ViewPainter::SetView(const Viewpoint& view) {
    const FrameUniforms frame = FrameFor(view);
    _surfaceFeatures = SurfaceFeatures(_globals, frame, _shot->quality);
    _frameUniforms.Upload<FrameUniforms>({&frame, 1});
    glBindBufferBase(GL_UNIFORM_BUFFER, 0, _frameUniforms.Name());
}

// The shader is shared by its name, so it has to be drawn with before the same filter is set up
// for another source. The texel is the step from one pixel of the source to the next.
Shader& ViewPainter::Filter(const std::string& name, const RenderTarget& source) {
    const auto [width, height] = source.Size();
    return _shaders.ForScreen(name)
        .Set("source", source.ColorTexture())
        .Set("texel", {1 / static_cast<float>(width), 1 / static_cast<float>(height)});
}

} // namespace Qel::Platform
