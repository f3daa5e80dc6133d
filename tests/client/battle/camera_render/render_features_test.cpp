/*
 * Checks what the camera's render features do, by drawing small scenes into a hidden window and
 * reading pixels back, and what scene settings and shader prewarming leave in the world. The
 * drawing tests describe objects as text, advance the world, photograph the window and compare
 * colours at ground positions, so a setting counts only from the next shot. The settings tests
 * skip drawing and read the published global material values. The prewarm tests step the loading
 * processes and the world together and record which pieces become visible. Many steps build on the
 * picture or the settings left by the step before, so their order within a test matters.
 */
#include <cstdlib>

#include "client/battle/camera_render/auto_exposure.h"
#include "client/battle/camera_render/camera_content.h"
#include "client/battle/camera_render/scene_benchmark.h"
#include "client/battle/camera_render/shader_prewarm.h"
#include "client/core/core_content.h"
#include "client/core/resources/resources_context_manager.h"
#include "client/scene/outline.h"
#include "client/support/runtime.h"
#include "platform/graphics/camera.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/lighting.h"
#include "platform/graphics/material.h"
#include "platform/graphics/mesh.h"
#include "platform/graphics/scene_properties.h"
#include "platform/render/renderer.h"
#include "platform/support/stage.h"
#include "platform/window/display.h"

namespace Qel::Lumo::Client {
namespace {

constexpr int Side = 256;

// The driver has to be chosen before the window is made, which holds because this runs while the
// argument of the display's constructor is evaluated. The variable replaces any earlier value and
// stays set for the rest of the process.
WindowOptions Offscreen() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    return {.width = Side, .height = Side, .hidden = true};
}

/// Sees 16 m by 16 m of grey ground from above.
class RenderFeatures : public Testing::Stage {
protected:
    // The scene is kept plain so that one ground pixel can stand for the whole ground: no fog,
    // vignette or shadow varies the grey. The orthographic size is half the height of the view, so
    // 8 gives 16 m across 256 pixels, or 16 pixels to the metre.
    RenderFeatures() {
        AddCameraContent(assets.Types());
        Show(R"(children:
  - {name: Eye, position: [0, 40, 0], rotation: [90, 0, 0], Camera: {orthographicSize: 8}}
  - {Sky: {fog: false, vignette: 0}}
  - {name: Sun, rotation: [90, 0, 0], Light: {kind: sun, intensity: 2, shadowStrength: 0}}
  - {name: Ground, Mesh: {shape: quad, size: 100, tint: "#808080"}})");
        // One sample, no occlusion and no bloom, so that a box does not tint the ground beside it
        // and neighbouring pixels can be compared within 0.02.
        world.Get<RenderQuality>() = {.samples = 1, .occlusion = false, .bloom = false};
        AddRenderFeatures(world.Get<Renderer>());
    }

    /// The ground's brightness after so many frames of a fifth of a second.
    float Shoot(int frames = 1) {
        // Each frame is drawn, not just the last, because exposure adapts from frame to frame.
        // Only the last picture is kept, so a test that compares two must copy the first. With
        // zero frames the previous picture is read again.
        for (; frames > 0; --frames) {
            world.Tick(0.2F);
            picture = display.Photograph();
        }
        return At(0, 6).g;
    }

    // Takes ground metres from -8 up to but not including 8, and gives the colour as fractions of
    // one. For (0, 6) the pixel is (0 + 8) / 16 * 256 = 128 across and 224 down the rows, so its
    // bytes start at (224 * 256 + 128) * 4. An x of 8 would read the next row instead of failing.
    Color At(float x, float z) const {
        const auto pixel = [](float metres) { return static_cast<std::size_t>((metres + 8) / 16 * Side); };
        const auto channel = [&](std::size_t i) {
            return picture.bytes.at((pixel(z) * Side + pixel(x)) * 4 + i) / 255.0F;
        };
        return {channel(0), channel(1), channel(2)};
    }

