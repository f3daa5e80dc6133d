#pragma once

#include <compare>
#include <span>
#include <string_view>
#include <vector>

#include "platform/graphics/material.h"
#include "platform/graphics/primitives.h"
#include "platform/graphics/viewpoint.h"

namespace Qel::Platform {

/// Where a primitive stands and how it is stretched, laid out as the vertex stage reads it.
struct PieceShape {
    std::array<Vector4, 3> rows;
    Vector4 extent{1, 1, 1, 0}; ///< The size of the core, and the bevel.
    Vector3 taper{1, 1, 0};     ///< The top's share of the width and of the depth, and its shift along z.

    /// Sets the rows from the images of the three axes and of the origin.
    void Place(Vector3 x, Vector3 y, Vector3 z, Vector3 origin);
};

/// One instance of a primitive.
struct Piece {
    PieceShape shape;
    PieceLook look;
};

/// What the pieces of one draw call have in common.
struct BatchKey {
    Style style = Style::Plain;
    bool dissolves = false;
    bool takesSceneMaps = false; ///< Its material has an id, so the maps that a scene paints may cover it.
    Primitive primitive = Primitive::Box;
    PrimitiveForm form = PrimitiveForm::Fine;
    std::string_view texture;

    std::strong_ordering operator<=>(const BatchKey&) const = default;
};

struct PieceBatch {
    BatchKey key;
    std::size_t first = 0;
    std::size_t count = 0;
};

/// How finely a set cuts what it shows.
struct DrawDetail {
    /// Of the view's pixels, those that the picture is drawn in, by which what is too small to show is told.
    float scale = 1;
    /// As `RenderQuality::coarseRadius`.
    float coarseRadius = 0;
};

/// What one view shows, culled and sorted into draw calls.
class DrawSet {
public:
    enum class Purpose { Picture, Shadows };

    /// Empties the set, keeping its memory.
    void Begin(const Viewpoint& view, Purpose purpose, const MaterialValues& globals, DrawDetail detail = {});

    const Viewpoint& View() const { return _view; }
    const MaterialValues& Globals() const { return *_globals; }
    bool IsForShadows() const { return _purpose == Purpose::Shadows; }

    /// Starts on the pieces of one thing; false if nothing of it would show.
    bool Enter(const Bounds& bounds);
    /// As `Enter`, for a thing already known to touch the view's sides.
    bool EnterInView(const Bounds& bounds);
    void Add(Primitive primitive, const Material& material, const Piece& piece);

    /// Sorts what was added: solid pieces near to far within a batch; then the see-through marks on the ground, a batch
    /// for each kind, far to near; then the other see-through pieces far to near, and lights last.
    void Finish();

    /// The spots of the shields in the set, as the shield shader reads them: for each, `MaxShieldSpots` positions
    /// with their radii in w, then the scale of the system that placed them in x. A shield's pieces name theirs by
    /// its number plus one in `detail.x`; one beyond `MaxSpottedShields` shows none.
    std::span<const Vector4> ShieldSpots() const { return _shieldSpots; }
    static constexpr std::size_t MaxSpottedShields = 32;
    static constexpr std::size_t ShieldSpotsStride = MaxShieldSpots + 1;

    const std::vector<Piece>& Pieces() const { return _sorted; }
    const std::vector<PieceBatch>& Solid() const { return _solid; }
    const std::vector<PieceBatch>& SeeThrough() const { return _seeThrough; }

private:
    /// Marks lie on the ground, under whatever else is seen through, so they need not wait for it to be drawn.
    enum class Queue : std::uint8_t { Solid, Marks, Blended, Additive };

    struct Entry {
        Queue queue;
        BatchKey key;
        float distance;
    };
    /// What an entry is sorted by: its queue and key as one number, then its depth, then its place among the
    /// entries, which is its piece's among those added. Sorted apart from the entries, which are three times its size.
    struct Order {
        std::uint64_t order;
        float depth;
        std::uint32_t index;
    };

    /// The least fine form that shows the piece as well as it can be seen.
    PrimitiveForm FormFor(Primitive primitive, const PieceShape& shape) const;
    /// The number plus one of the material's spots in `_shieldSpots`; 0 if it has none, or there is no room left.
    float SpotsOf(const Material& material);

    Viewpoint _view;
    Frustum _frustum;
    Purpose _purpose = Purpose::Picture;
    const MaterialValues* _globals = nullptr;
    bool _scenePaints = false; ///< Whether the scene paints maps over what takes them.
    Vector2 _pixelGrowth; ///< The metres that a pixel covers at the eye, and how much more with each metre of depth.
    float _coarseRadius = 0;
    float _distance = 0; ///< Of the thing entered, as are the next two.
    float _pixelSize = 0;
    float _radius = 0;
    std::vector<Entry> _entries; ///< One for each piece added, in order.
    std::vector<Order> _order;
    std::vector<std::string_view> _textures; ///< Those of the entries, in order.
    std::vector<Piece> _added;
    std::vector<const Material*> _spotted; ///< Whose spots `_shieldSpots` holds, in order.
    std::vector<Vector4> _shieldSpots;
    std::vector<Piece> _sorted;
    std::vector<PieceBatch> _solid;
    std::vector<PieceBatch> _seeThrough;
};

} // namespace Qel::Platform
