#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/math/color.h"
#include "platform/math/geometry.h"
#include "platform/ui/draw_list.h"
#include "platform/ui/shapes.h"
#include "platform/ui/text/glyph_atlas.h"

namespace Qel::Platform {

/// How an element's own plane lies on the screen.
struct Placement {
    Vector2 origin;
    Vector2 xAxis = Vector2::Right;
    Vector2 yAxis = Vector2::Up;

    Vector2 ToScreen(Vector2 point) const { return origin + xAxis * point.x + yAxis * point.y; }
    /// The screen rectangle around `rect`.
    Rect ToScreen(const Rect& rect) const;
    /// Not finite when the plane is seen edge-on, so that no rectangle contains it.
    Vector2 ToLocal(Vector2 screenPoint) const;
    float PixelsPerUnit() const { return std::max(Length(xAxis), Length(yAxis)); }
    /// Neither turned, mirrored nor squashed, so edges can be aligned with pixels.
    bool IsUpright() const { return xAxis.x > 0 && xAxis.y == 0 && yAxis == Vector2{0, xAxis.x}; }
};

/// One colour, or a linear blend between the colours of two points.
struct Paint {
    Color from;
    Color to = from;
    Vector2 start{};
    Vector2 end{};

    Color At(Vector2 point) const;
};

/// A colour treatment that an element passes on to everything inside it.
struct Shade {
    float alpha = 1;
    float brightness = 1;
    float saturation = 1;

    Shade operator*(const Shade& other) const {
        return {alpha * other.alpha, brightness * other.brightness, saturation * other.saturation};
    }
};

/// A shape of `OutlineOf`: what fills `rect`, with corners of that size.
struct Figure {
    UiShape shape;
    Rect rect;
    float corner = 0;
};

/// Turns shapes, glyphs and textures into the triangles of a draw list. Outlines are convex and counter-clockwise.
/// Boxes, rounded or cut, circles and parallelograms take one quad for each fill, border or glow (a large border or
/// glow, the four sides of one around its hollow), whose edges the fragment program works out; other shapes take a fan
/// and bands of triangles that carry their fringe.
class Painter {
public:
    /// Restores the painter's placement, shade and clipping when it ends.
    class Scope;
    /// Keeps what one element painted, so that it can be painted again by copying.
    class Recording;

    Painter(UiDrawList& list, GlyphAtlas& atlas, const Rect& screen);

    void Place(const Placement& placement) { _state.placement = placement; }
    void Tint(const Shade& shade) { _state.shade = _state.shade * shade; }
    void ClipTo(const Rect& rect);
    /// Keeps only what lies to the left of the line through the two points.
    void ClipToLeftOf(Vector2 from, Vector2 to);
    bool CanShow(const Rect& rect) const;
    float PixelsPerUnit() const { return _state.placement.PixelsPerUnit(); }
    /// Moves the edges of `rect` onto pixel boundaries where the placement allows.
    Rect Snap(const Rect& rect) const;

    void Fill(std::span<const Vector2> outline, const Paint& paint);
    /// A border inside the outline.
    void Stroke(std::span<const Vector2> outline, float width, const Paint& paint);
    /// A soft halo outside the outline.
    void Glow(std::span<const Vector2> outline, float radius, Color color);
    /// The same for a figure.
    void Fill(const Figure& figure, const Paint& paint);
    void Stroke(const Figure& figure, float width, const Paint& paint);
    void Glow(const Figure& figure, float radius, Color color);
    /// `slant` shifts the top to the right by that share of the height.
    void DrawGlyph(const Glyph& glyph, Vector2 pen, float size, const Paint& paint, float slant = 0);
    void DrawTexture(const std::string& texture, const Rect& rect, const Rect& uv, const Paint& paint);

private:
    struct Corner {
        Vector2 position;
        Vector2 uv;
        Color color;
        Vector2 local{}; ///< of a band's quad: see `UiVertex`
    };
    /// Where a worked-out shape lies, in units: its middle, the unit normals of its two pairs of sides (of a box, x
    /// and y), and its half extents along them.
    struct Frame {
        Vector2 middle;
        Vector2 across;
        Vector2 up;
        Vector2 half;
        float corner;
        UiOutline outline;
    };
    /// What all corners of a band's quad share; none for triangles that carry their coverage.
    struct Band {
        glm::vec4 form{};
        UiOutline outline = UiOutline::Rounded;
        UiBand band = UiBand::None;
    };
    struct Edge {
        Vector2 from;
        Vector2 to;

        /// Negative to its right, which is cut away.
        float SideOf(const Corner& corner) const;
    };
    /// A copy of an outline, grown by `offset` and faded by `alpha`.
    struct Contour {
        float offset;
        float alpha;
    };
    /// What lies within the innermost contour.
    enum class Middle { Empty, Filled };
    struct State {
        Placement placement;
        Shade shade;
        Rect clip;

