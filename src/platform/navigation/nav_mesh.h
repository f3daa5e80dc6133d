#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/physics/shapes.h"

class dtNavMesh;
class dtNavMeshQuery;

namespace Qel::Platform {

/// The walker that a navigation mesh is baked for, and the grain of the baking. Metres and degrees.
struct NavMeshSettings {
    float agentRadius = 2;
    float agentHeight = 4.5F;
    float maxClimb = 0.8F;
    float maxSlope = 45;
    float cellSize = 0.5F;
    float cellHeight = 0.2F;

    /// What lies outside, such as a skyline, is left out.
    Bounds region{Vector3::Zero, {128, 64, 128}};
};

/// A partial path ends as near to its destination as the mesh leads.
enum class PathStatus { Complete, Partial, Invalid };

struct NavPath {
    PathStatus status = PathStatus::Invalid;
    std::vector<Vector3> corners; ///< From the start to the end, both included.

    float Length() const;
};

/// As many corners as a path has.
constexpr std::size_t WholePath = std::numeric_limits<std::size_t>::max();

/// The ground that a walker can stand on among some solids, and the ways across it.
class NavMesh {
public:
    /// Throws for settings that make no sense.
    NavMesh(std::span<const Shapes::Shape* const> solids, const NavMeshSettings& settings);
    ~NavMesh();

    std::optional<Vector3> NearestPoint(Vector3 point, float radius) const;

    /// Whether a walker at `position` stands on the mesh, or so close to it that a path can start there.
    bool Supports(Vector3 position) const { return NearestPoint(position, _footReach).has_value(); }
    /// The same answer for a walker that asks as it goes: `underfoot` keeps the polygon that it was found near last
    /// time (0 at first), and while the walker stands right over that one within a climb no search is needed.
    bool Supports(Vector3 position, unsigned& underfoot) const;

    /// A path cut at `mostCorners` corners, the start among them, has the whole path's first corners to the bit.
    NavPath FindPath(Vector3 from, Vector3 to, std::size_t mostCorners = WholePath) const;

    /// Around a polygon's corners and the heights of its surface, so around every point of it. Metres.
    struct Box {
        std::array<float, 3> min;
        std::array<float, 3> max;
    };

private:
    struct Spot {
        unsigned polygon;
        Vector3 point;
    };

    std::optional<Spot> Locate(Vector3 point, float radius) const;
    std::optional<Spot> LocateAnew(Vector3 point, float radius) const;
    bool StandsOver(unsigned polygon, Vector3 point) const;

    /// The same points are located again and again: a bot's destination each time it plans anew, its position both
    /// when it checks that it stands on the mesh and when it plans from there. Which makes the search of the polygons
    /// around a point, the dear part of a plan, worth keeping by the exact bits of the question.
    struct Located {
        std::array<std::uint32_t, 4> question{};
        std::optional<Spot> spot;
        bool isSet = false;
    };
    static constexpr int LocatedBits = 6;
    mutable std::array<Located, std::size_t{1} << LocatedBits> _located;

    /// Both are null where there is no ground at all.
    std::unique_ptr<dtNavMesh> _mesh;
    std::unique_ptr<dtNavMeshQuery> _query;
    std::vector<std::vector<Box>> _boxes;
    float _footReach;
    /// Whether a polygon right under a point within a climb always lies within a foot's reach of it.
    bool _climbWithinReach = false;
};

} // namespace Qel::Platform
