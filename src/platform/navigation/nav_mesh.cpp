#include "platform/navigation/nav_mesh.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <span>
#include <utility>

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include "base/exceptions.h"
#include "base/format.h"
#include "base/numbers.h"

namespace Qel::Platform {
namespace {

constexpr int MostPathPolygons = 512;
constexpr int MostSearchNodes = 4096;

/// A destination this far off the mesh still gets a path to the nearest ground.
constexpr float DestinationReach = 30;

using Floats = std::array<float, 3>;

Floats ToFloats(Vector3 v) {
    return {v.x, v.y, v.z};
}

Vector3 ToVector3(const float* v) {
    return {v[0], v[1], v[2]};
}

/// What a polygon's nearest point, worked out in floats, may lie outside the box of its corners and heights.
constexpr float BoxSlack = 0.01F;

/// The half width of the box searched first for the polygon nearest to a point, and what a polygon outside it may,
/// in floats, count for less than it should. Metres.
constexpr float NearSearch = 2.5F;
constexpr float NearSearchSlack = 0.05F;

/// How far a value lies outside a range.
float Outside(float value, float min, float max) {
    return std::max({min - value, value - max, 0.0F});
}

/// The polygon nearest to a point as the mesh's own search chooses it: by the square of the distance, or, for a
/// polygon right under or over the point, of how much further than a climb its height lies; the first of equals
/// wins. A polygon whose box lies as far as the nearest so far or further cannot win, so its nearest point is not
/// worked out: a destination is looked for within tens of metres, among a few hundred polygons, and once a polygon
/// right under a point is found within a climb no other is measured.
class NearestPolygon final : public dtPolyQuery {
public:
    NearestPolygon(const dtNavMeshQuery& query, const dtMeshTile* firstTile,
                   std::span<const std::vector<NavMesh::Box>> boxes, const float* center)
        : _query(query), _firstTile(firstTile), _boxes(boxes), _center(center) {}

    void process(const dtMeshTile* tile, dtPoly** polys, dtPolyRef* refs, int count) override {
        const auto tileIndex = static_cast<std::size_t>(tile - _firstTile);
        const float climb = tile->header->walkableClimb;
        for (int i = 0; i < count; ++i) {
            if (polys[i]->getType() != DT_POLYTYPE_OFFMESH_CONNECTION && tileIndex < _boxes.size() &&
                LeastSquared(_boxes[tileIndex][static_cast<std::size_t>(polys[i] - tile->polys)], climb) >=
                    _nearestSquared) {
                continue;
            }
            Floats closest{};
            bool isOver = false;
            _query.closestPointOnPoly(refs[i], _center, closest.data(), &isOver);
            float diff[3];
            dtVsub(diff, _center, closest.data());
            float squared = 0;
            if (isOver) {
                squared = dtAbs(diff[1]) - climb;
                squared = squared > 0 ? squared * squared : 0;
            } else {
                squared = dtVlenSqr(diff);
            }
            if (squared < _nearestSquared) {
                _nearest = closest;
                _nearestSquared = squared;
                _nearestRef = refs[i];
            }
        }
    }

    dtPolyRef NearestRef() const { return _nearestRef; }
    const Floats& Nearest() const { return _nearest; }
    /// What the nearest counts for: the square of a distance.
    float NearestSquared() const { return _nearestSquared; }

private:
    /// At most what the search counts for a polygon within the box.
    float LeastSquared(const NavMesh::Box& box, float climb) const {
        const float x = Outside(_center[0], box.min[0], box.max[0]);
        const float y = Outside(_center[1], box.min[1], box.max[1]);
        const float z = Outside(_center[2], box.min[2], box.max[2]);
        if (x == 0 && z == 0) {
            const float above = y - climb;
            return above > 0 ? above * above : 0;
        }
        return x * x + y * y + z * z;
    }

