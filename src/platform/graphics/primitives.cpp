/*
 * Builds the indexed triangle meshes of the basic shapes in their fine and cheaper forms, and
 * measures how far a form's facets fall short of a round surface. BuildPrimitive chooses the
 * number of sides and calls one Add function, which works out vertices and hands them to a
 * MeshBuilder to be wound, merged or dropped. A vertex holds its place as a core and a rounding
 * direction, so surfaces that meet at one core can still be drawn apart. FacetDepth repeats the
 * side counts of BuildPrimitive and decides whether a rough form exists, so the two must change
 * together.
 */
#include "platform/graphics/primitives.h"

#include <array>
#include <cmath>
#include <functional>

namespace Qel::Platform {
namespace {

// Must stay even: the coarse dome takes RoundSides / 2 * 2 sides, while FacetDepth counts it as
// having RoundSides.
constexpr int RoundSides = 20;
constexpr int RoughSides = 6;
// The kind of face is the last value of a vertex. IndexOf does not compare it, so vertices that
// differ in nothing else would share the kind of the first one added.
constexpr float FrontFace = 0;
constexpr float SideFace = 1;
constexpr float TopFace = 2;
constexpr float RoundFace = 3;

/// Collects triangles and winds each one by its normals.
class MeshBuilder {
public:
    void Triangle(const PrimitiveVertex& a, const PrimitiveVertex& b, const PrimitiveVertex& c) {
        // The area is measured with some rounding applied. By the cores alone a capsule's ends
        // would be single points, and all their triangles would be dropped.
        const Vector3 area = Cross(Sample(b) - Sample(a), Sample(c) - Sample(a));
        // Triangles that collapse to a line or a point are dropped before IndexOf sees their
        // corners, so they leave no unused vertices behind. The shapes count on this for closed-up
        // edges and poles.
        if (area == Vector3::Zero) {
            return;
        }
        // The corners may come in either order, as b and c are swapped when the triangle would
        // face against the sum of its normals. That also holds on the inner side of a torus.
        const bool outward = Dot(area, a.normal + b.normal + c.normal) > 0;
        _mesh.indices.insert(_mesh.indices.end(), {IndexOf(a), IndexOf(outward ? b : c), IndexOf(outward ? c : b)});
    }

    // The corners go around the edge, and the cut runs from a to c. If two neighbouring corners
    // coincide, one triangle is dropped and the other remains.
    void Quad(const PrimitiveVertex& a, const PrimitiveVertex& b, const PrimitiveVertex& c, const PrimitiveVertex& d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }

    /// A sheet of quads whose corners come from their column and row.
    void Grid(int columns, int rows, const std::function<PrimitiveVertex(int, int)>& at) {
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < columns; ++column) {
                // Neighbouring quads ask for the same corner again, so `at` must give equal values
                // for equal arguments or the vertices would not merge. It is also asked for the
                // column `columns` and the row `rows`, one past the last quad.
                Quad(at(column, row), at(column + 1, row), at(column + 1, row + 1), at(column, row + 1));
            }
        }
    }

    // Leaves the builder's mesh moved from, so this comes last.
    PrimitiveMesh Take() { return std::move(_mesh); }

private:
    static Vector3 Sample(const PrimitiveVertex& vertex) { return vertex.core + vertex.rounding * 0.2F; }

    // Finds an equal vertex or appends this one. The search is linear, which suits small meshes,
    // and an index has 16 bits, so a mesh can have no more than 65536 vertices.
    std::uint16_t IndexOf(const PrimitiveVertex& vertex) {
        const auto found = std::ranges::find_if(_mesh.vertices, [&](const PrimitiveVertex& other) {
            return other.core == vertex.core && other.rounding == vertex.rounding && other.normal == vertex.normal &&
                   other.uv == vertex.uv;
        });
        // Taken before the append, which may invalidate `found`. For a new vertex it is the old
        // size, which is where the vertex then lands.
        const auto index = static_cast<std::uint16_t>(found - _mesh.vertices.begin());
        if (found == _mesh.vertices.end()) {
            _mesh.vertices.push_back(vertex);
        }
        return index;
    }

    PrimitiveMesh _mesh;
};

float Share(int step, int steps) {
    return static_cast<float>(step) / static_cast<float>(steps);
}

// A point on the unit circle in the XZ plane: 0 turns is +Z and a quarter turn is +X.
Vector3 Around(float turns) {
    return {std::sin(turns * 2 * Pi), 0, std::cos(turns * 2 * Pi)};
}

