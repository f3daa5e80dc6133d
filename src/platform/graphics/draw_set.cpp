#include "platform/graphics/draw_set.h"

#include <algorithm>
#include <tuple>

#include "platform/graphics/scene_properties.h"

namespace Qel::Platform {
namespace {

/// How far the round surface of a piece of a round primitive reaches from its axis, in metres.
float RoundRadius(Primitive primitive, const PieceShape& shape) {
    const auto across = [&](float Vector4::* axis, float size) {
        const std::array<Vector4, 3>& rows = shape.rows;
        return Length(Vector3{rows[0].*axis, rows[1].*axis, rows[2].*axis}) * (size / 2 + shape.extent.w);
    };
    float radius = std::max(across(&Vector4::x, shape.extent.x), across(&Vector4::z, shape.extent.z));
    if (primitive == Primitive::Sphere) {
        radius = std::max(radius, across(&Vector4::y, shape.extent.y));
    }
    return radius * std::max({1.0F, shape.taper.x, shape.taper.y});
}

} // namespace

void PieceShape::Place(Vector3 x, Vector3 y, Vector3 z, Vector3 origin) {
    rows = {{{x.x, y.x, z.x, origin.x}, {x.y, y.y, z.y, origin.y}, {x.z, y.z, z.z, origin.z}}};
}

void DrawSet::Begin(const Viewpoint& view, Purpose purpose, const MaterialValues& globals, DrawDetail detail) {
    _view = view;
    _frustum = view.Sides();
    _purpose = purpose;
    _globals = &globals;
    // Where no map is painted over the scene, pieces are not told apart by whether they would take one.
    using namespace ArrayMatHelper::ShaderKeywords::SceneGlobals;
    _scenePaints = globals.HasKeyword(AdditionalPropsMapsKeyword) || globals.HasKeyword(AdditionalTerrainMapKeyword);
    const float atEye = view.HalfSizeAt(0).y;
    _pixelGrowth = Vector2{atEye, view.HalfSizeAt(1).y - atEye} * 2 / (view.pixels.y * detail.scale);
    _coarseRadius = detail.coarseRadius;
    _entries.clear();
    _added.clear();
    _sorted.clear();
    _solid.clear();
    _seeThrough.clear();
    _spotted.clear();
    _shieldSpots.clear();
}

bool DrawSet::Enter(const Bounds& bounds) {
    return _frustum.Touches(bounds) && EnterInView(bounds);
}

bool DrawSet::EnterInView(const Bounds& bounds) {
    _distance = Distance(bounds.center, _view.position);
    _radius = Length(bounds.extents);
    _pixelSize = _pixelGrowth.x + _pixelGrowth.y * std::max(_distance - _radius, 0.0F);
    const float smallestRadius = IsForShadows() ? 2.5F : 0.6F;
    return _radius > _pixelSize * smallestRadius;
}

void DrawSet::Add(Primitive primitive, const Material& material, const Piece& piece) {
    const PieceLook& look = piece.look;
    const bool solid = IsLit(material.GetStyle()) && look.color.w >= 1 && !material.IsAdditive();
    if (look.dissolved >= 1 || (IsForShadows() && (!solid || look.dissolved > 0.5F))) {
        return;
    }
    BatchKey key{.primitive = primitive, .form = FormFor(primitive, piece.shape)};
    if (!IsForShadows()) {
        key.style = material.GetStyle();
        key.dissolves = look.dissolved > 0;
        key.takesSceneMaps = _scenePaints && material.MaterialId() > 0;
        key.texture = material.TextureName();
    }
    const Queue queue = solid                                ? Queue::Solid
                        : material.IsAdditive()              ? Queue::Additive
                        : material.GetStyle() == Style::Ring ? Queue::Marks
                                                             : Queue::Blended;
    _entries.push_back({queue, key, _distance});
    _added.push_back(piece);
    if (key.style == Style::Shield) {
        _added.back().look.detail.x = SpotsOf(material);
    }
}

float DrawSet::SpotsOf(const Material& material) {
    using namespace MaterialProperty;
    const std::span<const Vector4> positions = material.GetVectorArray(ControlParticlePosition);
    if (positions.empty()) {
        return 0;
    }
    const auto known = std::ranges::find(_spotted, &material);
    if (known != _spotted.end()) {
        return static_cast<float>(known - _spotted.begin() + 1);
    }
    if (_spotted.size() == MaxSpottedShields) {
        return 0;
    }
    const std::span<const float> sizes = material.GetFloatArray(ControlParticleSize);
    for (std::size_t i = 0; i < MaxShieldSpots; ++i) {
        const Vector4 at = i < positions.size() ? positions[i] : Vector4{};
        _shieldSpots.push_back({at.x, at.y, at.z, i < sizes.size() && i < positions.size() ? sizes[i] : 0});
    }
    _shieldSpots.push_back({material.Has(PSLossyScale) ? material.GetFloat(PSLossyScale) : 1});
    _spotted.push_back(&material);
    return static_cast<float>(_spotted.size());
}

PrimitiveForm DrawSet::FormFor(Primitive primitive, const PieceShape& shape) const {
    constexpr float SmallRadius = 20; // Pixels; up to here half the sides still look round.
    const bool bevelUnseen = shape.extent.w < _pixelSize * (IsForShadows() ? 2.0F : 0.8F);
    bool coarse = false;
    switch (primitive) {
    case Primitive::Box:
    case Primitive::Hexagon:
    case Primitive::Octagon:
        return bevelUnseen ? PrimitiveForm::Coarse : PrimitiveForm::Fine;
    case Primitive::Boulder:
    case Primitive::Patch:
        break;
    default:
        if (_coarseRadius > 0) {
            // A dome's coarse mesh has as many sides as a cylinder's fine one, so its facets stand no farther from
            // its curve at four times the radius than a coarse cylinder's at one (within a pixel at the limit).
            const float reach = primitive == Primitive::Dome && !IsForShadows() ? 4.0F : 1.0F;
            coarse = std::min(RoundRadius(primitive, shape), _radius) < _pixelSize * _coarseRadius * reach;
        } else {
            coarse = _radius < _pixelSize * SmallRadius;
        }
    }
    if (!IsForShadows()) {
        // At low a cylinder's bevel goes by a box's rule where its sides stay.
        const bool sharp = _coarseRadius > 0 && primitive == Primitive::Cylinder && bevelUnseen;
        return coarse ? PrimitiveForm::Coarse : sharp ? PrimitiveForm::Sharp : PrimitiveForm::Fine;
    }
    // A shadow map keeps only the outline and the depth of what it takes, a texel at a time, so a form whose facets
    // fall within half a texel of the round surface gives the same shadow.
    constexpr float Within = 0.5F; // Texels.
    const float texels = RoundRadius(primitive, shape) / _pixelSize;
    const auto fits = [&](PrimitiveForm form) {
        const float depth = FacetDepth(primitive, form);
        return depth >= 0 && depth * texels <= Within;
    };
    return fits(PrimitiveForm::Rough)              ? PrimitiveForm::Rough
           : coarse || fits(PrimitiveForm::Coarse) ? PrimitiveForm::Coarse
                                                   : PrimitiveForm::Fine;
}

void DrawSet::Finish() {
    // The queue and the key of each entry as one number that sorts as they do, a texture by its place among those in
    // use; blended ones by their distance alone and marks by their key, each the farthest first.
    _textures.clear();
    for (const Entry& entry : _entries) {
        if (!entry.key.texture.empty()) {
            _textures.push_back(entry.key.texture);
        }
    }
    std::ranges::sort(_textures);
    _textures.erase(std::ranges::unique(_textures).begin(), _textures.end());
    _order.clear();
    for (std::size_t i = 0; i < _entries.size(); ++i) {
        const Entry& entry = _entries[i];
        const auto field = [](auto value, unsigned shift) { return static_cast<std::uint64_t>(value) << shift; };
        Order& order = _order.emplace_back(field(entry.queue, 56U), entry.distance, static_cast<std::uint32_t>(i));
        if (entry.queue == Queue::Blended || entry.queue == Queue::Marks) {
            order.depth = -entry.distance;
        }
        if (entry.queue == Queue::Blended) {
            continue;
        }
        const BatchKey& key = entry.key;
        const auto texture =
            key.texture.empty() ? 0 : 1 + (std::ranges::lower_bound(_textures, key.texture) - _textures.begin());
        order.order |= field(key.style, 48U) | field(key.takesSceneMaps, 41U) | field(key.dissolves, 40U) |
                       field(key.primitive, 32U) | field(key.form, 30U) | static_cast<std::uint64_t>(texture);
    }
    std::ranges::sort(_order, [](const Order& a, const Order& b) {
        return std::tie(a.order, a.depth, a.index) < std::tie(b.order, b.depth, b.index);
    });
    _sorted.reserve(_added.size());
    for (const Order& order : _order) {
        const Entry& entry = _entries[order.index];
        std::vector<PieceBatch>& batches = entry.queue == Queue::Solid ? _solid : _seeThrough;
        if (batches.empty() || batches.back().key != entry.key) {
            batches.push_back({entry.key, _sorted.size()});
        }
        ++batches.back().count;
        _sorted.push_back(_added[order.index]);
    }
}

} // namespace Qel::Platform
