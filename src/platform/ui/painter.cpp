/*
 * Turns outlines, figures, glyphs and textured rectangles into screen-space vertices, indices and
 * batches of a draw list. A drawing call works in the element's own units and chooses a batch
 * through `UseBatch` before adding triangles, since that choice sets `_target`. Simple shapes
 * become quads that carry distances for the fragment program, while others become rings of
 * vertices with fading alpha. Corners pass through the current placement, and triangles crossed by
 * an edge in `_edges` are cut. A recording notes where the list stood, copies what was added, and
 * later appends it again if the painter's state is unchanged.
 */
#include "platform/ui/painter.h"

#include <array>
#include <cmath>
#include <limits>
#include <optional>

namespace Qel::Platform {
namespace {

/// Glyphs up to this many pixels are rasterised exactly; larger ones share a few sizes and are scaled.
constexpr float ExactGlyphLimit = 48;
constexpr float LargeGlyphStep = 16;
constexpr float LargestGlyph = 512;
/// Keeps the tip of a sharp corner from growing into a spike.
constexpr float MinMitreCosine = 0.25f;

// Positive when `b` lies counter-clockwise from `a`, zero when they are parallel. Cutting,
// mirroring and inside tests all rely on this sign.
float CrossProduct(Vector2 a, Vector2 b) {
    return a.x * b.y - a.y * b.x;
}

// Wraps without a division: with a count of 4, index 3 is followed by 0.
std::uint32_t NextAround(std::uint32_t index, std::uint32_t count) {
    return index + 1 < count ? index + 1 : 0;
}

// Halves go to the even neighbour in the default rounding mode, so 2.5 becomes 2 and 3.5 becomes
// 4.
Vector2 Rounded(Vector2 v) {
    return {std::nearbyint(v.x), std::nearbyint(v.y)};
}

// The direction turned a quarter clockwise: going from (0, 0) to (1, 0) gives (0, -1), which is
// outside only if the outline runs counter-clockwise.
Vector2 OutwardNormal(Vector2 from, Vector2 to) {
    return Normalized(Vector2{to.y - from.y, from.x - to.x});
}

// Counter-clockwise from the minimum corner. `DrawTexture` pairs the corners of two rectangles by
// index, so the order has to be the same for both.
std::array<Vector2, 4> CornersOf(const Rect& rect) {
    return {rect.Min(), Vector2{rect.Max().x, rect.y}, rect.Max(), Vector2{rect.x, rect.Max().y}};
}

// Small sizes go to the nearest half pixel, so 13.3 becomes 13.5. Larger ones go up to the next
// step, so 60 becomes 64, and stop at the largest size, so 600 becomes 512 and is scaled up when
// drawn.
float RasterSize(float pixels) {
    if (pixels <= ExactGlyphLimit) {
        return std::nearbyint(pixels * 2) / 2;
    }
    return std::min(std::ceil(pixels / LargeGlyphStep) * LargeGlyphStep, LargestGlyph);
}

std::uint8_t ToByte(float channel) {
    // The order of the arguments of `max` matters: a NaN compares false and gives way to 0, so the
    // cast gets a number in range. Adding 0.5 rounds to the nearest byte, so 0.5 becomes 128.
    return static_cast<std::uint8_t>(std::min(std::max(0.0f, channel), 1.0f) * 255 + 0.5f);
}

/// The shapes whose edges the fragment program can work out, and how it knows them.
std::optional<UiOutline> WorkedOutOutline(UiShape shape, const Rect& rect, float pixelsPerUnit) {
    switch (shape) {
    case UiShape::Box:
        return UiOutline::CutTwo;
    case UiShape::Octagon:
        return UiOutline::Cut;
    case UiShape::Rounded:
        return UiOutline::Rounded;
    case UiShape::Ellipse:
        // A circle is a box whose corners are as round as it is wide. One that its snapping to pixels made a pixel
        // wider than high, or higher than wide, keeps within a tenth of a pixel of its ellipse.
        return std::abs(rect.width - rect.height) * pixelsPerUnit <= 1 ? std::optional(UiOutline::Rounded)
                                                                       : std::nullopt;
    // Shapes without an outline kind here are drawn from their corner points instead.
    default:
        return std::nullopt;
    }
}

/// How far inside a frame's sides its shape is sure to cover: a box's corners leave its middle whole.
float InscribedInset(UiOutline outline, float corner) {
    // With a corner of 10, the arc crosses the diagonal about 2.93 from both sides, and a straight
    // cut crosses it 5 from both sides. A rectangle inset by that much touches the corner without
    // leaving the shape.
    return outline == UiOutline::Rounded ? corner * (1 - std::sqrt(0.5f)) : corner / 2;
}

/// The share of a pixel by which the hollow of a border or a glow keeps away from where they show.
constexpr float HollowMargin = 0.25f;
/// The least half width, in pixels, of a hollow worth the triangles around it.
constexpr float LeastHollow = 16;

/// The paint's colour there, carried on beyond its ends, so that a quad a little larger than the shape shades the
/// shape as its own corners would.
Color UnclampedAt(const Paint& paint, Vector2 point) {
    // Two equal points stand for a single colour, and testing for them avoids dividing by a
    // squared length of zero.
    const Vector2 span = paint.end - paint.start;
    return span == Vector2::Zero
               ? paint.from
               : LerpUnclamped(paint.from, paint.to, Dot(point - paint.start, span) / LengthSquared(span));
}

std::array<std::uint8_t, 4> ToBytes(const Color& color, const Shade& shade) {
    // Saturation 0 leaves this grey, 1 leaves the colour as it is, and values between mix the two.
    // Brightness applies afterwards and does not touch alpha.
    const float grey = 0.3f * color.r + 0.59f * color.g + 0.11f * color.b;
    const auto channel = [&](float value) {
        return ToByte(LerpUnclamped(grey, value, shade.saturation) * shade.brightness);
    };
    return {channel(color.r), channel(color.g), channel(color.b), ToByte(color.a * shade.alpha)};
}

} // namespace

float Painter::Edge::SideOf(const Corner& corner) const {
    // Grows with the length of the edge, so it is not a distance in pixels. Callers use only its
    // sign, or the ratio of two values from the same edge.
    return CrossProduct(to - from, corner.position - from);
}

Rect Placement::ToScreen(const Rect& rect) const {
    Vector2 low = ToScreen(rect.Min());
    Vector2 high = low;
    // A turned or mirrored placement can make any corner the extreme one, so all four are
    // compared.
    for (const Vector2 corner : CornersOf(rect)) {
        low = Min(low, ToScreen(corner));
        high = Max(high, ToScreen(corner));
    }
    return Rect::FromMinMax(low, high);
}

Vector2 Placement::ToLocal(Vector2 screenPoint) const {
    const Vector2 offset = screenPoint - origin;
    // Solves offset = xAxis * x + yAxis * y by Cramer's rule. With axes (2, 0) and (0, 2), an
    // offset of (6, 4) gives (12, 8) / 4, which is (3, 2).
    return Vector2{CrossProduct(offset, yAxis), CrossProduct(xAxis, offset)} / CrossProduct(xAxis, yAxis);
}

Color Paint::At(Vector2 point) const {
    const Vector2 span = end - start;
    // The share is the point's projection onto the line from start to end: from (0, 0) to (10, 0),
    // the point (2.5, 7) gets a share of 0.25.
    return span == Vector2::Zero ? from : Lerp(from, to, Dot(point - start, span) / LengthSquared(span));
}

// Recorded vertices already hold screen positions and shaded colours, so any difference here would
// make a copy wrong. The cutting edges are not part of the state and have to be checked
// separately.
bool Painter::State::IsExactly(const State& other) const {
    const auto same = [](const Shade& a, const Shade& b) {
        return a.alpha == b.alpha && a.brightness == b.brightness && a.saturation == b.saturation;
    };
    return Identical(placement.origin, other.placement.origin) && Identical(placement.xAxis, other.placement.xAxis) &&
           Identical(placement.yAxis, other.placement.yAxis) && same(shade, other.shade) && clip == other.clip;
}

bool Painter::Recording::Replay(Painter& painter) const {
    // `End` keeps only what was drawn without cutting edges, so there must be none now either.
    if (!_kept || !painter._edges.empty() || !_state.IsExactly(painter._state)) {
        return false;
    }
    // An element that drew no triangles is replayed by doing nothing. Returning here also avoids
    // opening an empty batch, or using bounds that no vertex has set.
    if (_indices.empty()) {
        return true;
    }
    // Chooses the batch for the triangles, so it has to come before `AddTriangles`.
    painter.UseShapes(_bounds);
    UiDrawList& list = painter._list;
    const auto first = static_cast<std::uint32_t>(list.vertices.size());
    list.vertices.resize(first + _vertices.size());
    std::ranges::copy(_vertices, list.vertices.begin() + first);
    std::uint32_t* out = painter.AddTriangles(static_cast<std::uint32_t>(_indices.size() / 3));
    // Kept indices count from 0, so they move up by the number of vertices already in the list:
    // with 200 there, index 3 becomes 203.
    std::ranges::transform(_indices, out, [first](std::uint32_t index) { return first + index; });
    return true;
}

Painter::Recording::Mark Painter::Recording::Begin(Painter& painter) {
    const Mark start{painter._list.vertices.size(), painter._list.indices.size(), painter._clears, painter._placed};
    // Starts with a blank record, so that triangles drawn earlier by a surrounding recording do
    // not count for this one. The mark holds the outer record until `End` puts it back.
    painter._placed = {};
    return start;
}

void Painter::Recording::End(Painter& painter, const Mark& start) {
    const UiDrawList& list = painter._list;
    const Placed placed = std::exchange(painter._placed, start.outer);
    // Means something only if the list was not cleared in between, as the unsigned difference can
    // wrap otherwise. A changed `_clears` then makes `_kept` false before any index is copied.
    const std::size_t added = list.indices.size() - start.indices;
    if (added > 0) {
        // What is within this recording is within the one around it.
        Placed& outer = painter._placed;
        // An outer recording that has triangles in batch 2 becomes scattered when this one put its
        // own in batch 3. If the outer one had none yet, it takes over this one's batch and first
        // index.
        outer.scattered =
            outer.scattered || placed.scattered || (outer.batch != SIZE_MAX && outer.batch != placed.batch);
        if (outer.batch == SIZE_MAX) {
            outer.batch = placed.batch;
            outer.first = placed.first;
        }
    }
    // Kept only when every new triangle went into one batch of the atlas or of shapes, which may have been there
    // before.
    _kept = painter._edges.empty() && painter._clears == start.clears && !placed.scattered &&
            (added == 0 || list.batches.at(placed.batch).texture.empty());
    // Vertices of an earlier recording may stay behind, but `Replay` ignores them while `_kept` is
    // false.
    if (!_kept) {
        return;
    }
    _state = painter._state;
    // Vertices are only ever appended, whichever batch their triangles join, so all from the mark
    // onwards belong to this recording.
    _vertices.assign(list.vertices.begin() + static_cast<std::ptrdiff_t>(start.vertices), list.vertices.end());
    _indices.resize(added);
    // New triangles go to the end of their batch, so with a single batch they form one unbroken
    // run from `placed.first`. Their indices are made relative to the first new vertex: if that is
    // 120, index 123 is kept as 3.
    const auto first = static_cast<std::uint32_t>(start.vertices);
    const auto from = list.indices.begin() + static_cast<std::ptrdiff_t>(placed.first);
    std::ranges::transform(from, from + static_cast<std::ptrdiff_t>(added), _indices.begin(),
                           [first](std::uint32_t index) { return index - first; });
    // Starts inside out, so that the first vertex sets both ends.
    Vector2 low = Vector2::One * std::numeric_limits<float>::infinity();
    Vector2 high = -low;
    for (const UiVertex& vertex : _vertices) {
        low = Min(low, Vector2{vertex.position.x, vertex.position.y});
        high = Max(high, Vector2{vertex.position.x, vertex.position.y});
    }
    _bounds = Rect::FromMinMax(low, high);
}

// The list and the atlas are held by reference and must outlive the painter. Clipping begins with
// the whole screen.
Painter::Painter(UiDrawList& list, GlyphAtlas& atlas, const Rect& screen)
    : _list(list), _atlas(atlas), _screen(screen), _state{{}, {}, screen} {}

// Clipping can only shrink until a `Scope` restores it. A turned rectangle clips to the upright
// box around it, not to its own sides.
void Painter::ClipTo(const Rect& rect) {
    _state.clip = _state.clip.Intersection(_state.placement.ToScreen(rect));
}

void Painter::ClipToLeftOf(Vector2 from, Vector2 to) {
    const Placement& placement = _state.placement;
    // A mirrored placement swaps left and right on the screen, so the points are swapped to keep
    // the same side. The edge is stored in screen space, and a later `Place` does not move it.
    const bool mirrored = CrossProduct(placement.xAxis, placement.yAxis) < 0;
    _edges.push_back({placement.ToScreen(mirrored ? to : from), placement.ToScreen(mirrored ? from : to)});
}

// Looks at the clip rectangle but not at the cutting edges, so true does not promise that
// something will be visible.
bool Painter::CanShow(const Rect& rect) const {
    return _state.shade.alpha > 0 && _state.placement.PixelsPerUnit() > 0 &&
           _state.clip.Overlaps(_state.placement.ToScreen(rect));
}

Rect Painter::Snap(const Rect& rect) const {
    const Placement& placement = _state.placement;
    if (!placement.IsUpright()) {
        return rect;
    }
    const Vector2 low = Rounded(placement.ToScreen(rect.Min()));
    // Keeps at least one pixel in both directions: sides at 10.2 and 10.4 both round to 10, and
    // the far one moves to 11.
    const Vector2 high = Max(Rounded(placement.ToScreen(rect.Max())), low + Vector2::One);
    return Rect::FromMinMax(placement.ToLocal(low), placement.ToLocal(high));
}

void Painter::Fill(std::span<const Vector2> outline, const Paint& paint) {
    // Has to happen before the shape is emitted, or the shape itself would be cleared away.
    if (CoversScreen(outline, paint)) {
        StartOver();
    }
    // The fringe is one pixel wide and centred on the outline: full coverage half a pixel inside,
    // none half a pixel outside.
    const float half = PixelSize() / 2;
    if (const std::optional<Frame> frame = ParallelogramOf(outline)) {
        EmitBand(*frame, UiBand::Fill, 0, half, paint);
    } else {
        EmitBands(outline, {{-half, 1}, {half, 0}}, paint, Middle::Filled);
    }
}

void Painter::Stroke(std::span<const Vector2> outline, float width, const Paint& paint) {
    const float half = PixelSize() / 2;
    // In pixels, as `EmitBand` takes it; the contours below need it back in units.
    const float depth = StrokeDepth(width);
    if (const std::optional<Frame> frame = ParallelogramOf(outline)) {
        EmitBand(*frame, UiBand::Stroke, depth, half, paint);
    } else {
        const float inner = depth * PixelSize();
        // At one pixel per unit and a width of 2, alpha rises from 0 at -2.5 to 1 at -1.5, stays
        // there to -0.5 and falls to 0 at 0.5. The ramps add up to two pixels of coverage.
        EmitBands(outline, {{-inner - half, 0}, {-inner + half, 1}, {-half, 1}, {half, 0}}, paint);
    }
}

void Painter::Glow(std::span<const Vector2> outline, float radius, Color color) {
    if (const std::optional<Frame> frame = ParallelogramOf(outline)) {
        // The width goes in pixels and the reach in units: a radius of 10 at two pixels per unit
        // passes 20 and 10.
        EmitBand(*frame, UiBand::Glow, radius * PixelsPerUnit(), radius, {color});
    } else {
        // Three bands imitate a curved falloff with straight pieces. A radius of 10 puts the rings
        // at 0, 2, 5.5 and 10.
        EmitBands(outline, {{0, 1}, {radius * 0.2f, 0.5f}, {radius * 0.55f, 0.14f}, {radius, 0}}, {color});
    }
}

void Painter::Fill(const Figure& figure, const Paint& paint) {
    const std::optional<Frame> frame = FrameOf(figure);
    if (!frame) {
        // `Trace` reads the last and first points, and fewer than three enclose nothing, so such
        // an outline is skipped.
        if (const std::vector<Vector2> outline = OutlineOf(figure); outline.size() >= 3) {
            Fill(outline, paint);
        }
        return;
    }
    if (CoversScreen(figure, paint)) {
        StartOver();
    }
    EmitBand(*frame, UiBand::Fill, 0, PixelSize() / 2, paint);
}

void Painter::Stroke(const Figure& figure, float width, const Paint& paint) {
    if (const std::optional<Frame> frame = FrameOf(figure)) {
        EmitBand(*frame, UiBand::Stroke, StrokeDepth(width), PixelSize() / 2, paint);
    } else if (const std::vector<Vector2> outline = OutlineOf(figure); outline.size() >= 3) {
        Stroke(outline, width, paint);
    }
}

void Painter::Glow(const Figure& figure, float radius, Color color) {
    if (const std::optional<Frame> frame = FrameOf(figure)) {
        EmitBand(*frame, UiBand::Glow, radius * PixelsPerUnit(), radius, {color});
    } else if (const std::vector<Vector2> outline = OutlineOf(figure); outline.size() >= 3) {
        Glow(outline, radius, color);
    }
}

float Painter::StrokeDepth(float width) const {
    // Whole pixels keep both sides of a border equally sharp, and the minimum keeps thin ones
    // visible: at two pixels per unit a width of 1.5 gives 3, and 0.2 gives 1 instead of 0.
    return std::max(1.0f, std::nearbyint(width / PixelSize()));
}

std::vector<Vector2> Painter::OutlineOf(const Figure& figure) const {
    return Platform::OutlineOf(figure.shape, figure.rect, figure.corner, PixelsPerUnit());
}

std::optional<Painter::Frame> Painter::FrameOf(const Figure& figure) const {
    const std::optional<UiOutline> outline = WorkedOutOutline(figure.shape, figure.rect, PixelsPerUnit());
    if (!outline) {
        return std::nullopt;
    }
    const Vector2 half = figure.rect.Size() / 2;
    // As `OutlineOf` keeps corners within the shape.
    const float corner = figure.shape == UiShape::Ellipse ? std::min(half.x, half.y)
                                                          : Clamp(figure.corner, 0.0f, std::min(half.x, half.y));
    return Frame{figure.rect.Center(), Vector2::Right, Vector2::Up, half, corner, *outline};
}

std::optional<Painter::Frame> Painter::ParallelogramOf(std::span<const Vector2> outline) {
    if (outline.size() != 4) {
        return std::nullopt;
    }
    const Vector2 along = outline[1] - outline[0];
    const Vector2 side = outline[3] - outline[0];
    // The area is the product of the side lengths and the sine of their angle, so comparing it
    // with the product tests the angle without trigonometry.
    const float area = std::abs(CrossProduct(along, side));
    const float lengths = Length(along) * Length(side);
    // Sharper corners than this have their mitres clipped, which a quad's fringe would not follow.
    constexpr float LeastSine = 0.7f;
    // Zero for a parallelogram, whose diagonals share their middle. The test allows a deviation of
    // a thousandth of the diagonal, and the negated comparison also turns away NaN.
    const Vector2 skew = outline[0] + outline[2] - outline[1] - outline[3];
    if (!(area >= LeastSine * lengths) || LengthSquared(skew) > 1e-6f * LengthSquared(outline[2] - outline[0])) {
        return std::nullopt;
    }
    // The normals of the two pairs of sides, and the half distances between the sides of each pair.
    const Vector2 across = OutwardNormal(outline[0], outline[3]);
    // Points out of the first side, so for an upright box it is (0, -1). `EmitBand` divides by the
    // determinant of both normals, which keeps the positions right for either sign.
    const Vector2 up = OutwardNormal(outline[0], outline[1]);
    // Measured along the normals, not along the sides: a box of 8 by 6 gives 4 and 3, and a
    // slanted shape gives less than half its side lengths.
    const Vector2 half{std::abs(Dot(across, along)) / 2, std::abs(Dot(up, side)) / 2};
    return Frame{(outline[0] + outline[2]) / 2, across, up, half, 0, UiOutline::Rounded};
}

void Painter::EmitBand(const Frame& frame, UiBand band, float width, float reach, const Paint& paint) {
    const float pixelsPerUnit = PixelsPerUnit();
    // Lengths go to the fragment program in pixels. A glow passes the reciprocal of its width,
    // 0.05 for 20 pixels, so its radius has to be above zero.
    const Band form{{frame.half.x * pixelsPerUnit, frame.half.y * pixelsPerUnit, frame.corner * pixelsPerUnit,
                     band == UiBand::Glow ? 1 / width : width},
                    frame.outline,
                    band};
    // A point given by its distances along the frame's two normals.
    const float determinant = CrossProduct(frame.across, frame.up);
    const auto corner = [&](Vector2 distances) {
        // Solves for the point whose dot products with the two normals are the given distances.
        // This is what lets one routine serve both boxes and slanted parallelograms.
        const Vector2 point = frame.middle + Vector2{frame.up.y * distances.x - frame.across.y * distances.y,
                                                     frame.across.x * distances.y - frame.up.x * distances.x} /
                                                 determinant;
        return Corner{_state.placement.ToScreen(point), GlyphAtlas::SolidTexel, UnclampedAt(paint, point),
                      distances * pixelsPerUnit};
    };
    const std::array<Vector2, 4> sides{Vector2{-1, -1}, Vector2{1, -1}, Vector2{1, 1}, Vector2{-1, 1}};
    // The quad is larger than the shape by the reach, leaving room for the fringe or the halo: a
    // half extent of 10 with a reach of 0.5 gives 10.5.
    const Vector2 reached = frame.half + Vector2::One * reach;
    std::array<Corner, 4> outer;
    for (std::size_t i = 0; i < outer.size(); ++i) {
        outer[i] = corner(Scale(sides[i], reached));
    }
    UseShapes(BoundsOf(outer));
    // A border or a glow leaves the middle of a large shape empty, which need not be shaded.
    float inset = InscribedInset(frame.outline, frame.corner) + HollowMargin * PixelSize();
    if (band == UiBand::Stroke) {
        // A border ends its width inside the side and fades for another half pixel, so the hollow
        // begins beyond that.
        inset += (width + 0.5f) * PixelSize();
    }
    const Vector2 hollow = frame.half - Vector2::One * inset;
    // At one pixel per unit, a box 100 wide with cut corners of 10 and a border of 2 has an inset
    // of 5 + 0.25 + 2.5 = 7.75. Its hollow half width of 42.25 is worth four quads; a box 40 wide
    // leaves 12.25 and gets one. A negative hollow also ends up here.
    if (band == UiBand::Fill || std::min(hollow.x, hollow.y) * pixelsPerUnit < LeastHollow) {
        Emit(outer, form);
        return;
    }
    std::array<Corner, 4> inner;
    for (std::size_t i = 0; i < inner.size(); ++i) {
        inner[i] = corner(Scale(sides[i], hollow));
    }
    for (std::size_t i = 0; i < outer.size(); ++i) {
        const std::size_t next = NextAround(static_cast<std::uint32_t>(i), 4);
        // Each side is a polygon with its own four vertices, so cutting edges can change one
        // without affecting its neighbours.
        Emit(std::array{outer[i], outer[next], inner[next], inner[i]}, form);
    }
}

void Painter::DrawGlyph(const Glyph& glyph, Vector2 pen, float size, const Paint& paint, float slant) {
    const Placement& placement = _state.placement;
    const float pixels = size * placement.PixelsPerUnit();
    // Written as a negation so that a size that is NaN also draws nothing.
    if (!(pixels >= 1)) {
        return;
    }
    const float rasterSize = RasterSize(pixels);
    float unitsPerTexel = size / rasterSize;
    int phase = 0;
    if (placement.IsUpright() && pixels <= ExactGlyphLimit) {
        // One texel on one pixel keeps small text sharp; the fraction of the position goes into the bitmap.
        const Vector2 onScreen = placement.ToScreen(pen);
        const float column = std::floor(onScreen.x);
        // If there were four phases, a position of 10.6 would give column 10 and phase 2. The
        // minimum is for a fraction that float rounding turns into a full 1, as just below a whole
        // number.
        phase = std::min(static_cast<int>((onScreen.x - column) * GlyphAtlas::Phases), GlyphAtlas::Phases - 1);
        // Only the horizontal fraction has phases; vertically the glyph moves to the nearest whole
        // pixel.
        pen = placement.ToLocal({column, std::nearbyint(onScreen.y)});
        unitsPerTexel = PixelSize();
    }
    const auto& [texels, corner] = _atlas.Get(glyph, rasterSize, phase);
    // A glyph without a bitmap, such as a space, needs no triangles.
    if (texels.width == 0) {
        return;
    }
    const auto make = [&](float right, float up) {
        const Vector2 offset = (corner + Vector2{right, up}) * unitsPerTexel;
        // The slant follows the height above the pen, so the baseline stays put and parts below it
        // shift the other way. In the atlas the rows run downwards, which is why `up` is
        // subtracted from the bottom edge.
        const Vector2 point = pen + offset + Vector2{offset.y * slant, 0};
        return Corner{placement.ToScreen(point), {texels.x + right, texels.Max().y - up}, paint.At(point)};
    };
    const std::array quad{make(0, 0), make(texels.width, 0), make(texels.width, texels.height), make(0, texels.height)};
    UseTexture({}, BoundsOf(quad));
    Emit(quad, {});
}

void Painter::DrawTexture(const std::string& texture, const Rect& rect, const Rect& uv, const Paint& paint) {
    const auto points = CornersOf(rect);
    const auto uvs = CornersOf(uv);
    std::array<Corner, 4> quad;
    for (std::size_t i = 0; i < quad.size(); ++i) {
        // The paint is sampled only at the corners, and the colours in between come from
        // interpolation across the triangles.
        quad[i] = {_state.placement.ToScreen(points[i]), uvs[i], paint.At(points[i])};
    }
    UseTexture(texture, BoundsOf(quad));
    Emit(quad, {});
}

bool Painter::CoversScreen(const Figure& figure, const Paint& paint) const {
    // Only what covers the screen's rectangle can cover the screen; most shapes are far smaller.
    const Rect bounds = _state.placement.ToScreen(figure.rect);
    // NaN bounds fail the comparison and count as not covering. Passing it is not enough, as a
    // turned or rounded figure can still miss a corner, so the outline is tested next.
    if (!(bounds.x <= _screen.x && bounds.y <= _screen.y && bounds.Max().x >= _screen.Max().x &&
          bounds.Max().y >= _screen.Max().y)) {
        return false;
    }
    return CoversScreen(OutlineOf(figure), paint);
}

bool Painter::CoversScreen(std::span<const Vector2> outline, const Paint& paint) const {
    // Anything translucent or cut lets earlier drawing show through, so that drawing must not be
    // discarded.
    if (std::min({paint.from.a, paint.to.a, _state.shade.alpha}) < 1 || !_edges.empty()) {
        return false;
    }
    return std::ranges::all_of(CornersOf(_screen), [&](Vector2 corner) {
        // Moves half a pixel inwards to the centre of the corner pixel: (1920, 0) becomes (1919.5,
        // 0.5). This takes the screen to begin at 0. As the outline and the clip are convex,
        // holding these four centres means holding every pixel centre between them.
        const Vector2 pixelCentre = corner + Vector2{corner.x > 0 ? -0.5f : 0.5f, corner.y > 0 ? -0.5f : 0.5f};
        const Vector2 point = _state.placement.ToLocal(pixelCentre);
        bool isInside = _state.clip.Contains(pixelCentre);
        for (std::size_t i = 0; isInside && i < outline.size(); ++i) {
            // A point inside a counter-clockwise outline is on the left of each side, or on it.
            // The test runs in local units, so a mirrored placement does not upset it.
            isInside = CrossProduct(outline[NextAround(i, outline.size())] - outline[i], point - outline[i]) >= 0;
        }
        return isInside;
    });
}

void Painter::Trace(std::span<const Vector2> outline, std::initializer_list<Contour> contours, const Paint& paint) {
    // Rings lie one after another: corner `i` of contour `k` is at `k * outline.size() + i`. The
    // next call overwrites them.
    _rings.resize(outline.size() * contours.size());
    Vector2 before = OutwardNormal(outline.back(), outline.front());
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const Vector2 after = OutwardNormal(outline[i], outline[NextAround(i, outline.size())]);
        // Moving along the mitre shifts both adjoining sides by the same offset. At the lower left
        // corner of a box the normals (-1, 0) and (0, -1) give (-1, -1), so an offset of 0.5 moves
        // the corner by half a unit in both directions.
        const Vector2 mitre = (before + after) / std::max(1 + Dot(before, after), MinMitreCosine);
        std::size_t place = i;
        for (const Contour contour : contours) {
            const Vector2 point = outline[i] + mitre * contour.offset;
            const Color color = paint.At(point);
            _rings[place] = {_state.placement.ToScreen(point), GlyphAtlas::SolidTexel,
                             color.WithAlpha(color.a * contour.alpha)};
            place += outline.size();
        }
        before = after;
    }
}