/// A unit vector; a latitude of 0 points down and one of 1 up.
Vector3 OnSphere(float turns, float latitude) {
    // Latitudes from 1 to 2 come back down the opposite side, which AddTorus uses to go all the
    // way around its tube.
    return (Around(turns) * std::sin(latitude * Pi)).WithY(-std::cos(latitude * Pi));
}

/// The corner of a box as it belongs to the face across `axis`.
PrimitiveVertex BoxCorner(Vector3 signs, int axis) {
    Vector3 normal;
    normal[axis] = signs[axis];
    const Vector3 unit = (signs + Vector3::One) / 2;
    const std::array<Vector2, 3> uvs{{{unit.z, unit.y}, unit.XZ(), unit.XY()}};
    constexpr std::array Kinds{SideFace, TopFace, FrontFace};
    const auto face = static_cast<std::size_t>(axis);
    return {signs / 2, normal, normal, 0, uvs.at(face), Kinds.at(face)};
}

// Builds six faces and, in the fine form, the strips and corner triangles that fill the gaps
// between them once they are rounded. The strips reuse the faces' vertices, so the box has 24 in
// all.
void AddBox(MeshBuilder& mesh, bool coarse) {
    for (int axis = 0; axis < 3; ++axis) {
        const int second = (axis + 1) % 3;
        const int third = (axis + 2) % 3;
        const auto corner = [&](float a, float b, float c, int face) {
            Vector3 signs;
            signs[axis] = a;
            signs[second] = b;
            signs[third] = c;
            PrimitiveVertex vertex = BoxCorner(signs, face);
            // Coarse corners round along the diagonal, the same for all three faces that meet
            // there, so no gap opens between the faces.
            vertex.rounding = coarse ? signs : vertex.rounding;
            return vertex;
        };
        for (const float a : {-1.0F, 1.0F}) {
            mesh.Quad(corner(a, -1, -1, axis), corner(a, 1, -1, axis), corner(a, 1, 1, axis), corner(a, -1, 1, axis));
            for (const float b : {-1.0F, 1.0F}) {
                // Joins this face to the next axis's face along their common edge. Pairing an axis
                // only with the one after it visits each of the 12 edges once. In the coarse form
                // the strip has no area and is dropped.
                mesh.Quad(corner(a, b, -1, axis), corner(a, b, 1, axis), corner(a, b, 1, second),
                          corner(a, b, -1, second));
                if (axis < 2 && !coarse) {
                    // Axis 0 fills the four corners at z = -1 and axis 1 the four at z = 1, so
                    // each of the eight is filled once.
                    const float c = axis == 0 ? -1.0F : 1.0F;
                    mesh.Triangle(BoxCorner({a, b, c}, 0), BoxCorner({a, b, c}, 1), BoxCorner({a, b, c}, 2));
                }
            }
        }
    }
}

void AddColumn(MeshBuilder& mesh, int sides, bool faceted, bool coarse) {
    const auto cap = [&](Vector3 radial, float end) {
        const Vector3 normal{0, end, 0};
        const Vector2 uv = (radial.XZ() + Vector2::One) / 2;
        return PrimitiveVertex{(radial + normal) / 2, coarse ? radial + normal : normal, normal, 0, uv, TopFace};
    };
    for (int side = 0; side < sides; ++side) {
        // Edges lie half a side off, so that side 0 is centred on +Z. With 6 sides its edges are
        // at -1/12 and 1/12 of a turn.
        const auto radial = [&](int edge) { return Around(Share(2 * (side + edge) - 1, 2 * sides)); };
        const auto wall = [&](int edge, float end) {
            // A faceted side has one flat normal, so its edges are not shared with its neighbours;
            // a smooth one takes the normal of the edge itself.
            const Vector3 normal = faceted ? Around(Share(side, sides)) : radial(edge);
            const Vector2 uv{Share(side + edge, sides), (end + 1) / 2};
            return PrimitiveVertex{
                radial(edge).WithY(end) / 2, radial(edge).WithY(coarse ? end : 0), normal, 0, uv, RoundFace};
        };
        mesh.Quad(wall(0, -1), wall(1, -1), wall(1, 1), wall(0, 1));
        for (const float end : {-1.0F, 1.0F}) {
            // The strip around the rim, from wall to cap. In the coarse form both round the same
            // way, so it collapses and is dropped.
            mesh.Quad(wall(0, end), wall(1, end), cap(radial(1), end), cap(radial(0), end));
            mesh.Triangle(cap(radial(0), end), cap(radial(1), end), cap({}, end));
        }
    }
}

