#include <cstdlib>
#include <functional>
#include <tuple>

#include <epoxy/gl.h>

#include "base/files.h"
#include "platform/graphics/camera.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/mesh.h"
#include "platform/render/render_recorder.h"
#include "platform/render/renderer.h"
#include "platform/render/shader.h"
#include "platform/render/ui_painter.h"
#include "platform/services/frame_timings.h"
#include "platform/support/content_sandbox.h"
#include "platform/support/stage.h"
#include "platform/ui/label.h"
#include "platform/window/display.h"

namespace Qel::Platform {
namespace {

constexpr int Side = 128;

WindowOptions Offscreen() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    return {.width = Side, .height = Side, .hidden = true};
}

/// Draws through a camera that sees 16 m by 16 m from above, with +z up the picture.
class Pictures : public Testing::Stage {
protected:
    Pictures() {
        Show(R"(children:
  - {name: Eye, position: [0, 40, 0], rotation: [90, 0, 0], Camera: {orthographicSize: 8}}
  - {name: Sky, Sky: {fog: false, vignette: 0, shadowDistance: 60}}
  - {name: Sun, rotation: [45, 90, 0], Light: {kind: sun, intensity: 2}}
  - Mesh: {shape: quad, size: 100, tint: "#808080"})");
    }

    void Shoot() {
        world.Tick(0);
        picture = display.Photograph();
    }

    Color At(float x, float z) const {
        const auto pixel = [](float metres) { return static_cast<std::size_t>((metres + 8) / 16 * Side); };
        const auto channel = [&](std::size_t i) {
            return picture.bytes.at((pixel(z) * Side + pixel(x)) * 4 + i) / 255.0F;
        };
        return {channel(0), channel(1), channel(2)};
    }