// Contours have to go from the innermost to the outermost, because a filled middle is made from
// the first ring and bands join each ring to the next.
void Painter::EmitBands(std::span<const Vector2> outline, std::initializer_list<Contour> contours, const Paint& paint,
                        Middle middle) {
    Trace(outline, contours, paint);
    UseShapes(BoundsOf(_rings));
    const auto count = static_cast<std::uint32_t>(outline.size());

    // Neighbours share their vertices, unless each has to be cut on its own.
    const bool isCut = IsCut(_rings);
    const std::uint32_t first = isCut ? 0 : AddVertices(_rings, {});
    if (middle == Middle::Filled) {
        isCut ? Emit(std::span(_rings).first(count), {}) : AddFan(first, count);
    }
    // Each pass joins two neighbouring rings, so two contours give one band and four give three.
    for (std::uint32_t inner = 0, outer = count; outer < _rings.size(); inner += count, outer += count) {
        if (isCut) {
            for (std::uint32_t i = 0; i < count; ++i) {
                const std::uint32_t next = NextAround(i, count);
                Emit(std::array{_rings[inner + i], _rings[outer + i], _rings[outer + next], _rings[inner + next]}, {});
            }
        } else {
            AddBand(first + inner, first + outer, count);
        }
    }
}

bool Painter::IsCut(std::span<const Corner> corners) const {
    // With no edges this is false, and the cheaper path with shared vertices is taken.
    return std::ranges::any_of(_edges, [&](const Edge& edge) {
        return std::ranges::any_of(corners, [&](const Corner& corner) { return edge.SideOf(corner) < 0; });
    });
}