    // Built before the constructor's body runs, which already asks the world for its Renderer. The
    // world belongs to the base class and therefore exists by then.
    Display display{world, Offscreen()};
    Bitmap picture;
};

TEST_F(RenderFeatures, OnlyTheRimOfWhatIsOnTheOutlineLayerTakesTheColour) {
    Show("children: [{layer: Outline, position: [-4, 1, 0], Mesh: {size: 2}}, {position: [4, 1, 0], Mesh: {size: 2}}]");
    // The colour is static and outlives the scene and the test, so every test that looks at a rim
    // sets it first. Two colours in turn show that a change is taken up by the next frame.
    for (const Color color : {Color::Red, Color::Green}) {
        OutlineRendererFeature::OutlineColor = color;
        Shoot();
        // The left box spans x from -5 to -3, and -2.95 falls in pixel 80, the first one outside
        // it. Red minus green cancels the grey of the ground and leaves the colour of the rim:
        // positive for red, negative for green.
        EXPECT_NEAR(At(-2.95F, 0).r - At(-2.95F, 0).g, color.r - color.g, 0.3);
        // The inside of the outlined box must look like the plain box, so the colour may not spill
        // inwards.
        EXPECT_NEAR(At(-4, 0).r, At(4, 0).r, 0.02);
        // 5.05 is the first pixel beyond the plain box, where a rim would appear if the layer were
        // ignored.
        EXPECT_NEAR(At(5.05F, 0).r, At(0, 6).r, 0.02);
    }
}

// Also where the picture is smaller than the window, which its outline is painted on after toning.
TEST_F(RenderFeatures, TheRimGoesAllRoundWhatIsOutlinedAndFollowsItLeavingNothingBehind) {
    SceneObject& box = Show("{layer: Outline, Mesh: {size: 2}}");
    OutlineRendererFeature::OutlineColor = Color::Red;
    const auto redness = [&](float x, float z) { return At(x, z).r - At(x, z).g; };
    // The first pair draws at full size with smoothing, the second at half size without it, so the
    // rim is tested on both routes to the window.
    for (const auto& [scale, smoothing] : {std::pair{1.0F, true}, {0.5F, false}}) {
        SCOPED_TRACE(scale);
        world.Get<RenderQuality>().renderScale = scale;
        world.Get<RenderQuality>().smoothing = smoothing;
        for (const float x : {-4.0F, 4.0F}) {
            // The same box is moved rather than a second one added, so a rim still seen at the old
            // place would be a leftover.
            box.SetPosition({x, 1, 0});
            Shoot();
            // The box reaches 1 m from its middle, so 1.2 m samples about three pixels outside
            // each of its four sides.
            for (const auto& [across, along] : {std::pair{-1.2F, 0.0F}, {1.2F, 0.0F}, {0.0F, -1.2F}, {0.0F, 1.2F}}) {
                EXPECT_GT(redness(x + across, along), 0.3F) << x + across << ", " << along;
            }
        }
        // By now the box stands at x = 4, and these two pixels border the place at x = -4 that it
        // left.
        EXPECT_NEAR(redness(-2.95F, 0), 0, 0.02);
        EXPECT_NEAR(redness(-5.05F, 0), 0, 0.02);
    }
}

TEST_F(RenderFeatures, TheEyeAdaptsSlowlyToShadeQuicklyToSunAndOnlyWithinItsLimits) {
    // A reference into the live light, so that assigning to it below dims or brightens the sun
    // from the next shot.
    float& sun = Part<Light>("Sun").intensity;
    const float unadapted = Shoot();
    auto& exposure = Show("AutoExposure: {evMin: -4}").Get<AutoExposure>();
    // Without a mode the component must leave the picture exactly as it was, hence equality rather
    // than a tolerance.
    EXPECT_EQ(Shoot(), unadapted);

    exposure.mode = AutoExposureMode::On;
    const float adapted = Shoot();
    sun = 0;
    // Each shot lasts 0.2 s. In the dark the picture is still clearly too dim after 0.2 s and
    // slightly so after 1.2 s, and has recovered after 6.2 s.
    EXPECT_LT(Shoot(), adapted - 0.15F);
    EXPECT_LT(Shoot(5), adapted - 0.04F);
    EXPECT_NEAR(Shoot(25), adapted, 0.03);
    sun = 2;
    // Towards light the same recovery takes at most 1.2 s: too bright after one frame, back within
    // 0.03 after five more.
    EXPECT_GT(Shoot(), adapted + 0.1F);
    EXPECT_NEAR(Shoot(5), adapted, 0.03);

    // Instant adaptation removes the waiting, so one frame is enough to judge each of the settings
    // that follow.
    exposure.adaptationMode = AutoExposureAdaptationMode::Instant;
    exposure.evCompensation = 1;
    const float compensated = Shoot();
    EXPECT_LT(compensated, adapted - 0.1F);
    exposure.evCompensation = 0;
    // A curve that is 1 everywhere has to darken the picture just as the fixed compensation of 1
    // did, which is why that one is set back to 0 first.
    exposure.compensationCurveParameter = Curve::Constant(1);
    EXPECT_NEAR(Shoot(), compensated, 0.01);
    // With both limits equal the eye has no room to adapt, and at 1 the result matches the picture
    // without exposure.
    exposure.evMin = exposure.evMax = 1;
    EXPECT_NEAR(Shoot(), unadapted, 0.01);
}

TEST_F(RenderFeatures, OnlyTheImportantAreaIsMeteredAndANewCameraStartsAdapted) {
    // The dark box covers x from -10 to -2, the left of the view, and leaves the measured point at
    // x = 0 on bare ground.
    Show("{position: [-6, 1, 0], Mesh: {size: [8, 1, 20], tint: '#202020'}}");
    auto& exposure =
        Show("AutoExposure: {mode: On, evMin: -8, falloffPower: 8, areaSizeX: 0.2, areaCenterPos: [0.9, 0.5]}")
            .Get<AutoExposure>();
    const float meteredInLight = Shoot();
    // The centre is a fraction of the picture: 0.9 lies near x = 6.4, on bright ground, and 0.1
    // near x = -6.4, on the dark box. Metering the dark part brightens the whole picture.
    exposure.areaCenterPos.x = 0.1F;
    // An eye that had already adapted would need seconds to follow the move. The new camera has no
    // past exposure, so a single frame of 0.2 s must show the full difference.
    Show("{position: [0, 40, 0], rotation: [90, 0, 0], Camera: {orthographicSize: 8}}");
    EXPECT_GT(Shoot(), meteredInLight + 0.3F);
}

// Metering takes a dozen passes, so it happens fifteen times a second; the frames between keep the last exposure. Once
// the eye has settled on a still picture, the picture is shown again without drawing or metering it.
TEST_F(RenderFeatures, APictureIsMeteredFifteenTimesASecondAndOnceSettledAndStillIsShownAgain) {
    Show("AutoExposure: {mode: On, evMin: -4}");
    // A small box in the far corner, away from the point that is measured. Moving it keeps the
    // picture from counting as still without changing the ground's brightness.
    SceneObject& mote = Show("{position: [-7, 1, -7], Mesh: {size: 0.2}}");
    // Five seconds, long enough to settle before draw calls are counted.
    const float adapted = Shoot(25);
    // Returns the draw calls of each frame at sixty frames a second. The callback runs before the
    // tick, so what it moves is seen in the same frame.
    const auto frames = [&](int count, auto&& eachFrame) {
        std::vector<int> drawCalls;
        for (int frame = 0; frame < count; ++frame) {
            eachFrame(frame);
            world.Tick(1.0F / 60);
            picture = display.Photograph();
            drawCalls.push_back(world.Get<Renderer>().Stats().drawCalls);
        }
        return drawCalls;
    };
    const std::vector<int> moving =
        frames(60, [&](int frame) { mote.SetPosition({-7 + static_cast<float>(frame + 1) * 0.01F, 1, -7}); });
    // Frames that do not meter need the fewest calls, so any frame above that minimum has metered.
    // In 60 frames, one second, that must happen 15 times.
    const int fewest = std::ranges::min(moving);
    EXPECT_EQ(std::ranges::count_if(moving, [&](int calls) { return calls > fewest; }), 15);

    EXPECT_NEAR(At(0, 6).g, adapted, 0.01);
    const std::vector<int> still = frames(60, [](int) {});
    EXPECT_EQ(still.back(), 1) << "only the copy to the window";
    EXPECT_NEAR(At(0, 6).g, adapted, 0.01);
    // Only the light changes here and nothing moves, so the extra draws come from the eye
    // adapting. The 240 frames give it four seconds to settle again.
    Part<Light>("Sun").intensity = 2.5F;
    const std::vector<int> adapting = frames(240, [](int) {});
    EXPECT_GT(std::ranges::count_if(adapting, [&](int calls) { return calls > 1; }), 15) << "it adapts while still";
    EXPECT_EQ(adapting.back(), 1) << "and settles";
    EXPECT_NEAR(At(0, 6).g, adapted, 0.03);
}

// The overlay's figures of the renderer are those of the worst frame of its work period.
TEST_F(RenderFeatures, TheBenchmarkOverlayShowsTheRenderersLargestCountsOfItsWorkPeriod) {
    // The module counts the time handed to Execute, not the 0.2 s of each shot: 0.25 s passes the
    // start time of 0.1 at once, and four more frames fill the duration of 1.
    constexpr float Frame = 0.25F;
    SceneObject& crates = Show("children: [{position: [2, 1, 0], Mesh: {size: 1}}, {position: [-2, 1, 0], Mesh: {}}]");
    auto& module = Show("TriangleCountBenchmarkModule: {hasWorkPeriod: true, startWorkTime: 0.1, duration: 1}")
                       .Get<TriangleCountBenchmarkModule>();
    module.Init();
    std::int64_t mostTriangles = 0;
    int mostCalls = 0;
    // It starts after the first frame, counts the models at the fourth and stops after the fifth.
    for (int frame = 0; frame < 8; ++frame) {
        Shoot();
        // The expected maxima are gathered over the same four frames that the module measures,
        // after the one that starts it and up to the one that ends it.
        if (frame >= 1 && frame <= 4) {
            const RenderStats& stats = world.Get<Renderer>().Stats();
            mostTriangles = std::max(mostTriangles, stats.triangles);
            mostCalls = std::max(mostCalls, stats.drawCalls);
        }
        module.Execute(Frame);
        // The crates go after the models were counted but before the last measured frame. That
        // frame therefore draws less, and a module that showed the latest figures instead of the
        // largest would fail.
        if (frame == 3) {
            crates.DestroyNow();
        }
    }
    const std::vector<std::string> values = Text::Split(module.GetPureInfo(), ';');
    // Every figure ends with a semicolon, so twelve figures split into thirteen pieces, the last
    // of them empty.
    ASSERT_EQ(values.size(), 13U);
    EXPECT_EQ(values[0], "3") << "the ground and two crates were visible when the models were counted";
    EXPECT_EQ(values[1], ToText(mostCalls));
    EXPECT_EQ(values[3], ToText(mostTriangles));
    EXPECT_NE(values[4], "0");
    EXPECT_THAT(values[9], testing::MatchesRegex("[1-9][0-9]* / .*"));
}

TEST_F(RenderFeatures, SceneSettingsWetSurfacesAndFadePatterns) {
    const float dry = Shoot();
    // The ground takes the amount for props, not the one for terrain, and needs the switch as
    // well. It lies at height 0, so water at level 1 wets it and water at -1 does not. Dry cases
    // follow wet ones, which also shows that old settings do not linger.
    for (const auto& [settings, isWet] :
         {std::pair("enableWetness: true, wetnessAmountProps: 1", true),
          {"wetnessAmountProps: 1", false},
          {"enableWetness: true, wetnessAmountTerrain: 1", false},
          {"enableWaterPlaneInfluence: true, mainWaterInflAmount: 1, waterPlaneLevel: 1", true},
          {"enableWaterPlaneInfluence: true, mainWaterInflAmount: 1, waterPlaneLevel: -1", false}}) {
        Show(Format("SceneSettingsWetness: {{{0}}}", settings));
        EXPECT_EQ(Shoot() != dry, isWet) << settings;
    }

    Shoot();
    const Bitmap plain = picture;
    Part<Mesh>("Ground").OwnMaterial()->SetStyle(Style::Tiles);
    Shoot();
    EXPECT_NE(picture.bytes, plain.bytes);
    // The camera hangs 40 m above the ground, beyond the limit of 30, so the tiles must fade out
    // completely and give the plain picture byte for byte.
    Show("SceneSettingsDetailDistance: {limitDetailDistance: true, terrainDetailRenderDistance: 30}");
    Shoot();
    EXPECT_EQ(picture.bytes, plain.bytes);
}

// A red map over all that it masks, painted over two boxes of which only one has a material id.
TEST_F(RenderFeatures, SceneMapsPaintOnlyWhatHasAMaterialIdAndEndWithTheNextScene) {
    // Added under its plain name, but the settings below refer to it with Test/ in front.
    content.Add("Textures/Red",
                "{type: Texture, pattern: blotches, size: 16, scale: 1, color: \"#ff0000\", coverage: 1}");
    Show(R"(children:
  - {name: Walled, position: [-4, 0, 0], Mesh: {size: [4, 1, 4], tint: "#808080"}}
  - {name: Bare, position: [4, 0, 0], Mesh: {size: [4, 1, 4], tint: "#808080"}})");
    // The id is the only difference between the boxes, and the shot that follows confirms that it
    // changes nothing by itself.
    Part<Mesh>("Walled").OwnMaterial()->SetMaterialId(3);
    Shoot();
    const Color walled = At(-4, 0);
    const Color bare = At(4, 0);
    EXPECT_NEAR(walled.r, bare.r, 0.02);

    Show("SceneSettings: {additionalPropsMap01: {enableMap: true, mapAmount: 2.5, mapTexture: Test/Textures/Red}}");
    Shoot();
    EXPECT_GT(At(-4, 0).r - At(-4, 0).g, walled.r - walled.g + 0.2) << "the map covers the walled box";
    EXPECT_NEAR(At(4, 0).r, bare.r, 0.02) << "and not the bare one, as robots";
    EXPECT_NEAR(At(0, 6).g, At(0, 6).r, 0.03) << "nor the ground, which has no id either";

    Show("SceneSettings: {}");
    Shoot();
    EXPECT_NEAR(At(-4, 0).r, walled.r, 0.02);
}

TEST_F(RenderFeatures, AMapsReliefTurnsTheLightOnWhatItCoversSaveAtTheQualityThatLeavesItOut) {
    Show(R"({Mesh: {size: [8, 1, 8], tint: "#808080"}})").Get<Mesh>().OwnMaterial()->SetMaterialId(3);
    // Leaves everything but the switch for relief the same, so that any differing byte comes from
    // the relief. Returns a copy, since the next shot overwrites the picture.
    const auto shot = [&](bool relief) {
        Show(Format(
            "SceneSettings: {{additionalPropsMap00: {{enableMap: true, mapAmount: 2.5, mapTexture: Textures/Soot, "
            "mapHeightDerivatives: Textures/SootRelief}}, useAdditionalNormalMaps: {0}}}",
            relief ? "true" : "false"));
        Shoot();
        return picture.bytes;
    };
    const std::vector<std::uint8_t> flat = shot(false);
    EXPECT_NE(shot(true), flat);
    // The scene still asks for relief, but the quality setting has the last word and the picture
    // equals the flat one.
    world.Get<RenderQuality>().mapRelief = false;
    EXPECT_EQ(shot(true), flat);
}

// The ground lies a metre under the main water: the light of waves plays on it, in a pattern, only with a map.
TEST_F(RenderFeatures, UnderwaterCausticsLightWhatLiesUnderTheMainWater) {
    // The difference between the brightest and darkest of 25 points along a line at z = 3. An even
    // light gives nearly 0 however strong it is, and only a pattern raises it.
    const auto spread = [&] {
        float low = 1;
        float high = 0;
        for (float x = -6; x <= 6; x += 0.5F) {
            low = std::min(low, At(x, 3).g);
            high = std::max(high, At(x, 3).g);
        }
        return high - low;
    };
    const std::string water = "enableWaterPlaneInfluence: true, waterPlaneLevel: 1, causticsFade: 4, causticsAmount: 2";
    // The caustics already have an amount here but no map, so the line must stay even.
    Show(Format("SceneSettingsWetness: {{{0}}}", water));
    Shoot();
    EXPECT_LT(spread(), 0.02);
    Show(Format("SceneSettingsWetness: {{{0}, causticsMap: Textures/Caustics, causticsUVScale: 0.5}}", water));
    Shoot();
    EXPECT_GT(spread(), 0.05);
    Show("SceneSettingsWetness: {}");
    Shoot();
    EXPECT_LT(spread(), 0.02) << "a scene without the water has none";
}

TEST_F(RenderFeatures, WaterRunsOverWetGroundAndTheBakedLightTakesTheSunsSide) {
    // Some gloss from the start, so that all the pictures compared below share the same material.
    Part<Mesh>("Ground").OwnMaterial()->SetFloat(MaterialProperty::Gloss, 0.5F);
    const std::string wet = "enableWetness: true, wetnessAmountProps: 1";
    Show(Format("SceneSettingsWetness: {{{0}}}", wet));
    Shoot();
    const Bitmap still = picture;
    Show(Format("SceneSettingsWetness: {{{0}, wetnessDerivativeMap: Textures/Ripples, wetnessFlowMap: Textures/Flow, "
                "derivativeMapScale: 0.5, derivativeMapTile: 20, flowSpeedScale: 0.5}}",
                wet));
    Shoot();
    EXPECT_NE(picture.bytes, still.bytes);
    const Bitmap running = picture;
    // Nothing is changed between these two shots, so only the passing of 0.2 s can make them
    // differ.
    Shoot();
    EXPECT_NE(picture.bytes, running.bytes) << "it runs";

    // In the sky's light alone, as in the shade.
    Show("SceneSettingsWetness: {}");
    // A fortieth of the usual sun, so that the added baked light is not lost beside it.
    Part<Light>("Sun").intensity = 0.05F;
    const float shaded = Shoot();
    Show("SceneSettingsBakedLighting: {enableMonoSH: true}");
    const float baked = Shoot();
    EXPECT_GT(baked, shaded + 0.01) << "the ground faces the sun";
}

/// What the scene settings publish, without drawing.
class SceneGlobals : public Testing::Stage {
protected:
    SceneGlobals() { AddCameraContent(assets.Types()); }

    MaterialValues& Globals() { return world.Get<Graphics>().Globals(); }
};

TEST_F(SceneGlobals, AMapWithoutTextureOrAmountIsOffAndTheTerrainKeywordFollowsItsSwitchAlone) {
    using namespace ArrayMatHelper;
    using namespace ArrayMatHelper::ShaderKeywords::SceneGlobals;
    // In each vector x is the amount, or -1 for a map that is off, y follows the tile, from 50 by
    // default to 100 for a tile of 2, and w is the opacity. The first three cases each lack one
    // thing: the texture, the amount or the switch.
    const std::pair<std::string, Vector4> cases[] = {
        {"enableMap: true, mapAmount: 1", {-1, 50, 0.5F, 1}},
        {"enableMap: true, mapAmount: 0, mapTexture: Textures/Soot", {-1, 50, 0.5F, 1}},
        {"mapAmount: 1, mapTexture: Textures/Soot", {-1, 50, 0.5F, 1}},
        {"enableMap: true, mapAmount: 1.5, mapTile: 2, mapOpacity: 0.5, mapTexture: Textures/Soot",
         {1.5F, 100, 0.5F, 0.5F}},
    };
    for (const auto& [map, expected] : cases) {
        Show(Format("SceneSettings: {{additionalPropsMap02: {{{0}}}}}", map));
        EXPECT_EQ(Globals().GetVectorElement(AdditionalPropsMapsParamsId, 2), expected) << map;
        EXPECT_EQ(Globals().HasKeyword(AdditionalPropsMapsKeyword), expected.x > 0) << map;
        // Only the map numbered 02 was set, so slot 0 has to stay off whatever happens in slot 2.
        EXPECT_EQ(Globals().GetVectorElement(AdditionalPropsMapsParamsId, 0).x, -1) << map;
    }
    // Unlike the props' keyword, this one comes on without a texture, while x still says that
    // there is no map to apply.
    Show("SceneSettings: {additionalTerrainMap: {enableMap: true, mapAmount: 1}}");
    EXPECT_TRUE(Globals().HasKeyword(AdditionalTerrainMapKeyword));
    EXPECT_EQ(Globals().GetVector(AdditionalTerrainMapParamsId).x, -1);
}

TEST_F(SceneGlobals, AMissingReliefBindsBlackAndNeverLeavesTheLastOne) {
    using namespace ArrayMatHelper;
    const std::string texture = "enableMap: true, mapAmount: 1, mapTexture: Textures/Soot";
    Show(Format("SceneSettings: {{additionalPropsMap00: {{{0}, mapHeightDerivatives: Textures/SootRelief}}, "
                "ditherNoiseMap: Textures/DitherNoise, noiseUVScale: 2, x5: true}}",
                texture));
    EXPECT_EQ(*Globals().GetTexture(AdditionalPropsNormalMapsIds[0]), "Textures/SootRelief");
    EXPECT_EQ(*Globals().GetTexture(AdditionalPropsMapsIds[0]), "Textures/Soot");
    // x5 multiplies the scale: 2 becomes 10.
    EXPECT_EQ(Globals().GetFloat(NoiseUVScaleId), 10);
    EXPECT_EQ(*Globals().GetTexture(MaterialIdConversionTableId), "Textures/MaterialIds");
    // The same map without relief or noise. Both textures must be replaced by black, or the
    // surfaces would keep those of the earlier scene.
    Show(Format("SceneSettings: {{additionalPropsMap00: {{{0}}}}}", texture));
    EXPECT_EQ(*Globals().GetTexture(AdditionalPropsNormalMapsIds[0]), BlackTexture);
    EXPECT_EQ(*Globals().GetTexture(DitherNoiseMapId), BlackTexture);
}

TEST_F(SceneGlobals, WetnessNeedsAnAmountAndTheFlowMapAJumpOrAFlow) {
    using namespace ArrayMatHelper;
    using namespace ArrayMatHelper::ShaderKeywords::SceneGlobals;
    Show("SceneSettingsWetness: {enableWetness: true}");
    // The two keywords are opposites, and exactly one of them is set in each case of this test.
    EXPECT_FALSE(Globals().HasKeyword(Wetness));
    EXPECT_TRUE(Globals().HasKeyword(WetnessIsDisabled));
    // A jump of 0.01 does not count, while -0.02 does, so a negative jump works too. A flow map is
    // enough without any jump.
    const std::pair<std::string, bool> flows[] = {
        {"uvJump: 0.01", false},
        {"uvJump: -0.02", true},
        {"wetnessFlowMap: Textures/Flow", true},
    };
    for (const auto& [flow, runs] : flows) {
        Show(Format("SceneSettingsWetness: {{enableWetness: true, wetnessAmountTerrain: 0.5, "
                    "wetnessDerivativeMap: Textures/Ripples, {0}}}",
                    flow));
        EXPECT_TRUE(Globals().HasKeyword(Wetness)) << flow;
        EXPECT_FALSE(Globals().HasKeyword(WetnessIsDisabled)) << flow;
        EXPECT_EQ(Globals().HasKeyword(WetnessFlowmapKeyword), runs) << flow;
    }
    // Relies on the last case of the loop being the one that names the flow map.
    EXPECT_EQ(*Globals().GetTexture(WetnessFlowMapId), "Textures/Flow");
}

TEST_F(SceneGlobals, WithoutTheMainWaterTheLastCausticsStay) {
    using namespace ArrayMatHelper;
    using namespace ArrayMatHelper::ShaderKeywords::SceneGlobals;
    using ArrayMatHelper::ShaderProperties::SceneGlobals::WetnessParams;
    Show("SceneSettingsWetness: {enableWaterPlaneInfluence: true, waterPlaneLevel: -2, mainWaterInflDistance: 0.5, "
         "causticsMap: Textures/Caustics, causticsAmount: 0.8, causticsFade: 4, causticsUVScale: 2}");
    EXPECT_TRUE(Globals().HasKeyword(MainWaterPlaneInfluenceKeyword));
    // The water level plus the distance of its influence: -2 + 0.5 = -1.5. The fade is published
    // as its reciprocal, 1 / 4 = 0.25.
    EXPECT_EQ(Globals().GetFloat(WetnessParams[4]), -1.5F);
    EXPECT_EQ(Globals().GetFloat(UnderwaterCausticFadeDepthId), 0.25F);
    // Without a light the pattern lies flat: x stays x, and y is the world's z.
    EXPECT_EQ(Globals().GetVectorElement(UnderwaterCausticsUVTransformId, 0), Vector4(2, 0, 0, 0));
    EXPECT_EQ(Globals().GetVectorElement(UnderwaterCausticsUVTransformId, 1), Vector4(0, 0, -2, 0));
    // Without the water only the keyword is cleared and the old amount of 0.8 remains, so the
    // amount alone does not tell whether there are caustics.
    Show("SceneSettingsWetness: {}");
    EXPECT_FALSE(Globals().HasKeyword(MainWaterPlaneInfluenceKeyword));
    EXPECT_EQ(Globals().GetFloat(UnderwaterCausticsAmountId), 0.8F);
    Show("SceneSettingsWetness: {enableWaterPlaneInfluence: true}");
    EXPECT_EQ(Globals().GetFloat(UnderwaterCausticsAmountId), -1) << "the water without a map has none";
}

class ShaderPrewarm : public Testing::Stage, public Testing::Runtime {
protected:
    ShaderPrewarm() {
        AddCoreContent(assets.Types());
        AddCameraContent(assets.Types());
        contexts = MakeGameResourceContexts(system, assets, aggregators);
    }

    /// The styles that the hidden camera saw, each with whether it was dissolving.
    std::set<std::pair<Style, bool>> Prewarm(float frameSeconds, bool afterLoading = false) {
        // A new tool remembers no earlier batches, so this overload draws everything. Pass a tool
        // to the other overload to test what it remembers.
        ShaderPrewarmTool tool(world, *contexts);
        return Prewarm(frameSeconds, tool, afterLoading);
    }

    // Runs one prewarm to its end and resets the records first, so the fields describe this call
    // only. Tick advances the loading processes by a frame and world.Tick the scene by
    // frameSeconds, so the two can run at different speeds.
    std::set<std::pair<Style, bool>> Prewarm(float frameSeconds, ShaderPrewarmTool& tool, bool afterLoading = false) {
        const auto processes = aggregators.Create();
        processes->RegisterIEnumerateProcessor(tool.PreloadData(ResourcesContextsMap::EmbeddedUi));
        processes->RegisterIEnumerateProcessor(afterLoading ? tool.PrewarmAfterLoading(ResourcesContextsMap::EmbeddedUi)
                                                            : tool.Prewarm(ResourcesContextsMap::EmbeddedUi));
        std::set<std::pair<Style, bool>> seen;
        mostSuns = 0;
        mostShown = 0;
        seeThrough.clear();
        outlined = false;
        // Forty frames for the work itself, plus as many as the delay lasts when the prewarm waits
        // until after loading.
        const int frames =
            40 + (afterLoading ? static_cast<int>(ShaderPrewarmTool::AfterLoadingDelay / FrameSeconds) : 0);
        // Stays at the number of frames if nothing is ever shown, a value no real frame can have.
        firstShown = frames;
        for (int frame = 0; frame < frames; ++frame) {
            Tick(1);
            world.Tick(frameSeconds);
            mostSuns = std::max(mostSuns, std::ranges::count(world.Get<Graphics>().Lights(), LightKind::Sun,
                                                             [](const Light* light) { return light->kind; }));
            int shown = 0;
            for (const Renderable* thing : world.Get<Graphics>().Renderables()) {
                if (const Material& material = *thing->SharedMaterial(); thing->IsVisible()) {
                    // A cutoff above 0 marks a piece as dissolving, so one style can be recorded
                    // twice, with and without it.
                    seen.emplace(material.GetStyle(), material.GetFloat(MaterialProperty::Cutoff) > 0);
                    if (IsLit(material.GetStyle()) && material.GetFloat(MaterialProperty::Alpha) < 1) {
                        seeThrough.insert(material.GetStyle());
                    }
                    outlined = outlined || thing->Object().Layer() == OutlineRendererFeature::Layer;
                    EXPECT_LT(thing->Object().Position().y, -1000) << "within sight of a battle's cameras";
                    ++shown;
                }
            }
            mostShown = std::max(mostShown, shown);
            firstShown = shown > 0 ? std::min(firstShown, frame) : firstShown;
        }
        // By the last frame the tool must have removed its camera and its pieces itself.
        EXPECT_TRUE(world.Get<Graphics>().Cameras().empty());
        EXPECT_TRUE(world.Get<Graphics>().Renderables().empty());
        return seen;
    }

    // Declared before the contexts that are made from it, so it is destroyed after them.
    ResourceSystem system{assets, aggregators};
    std::unique_ptr<IResourceContextManager> contexts;
    // Of the last prewarm:
    std::ptrdiff_t mostSuns = 0; ///< In one frame.
    int mostShown = 0;           ///< Pieces in one frame.
    int firstShown = 0;          ///< The frame in which something was first shown.
    std::set<Style> seeThrough;  ///< Lit styles drawn blended.
    bool outlined = false;       ///< Whether something was on the layer of outlines.
};

TEST_F(ShaderPrewarm, ShowsEveryLitStyleWhileLoadingAndTheFightsEffectsOneAtATimeAfterwards) {
    const std::set<std::pair<Style, bool>> loading = Prewarm(0.02F);
    // Relies on the lit styles being numbered from 0 without a gap, since the loop ends at the
    // first style that is not lit.
    for (int style = 0; IsLit(static_cast<Style>(style)); ++style) {
        EXPECT_TRUE(loading.contains({static_cast<Style>(style), false})) << style;
    }
    EXPECT_EQ(seeThrough, (std::set<Style>{Style::Plain, Style::Stripes}));
    EXPECT_TRUE(loading.contains({Style::Smoke, false}));
    EXPECT_FALSE(loading.contains({Style::Star, false}));
    EXPECT_FALSE(outlined);
    EXPECT_GT(mostShown, 10);

    EXPECT_LT(firstShown, 5);

    const std::set<std::pair<Style, bool>> fight = Prewarm(1, true);
    // Frames count from 0, so the last frame of the delay has the number of its frames less one.
    EXPECT_GE(firstShown, static_cast<int>(ShaderPrewarmTool::AfterLoadingDelay / FrameSeconds) - 1);
    EXPECT_TRUE(fight.contains({Style::Star, false}));
    EXPECT_TRUE(fight.contains({Style::Shield, true}));
    EXPECT_FALSE(fight.contains({Style::Tiles, false}));
    EXPECT_TRUE(outlined);
    EXPECT_EQ(mostShown, 1);
}

// The programs stay compiled: a battle that loads after the start draws only what a new setting needs.
TEST_F(ShaderPrewarm, DrawsABatchAgainOnlyAtAnotherQualityOrWithOtherShadows) {
    ShaderPrewarmTool tool(world, *contexts);
    const std::size_t styles = Prewarm(1, tool).size();
    EXPECT_GT(styles, 0);
    EXPECT_TRUE(Prewarm(1, tool).empty());
    // The batch after loading is remembered apart from the one during loading, so it is still
    // drawn once by this tool.
    EXPECT_FALSE(Prewarm(1, tool, true).empty());
    EXPECT_TRUE(Prewarm(1, tool, true).empty());

    // A changed setting makes the whole batch draw again, not a part of it, so the number of
    // styles must match the first run.
    world.Get<RenderQuality>().shadowTaps = 2;
    EXPECT_EQ(Prewarm(1, tool).size(), styles);
    // A sun without shadows counts as another setting, and once drawn for it the batch is not
    // repeated.
    Show("Light: {kind: sun, shadowStrength: 0}");
    EXPECT_EQ(Prewarm(1, tool).size(), styles);
    EXPECT_TRUE(Prewarm(1, tool).empty());
}

// Lit pieces are drawn with shadows, by the programs of a battle, even before any map has been loaded.
TEST_F(ShaderPrewarm, BringsASunOnlyToAWorldWithoutOne) {
    Prewarm(0.02F);
    EXPECT_EQ(mostSuns, 1);
    // Had the first prewarm left its sun behind, or the second added one beside this light, two
    // would be counted.
    Show("Light: {kind: sun}");
    Prewarm(0.02F);
    EXPECT_EQ(mostSuns, 1);
}

} // namespace
} // namespace Qel::Lumo::Client