    const dtNavMeshQuery& _query;
    const dtMeshTile* _firstTile;
    std::span<const std::vector<NavMesh::Box>> _boxes;
    const float* _center;
    dtPolyRef _nearestRef = 0;
    Floats _nearest{};
    float _nearestSquared = std::numeric_limits<float>::max();
};

void Require(bool succeeded, std::string_view step) {
    if (!succeeded) {
        throw InvalidOperationException(Format("Baking the navigation mesh failed at: {0}", step));
    }
}

/// Turns solids into voxels, those into regions of floor, and those into polygons.
class Baker {
public:
    Baker(std::span<const Shapes::Shape* const> solids, const NavMeshSettings& settings)
        : _solids(solids), _settings(settings), _heightCells(CeilToInt(settings.agentHeight / settings.cellHeight)),
          _climbCells(FloorToInt(settings.maxClimb / settings.cellHeight + VectorTolerance)) {}

    /// Null if there is nothing to stand on.
    std::unique_ptr<dtNavMesh> Bake() {
        if (_solids.empty()) {
            return nullptr;
        }
        Voxelize();
        for (const Shapes::Shape* solid : _solids) {
            RemoveFloorInside(*solid);
        }
        BuildPolygons();
        return _polygons->npolys > 0 ? Assemble() : nullptr;
    }

private:
    void Voxelize() {
        Bounds bounds = Shapes::BoundsOf(*_solids.front());
        for (const Shapes::Shape* solid : _solids) {
            bounds.Encapsulate(Shapes::BoundsOf(*solid));
        }
        const Floats low = ToFloats(_settings.region.ClosestPoint(bounds.Min()));
        const Floats high = ToFloats(_settings.region.ClosestPoint(bounds.Max()) + Vector3::Up * _settings.agentHeight);
        int width = 0;
        int depth = 0;
        rcCalcGridSize(low.data(), high.data(), _settings.cellSize, &width, &depth);
        rcHeightfield field;
        Require(rcCreateHeightfield(&_context, field, std::max(width, 1), std::max(depth, 1), low.data(), high.data(),
                                    _settings.cellSize, _settings.cellHeight),
                "voxels");

        const float walkableNormalY = std::cos(_settings.maxSlope * RadiansPerDegree);
        for (const Shapes::Shape* solid : _solids) {
            for (const Shapes::Triangle& triangle : Shapes::Triangulate(*solid)) {
                const unsigned char area = triangle.Normal().y >= walkableNormalY ? RC_WALKABLE_AREA : RC_NULL_AREA;
                Require(rcRasterizeTriangle(&_context, ToFloats(triangle.a).data(), ToFloats(triangle.b).data(),
                                            ToFloats(triangle.c).data(), area, field, _climbCells),
                        "voxels");
            }
        }
        rcFilterLowHangingWalkableObstacles(&_context, _climbCells, field);
        rcFilterLedgeSpans(&_context, _heightCells, _climbCells, field);
        rcFilterWalkableLowHeightSpans(&_context, _heightCells, field);
        Require(rcBuildCompactHeightfield(&_context, _heightCells, _climbCells, field, *_floor), "floor");
    }

    /// Only surfaces become voxels, so the ground under a tall solid looks like the floor of a room.
    void RemoveFloorInside(const Shapes::Shape& solid) {
        const Bounds bounds = Shapes::BoundsOf(solid);
        const Vector3 origin = ToVector3(_floor->bmin);
        const Vector3 low = (bounds.Min() - origin) / _floor->cs;
        const Vector3 high = (bounds.Max() - origin) / _floor->cs;
        for (int z = std::max(0, FloorToInt(low.z)); z < std::min(_floor->height, CeilToInt(high.z)); ++z) {
            for (int x = std::max(0, FloorToInt(low.x)); x < std::min(_floor->width, CeilToInt(high.x)); ++x) {
                const rcCompactCell& cell = _floor->cells[x + z * _floor->width];
                for (unsigned span = cell.index; span < cell.index + cell.count; ++span) {
                    const Vector3 waist =
                        origin + Vector3{(x + 0.5F) * _floor->cs,
                                         _floor->spans[span].y * _floor->ch + _settings.agentHeight / 2,
                                         (z + 0.5F) * _floor->cs};
                    if (bounds.Contains(waist) && Shapes::Nearest(solid, {waist, waist}).distance <= 0) {
                        _floor->areas[span] = RC_NULL_AREA;
                    }
                }
            }
        }
    }