// Expects a convex polygon and a batch already chosen for it, and draws nothing when one edge cuts
// away every corner. The polygon is copied only once an edge really crosses it.
void Painter::Emit(std::span<const Corner> polygon, const Band& band) {
    // Only the edges that leave a corner on their right change the polygon.
    bool isCopied = false;
    for (const Edge& edge : _edges) {
        const std::span<const Corner> current = isCopied ? std::span<const Corner>(_clipped) : polygon;
        const auto cutAway =
            std::ranges::count_if(current, [&](const Corner& corner) { return edge.SideOf(corner) < 0; });
        if (cutAway == 0) {
            continue;
        }
        if (cutAway == std::ssize(current)) {
            return;
        }
        if (!isCopied) {
            _clipped.assign(polygon.begin(), polygon.end());
            isCopied = true;
        }
        CutAlong(edge);
    }
    if (isCopied) {
        polygon = _clipped;
    }
    AddFan(AddVertices(polygon, band), static_cast<std::uint32_t>(polygon.size()));
}

std::uint32_t Painter::AddVertices(std::span<const Corner> corners, const Band& band) {
    const std::size_t first = _list.vertices.size();
    _list.vertices.resize(first + corners.size());
    // The shade is applied here, so colours stay untreated through gradients and cutting.
    std::ranges::transform(corners, _list.vertices.data() + first, [&, shade = _state.shade](const Corner& corner) {
        return UiVertex{{corner.position.x, corner.position.y},
                        {corner.uv.x, corner.uv.y},
                        ToBytes(corner.color, shade),
                        {corner.local.x, corner.local.y},
                        band.form,
                        band.outline,
                        band.band,
                        {}};
    });
    return static_cast<std::uint32_t>(first);
}