    Display display{world, Offscreen()};
    Bitmap picture;
};

// The graphics card's time of a frame is read from the queries of earlier frames, once the driver has answered them.
TEST_F(Pictures, TimesTheGraphicsCardsWorkOfAFrame) {
    const auto& renderer = world.Get<Renderer>();
    for (int frame = 0; frame < 8 && renderer.GpuFramesTimed() == 0; ++frame) {
        Shoot();
    }
    ASSERT_GT(renderer.GpuFramesTimed(), 0);
    EXPECT_GT(renderer.GpuFrameMilliseconds(), 0);
    EXPECT_EQ(world.Get<FrameTimings>().GetLatest()->gpuFrameTime, renderer.GpuFrameMilliseconds());
}

// A content folder in place of the game's brings its own shaders: here a copy to the window that paints magenta.
TEST(ContentShaders, AreTheShadersOfTheWorldsContent) {
    const Testing::ContentSandbox content;
    const std::filesystem::path shaders = content.Folder() / "Shaders";
    std::filesystem::remove(shaders);
    std::filesystem::copy(Files::ContentFolder() / "Shaders", shaders);
    Files::WriteAtomically(shaders / "copy.frag", "out vec4 result;\nvoid main() { result = vec4(1, 0, 1, 1); }\n");
    SceneWorld world;
    Assets::Install(world, content.Folder(), PlatformContent());
    Display display(world, Offscreen());
    world.Create("Eye").Add<Camera>();
    world.Tick(0);
    const Bitmap picture = display.Photograph();
    EXPECT_EQ(std::vector(picture.bytes.begin(), picture.bytes.begin() + 3), (std::vector<std::uint8_t>{255, 0, 255}));
}

TEST_F(Pictures, EveryQualityLevelHasShadowsGlowAndFog) {
    Show(R"(children:
  - {position: [-4, 4, 4], Mesh: {size: 2, bevel: 0.2, tint: "#ff0000"}}
  - {position: [0, 0, -4], Mesh: {size: [2, 0.1, 2], material: Team/Ally}})");
    for (const auto& [level, name] : EnumEntries<QualityLevel>()) {
        SCOPED_TRACE(name);
        world.Get<RenderQuality>() = RenderQuality::Of(level);
        Atmosphere& air = world.Get<Graphics>().CurrentAtmosphere();
        air.fogEnabled = false;
        Shoot();
        const Color ground = At(6, 4);
        EXPECT_GT(At(-4, 4).r, At(-4, 4).g + 0.4F);
        EXPECT_LT(At(0, 4).r, ground.r - 0.15F);
        EXPECT_GT(At(-1.5F, -4).b, ground.b + 0.04F);

        air.fogEnabled = true;
        air.fogColor = Color::Green;
        air.fogDensity = 0.1F;
        Shoot();
        EXPECT_GT(At(6, 4).g, At(6, 4).r + 0.4F);
    }
}

TEST_F(Pictures, ACameraLitByItsOwnSceneIgnoresTheSunsOfOthers) {
    world.SetActiveScene(world.AddScene("Showcase"));
    Show("{rotation: [90, 0, 0], Light: {kind: sun, color: '#ff0000', intensity: 12}}");
    Shoot();
    const Color underTheRedSun = At(0, 0);
    EXPECT_GT(underTheRedSun.r, underTheRedSun.g + 0.3F);

    world.FindFirst<Camera>()->litByOwnScene = true;
    Shoot();
    EXPECT_LT(At(0, 0).r, At(0, 0).g + 0.1F);
}

TEST_F(Pictures, EveryStyleShowsUntilItHasDissolved) {
    Mesh& mesh =
        Show("{position: [0, 1, 0], Mesh: {shape: sphere, size: 14, tint: '#ff0000', shadow: false}}").Get<Mesh>();
    Show("Camera: {texture: Mirror, textureSize: 16}");
    const auto& material = mesh.OwnMaterial();
    *material = FromDocument<Material>(Json::Parse(R"({"texture": "Mirror", "insideFill": 1, "cutoff": 1})"));
    Shoot();
    const Bitmap empty = picture;
    material->SetFloat("_Cutoff", 0.1F);
    for (const auto& [style, name] : EnumEntries<Style>()) {
        material->SetStyle(style);
        Shoot();
        EXPECT_NE(picture.bytes, empty.bytes) << name;
    }
}

// Two shields side by side, the left one hit at two spots: each spot lights its own shield there, most of all at its
// rim, and one that has shrunk to almost nothing no longer does.
TEST_F(Pictures, AShieldGlowsWhereItsSpotsSayItWasHit) {
    Mesh& left =
        Show("{position: [-4, 1, 0], Mesh: {shape: quad, size: [7, 1, 14], material: Effects/Shield}}").Get<Mesh>();
    Show("{position: [4, 1, 0], Mesh: {shape: quad, size: [7, 1, 14], material: Effects/Shield}}");
    world.Get<Graphics>().CurrentAtmosphere().fogEnabled = false;
    const auto brightness = [&](float x, float z) {
        const Color color = At(x, z);
        return color.r + color.g + color.b;
    };
    const std::array<Vector2, 5> places{{{-4, 4}, {-2.5F, 4}, {-4, -4}, {-4, 0}, {4, 4}}};
    Shoot();
    std::array<float, places.size()> unhit{};
    std::ranges::transform(places, unhit.begin(), [&](Vector2 at) { return brightness(at.x, at.y); });

    const std::shared_ptr<Material>& material = left.OwnMaterial();
    std::array<Vector4, MaxShieldSpots> positions{};
    std::array<float, MaxShieldSpots> sizes{};
    positions[0] = {-4, 1, 4, 0};
    sizes[0] = 1.5F;
    positions[1] = {-4, 1, -4, 0};
    sizes[1] = 0.05F;
    material->SetVectorArray(MaterialProperty::ControlParticlePosition, positions);
    material->SetFloatArray(MaterialProperty::ControlParticleSize, sizes);
    material->SetFloat(MaterialProperty::PSLossyScale, 1);
    Shoot();
    const auto gain = [&](std::size_t place) { return brightness(places[place].x, places[place].y) - unhit[place]; };
    EXPECT_GT(gain(0), 0.3F) << "a hit lights the shield";
    EXPECT_GT(gain(1), gain(0) + 0.1F) << "most of all at its rim";
    EXPECT_NEAR(gain(2), 0, 0.02F) << "a spot that has shrunk away shows nothing";
    EXPECT_NEAR(gain(3), 0, 0.02F) << "nor does the shield away from its spots";
    EXPECT_NEAR(gain(4), 0, 0.02F) << "the other shield was not hit";
}

// Each has a program of its own but ribs, which are stripes of another kind.
TEST_F(Pictures, RibsRunAlongAFaceStripesAcrossItAndAPlainSurfaceHasNone) {
    Show(R"(children:
  - {position: [0, 0, -5], Mesh: {size: [14, 0.2, 4], material: Map/Paint, shadow: false}}
  - {position: [0, 0, 0], Mesh: {size: [14, 0.2, 4], material: Map/Belt, shadow: false}}
  - {position: [0, 0, 5], Mesh: {size: [14, 0.2, 4], material: Map/Hazard, shadow: false}})");
    world.Get<Graphics>().CurrentAtmosphere().fogEnabled = false;
    Shoot();
    // How much the red of the pixels varies along a line over a slab, across its length or its width.
    const auto spread = [&](float z, bool alongLength) {
        float low = 1;
        float high = 0;
        for (float at = -1.5F; at <= 1.5F; at += 0.125F) {
            const float red = alongLength ? At(at * 4, z).r : At(0.3F, z + at).r;
            low = std::min(low, red);
            high = std::max(high, red);
        }
        return high - low;
    };
    EXPECT_LT(spread(-5, true), 0.02F);
    EXPECT_LT(spread(-5, false), 0.02F);
    EXPECT_GT(spread(0, true), 0.1F);
    EXPECT_LT(spread(0, false), 0.02F);
    EXPECT_GT(spread(5, true), 0.1F);
    EXPECT_GT(spread(5, false), 0.1F);
}

TEST_F(Pictures, TwoThousandDifferentPrimitivesTakeAtMostAHundredCalls) {
    const char* materials[] = {"Vezavid/Armour", "Hermit/Glow", "Empyreal/Steel", "Map/Paint", "Map/Wall"};
    Random random(7);
    for (int i = 0; i < 2000; ++i) {
        Mesh& mesh = world.Create("Piece").Add<Mesh>();
        mesh.SetForm({.shape = static_cast<MeshShape>(i % 12),
                      .size = {random.NextFloat(0.5F, 2), random.NextFloat(0.5F, 2), random.NextFloat(0.5F, 2)},
                      .bevel = random.NextFloat(0, 0.2F),
                      .center = {random.NextFloat(-7, 7), 1, random.NextFloat(-7, 7)}});
        mesh.SetSharedMaterial(world.Get<Graphics>().FindMaterial(materials[i % 5]));
        mesh.OwnMaterial()->SetFloat("_Gloss", random.NextFloat());
    }
    world.Get<RenderQuality>() = {};
    Shoot();
    EXPECT_GE(world.Get<Renderer>().Stats().pieces, 4000U);
    EXPECT_LE(world.Get<Renderer>().Stats().drawCalls, 100);
}

TEST_F(Pictures, CountsTheTrianglesCastersAndUploadsOfAFrame) {
    Shoot();
    const RenderStats before = world.Get<Renderer>().Stats();
    for (int i = 0; i < 10; ++i) {
        Show(Format("{{position: [{0}, 1, 0], Mesh: {{size: 1, bevel: 0.1}}}}", i - 5));
    }
    Show("{position: [0, 1, 4], Mesh: {size: 1, shadow: false}}");
    Shoot();
    const RenderStats& after = world.Get<Renderer>().Stats();
    EXPECT_EQ(after.shadowCasters - before.shadowCasters, 10);
    EXPECT_EQ(after.pieces - before.pieces, 21U) << "eleven in the picture, ten in the shadows";
    const int coarseBox = static_cast<int>(BuildPrimitive(Primitive::Box, PrimitiveForm::Coarse).indices.size() / 3);
    EXPECT_GE(after.triangles - before.triangles, 21 * coarseBox);
    EXPECT_GE(after.vertexUploadBytes - before.vertexUploadBytes, static_cast<std::int64_t>(21 * sizeof(Piece)));
    EXPECT_GT(after.targetChanges, 2) << "shadows, the picture, its passes and the window";
    EXPECT_GT(after.renderTargets, 0);
    EXPECT_GT(after.bufferBytes, 0);

    const std::pair<std::string_view, std::int64_t> named[] = {
        {"Batches Count", after.drawCalls},
        {"Triangles Count", after.triangles},
        {"Shadow Casters Count", after.shadowCasters},
        {"Render Textures Changes Count", after.targetChanges},
        {"Vertex Buffer Upload In Frame Bytes", after.vertexUploadBytes},
        {"Index Buffer Upload In Frame Count", after.indexUploads},
    };
    for (const auto& [name, value] : named) {
        EXPECT_EQ(after.Counter(name), value) << name;
    }
    EXPECT_EQ(after.Counter("Triangles"), std::nullopt);
}

TEST_F(Pictures, OnlyWhatCastsShadowsIntoViewIsDrawnIntoTheShadowMap) {
    // The ground lies 40 m below the eye, beyond the nearer shadows of the low quality.
    world.Get<RenderQuality>().shadowReach = 1;
    Show("{position: [-12, 0, 0], Mesh: {size: [2, 20, 2]}}");
    Shoot();
    EXPECT_LT(At(-6, 0).g, At(6, 0).g - 0.1F) << "the shadow of a tower beside the picture falls into it";
    Show("{position: [12, 0, 0], Mesh: {size: [2, 20, 2]}}");
    Show("{position: [0, 1, -12], Mesh: {size: 2}}");
    Shoot();
    EXPECT_EQ(world.Get<Renderer>().Stats().shadowCasters, 0) << "their shadows fall outside it, so the map is kept";
}

// The shadow map is drawn again only when the sun's view or what casts shadows has changed, and the pieces are sent
// again only when they changed.
TEST_F(Pictures, AStillSceneKeepsItsShadowsAndAMovedCasterDrawsThemAgain) {
    SceneObject& box = Show("{position: [-4, 1, 0], Mesh: {size: 2}}");
    Shoot();
    ASSERT_GT(world.Get<Renderer>().Stats().shadowCasters, 0);
    const Bitmap first = picture;
    Shoot();
    EXPECT_EQ(world.Get<Renderer>().Stats().shadowCasters, 0);
    EXPECT_EQ(world.Get<Renderer>().Stats().vertexUploads, 0) << "the same pieces are not sent again";
    EXPECT_EQ(picture.bytes, first.bytes);

    box.SetPosition({4, 1, 0});
    Shoot();
    EXPECT_GT(world.Get<Renderer>().Stats().shadowCasters, 0);
    const Bitmap moved = picture;
    box.SetPosition({-4, 1, 0});
    Shoot();
    EXPECT_EQ(picture.bytes, first.bytes) << "the shadow went back with the box";
    Shoot();
    EXPECT_EQ(world.Get<Renderer>().Stats().shadowCasters, 0);
    EXPECT_NE(moved.bytes, first.bytes);
}

// Where the quality keeps the shadows of what never moves, a frame draws only what moves over them, and its picture is
// the one that the shadows drawn whole would give, whatever moves, appears or goes; the kept depth is drawn again only
// when what never moves changes, or the eye's view of the sun leaves it.
TEST_F(Pictures, KeptShadowsOfWhatNeverMovesShowWhatMovesAppearsOrGoes) {
    RenderQuality& quality = world.Get<RenderQuality>();
    quality.shadowReach = 1;
    quality.keepsStillShadows = true;
    SceneObject& tower = Show("{static: true, position: [-12, 0, 0], Mesh: {size: [2, 20, 2]}}");
    SceneObject& box = Show("{position: [-4, 1, 0], Mesh: {size: 2}}");
    // The ground and the box, while it stays.
    int moving = 2;
    const auto whole = [&] {
        quality.keepsStillShadows = false;
        Shoot();
        const Bitmap drawn = picture;
        quality.keepsStillShadows = true;
        // The kept depth is drawn anew, for the next change to start from.
        Shoot();
        EXPECT_GT(world.Get<Renderer>().Stats().shadowCasters, moving);
        return drawn;
    };
    Shoot();
    EXPECT_EQ(picture.bytes, whole().bytes);

    SceneObject& eye = Part<Camera>("Eye").Object();
    const struct {
        std::string_view name;
        std::function<void()> change;
        bool drawsStillAgain;
    } changes[] = {
        {"a moved caster", [&] { box.SetPosition({2, 1, 3}); }, false},
        {"a caster gone",
         [&] {
             box.SetActive(false);
             --moving;
         },
         false},
        {"a caster that never moves, come",
         [&] { Show("{static: true, position: [-3, 0, -4], Mesh: {size: [1, 3, 6]}}"); }, true},
        {"a caster that never moves, gone", [&] { tower.SetActive(false); }, true},
        {"the eye a little aside", [&] { eye.SetPosition({3, 40, 1}); }, false},
        {"the eye far aside", [&] { eye.SetPosition({30, 40, 0}); }, true},
        {"the sun turned", [&] { Part<Light>("Sun").Object().SetEulerAngles({50, 80, 0}); }, true},
    };
    for (const auto& [name, change, drawsStillAgain] : changes) {
        const Bitmap before = picture;
        change();
        Shoot();
        const RenderStats& stats = world.Get<Renderer>().Stats();
        EXPECT_EQ(stats.shadowCasters > moving, drawsStillAgain) << name << ": " << stats.shadowCasters << " casters";
        EXPECT_NE(picture.bytes, before.bytes) << name;
        const Bitmap kept = picture;
        EXPECT_EQ(kept.bytes, whole().bytes) << name;
    }
}

// With one sample to a pixel the edges are smoothed in the finished picture, unless the quality leaves them jagged.
TEST_F(Pictures, AnEdgeIsSmoothedUnlessLeftJagged) {
    Show("{position: [0, 1, 0], rotation: [0, 30, 0], Mesh: {size: 8, tint: '#ff0000', shadow: false}}");
    world.Get<Graphics>().CurrentAtmosphere().fogEnabled = false;
    // Pixels between the red of the box and the grey of the ground.
    const auto blended = [&] {
        int count = 0;
        for (std::size_t at = 0; at < picture.bytes.size(); at += 4) {
            const int redness = picture.bytes[at] - picture.bytes[at + 1];
            count += redness > 30 && redness < 150 ? 1 : 0;
        }
        return count;
    };
    world.Get<RenderQuality>() = {.samples = 1};
    Shoot();
    EXPECT_GT(blended(), 60);
    world.Get<RenderQuality>().smoothing = false;
    Shoot();
    EXPECT_EQ(blended(), 0);
}

// While nothing in view changes, the last picture of the world is shown again under the UI; any change draws it anew.
TEST_F(Pictures, AStillPictureIsShownAgainAndWhatChangesItDrawsItAnew) {
    SceneObject& box = Show("{position: [-4, 1, 0], Mesh: {size: 2}}");
    Shoot();
    const Bitmap drawn = picture;
    Shoot();
    EXPECT_EQ(world.Get<Renderer>().Stats().pieces, 0U);
    EXPECT_EQ(world.Get<Renderer>().Stats().drawCalls, 1) << "the copy to the window";
    EXPECT_EQ(picture.bytes, drawn.bytes);
    // The window's target is made anew in each frame, and may stand elsewhere each time.
    const RenderTarget elsewhere(TextureLayout{{Side, Side}});
    world.Get<Renderer>().DrawFrame(elsewhere, {}, {});
    EXPECT_EQ(world.Get<Renderer>().Stats().pieces, 0U) << "drawn into another target";
    Bitmap copied = elsewhere.Read();
    for (std::size_t alpha = 3; alpha < copied.bytes.size(); alpha += 4) {
        copied.bytes[alpha] = UINT8_MAX;
    }
    EXPECT_EQ(copied.bytes, drawn.bytes);

    Mesh& mesh = box.Get<Mesh>();
    const std::pair<std::string_view, std::function<void()>> changes[] = {
        {"a moved thing", [&] { box.SetPosition({4, 1, 0}); }},
        {"a new tint", [&] { mesh.SetTint(Color::Red); }},
        {"a moved camera", [&] { Part<Camera>("Eye").Object().SetPosition({1, 40, 0}); }},
        {"a dimmer sun", [&] { Part<Light>("Sun").intensity = 1; }},
        {"a picture of another size", [&] { world.Get<RenderQuality>().renderScale /= 2; }},
        {"edges left jagged", [&] { world.Get<RenderQuality>().smoothing = false; }},
    };
    for (const auto& [name, change] : changes) {
        change();
        Shoot();
        EXPECT_GT(world.Get<Renderer>().Stats().pieces, 0U) << name;
        const Bitmap changed = picture;
        // A picture finished in the window is drawn once more to be kept.
        Shoot();
        EXPECT_EQ(picture.bytes, changed.bytes) << name;
        Shoot();
        EXPECT_EQ(world.Get<Renderer>().Stats().pieces, 0U) << name << ", then still";
        EXPECT_EQ(picture.bytes, changed.bytes) << name;
    }
}

// Without smoothing after it, toning takes the picture to the window's size. A picture that changes is toned straight
// into the window; one that stands still is drawn once more into a picture of its own, to be copied while it stays so.
TEST_F(Pictures, AChangingPictureIsTonedIntoTheWindowAndAStillOneIsKept) {
    world.Get<RenderQuality>().smoothing = false;
    // The shadow map is drawn once for a still scene, which would make the frames' calls differ by more.
    Part<Light>("Sun").shadowStrength = 0;
    SceneObject& box = Show("{position: [-4, 1, 0], Mesh: {size: 2}}");
    const auto drawCalls = [&] { return world.Get<Renderer>().Stats().drawCalls; };
    for (const float scale : {1.0F, 0.75F}) {
        SCOPED_TRACE(scale);
        world.Get<RenderQuality>().renderScale = scale;
        box.SetPosition({scale * 4, 1, 0});
        Shoot();
        const int toned = drawCalls();
        const Bitmap moving = picture;
        Shoot();
        EXPECT_EQ(drawCalls(), toned + 1) << "drawn again to be kept, and copied";
        EXPECT_EQ(picture.bytes, moving.bytes);
        Shoot();
        EXPECT_EQ(drawCalls(), 1) << "only copied";
        EXPECT_EQ(picture.bytes, moving.bytes);
    }
}

// Under a UI that stays as it was, a still world's frame is shown again whole; a change in the UI, in the world or in a
// camera's texture that the UI shows draws it anew.
TEST_F(Pictures, AStillFrameIsShownAgainWithItsUiAndAnyChangeUnderTheUiDrawsItAnew) {
    SceneObject& box = Show("{position: [-4, 1, 0], Mesh: {size: 2}}");
    Show("children: [{position: [0, 60, -3], Camera: {texture: Feed, textureSize: 32}}, {name: Watched, position: [0, "
         "60, 0], Mesh: {size: 4, tint: '#ff0000'}}]");
    Show(R"(Canvas: {}
children:
  - {name: Caption, Rect: {span: [0, 0.5, 0.5, 1]}, Label: {text: "Still"}}
  - {Rect: {span: [0.5, 0, 1, 0.5]}, Image: {sprite: "texture:Feed"}})");
    // Two cameras would each draw the one shadow map anew from their own sun's view.
    Part<Light>("Sun").shadowStrength = 0;
    const auto drawCalls = [&] { return world.Get<Renderer>().Stats().drawCalls; };
    // The first frame draws, the second finds both as before and keeps the frame, the third shows it again.
    Shoot();
    Shoot();
    const Bitmap drawn = picture;
    Shoot();
    EXPECT_EQ(drawCalls(), 0);
    EXPECT_EQ(picture.bytes, drawn.bytes);

    const std::pair<std::string_view, std::function<void()>> changes[] = {
        {"a moved thing", [&] { box.SetPosition({4, 1, 0}); }},
        {"a new text", [&] { Part<Label>("Caption").SetText("Moved"); }},
        {"a new tint, seen only by the texture's camera", [&] { Part<Mesh>("Watched").SetTint(Color::Blue); }},
    };
    for (const auto& [name, change] : changes) {
        const Bitmap before = picture;
        change();
        Shoot();
        EXPECT_GT(drawCalls(), 0) << name;
        EXPECT_NE(picture.bytes, before.bytes) << name;
        const Bitmap changed = picture;
        Shoot();
        Shoot();
        EXPECT_EQ(drawCalls(), 0) << name << ", then still";
        EXPECT_EQ(picture.bytes, changed.bytes) << name;
    }
}

TEST_F(Pictures, ARecorderKeepsTheLargestCountOfTheFramesWhileItRan) {
    RenderRecorder triangles(world, "Triangles Count");
    ASSERT_TRUE(triangles.IsValid());
    EXPECT_FALSE(RenderRecorder(world, "Triangles").IsValid());
    SceneWorld headless;
    EXPECT_FALSE(RenderRecorder(headless, "Triangles Count").IsValid());

    triangles.Start();
    EXPECT_EQ(triangles.FrameMax(), 0) << "no frame yet";
    SceneObject& boxes = Show("children: [{Mesh: {size: 2}}, {position: [3, 0, 0], Mesh: {size: 2}}]");
    Shoot();
    const std::int64_t withBoxes = world.Get<Renderer>().Stats().triangles;
    boxes.DestroyNow();
    Shoot();
    ASSERT_LT(world.Get<Renderer>().Stats().triangles, withBoxes);
    EXPECT_EQ(triangles.FrameMax(), withBoxes);
    triangles.Stop();
    for (int i = 0; i < 5; ++i) {
        Show(Format("{{position: [{0}, 1, -4], Mesh: {{size: 1}}}}", i - 2));
    }
    Shoot();
    EXPECT_EQ(triangles.FrameMax(), withBoxes) << "frames after the stop do not count";
    for (int frame = 0; frame < static_cast<int>(Renderer::RecentFrames); ++frame) {
        Shoot();
    }
    EXPECT_EQ(triangles.FrameMax(), 0) << "its frames are no longer kept";
}

/// Keeps only what lies on layer 24.
struct MaskFeature : RenderFeature, RenderPass {
    void AddPasses(const Camera&, std::vector<RenderPass*>& passes) override { passes.push_back(this); }