        bool IsExactly(const State& other) const;
    };

    float PixelSize() const { return 1 / _state.placement.PixelsPerUnit(); }
    bool CoversScreen(std::span<const Vector2> outline, const Paint& paint) const;
    bool CoversScreen(const Figure& figure, const Paint& paint) const;
    /// In pixels.
    float StrokeDepth(float width) const;
    std::vector<Vector2> OutlineOf(const Figure& figure) const;
    /// None for a shape whose edges the fragment program does not know.
    std::optional<Frame> FrameOf(const Figure& figure) const;
    /// None unless the outline is a parallelogram without sharp corners.
    static std::optional<Frame> ParallelogramOf(std::span<const Vector2> outline);
    /// A band `width` pixels wide that reaches `reach` units beyond the frame's sides: its quad, or the four sides of
    /// its quad around a hollow that it leaves empty.
    void EmitBand(const Frame& frame, UiBand band, float width, float reach, const Paint& paint);
    /// Leaves one ring of corners for each contour in `_rings`.
    void Trace(std::span<const Vector2> outline, std::initializer_list<Contour> contours, const Paint& paint);
    void EmitBands(std::span<const Vector2> outline, std::initializer_list<Contour> contours, const Paint& paint,
                   Middle middle = Middle::Empty);
    void Emit(std::span<const Corner> polygon, const Band& band);
    bool IsCut(std::span<const Corner> corners) const;
    /// Returns the index of the first.
    std::uint32_t AddVertices(std::span<const Corner> corners, const Band& band);
    /// Returns where their indices go.
    std::uint32_t* AddTriangles(std::uint32_t count);
    void AddFan(std::uint32_t first, std::uint32_t count);
    /// Joins two rings of vertices.
    void AddBand(std::uint32_t inner, std::uint32_t outer, std::uint32_t count);
    void CutAlong(const Edge& edge);
    /// The next triangles, which lie within `bounds` on the screen, take the texture.
    void UseTexture(const std::string& texture, const Rect& bounds);
    /// For triangles of plain colour.
    void UseShapes(const Rect& bounds);
    void UseBatch(const std::string& texture, bool shapes, const Rect& bounds);
    /// After a shape that covers the screen and hides all before it.
    void StartOver();
    static Rect BoundsOf(std::span<const Corner> corners);

    UiDrawList& _list;
    GlyphAtlas& _atlas;
    Rect _screen;
    State _state;
    int _clears = 0; ///< of the list, by shapes that cover the screen
    /// Around the triangles of each batch on the screen. Shapes, drawn without reading the atlas, and text take
    /// turns: what overlaps nothing in the batches after the latest of its kind joins that one, which keeps the
    /// batches few, and shapes with none of theirs within reach join the text's.
    std::vector<Rect> _batchBounds;
    std::size_t _target = 0; ///< the batch that takes the next triangles
    /// Where the triangles since a recording began went: to which batch, from which index, and whether to more than
    /// one batch.
    struct Placed {
        std::size_t batch = SIZE_MAX;
        std::size_t first = 0;
        bool scattered = false;
    };
    Placed _placed;
    std::vector<Edge> _edges;
    std::vector<Corner> _rings, _clipped, _uncut;
};

/// What an element drew in triangles of plain colour, while the painter stood still and nothing was cut. Drawing it
/// again costs a copy, as long as the painter stands where it stood and the element looks as it looked: the element
/// compares its own look.
class Painter::Recording {
public:
    /// False, drawing nothing, when the painter has moved, shaded, clipped or cut since, or nothing was kept.
    bool Replay(Painter& painter) const;
    /// Runs `draw`, and keeps its triangles if they can be replayed.
    template <class Draw>
    void Record(Painter& painter, const Draw& draw) {
        const Mark start = Begin(painter);
        draw();
        End(painter, start);
    }
    void Forget() { _kept = false; }

private:
    struct Mark {
        std::size_t vertices;
        std::size_t indices;
        int clears;
        Placed outer; ///< of a recording that this one is within
    };

    static Mark Begin(Painter& painter);
    void End(Painter& painter, const Mark& start);

    bool _kept = false;
    State _state;
    Rect _bounds; ///< of the triangles on the screen
    std::vector<UiVertex> _vertices;
    std::vector<std::uint32_t> _indices; ///< counted from the first of `_vertices`
};

class Painter::Scope {
public:
    explicit Scope(Painter& painter) : _painter(painter), _state(painter._state), _edgeCount(painter._edges.size()) {}
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
    ~Scope() {
        _painter._state = _state;
        _painter._edges.resize(_edgeCount);
    }

private:
    Painter& _painter;
    State _state;
    std::size_t _edgeCount;
};

} // namespace Qel::Platform