void AddSphere(MeshBuilder& mesh, int sides) {
    mesh.Grid(sides, sides / 2, [&](int column, int row) {
        const Vector2 uv{Share(column, sides), Share(row, sides / 2)};
        const Vector3 normal = OnSphere(uv.x, uv.y);
        return PrimitiveVertex{normal / 2, {}, normal, 0, uv, RoundFace};
    });
}

void AddDome(MeshBuilder& mesh, int sides) {
    const int rings = sides / 4;
    mesh.Grid(sides, rings, [&](int column, int row) {
        const Vector2 uv{Share(column, sides), Share(row, rings)};
        // Only the upper half, from the rim at latitude 0.5 to the top at 1; the underside stays
        // open.
        const Vector3 unit = OnSphere(uv.x, (1 + uv.y) / 2);
        // The half ball is stretched to a height of 1 over a radius of 0.5, from y = -0.5 to 0.5.
        // Halving the normal's y keeps it at right angles to the stretched surface.
        return PrimitiveVertex{
            (unit / 2).WithY(unit.y - 0.5F), {}, Normalized(unit.WithY(unit.y / 2)), 0, uv, RoundFace};
    });
}

void AddCapsule(MeshBuilder& mesh, int sides, int rings) {
    mesh.Grid(sides, rings + 1, [&](int column, int row) {
        // The middle latitude comes twice, once at each end of the core, and the quads between
        // make the straight wall. With 8 rings, rows 4 and 5 both have latitude 0.5. `rings` must
        // be even, or the wall would not stand at the widest latitude.
        const bool upper = row > rings / 2;
        const Vector2 uv{Share(column, sides), Share(upper ? row - 1 : row, rings)};
        const Vector3 normal = OnSphere(uv.x, uv.y);
        return PrimitiveVertex{{0, upper ? 0.5F : -0.5F, 0}, normal, normal, 1, uv, RoundFace};
    });
}

void AddTorus(MeshBuilder& mesh, int sides, int tubeSides) {
    mesh.Grid(sides, tubeSides, [&](int column, int row) {
        const Vector2 uv{Share(column, sides), Share(row, tubeSides)};
        const Vector3 normal = OnSphere(uv.x, uv.y * 2);
        return PrimitiveVertex{Around(uv.x) / 2, normal, normal, 1, uv, RoundFace};
    });
}

/// A lump of `Sides` columns whose rows reach out by their girths at their heights.
template <int Sides, std::size_t Rows>
void AddBoulder(MeshBuilder& mesh, const std::array<float, Rows>& Girths, const std::array<float, Rows>& Heights) {
    const auto point = [&](int column, std::size_t row) {
        // The shape is scattered by sines of the place in the grid, not by chance, so facets that
        // share a point agree on it and each build gives the same lump. The remainder makes the
        // last column meet the first.
        const auto seed = static_cast<float>(column % Sides * 7) + static_cast<float>(row * 13);
        const float jitter = std::sin(seed * seed * 0.37F);
        const float turns = Share(column, Sides) + static_cast<float>(row) * 0.045F + std::sin(seed) * 0.02F;
        const float girth = Girths.at(row);
        // The jitter in height shrinks with the girth, so a row of girth 0 is one exact point and
        // its collapsed triangles are dropped.
        return (Around(turns) * girth * (0.45F + jitter * 0.05F)).WithY(Heights.at(row) + jitter * girth * 0.05F);
    };
    const auto facet = [&](Vector3 a, Vector3 b, Vector3 c) {
        Vector3 normal = Normalized(Cross(b - a, c - a));
        // Turned away from the origin, which must therefore lie inside the lump.
        normal *= Sign(Dot(normal, a));
        const auto vertex = [&](Vector3 at) { return PrimitiveVertex{at, {}, normal, 0, at.XY(), FrontFace}; };
        mesh.Triangle(vertex(a), vertex(b), vertex(c));
    };
    for (std::size_t row = 0; row + 1 < Rows; ++row) {
        for (int column = 0; column < Sides; ++column) {
            facet(point(column, row), point(column + 1, row), point(column, row + 1));
            facet(point(column + 1, row), point(column + 1, row + 1), point(column, row + 1));
        }
    }
}

void AddPatch(MeshBuilder& mesh) {
    mesh.Grid(1, 1, [](int column, int row) {
        const Vector2 uv{Share(column, 1), Share(row, 1)};
        const Vector2 at = uv - Vector2::One / 2;
        // A saddle: two opposite corners are at a height of 0.25 and the other two at -0.25.
        return PrimitiveVertex{{at.x, at.x * at.y, at.y}, {}, Vector3::Up, 1, uv, TopFace};
    });
}

} // namespace