    void Execute(PassContext& context) override {
        const RenderTarget& mask = context.Temporary("Mask", {.size = context.Picture().Size(), .hasDepth = true});
        mask.Clear();
        context.DrawLayers(LayerMask::Of(24), context.Shaders().Get("piece", "effect"), mask);
        Shader& copy = context.Shaders().ForScreen("copy").Set("source", mask.ColorTexture());
        context.DrawScreen(copy, context.Picture(), Blending::Multiply);
    }
};

TEST_F(Pictures, AnInsertedPassDrawsChosenLayersOffScreenAndOverThePicture) {
    Show("children: [{layer: 24, position: [-4, 1, 0], Mesh: {size: 3}}, {position: [4, 1, 0], Mesh: {size: 3}}]");
    world.Get<Renderer>().AddFeature(std::make_unique<MaskFeature>());
    Shoot();
    EXPECT_GT(At(-4, 0).g, 0.5F);
    EXPECT_LT(At(4, 0).g, 0.1F);
}

// The driver then compiles one vertex stage for all the programs of the pieces that share it.
TEST_F(Pictures, ProgramsShareTheVertexStageThatTheirDefinesLeaveAlike) {
    if (!ShaderStage::IsSupported()) {
        GTEST_SKIP() << "the driver links every program whole";
    }
    ShaderLibrary shaders(Files::ContentFolder() / "Shaders");
    const auto vertexStage = [](const Shader& shader) {
        shader.Use();
        GLint pipeline = 0;
        GLint stage = 0;
        glGetIntegerv(GL_PROGRAM_PIPELINE_BINDING, &pipeline);
        glGetProgramPipelineiv(pipeline, GL_VERTEX_SHADER, &stage);
        return stage;
    };
    const GLint plain = vertexStage(shaders.Get("piece", "surface", {"STYLE_PLAIN", "SHADOW_TAPS 1"}));
    EXPECT_NE(plain, 0);
    EXPECT_EQ(vertexStage(shaders.Get("piece", "effect", {"STYLE_GLOW", "SHADOW_TAPS 0", "DISSOLVES"})), plain);
    EXPECT_NE(vertexStage(shaders.Get("piece", "surface", {"STYLE_RIBS", "SHADOW_TAPS 1", "FITTED_PATTERN"})), plain);
    EXPECT_NE(vertexStage(shaders.Get("piece", "depth", {"DEPTH_ONLY"})), plain);
    EXPECT_NE(vertexStage(shaders.Get("piece", "surface", {"STYLE_PLAIN", "SHADOW_TAPS 1", "SHADOW_FROM_VERTICES"})),
              plain);
}

// The UI's atlas grows glyph by glyph: a painter that was given only the rows changed since each of its copies shows
// the same as one given the whole atlas at its end.
TEST_F(Pictures, TheUiAtlasCopiedRowByRowShowsAsTheWholeOfIt) {
    constexpr int AtlasSide = 16;
    UiAtlasImage atlas{.width = AtlasSide, .height = AtlasSide};
    atlas.pixels.assign(AtlasSide * AtlasSide, 0);
    atlas.rowRevisions.assign(AtlasSide, atlas.revision);
    UiDrawList list{.batches = {{.clip = {0, 0, AtlasSide, AtlasSide}, .indexCount = 6}}, .atlas = &atlas};
    const auto corner = [](float x, float y) {
        return UiVertex{.position = {x, y}, .uv = {x, y}, .color = {255, 255, 255, 255}};
    };
    for (const float side : {0.0F, static_cast<float>(AtlasSide)}) {
        list.vertices.push_back(corner(side, 0));
        list.vertices.push_back(corner(side, AtlasSide));
    }
    list.indices.assign({0, 1, 2, 1, 3, 2});
    ShaderLibrary shaders(Files::ContentFolder() / "Shaders");
    const TextureFinder none = [](const std::string&) -> const Texture* { return nullptr; };
    const auto paint = [&](UiPainter& painter) {
        const RenderTarget target(TextureLayout{{AtlasSide, AtlasSide}});
        target.Clear({0, 0, 0, 1});
        painter.Paint(target);
        return target.Read().bytes;
    };

    UiPainter rowByRow(shaders);
    rowByRow.Load(list, none);
    const std::vector<std::uint8_t> empty = paint(rowByRow);
    // Each change is a run of rows, as a shelf of glyphs is; the two copies take turns.
    const std::tuple<int, int, std::uint8_t> changes[] = {{3, 3, 255}, {10, 2, 128}, {7, 1, 64}, {0, 1, 200}};
    for (const auto& [first, rows, value] : changes) {
        ++atlas.revision;
        for (int row = first; row < first + rows; ++row) {
            std::fill_n(atlas.pixels.begin() + row * AtlasSide, AtlasSide, value);
            atlas.rowRevisions[row] = atlas.revision;
        }
        EXPECT_TRUE(rowByRow.Load(list, none));
        paint(rowByRow);
    }
    EXPECT_FALSE(rowByRow.Load(list, none));
    UiPainter whole(shaders);
    whole.Load(list, none);
    const std::vector<std::uint8_t> shown = paint(rowByRow);
    EXPECT_NE(shown, empty);
    EXPECT_EQ(shown, paint(whole));
}

// Shapes whose edges the fragment program works out, and those of triangles, cover as much of the screen as they
// should: filled, bordered, glowing, cut by their fill amount and by masks.
TEST_F(Pictures, ShapesCoverTheShareOfTheirSquareThatTheyShow) {
    Shoot();
    const Bitmap world = picture;
    constexpr float Square = 100;
    const std::pair<std::string, float> cases[] = {
        {"Image: white", 1},
        {"Image: {amount: 0.3, fill: Down}", 0.3F},
        {"Image: {amount: 0.75, fill: Clockwise}", 0.75F},
        {"Image: {amount: 0.125, fill: CounterClockwise}", 0.125F},
        {"Image: white, CanvasGroup: 0.5", 0.5F},
        {"Image: {corner: 20}", 0.96F},
        {"Image: {shape: Octagon, corner: 20}", 0.92F},
        {"Image: {shape: Rounded, corner: 20}", 1 - (4 - Pi) * 0.04F},
        {"Image: {shape: Slanted, corner: 20}", 0.8F},
        {"Image: {shape: Ellipse}", Pi / 4},
        // Borders 10 pixels deep, each the outline less the outline moved 10 pixels in.
        {"Image: {border: 10}", 0.36F},
        {"Image: {corner: 20, border: 10}", 0.34F},
        {"Image: {shape: Octagon, corner: 20, border: 10}", 0.32F},
        {"Image: {shape: Rounded, corner: 20, border: 10}", 0.36F - (4 - Pi) * 0.03F},
        {"Image: {shape: Slanted, corner: 20, border: 10}", 0.8F - 0.8F * (0.8F - 20 * std::sqrt(1.04F) / Square)},
        {"Image: {shape: Ellipse, border: 10}", Pi * 0.09F},
        // A glow of 10 pixels, at 0.45 of its colour: sides of 100 and square corners, falling as three lines.
        {"Image: {color: [white, 0], borderColor: white, glow: 10}", 0.45F * (0.4F * 0.29350F + 0.08F * 0.073709F)},
        {"Image: {amount: 0.5, fill: Up, shape: Ellipse, border: 10}", Pi * 0.045F},
        {"Mask: Ellipse, children: [{name: Inside, Image: white}]", Pi / 4},
        {"Icon: ''", 0},
    };
    for (const auto& [parts, share] : cases) {
        SceneObject& canvas =
            Show("Canvas: {reference: [128, 128]}\nchildren: [{name: Square, Rect: 100, " + parts + "}]");
        Shoot();
        canvas.Destroy();
        float covered = 0;
        for (std::size_t i = 1; i < picture.bytes.size(); i += 4) {
            covered +=
                static_cast<float>(picture.bytes[i] - world.bytes.at(i)) / static_cast<float>(255 - world.bytes[i]);
        }
        EXPECT_NEAR(covered / (Square * Square), share, 0.005F) << parts;
    }
}

// A portrait frames its model whole, and its shadows with it, whatever the reach of the world's shadows.
TEST_F(Pictures, APortraitsShadowsDoNotFollowTheWorldsReach) {
    const std::string model = "children: [{Mesh: {size: [6, 0.2, 6], tint: '#ffffff'}}, {position: [-2, 2, -2], Mesh: "
                              "{size: [0.6, 4, 0.6], tint: '#ffffff'}}]";
    content.Add("Near", model);
    content.Add("Far", model);
    const auto portrait = [&](const char* name, float reach) {
        world.Get<RenderQuality>().shadowReach = reach;
        SceneObject& canvas =
            Show(Format("Canvas: {{}}\nchildren: [{{Rect: {{}}, Image: {{sprite: 'model:Test/{0}'}}}}]", name));
        Shoot();
        canvas.Destroy();
        return picture.bytes;
    };
    EXPECT_EQ(portrait("Near", 0.2F), portrait("Far", 1));
}

TEST_F(Pictures, TheUiShowsCameraTexturesAndPortraitsUnderTheDebugWindows) {
    content.Add("Ball", "Mesh: {shape: sphere, tint: '#00ff00'}");
    Show("children: [{position: [0, 60, -3], Camera: {texture: Feed, textureSize: 32}}, {position: [0, 60, 0], Mesh: "
         "{size: 4, tint: '#ff0000'}}]");
    Show(R"(Canvas: {}
children:
  - {Rect: {span: [0, 0, 0.5, 0.5]}, Image: {sprite: "texture:Feed"}}
  - {Rect: {span: [0.5, 0, 1, 0.5]}, Image: {sprite: "model:Test/Ball"}})");
    display.BeginFrame(0);
    world.Get<DebugUi>().Panel("Frame", [] {});
    Shoot();
    EXPECT_GT(At(-4, -4).r, At(-4, -4).g + 0.2F);
    EXPECT_GT(At(4, -4).g, At(4, -4).r + 0.2F);
    EXPECT_NEAR(At(7.8F, -7.8F).g, At(-6, 6).g, 0.02);

    const Bitmap before = picture;
    display.BeginFrame(0);
    world.Get<DebugUi>().Panel("Frame", [] {});
    Shoot();
    EXPECT_NE(picture.bytes, before.bytes);
}

} // namespace
} // namespace Qel::Platform