    void BuildPolygons() {
        constexpr int SmallestIslandCells = 32;
        constexpr int MergedRegionCells = 400;
        constexpr float OutlineErrorCells = 1.3F;
        constexpr int LongestEdgeCells = 48;
        constexpr float HeightSampleCells = 6;
        Require(rcErodeWalkableArea(&_context, CeilToInt(_settings.agentRadius / _settings.cellSize), *_floor),
                "margins");
        Require(rcBuildDistanceField(&_context, *_floor), "distances");
        Require(rcBuildRegions(&_context, *_floor, 0, SmallestIslandCells, MergedRegionCells), "regions");
        const std::unique_ptr<rcContourSet, decltype(&rcFreeContourSet)> outlines(rcAllocContourSet(),
                                                                                  &rcFreeContourSet);
        Require(rcBuildContours(&_context, *_floor, OutlineErrorCells, LongestEdgeCells, *outlines), "outlines");
        Require(rcBuildPolyMesh(&_context, *outlines, DT_VERTS_PER_POLYGON, *_polygons), "polygons");
        Require(rcBuildPolyMeshDetail(&_context, *_polygons, *_floor, HeightSampleCells * _settings.cellSize,
                                      _settings.cellHeight, *_heights),
                "heights");
    }

    std::unique_ptr<dtNavMesh> Assemble() {
        // Queries pass over polygons that have no flag set.
        std::fill_n(_polygons->flags, _polygons->npolys, 1);
        dtNavMeshCreateParams tile{};
        tile.verts = _polygons->verts;
        tile.vertCount = _polygons->nverts;
        tile.polys = _polygons->polys;
        tile.polyAreas = _polygons->areas;
        tile.polyFlags = _polygons->flags;
        tile.polyCount = _polygons->npolys;
        tile.nvp = _polygons->nvp;
        tile.detailMeshes = _heights->meshes;
        tile.detailVerts = _heights->verts;
        tile.detailVertsCount = _heights->nverts;
        tile.detailTris = _heights->tris;
        tile.detailTriCount = _heights->ntris;
        tile.walkableHeight = _settings.agentHeight;
        tile.walkableRadius = _settings.agentRadius;
        tile.walkableClimb = _settings.maxClimb;
        rcVcopy(tile.bmin, _polygons->bmin);
        rcVcopy(tile.bmax, _polygons->bmax);
        tile.cs = _settings.cellSize;
        tile.ch = _settings.cellHeight;
        tile.buildBvTree = true;

        unsigned char* data = nullptr;
        int size = 0;
        Require(dtCreateNavMeshData(&tile, &data, &size), "packing");
        auto mesh = std::make_unique<dtNavMesh>();
        Require(dtStatusSucceed(mesh->init(data, size, DT_TILE_FREE_DATA)), "loading");
        return mesh;
    }

    template <class T>
    using Owned = std::unique_ptr<T, void (*)(T*)>;