PrimitiveMesh BuildPrimitive(Primitive primitive, PrimitiveForm form) {
    const bool coarse = form != PrimitiveForm::Fine;
    // A negative depth means that the shape has no rough form, and it is then built as its coarse
    // one.
    const bool rough = form == PrimitiveForm::Rough && FacetDepth(primitive, form) >= 0;
    const bool halved = form == PrimitiveForm::Coarse || (form == PrimitiveForm::Rough && !rough);
    // That is 6 sides if rough, 10 if halved and 20 otherwise.
    const int sides = rough ? RoughSides : halved ? RoundSides / 2 : RoundSides;
    MeshBuilder mesh;
    switch (primitive) {
    case Primitive::Box:
        AddBox(mesh, coarse);
        break;
    case Primitive::Cylinder:
        AddColumn(mesh, sides, false, coarse);
        break;
    case Primitive::Hexagon:
        AddColumn(mesh, 6, true, coarse);
        break;
    case Primitive::Octagon:
        AddColumn(mesh, 8, true, coarse);
        break;
    case Primitive::Sphere:
        AddSphere(mesh, sides);
        break;
    case Primitive::Dome:
        AddDome(mesh, sides * 2);
        break;
    case Primitive::Capsule:
        // Two rings a half, as the coarse form has.
        AddCapsule(mesh, rough ? sides : sides - 2, rough ? 4 : (sides - 2) / 4 * 2);
        break;
    case Primitive::Torus:
        AddTorus(mesh, rough ? 10 : sides * 3 / 2, rough ? 3 : sides * 3 / 2 / 5);
        break;
    case Primitive::Boulder:
        if (rough) {
            AddBoulder<RoughSides>(mesh, std::array{0.0F, 0.95F, 0.8F, 0.0F}, std::array{-0.5F, -0.2F, 0.3F, 0.5F});
        } else {
            AddBoulder<8>(mesh, std::array{0.0F, 0.9F, 1.0F, 0.86F, 0.58F, 0.0F},
                          std::array{-0.5F, -0.45F, -0.14F, 0.2F, 0.43F, 0.5F});
        }
        break;
    case Primitive::Patch:
        AddPatch(mesh);
        break;
    }
    return mesh.Take();
}

// The depth is a share of the radius: about 0.012 for 20 sides, 0.049 for 10 and 0.134 for 6. The
// arrays are indexed by the form's number, so they must keep the order of PrimitiveForm.
float FacetDepth(Primitive primitive, PrimitiveForm form) {
    // A polygon of n sides falls short of its circle by 1 - cos(pi / n); a sphere's rows span pi / rows of latitude.
    const auto shortfall = [](int sides) { return 1 - std::cos(Pi / static_cast<float>(sides)); };
    const int index = static_cast<int>(form);
    switch (primitive) {
    case Primitive::Box:
    case Primitive::Hexagon:
    case Primitive::Octagon:
    case Primitive::Patch:
        return form == PrimitiveForm::Rough ? -1 : 0;
    case Primitive::Cylinder:
    case Primitive::Sphere:
        return shortfall(std::array{RoundSides, RoundSides / 2, RoughSides, RoundSides}.at(index));
    case Primitive::Dome:
        // Twice the sides around and a quarter of them from the rim to the top, which spans a quarter turn.
        return shortfall(std::array{RoundSides * 2, RoundSides, RoughSides * 2, RoundSides * 2}.at(index));
    case Primitive::Capsule:
        return shortfall(std::array{RoundSides - 2, RoundSides / 2 - 2, RoughSides, RoundSides - 2}.at(index));
    case Primitive::Torus:
        // Around its ring; the tube is thin beside it.
        return shortfall(std::array{RoundSides * 3 / 2, RoundSides * 3 / 4, 10, RoundSides * 3 / 2}.at(index));
    case Primitive::Boulder:
        // A lump, not a round surface: its rough form is as far from the fine one as six sides are from round.
        return form == PrimitiveForm::Rough ? shortfall(RoughSides) : 0;
    }
    return 0;
}

int PrimitiveVertexCount(Primitive primitive) {
    // Built once, at the first call, by making every primitive in its fine form; the counts do not
    // hold for the other forms. Primitive's values must run from 0 without gaps.
    static const std::array<int, PrimitiveCount> counts = [] {
        std::array<int, PrimitiveCount> all{};
        for (std::size_t i = 0; i < PrimitiveCount; ++i) {
            all[i] = static_cast<int>(BuildPrimitive(static_cast<Primitive>(i), PrimitiveForm::Fine).vertices.size());
        }
        return all;
    }();
    return counts.at(static_cast<std::size_t>(primitive));
}

} // namespace Qel::Platform