// Needs `_target` to be set. The returned pointer lasts only until the index list grows again, so
// the indices have to be written at once.
std::uint32_t* Painter::AddTriangles(std::uint32_t count) {
    std::vector<UiBatch>& batches = _list.batches;
    UiBatch& batch = batches.at(_target);
    const std::size_t at = batch.firstIndex + batch.indexCount;
    // Remembers where a recording's first triangles went; a later triangle in another batch marks
    // it as scattered.
    if (_placed.batch == SIZE_MAX) {
        _placed = {_target, at};
    } else if (_placed.batch != _target) {
        _placed.scattered = true;
    }
    batch.indexCount += 3 * count;
    if (at == _list.indices.size()) {
        _list.indices.resize(at + 3 * count);
    } else {
        // Makes room in the middle and moves the batches behind. If batch 0 holds indices 0 to 5
        // and batch 1 starts at 6, one more triangle for batch 0 goes to 6 and batch 1 starts at
        // 9. The zeros are placeholders for the caller to overwrite.
        _list.indices.insert(_list.indices.begin() + static_cast<std::ptrdiff_t>(at), 3 * count, 0);
        for (std::size_t later = _target + 1; later < batches.size(); ++later) {
            batches[later].firstIndex += 3 * count;
        }
        if (_placed.batch > _target && _placed.batch != SIZE_MAX) {
            _placed.first += 3 * count;
        }
    }
    return _list.indices.data() + at;
}

