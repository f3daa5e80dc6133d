/*
 * Measures primitive meshes directly and checks scene objects through the draw set they fill, with
 * no screen involved. The scene tests describe objects in YAML, put them in the fixture's world
 * with Show, and mostly let Gathered run one view over the world's renderables. The pieces of the
 * set then tell the draw order, and its batches tell which primitive and form were chosen. Bounds
 * and materials are read from the mesh component itself.
 */
#include "platform/graphics/graphics.h"
#include "platform/graphics/mesh.h"
#include "platform/support/stage.h"

namespace Qel::Platform {
namespace {

using Meshes = Testing::Stage;

/// What a view from the origin, looking along z, draws of the world.
DrawSet Gathered(SceneWorld& world, DrawDetail detail = {}, DrawSet::Purpose purpose = DrawSet::Purpose::Picture,
                 const Viewpoint& view = {}) {
    DrawSet set;
    // The set needs its view before Enter can judge any bounds, and Finish has to come before the
    // pieces and batches are read.
    set.Begin(view, purpose, world.Get<Graphics>().Globals(), detail);
    for (const Renderable* thing : world.Get<Graphics>().Renderables()) {
        if (set.Enter(thing->WorldBounds())) {
            thing->Draw(set);
        }
    }
    set.Finish();
    return set;
}

/// Of the pieces in the order drawn.
std::vector<float> Depths(const DrawSet& set) {
    std::vector<float> depths;
    // The matrix keeps its translation in the last column, so the w of the third row is the
    // piece's world z. That equals its depth only because the default view stands at the origin
    // and looks along z.
    std::ranges::transform(set.Pieces(), std::back_inserter(depths),
                           [](const Piece& piece) { return piece.shape.rows[2].w; });
    return depths;
}

TEST(Primitives, SolidsAreClosedAndFaceOutwards) {
    for (std::size_t index = 0; index < PrimitiveCount; ++index) {
        const auto primitive = static_cast<Primitive>(index);
        if (primitive == Primitive::Patch || primitive == Primitive::Dome) {
            continue;
        }
        for (const PrimitiveForm form :
             {PrimitiveForm::Fine, PrimitiveForm::Coarse, PrimitiveForm::Rough, PrimitiveForm::Sharp}) {
            const PrimitiveMesh mesh = BuildPrimitive(primitive, form);
            // The rounding offset is scaled by 0.1 so that the facets between rounded vertices are
            // measured too. An index beyond the vertices makes at() throw, which fails the test.
            const auto corner = [&](std::size_t i) {
                const PrimitiveVertex& vertex = mesh.vertices.at(mesh.indices[i]);
                return vertex.core + vertex.rounding * 0.1F;
            };
            Vector3 area;
            float volume = 0;
            for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
                // The cross product is the facet's normal, as long as twice its area. Over a
                // closed surface these vectors cancel out, while a missing or flipped triangle
                // leaves a remainder.
                const Vector3 facet = Cross(corner(i + 1) - corner(i), corner(i + 2) - corner(i));
                area += facet;
                // Each facet spans a signed tetrahedron with the origin. The sum is the enclosed
                // volume if the facets wind outwards and its negative if all wind inwards, which
                // the area sum alone would not notice.
                volume += Dot(corner(i), facet) / 6;
            }
            EXPECT_LT(Length(area), 1e-4) << index;
            EXPECT_GT(volume, 0.01) << index;
        }
    }
}

TEST(Primitives, RoughFormsTakeFewerTrianglesAndFallFartherInsideTheirRoundSurfaces) {
    const auto triangles = [](Primitive primitive, PrimitiveForm form) {
        return BuildPrimitive(primitive, form).indices.size() / 3;
    };
    for (const Primitive primitive :
         {Primitive::Cylinder, Primitive::Sphere, Primitive::Dome, Primitive::Capsule, Primitive::Torus}) {
        EXPECT_LT(triangles(primitive, PrimitiveForm::Rough), triangles(primitive, PrimitiveForm::Coarse));
        EXPECT_LT(FacetDepth(primitive, PrimitiveForm::Fine), FacetDepth(primitive, PrimitiveForm::Coarse));
        EXPECT_LT(FacetDepth(primitive, PrimitiveForm::Coarse), FacetDepth(primitive, PrimitiveForm::Rough));
    }
    EXPECT_LT(triangles(Primitive::Boulder, PrimitiveForm::Rough), triangles(Primitive::Boulder, PrimitiveForm::Fine));
    for (const Primitive primitive : {Primitive::Box, Primitive::Hexagon, Primitive::Octagon, Primitive::Patch}) {
        EXPECT_EQ(FacetDepth(primitive, PrimitiveForm::Rough), -1) << "no rough form of its own";
    }
    // Ten sides fall short of the circle by 1 - cos 18 degrees.
    EXPECT_NEAR(FacetDepth(Primitive::Cylinder, PrimitiveForm::Coarse), 0.0489F, 1e-4);
}

TEST_F(Meshes, AShadowMapTakesTheRoughestFormThatKeepsARoundPieceWithinHalfATexel) {
    // The sun's view is 20 m across in 200 texels of 10 cm.
    Show(R"(children:
  - {position: [-7, 0, 20], Mesh: {shape: cylinder, size: [0.4, 10, 0.4]}}
  - {position: [-3, 0, 20], Mesh: {shape: sphere, size: 2}}
  - {position: [2, 0, 20], Mesh: {shape: dome, size: [6, 2, 6]}}
  - {position: [7, 0, 20], Mesh: {shape: cylinder, size: [8, 4, 8]}})");
    // The orthographic size is half the view's height, so 2 * 10 m over 200 pixels makes a texel
    // of 10 cm, and a pole of radius 0.2 m is 2 texels in radius.
    const Viewpoint sun{.lens = {.nearClip = 0, .farClip = 100, .orthographicSize = 10}, .pixels = {200, 200}};
    const auto forms = [&](DrawSet::Purpose purpose) {
        std::vector<std::pair<Primitive, PrimitiveForm>> keys;
        const DrawSet set = Gathered(world, {.coarseRadius = 20}, purpose, sun);
        for (const PieceBatch& batch : set.Solid()) {
            keys.emplace_back(batch.key.primitive, batch.key.form);
        }
        // The order of the batches does not matter here, so they are sorted by primitive and then
        // form. The expected lists must therefore be written in the order of the enums.
        std::ranges::sort(keys);
        return keys;
    };
    using Forms = std::vector<std::pair<Primitive, PrimitiveForm>>;
    // The tank's radius of 4 m is 40 texels. A coarse cylinder would fall 40 * 0.0489 = 1.96
    // texels short of it, far over half a texel, so its shadow needs the fine form.
    const struct {
        DrawSet::Purpose purpose;
        Forms expected;
        const char* why;
    } cases[] = {
        {DrawSet::Purpose::Shadows,
         {{Primitive::Cylinder, PrimitiveForm::Fine},
          {Primitive::Cylinder, PrimitiveForm::Rough},
          {Primitive::Sphere, PrimitiveForm::Coarse},
          {Primitive::Dome, PrimitiveForm::Coarse}},
         "the pole 2 texels in radius rough, the ball of 10 coarse as a picture would take it, the dome of 30 coarse "
         "by "
         "its facets, the tank of 40 fine"},
        {DrawSet::Purpose::Picture,
         {{Primitive::Cylinder, PrimitiveForm::Coarse},
          {Primitive::Cylinder, PrimitiveForm::Sharp},
          {Primitive::Sphere, PrimitiveForm::Coarse},
          {Primitive::Dome, PrimitiveForm::Coarse}},
         "a picture shades round surfaces, so it keeps their sides as its pixels say: the tank's all of them, without "
         "the bevel that it has not, and the dome's coarse up to 80 pixels"},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(forms(test.purpose), test.expected) << test.why;
    }
}

TEST_F(Meshes, BoundsHoldTheTaperTheMirrorImageAndTheObjectsPlace) {
    // In x the taper doubles the half width of 1, so the mesh spans 3 to 7 around its centre at 5,
    // and its mirror image -7 to -3. In z the lean shifts one end by 3, which stretches -1 to 1
    // into -1 to 4.
    const auto& mesh =
        Show("Mesh: {size: [2, 4, 2], taper: [2, 1], lean: 3, center: [5, 0, 0], mirror: true}").Get<Mesh>();
    EXPECT_EQ(mesh.WorldBounds(), Bounds::FromMinMax({-7, -2, -1}, {7, 2, 4}));
    mesh.Object().SetPosition({0, 10, 0});
    EXPECT_EQ(mesh.WorldBounds().center.y, 10);

    // Below a parent that moves, once and twice between looks.
    SceneObject& parent = Show("children:\n  - {position: [0, 1, 0], Mesh: {}}");
    const Mesh& below = *parent.FindInChildren<Mesh>();
    // Looking once before the parent moves matters: bounds remembered from this look would be
    // wrong at the next, where the centre must be at 5 + 1 = 6.
    EXPECT_EQ(below.WorldBounds().center.y, 1);
    parent.SetPosition({0, 5, 0});
    EXPECT_EQ(below.WorldBounds().center.y, 6);
    parent.SetPosition({0, 7, 0});
    parent.SetPosition({0, 8, 0});
    EXPECT_EQ(below.WorldBounds().center.y, 9);
}

TEST_F(Meshes, AnOwnMaterialChangesOneMeshAndGlobalsFillInTheRest) {
    auto& changed = Show("Mesh: {material: Vezavid/Armour}").Get<Mesh>();
    const auto& other = Show("Mesh: {material: Vezavid/Armour}").Get<Mesh>();
    MaterialValues& globals = world.Get<Graphics>().Globals();
    const auto alpha = [&](const Mesh& mesh) { return mesh.SharedMaterial()->Look(globals).color.w; };
    // From here on SharedMaterial returns this mesh's own material, so the value must not reach
    // the other mesh, which was given the same material name.
    changed.OwnMaterial()->SetFloat("_Alpha", 0.25F);
    EXPECT_EQ(alpha(changed), 0.25F);
    EXPECT_EQ(alpha(other), 1);
    // A global counts only where the material sets no value itself: the changed mesh stays at
    // 0.25, while the other goes from 1 to 0.5.
    globals.SetFloat("_Alpha", 0.5F);
    EXPECT_EQ(alpha(changed), 0.25F);
    EXPECT_EQ(alpha(other), 0.5F);

    const Mesh& copy = world.Instantiate(changed.Object()).Get<Mesh>();
    EXPECT_EQ(copy.SharedMaterial(), other.SharedMaterial()) << "a copy starts again from its material's name";
    EXPECT_EQ(alpha(copy), 0.5F);
}

TEST_F(Meshes, AnUnknownMaterialIsRefusedWithItsLine) {
    EXPECT_THAT([&] { Show("name: A\nMesh: {material: Vezavid/Velvet}"); },
                testing::ThrowsMessage<SerializationException>(testing::ContainsRegex("yaml:2: .*Vezavid/Velvet")));
}

TEST_F(Meshes, SeeThroughPiecesDrawFarToNearAfterTheSolidOnes) {
    Show(R"(children:
  - {position: [0, 0, 5], Mesh: {tint: [1, 1, 1, 0.5]}}
  - {position: [0, 0, 7], Mesh: {material: Effects/Glow}}
  - {position: [0, 0, 9], Mesh: {tint: [1, 1, 1, 0.5], shape: sphere}}
  - {position: [0, 0, 8], Mesh: {size: 2}}
  - {position: [0, 0, 6], Mesh: {}}
  - {position: [0, 0, -6], Mesh: {}})");
    const DrawSet set = Gathered(world);
    const std::vector<float> depths = Depths(set);
    // The solid boxes at 6 and 8 come first, the nearer one leading. The half transparent pieces
    // follow from far to near, 9 then 5, because each blends over what is already behind it. The
    // glow at 7 comes last despite its depth, and the box at -6 is behind the eye and left out.
    EXPECT_THAT(depths, testing::ElementsAre(6, 8, 9, 5, 7));
    EXPECT_EQ(set.Solid().size(), 1U);
}

TEST_F(Meshes, MarksOnTheGroundDrawBeforeTheOtherSeeThroughPiecesInABatchOfEachKind) {
    Show(R"(children:
  - {position: [0, 0, 12], Decal: {material: Effects/Zone}}
  - {position: [0, 1, 11], Mesh: {tint: [1, 1, 1, 0.5], shape: sphere}}
  - {position: [0, 0, 10], Mesh: {shape: hexagon, size: [1, 0.02, 1], material: Effects/Zone}}
  - {position: [0, 1, 9], Mesh: {tint: [1, 1, 1, 0.5], shape: sphere}}
  - {position: [0, 0, 8], Decal: {material: Effects/Zone}}
  - {position: [0, 0, 7], Mesh: {shape: hexagon, size: [1, 0.02, 1], material: Effects/Zone}}
  - {position: [0, 0, 6], Decal: {material: Effects/Shockwave}})");
    const DrawSet set = Gathered(world);
    const std::vector<float> depths = Depths(set);
    // Depth orders pieces only within a kind: the hexagons at 10 and 7 precede the decals at 12
    // and 8, although 12 is the farthest of all. Keeping kinds together lets seven pieces fit in
    // four batches.
    EXPECT_THAT(depths, testing::ElementsAre(10, 7, 12, 8, 11, 9, 6))
        << "glowing rings are added last, as other lights";
    std::vector<std::size_t> counts;
    std::ranges::transform(set.SeeThrough(), std::back_inserter(counts), &PieceBatch::count);
    EXPECT_THAT(counts, testing::ElementsAre(2, 2, 2, 1));
}

TEST_F(Meshes, RoundPiecesTakeHalfTheirSidesByTheirOwnSizeInThePixelsDrawnWhereTheQualitySaysSo) {
    // 20 m away, a pixel of the picture spans 3.2 cm: the pole's radius is 3 pixels, the ball's and the small dome's
    // 31 and the large dome's 94. A dome's coarse mesh is as fine as a ball's whole one, so it serves up to 80.
    Show(R"(children:
  - {position: [-2, 0, 20], Mesh: {shape: cylinder, size: [0.2, 10, 0.2]}}
  - {position: [2, 0, 20], Mesh: {shape: sphere, size: 2}}
  - {position: [5, 0, 20], Mesh: {shape: dome, size: 2}}
  - {position: [-6, 0, 20], Mesh: {shape: dome, size: 6}})");
    // Pieces of one primitive and form share a batch, so two domes of the same form give a single
    // pair, and the four objects may yield only three.
    const auto coarse = [&](DrawDetail detail) {
        std::vector<std::pair<Primitive, bool>> keys;
        const DrawSet set = Gathered(world, detail);
        for (const PieceBatch& batch : set.Solid()) {
            keys.emplace_back(batch.key.primitive, batch.key.form == PrimitiveForm::Coarse);
        }
        std::ranges::sort(keys);
        return keys;
    };
    using testing::ElementsAre;
    using testing::Pair;
    EXPECT_THAT(coarse({}), ElementsAre(Pair(Primitive::Cylinder, false), Pair(Primitive::Sphere, false),
                                        Pair(Primitive::Dome, false)))
        << "by the whole length of the pole";
    // The pole's 3 pixels are under the limit of 20 and the ball's 31 are over it. Domes have a
    // limit of 80, so the small one at 31 is coarse and the large one at 94 is not.
    EXPECT_THAT(coarse({.coarseRadius = 20}),
                ElementsAre(Pair(Primitive::Cylinder, true), Pair(Primitive::Sphere, false),
                            Pair(Primitive::Dome, false), Pair(Primitive::Dome, true)));
    EXPECT_THAT(
        coarse({.scale = 0.5F, .coarseRadius = 20}),
        ElementsAre(Pair(Primitive::Cylinder, true), Pair(Primitive::Sphere, true), Pair(Primitive::Dome, true)))
        << "the ball is 16 pixels across in a picture of half the pixels, the large dome 47";
}

TEST_F(Meshes, AtLowAColumnLeavesOutABevelTooThinToShowAndKeepsItsSides) {
    // 20 m away a pixel of the picture spans 3.2 cm: both columns are 31 pixels in radius, and the one bevel 3 wide.
    Show(R"(children:
  - {position: [-2, 0, 20], Mesh: {shape: cylinder, size: [2, 4, 2]}}
  - {position: [2, 0, 20], Mesh: {shape: cylinder, size: [2, 4, 2], bevel: 0.1}})");
    const auto forms = [&](DrawDetail detail) {
        std::vector<PrimitiveForm> found;
        const DrawSet set = Gathered(world, detail);
        for (const PieceBatch& batch : set.Solid()) {
            found.push_back(batch.key.form);
        }
        std::ranges::sort(found);
        return found;
    };
    using testing::ElementsAre;
    // Both columns are over the limit of 20 pixels, so neither loses sides. Only the bevel
    // decides: 0.1 m at 3.2 cm a pixel is about 3 pixels and still shows, so that column stays
    // fine.
    EXPECT_THAT(forms({.coarseRadius = 20}), ElementsAre(PrimitiveForm::Fine, PrimitiveForm::Sharp));
    EXPECT_THAT(forms({}), ElementsAre(PrimitiveForm::Fine)) << "mid and high keep every bevel";
    EXPECT_EQ(BuildPrimitive(Primitive::Cylinder, PrimitiveForm::Sharp).indices.size() * 2,
              BuildPrimitive(Primitive::Cylinder, PrimitiveForm::Fine).indices.size())
        << "the sides stay, the ring of the bevel at each end goes";
}

} // namespace
} // namespace Qel::Platform