    std::span<const Shapes::Shape* const> _solids;
    const NavMeshSettings& _settings;
    int _heightCells;
    int _climbCells;
    rcContext _context{false};
    Owned<rcCompactHeightfield> _floor{rcAllocCompactHeightfield(), &rcFreeCompactHeightfield};
    Owned<rcPolyMesh> _polygons{rcAllocPolyMesh(), &rcFreePolyMesh};
    Owned<rcPolyMeshDetail> _heights{rcAllocPolyMeshDetail(), &rcFreePolyMeshDetail};
};

/// The boxes of the polygons of each tile, in their order there.
std::vector<std::vector<NavMesh::Box>> BoxesOf(const dtNavMesh& mesh) {
    std::vector<std::vector<NavMesh::Box>> boxes(static_cast<std::size_t>(mesh.getMaxTiles()));
    for (int t = 0; t < mesh.getMaxTiles(); ++t) {
        const dtMeshTile& tile = *mesh.getTile(t);
        if (tile.header == nullptr) {
            continue;
        }
        for (int p = 0; p < tile.header->polyCount; ++p) {
            const dtPoly& polygon = tile.polys[p];
            NavMesh::Box box{};
            box.min.fill(std::numeric_limits<float>::max());
            box.max.fill(std::numeric_limits<float>::lowest());
            const auto add = [&](const float* point) {
                for (std::size_t axis = 0; axis < 3; ++axis) {
                    box.min[axis] = std::min(box.min[axis], point[axis]);
                    box.max[axis] = std::max(box.max[axis], point[axis]);
                }
            };
            for (int v = 0; v < polygon.vertCount; ++v) {
                add(&tile.verts[polygon.verts[v] * 3]);
            }
            // The surface's own heights, which its triangles reach between the corners.
            if (tile.detailMeshes != nullptr && polygon.getType() != DT_POLYTYPE_OFFMESH_CONNECTION) {
                const dtPolyDetail& detail = tile.detailMeshes[p];
                for (unsigned v = 0; v < detail.vertCount; ++v) {
                    add(&tile.detailVerts[(detail.vertBase + v) * 3]);
                }
            }
            for (std::size_t axis = 0; axis < 3; ++axis) {
                box.min[axis] -= BoxSlack;
                box.max[axis] += BoxSlack;
            }
            boxes[static_cast<std::size_t>(t)].push_back(box);
        }
    }
    return boxes;
}

} // namespace

float NavPath::Length() const {
    float length = 0;
    for (std::size_t i = 1; i < corners.size(); ++i) {
        length += Distance(corners[i - 1], corners[i]);
    }
    return length;
}

NavMesh::NavMesh(std::span<const Shapes::Shape* const> solids, const NavMeshSettings& settings)
    : _footReach(settings.agentRadius + settings.agentHeight) {
    constexpr float SmallestCell = 0.05F;
    if (!(settings.cellSize >= SmallestCell && settings.cellHeight >= SmallestCell && settings.agentHeight > 0 &&
          settings.agentRadius >= 0)) {
        throw ArgumentException("A navigation mesh needs cells of 5 cm or more, and a walker of some size");
    }
    _mesh = Baker(solids, settings).Bake();
    if (_mesh != nullptr) {
        _query = std::make_unique<dtNavMeshQuery>();
        Require(dtStatusSucceed(_query->init(_mesh.get(), MostSearchNodes)), "queries");
        _boxes = BoxesOf(*_mesh);
        _climbWithinReach = true;
        for (int i = 0; i < _mesh->getMaxTiles(); ++i) {
            const dtMeshTile* tile = std::as_const(*_mesh).getTile(i);
            if (tile->header != nullptr && !(tile->header->walkableClimb < _footReach)) {
                _climbWithinReach = false;
            }
        }
    }
}

NavMesh::~NavMesh() = default;

std::optional<Vector3> NavMesh::NearestPoint(Vector3 point, float radius) const {
    const std::optional<Spot> spot = Locate(point, radius);
    return spot ? std::optional(spot->point) : std::nullopt;
}

// A bot asks in every tick whether it still stands on the mesh, each time from a point a few centimetres on, which the
// kept answers of `Locate` never hold. A polygon right under the point within a climb counts for nothing in the search,
// so the search finds one that counts for nothing as well (the first such), which lies right under the point within
// a climb too, so within a foot's reach: the answer is yes, whichever polygon it is. The polygon the walker was over
// last time is that one in most ticks. It lies among those that the search looks at, since its box holds its surface.
bool NavMesh::Supports(Vector3 position, unsigned& underfoot) const {
    if (underfoot != 0 && _climbWithinReach && IsFinite(position) && StandsOver(underfoot, position)) {
        return true;
    }
    const std::optional<Spot> spot = Locate(position, _footReach);
    underfoot = spot ? spot->polygon : 0;
    return spot.has_value();
}

bool NavMesh::StandsOver(unsigned polygon, Vector3 point) const {
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    if (!dtStatusSucceed(_mesh->getTileAndPolyByRef(polygon, &tile, &poly)) ||
        poly->getType() == DT_POLYTYPE_OFFMESH_CONNECTION) {
        return false;
    }
    // As the search measures it.
    const Floats center = ToFloats(point);
    Floats closest{};
    bool isOver = false;
    if (!dtStatusSucceed(_query->closestPointOnPoly(polygon, center.data(), closest.data(), &isOver)) || !isOver) {
        return false;
    }
    float diff[3];
    dtVsub(diff, center.data(), closest.data());
    return !(dtAbs(diff[1]) - tile->header->walkableClimb > 0);
}

NavPath NavMesh::FindPath(Vector3 from, Vector3 to, std::size_t mostCorners) const {
    const std::optional<Spot> start = Locate(from, _footReach);
    const std::optional<Spot> end = Locate(to, DestinationReach);
    if (!start || !end) {
        return {};
    }
    const dtQueryFilter filter;
    const Floats startPoint = ToFloats(start->point);
    Floats endPoint = ToFloats(end->point);
    std::array<dtPolyRef, MostPathPolygons> corridor;
    int polygonCount = 0;
    _query->findPath(start->polygon, end->polygon, startPoint.data(), endPoint.data(), &filter, corridor.data(),
                     &polygonCount, MostPathPolygons);
    if (polygonCount == 0) {
        return {};
    }
    const dtPolyRef reached = corridor[polygonCount - 1];
    _query->closestPointOnPoly(reached, ToFloats(end->point).data(), endPoint.data(), nullptr);

    std::array<float, 3 * MostPathPolygons> corners;
    int cornerCount = 0;
    // The straight path is pulled from the start on, and a full buffer ends it there.
    const int cornersWanted = static_cast<int>(std::clamp<std::size_t>(mostCorners, 2, MostPathPolygons));
    _query->findStraightPath(startPoint.data(), endPoint.data(), corridor.data(), polygonCount, corners.data(), nullptr,
                             nullptr, &cornerCount, cornersWanted);
    NavPath path{reached == end->polygon ? PathStatus::Complete : PathStatus::Partial, {}};
    path.corners.reserve(static_cast<std::size_t>(cornerCount));
    for (int i = 0; i < cornerCount; ++i) {
        path.corners.push_back(ToVector3(&corners[3 * i]));
    }
    return path;
}

std::optional<NavMesh::Spot> NavMesh::Locate(Vector3 point, float radius) const {
    if (_query == nullptr || !IsFinite(point) || !(radius >= 0)) {
        return std::nullopt;
    }
    std::array<std::uint32_t, 4> question{};
    std::memcpy(question.data(), &point, sizeof point);
    std::memcpy(&question[3], &radius, sizeof radius);
    const std::uint64_t mixed = ((std::uint64_t{question[0]} << 32 | question[1]) * 0x9E3779B97F4A7C15ULL) ^
                                ((std::uint64_t{question[2]} << 32 | question[3]) * 0xC2B2AE3D27D4EB4FULL);
    Located& known = _located[mixed >> (64 - LocatedBits)];
    if (!known.isSet || known.question != question) {
        known = {question, LocateAnew(point, radius), true};
    }
    return known.spot;
}

std::optional<NavMesh::Spot> NavMesh::LocateAnew(Vector3 point, float radius) const {
    constexpr float WidestSearch = 1000;
    const dtQueryFilter filter;
    const Floats center = ToFloats(point);
    const dtNavMesh& mesh = *_mesh;
    const float reach = std::min(radius, WidestSearch);
    const auto spotOf = [&](const NearestPolygon& search) {
        const dtPolyRef polygon = search.NearestRef();
        const Spot spot{polygon, ToVector3(search.Nearest().data())};
        return polygon != 0 && Distance(spot.point, point) <= radius ? std::optional(spot) : std::nullopt;
    };
    // Most points asked about stand on the ground or just above it: a bot, a waypoint. A polygon that lies wholly
    // outside a small box around the point counts for more than the box's half width less a climb, whether beside the
    // point or under it, so a nearest found in that box that counts for less is the nearest of the whole search; the
    // polygons of the small box are those of the wide one that overlap it, in the same order, so equals fall the same.
    const float climb = mesh.getTile(0)->header->walkableClimb;
    if (const float beyond = NearSearch - climb - NearSearchSlack; NearSearch < reach && beyond > 0) {
        NearestPolygon near(*_query, mesh.getTile(0), _boxes, center.data());
        _query->queryPolygons(center.data(), ToFloats(Vector3::One * NearSearch).data(), &filter, &near);
        if (near.NearestRef() != 0 && near.NearestSquared() < beyond * beyond) {
            return spotOf(near);
        }
    }
    NearestPolygon search(*_query, mesh.getTile(0), _boxes, center.data());
    _query->queryPolygons(center.data(), ToFloats(Vector3::One * reach).data(), &filter, &search);
    return spotOf(search);
}

} // namespace Qel::Platform