void Painter::AddFan(std::uint32_t first, std::uint32_t count) {
    // The maximum keeps the unsigned subtraction from wrapping for fewer than two corners. Five
    // corners give three triangles, all sharing the first, which is right only for convex
    // polygons.
    std::uint32_t* out = AddTriangles(std::max(count, 2U) - 2);
    for (std::uint32_t i = 2; i < count; ++i) {
        out = std::ranges::copy(std::array{first, first + i - 1, first + i}, out).out;
    }
}

void Painter::AddBand(std::uint32_t inner, std::uint32_t outer, std::uint32_t count) {
    // Two triangles for each side, so a ring of six corners takes twelve. Both rings must have the
    // same number of vertices.
    std::uint32_t* out = AddTriangles(2 * count);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint32_t next = NextAround(i, count);
        out = std::ranges::copy(std::array{inner + i, outer + i, outer + next, inner + i, outer + next, inner + next},
                                out)
                  .out;
    }
}

void Painter::CutAlong(const Edge& edge) {
    // Swapping reuses the storage of both buffers, and lets the result be written while the former
    // polygon is read.
    std::swap(_clipped, _uncut);
    _clipped.clear();
    for (std::size_t i = 0; i < _uncut.size(); ++i) {
        const Corner& from = _uncut[i];
        const Corner& to = _uncut[NextAround(i, _uncut.size())];
        const float fromSide = edge.SideOf(from);
        const float toSide = edge.SideOf(to);
        if (fromSide >= 0) {
            _clipped.push_back(from);
        }
        if ((fromSide >= 0) != (toSide >= 0)) {
            // The signs differ here, so the divisor cannot be zero. Sides of 3 and -1 give 0.75,
            // three quarters of the way. Texture position, colour and local distances are blended
            // too, so the remaining part looks as it did uncut.
            const float t = fromSide / (fromSide - toSide);
            _clipped.push_back({Lerp(from.position, to.position, t), Lerp(from.uv, to.uv, t),
                                Lerp(from.color, to.color, t), Lerp(from.local, to.local, t)});
        }
    }
}

void Painter::UseTexture(const std::string& texture, const Rect& bounds) {
    UseBatch(texture, false, bounds);
}

void Painter::UseShapes(const Rect& bounds) {
    UseBatch({}, true, bounds);
}

void Painter::UseBatch(const std::string& texture, bool shapes, const Rect& bounds) {
    const Vector2 low = Rounded(_state.clip.Min());
    // Taken from the rounded ends rather than rounded itself, so that clips sharing an edge still
    // meet: 10.4 to 20.6 becomes 10 to 21, a size of 11.
    const Vector2 size = Rounded(_state.clip.Max()) - low;
    const glm::ivec4 clip(low.x, low.y, size.x, size.y);
    const auto takes = [&](const UiBatch& batch) {
        return batch.clip == clip && batch.texture == texture && batch.shapes == shapes;
    };
    std::vector<UiBatch>& batches = _list.batches;
    const std::size_t count = batches.size();
    // Batches that the list held before this painter are taken to cover everything.
    constexpr float Far = std::numeric_limits<float>::max() / 4;
    // Fills in only the missing entries; the bounds of batches already tracked stay as they are.
    _batchBounds.resize(count, Rect::FromMinMax(-Vector2::One * Far, Vector2::One * Far));
    // Within a pixel, as the driver rounds the corners of triangles.
    const auto overlaps = [](const Rect& a, const Rect& b) {
        return a.x < b.Max().x + 1 && b.x < a.Max().x + 1 && a.y < b.Max().y + 1 && b.y < a.Max().y + 1;
    };
    // The latest batch that takes the triangles, if they overlap nothing in the batches after it: drawn before those,
    // they still come after all that they cover. Shapes go with text where no batch of shapes alone is within reach.
    std::size_t taker = count;
    std::size_t withText = count;
    for (std::size_t batch = count; batch-- > 0;) {
        // Tested before the overlap, because joining a batch puts the triangles after its own
        // contents and keeps the order. Only the batches passed on the way back have to be clear
        // of them.
        if (takes(batches[batch])) {
            taker = batch;
            break;
        }
        if (shapes && withText == count && batches[batch].clip == clip && batches[batch].texture.empty()) {
            withText = batch;
        }
        // Nothing may move in front of a batch that it overlaps, so the search ends here, and an
        // earlier match is out of reach.
        if (overlaps(bounds, _batchBounds[batch])) {
            break;
        }
    }
    taker = taker == count ? withText : taker;
    if (taker == count) {
        // Begins at the end of the index list with no triangles; `AddTriangles` raises its count.
        batches.push_back({texture, clip, static_cast<std::uint32_t>(_list.indices.size()), 0, shapes});
        _batchBounds.push_back(bounds);
        _target = count;
        return;
    }
    _target = taker;
    Rect& around = _batchBounds[_target];
    // Grows to hold the new triangles as well, since later searches have to see all that the batch
    // draws.
    around = Rect::FromMinMax(Min(around.Min(), bounds.Min()), Max(around.Max(), bounds.Max()));
}

void Painter::StartOver() {
    _list.Clear();
    _list.hidesWorld = true;
    // Has to be emptied together with the list, or old bounds would be matched with new batches.
    // `_target` is out of date until a batch is chosen again, and the raised count tells running
    // recordings that their marks no longer apply.
    _batchBounds.clear();
    ++_clears;
}

Rect Painter::BoundsOf(std::span<const Corner> corners) {
    // Needs at least one corner, as the first one provides the starting bounds.
    Vector2 low = corners.front().position;
    Vector2 high = low;
    for (const Corner& corner : corners) {
        low = Min(low, corner.position);
        high = Max(high, corner.position);
    }
    return Rect::FromMinMax(low, high);
}

} // namespace Qel::Platform
