/*
 * Drives small showcase and effect components through real scene pieces. Each fixture test writes
 * a piece as YAML, instantiates it in a fresh world, advances that world in fixed steps and
 * compares the components' public values, transforms and materials with numbers worked out for
 * that moment. Because the effects run on elapsed time, the checks inside a test build on one
 * another: changing one wait shifts each check after it. The plain tests at the end call static
 * helpers for primitives, Git and paths, and need no world.
 */
#include <gmock/gmock.h>

#include "base/files.h"
#include "client/battle/camera_render/camera_content.h"
#include "client/battle/camera_render/showcase_scripts.h"
#include "client/battle/camera_render/technical_art.h"
#include "platform/assets/assets.h"
#include "platform/content/platform_content.h"
#include "platform/graphics/material.h"
#include "platform/graphics/mesh.h"
#include "platform/graphics/particle_system.h"
#include "platform/graphics/ribbons.h"
#include "platform/input/input.h"
#include "platform/physics/colliders.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/scene_world.h"
#include "support/log_guard.h"

namespace Qel::Lumo::Client {
namespace {

// Starts from the platform's own types and adds the camera ones, so a piece's YAML can name both
// Mesh and, say, UVOffsetAnim.
ContentTypes TechnicalArtContent() {
    ContentTypes types = PlatformContent();
    AddCameraContent(types);
    return types;
}

class TechnicalArt : public testing::Test {
protected:
    // The same file is overwritten on each call and instantiated at once, so a test can spawn
    // several different pieces in turn, as the turntable test does.
    SceneObject& Spawn(const std::string& yaml) {
        Files::WriteAtomically(folder.Path() / "Piece.yaml", yaml);
        return assets.Instantiate("Piece");
    }

    void RunFor(float seconds) {
        // The small slack absorbs rounding in the running sum: RunFor(0.5F) should be 25 ticks of
        // 0.02, and a sum that came to just under 0.5 would otherwise add a 26th and shift the
        // later checks.
        for (float run = 0; run < seconds - 1e-4F; run += Frame) {
            world.Tick(Frame);
        }
    }

    static constexpr float Frame = 0.02F;

    // Members are built in this order and destroyed in reverse. The folder and the world must
    // stand before assets, whose initializer uses both, and the log guard comes first so that it
    // outlives the world and still sees what is logged while that is torn down.
    Testing::LogGuard log;
    TemporaryFolder folder;
    SceneWorld world;
    Assets& assets = Assets::Install(world, folder.Path(), TechnicalArtContent());
};

// The offset wraps into 0 to 1; an axis of no speed keeps what was authored, and so does every other user of the
// material.
TEST_F(TechnicalArt, ScrollsItsOwnCopyOfTheMaterial) {
    SceneObject& piece = Spawn("components:\n  - Mesh: {shape: box}\n  - UVOffsetAnim: {scrollSpeedX: 0.5}\n");
    const std::shared_ptr<Material> shared = piece.Get<Mesh>().SharedMaterial();
    // 50 ticks of 0.05 s make 2.5 s, which at 0.5 a second is a scroll of 1.25.
    for (int frame = 0; frame < 50; ++frame) {
        world.Tick(0.05F);
    }
    const Vector4 offset = piece.Get<UVOffsetAnim>().TileOffset();
    EXPECT_NEAR(offset.z, 0.25F, 1e-4F) << "1.25 wraps to 0.25";
    EXPECT_EQ(offset.w, 0);
    EXPECT_NE(piece.Get<Mesh>().SharedMaterial(), shared);
    // The shared material lacks the property altogether, which shows that the offset was written
    // to the mesh's own copy and not written and then undone.
    EXPECT_FALSE(shared->Has(UVOffsetAnim::BaseMapTileOffsetID));
}

TEST_F(TechnicalArt, TheFrameCaptureWindowFitsTheScreenAndCountsOneToFiveFrames) {
    SceneObject& piece =
        Spawn("components:\n  - FrameCaptureToolUI: {horizontalAlignment: Right, verticalAlignment: Upper}\n");
    auto& tool = piece.Get<FrameCaptureToolUI>();
    // Size takes the screen's height and sets the measures; Place then takes the whole screen and
    // uses them to align the window. At 2160 high the window is 1000 wide, so aligned right on a
    // 3840 screen it starts at 3840 - 1000 = 2840.
    tool.Size(2160);
    tool.Place({3840, 2160});
    EXPECT_EQ(tool.ButtonSize(), 200);
    EXPECT_EQ(tool.FontSize(), 60);
    EXPECT_EQ(tool.WindowRect().width, 1000);
    EXPECT_EQ(tool.WindowRect().height, 400);
    EXPECT_EQ(tool.WindowRect().x, 2840);
    EXPECT_EQ(tool.WindowRect().y, 0);
    tool.PressLess();
    EXPECT_EQ(tool.CaptureLabel(), "Capture 1 frame");
    // Six presses from one would make seven, so the label also shows that the count stops at five.
    for (int press = 0; press < 6; ++press) {
        tool.PressMore();
    }
    EXPECT_EQ(tool.CaptureLabel(), "Capture 5 frames");
    FrameCaptureTool::CaptureFrames(tool.FrameCount());
    // The capture is refused here with exactly one logged error, which the test takes from the
    // log.
    EXPECT_EQ(log.TakeErrors("not supported on this platform"), 1);
}

TEST_F(TechnicalArt, ShadowsOfTheListedMeshesGoOffAtFirstAndComeBackOnRequest) {
    SceneObject& piece = Spawn("components:\n  - ShadowCasterToggle\nchildren:\n  - {name: A, Mesh: {shape: box}}\n"
                               "  - {name: B, Mesh: {shape: sphere}}\n");
    auto& toggle = piece.Get<ShadowCasterToggle>();
    // The list is gathered before the switches are used. Mesh A is then checked for going off and
    // mesh B for being on at the end, so both children are looked at once.
    toggle.UpdateMeshRenderersList();
    toggle.DisableShadows();
    EXPECT_FALSE(piece.FindDescendant("A")->Get<Mesh>().CastsShadow());
    toggle.EnableShadows();
    EXPECT_TRUE(piece.FindDescendant("B")->Get<Mesh>().CastsShadow());
}

TEST_F(TechnicalArt, ATurntableTurnsAndAnEffectLeansTowardsTheCameraOnlyUnderAParent) {
    // Eye is a child of the turntable like Glow, so it turns along with it and the direction from
    // one to the other stays the same in the table's own space.
    SceneObject& table = Spawn("components:\n  - SimpleCameraRotator\nchildren:\n  - {name: Glow, position: [0, 1, 0], "
                               "OffsetToCamera: {Offset: 2}}\n  - {name: Eye, position: [0, 1, 10], Camera: {}}\n");
    SceneObject& loose = Spawn("OffsetToCamera: {Offset: 2}\n");
    loose.SetLocalPosition({3, 0, 0});
    for (int frame = 0; frame < 10; ++frame) {
        world.Tick(0.1F);
    }
    // Ten ticks of 0.1 s make one second, and 345 is -15 degrees, so the table turns backwards by
    // 15 degrees a second.
    EXPECT_NEAR(table.LocalEulerAngles().y, 345, 1e-2F);
    const Vector3 glow = table.FindDescendant("Glow")->LocalPosition();
    EXPECT_GT(glow.z, 1.9F) << "towards the camera, seen from the turntable";
    // The distance is measured from the authored place (0, 1, 0). It is still 2 after ten frames,
    // so the offset is set anew from there and does not add up frame by frame.
    EXPECT_NEAR(Length(glow - Vector3(0, 1, 0)), 2, 1e-4F) << glow.x << " " << glow.z;
    EXPECT_EQ(loose.LocalPosition(), Vector3(3, 0, 0));
}

TEST_F(TechnicalArt, TheLasersFocusFireAndResetForEver) {
    SceneObject& piece = Spawn(R"(components:
  - LaserDirector: {line1: "@One", line2: "@Two", ObjectsToHide: ["@Burst"], lasers: ["@One", "@Two"]}
children:
  - {name: One, Line: {}, LaserLines: {source: "@One", target: "@Burst", lineRndr: "@One"}}
  - {name: Two, Line: {}, LaserLines: {source: "@Two", target: "@Burst", lineRndr: "@Two"}}
  - {name: Burst, position: [0, 0, 10]}
)");
    const auto& director = piece.Get<LaserDirector>();
    const SceneObject& burst = *piece.FindDescendant("Burst");
    const Line& line = piece.FindDescendant("One")->Get<Line>();
    // One pass lasts 0.5 + 2 + 1.2 + 0.4 + 1.9 = 6 s: the focusing starts at 1 s and the reset
    // comes 5 s later. The second pass therefore meets the same moments again and proves that the
    // reset restores the starting values.
    for (int cycle = 0; cycle < 2; ++cycle) {
        SCOPED_TRACE(cycle);
        RunFor(0.5F);
        EXPECT_EQ(director.Alpha1(), 0);
        EXPECT_EQ(director.Length(), 20);
        EXPECT_FALSE(burst.IsActive());
        RunFor(2); // focused 1.5 s ago
        EXPECT_NEAR(director.Alpha1(), 0.13F, 1e-3F);
        EXPECT_NEAR(director.Alpha2(), 0.04F, 1e-3F);
        EXPECT_LT(director.Length(), 20);
        EXPECT_GT(director.Length(), 3);
        // The director's value has to arrive in the material that the laser's line is drawn with,
        // not merely in the director.
        EXPECT_NEAR(line.SharedMaterial()->GetFloat("_Alpha"), director.Alpha1(), 1e-3F);
        RunFor(1.2F); // blazing, and fired
        EXPECT_NEAR(director.Alpha1(), 1, 1e-3F);
        EXPECT_TRUE(burst.IsActive());
        EXPECT_NEAR(line.Width(), 0, 1e-3F);
        RunFor(0.4F);
        EXPECT_NEAR(director.Alpha2(), 0, 1e-3F);
        EXPECT_NEAR(director.Length(), 3, 1e-3F);
        RunFor(1.9F); // reset 5 s after focusing
    }
}

// The bend passes through points a `divide`th of the way in from each end; a ray that meets nothing ends `length` on.
TEST_F(TechnicalArt, AFocusingLaserBendsToWhatItsRayMeets) {
    // The wall is 1 thick around z = 9, so its near face is at 8.5, which is 11.5 from the source
    // at z = -3. With `divide` at about 5.83 the bends lie about 1.97 in from each end, near z =
    // -1.03 and z = 6.53.
    SceneObject& piece = Spawn(R"(children:
  - {name: Beam, Line: {}, LaserLines: {source: "@From", target: "@To", lineRndr: "@Beam", isFocusing: true, length: 12}}
  - {name: From, position: [0, 0, -3]}
  - {name: To, position: [5, 0, 0]}
  - {name: Wall, position: [0, 0, 9], BoxCollider: {size: [4, 4, 1]}}
)");
    auto& laser = piece.FindDescendant("Beam")->Get<LaserLines>();
    // Held by reference, so the checks below read the line as it stands after each tick.
    const std::vector<Vector3>& points = piece.FindDescendant("Beam")->Get<Line>().Points();
    ASSERT_EQ(points.size(), 4U);
    EXPECT_EQ(points[1], Vector3(5, 0, 0)) << "from its creation, the target";
    world.Tick(Frame);
    EXPECT_NEAR(laser.TargetHit().z, 8.5F, 1e-3F);
    const float divide = 11.5F / 3 + 2;
    EXPECT_NEAR(points[1].z, -3 + 11.5F / divide, 1e-3F);
    EXPECT_NEAR(points[2].z, 8.5F - 11.5F / divide, 1e-3F);
    EXPECT_EQ(points[3], laser.TargetHit());

    piece.FindDescendant("Wall")->Destroy();
    RunFor(2 * Frame);
    // With the wall gone the end is at z = 12, so `length` is counted from the origin, where Beam
    // stands, and not from the source at z = -3, which would give 9.
    EXPECT_NEAR(laser.TargetHit().z, 12, 1e-3F);
    // Without focusing the ray no longer matters: the line runs from the source straight to the
    // authored target.
    laser.isFocusing = false;
    world.Tick(Frame);
    EXPECT_EQ(points[0], Vector3(0, 0, -3));
    EXPECT_EQ(points[1], Vector3(5, 0, 0));
}

TEST_F(TechnicalArt, TheVortexDrawsInFlashesAndBurstsFlat) {
    SceneObject& piece = Spawn(R"(scale: [2, 2, 2]
components:
  - VortexExplode: {explosivo: "@Blast", vortex: "@Swirl", vortexGlow: "@Swirl", particlesToStop2: "@Dust"}
children:
  - {name: Blast, Mesh: {shape: sphere}}
  - {name: Swirl, Mesh: {shape: torus}}
  - {name: Dust, ParticleSystem: {}}
)");
    const auto& vortex = piece.Get<VortexExplode>();
    // The waits add up to checks at 0.02, 0.9, 1.0, 1.7 and 3.1 s after the spawn. The burst falls
    // at about 1.1 s, between the third and the fourth.
    world.Tick(Frame);
    EXPECT_TRUE(piece.FindDescendant("Dust")->Get<ParticleSystem>().IsEmitting());
    RunFor(0.88F);
    EXPECT_NEAR(vortex.VortexAlpha(), 0.3F, 1e-3F);
    EXPECT_NEAR(vortex.ExplosivoAlpha(), 0.145F, 1e-3F);
    // The root is authored at scale 2, so the shrinking is seen to multiply the authored scale and
    // not to replace it.
    EXPECT_NEAR(piece.LocalScale().x, 2 * 0.8F, 0.05F);
    RunFor(0.1F); // the flash
    EXPECT_GT(vortex.ExplosivoAlpha(), 0.3F);
    RunFor(0.7F); // burst 0.6 s ago
    // Flat means that the height is exactly zero while the width is 0.9 of the authored 2.
    EXPECT_EQ(piece.LocalScale(), Vector3(1.8F, 0, 1.8F));
    EXPECT_EQ(vortex.VortexAlpha(), 0);
    EXPECT_FALSE(piece.FindDescendant("Dust")->Get<ParticleSystem>().IsAlive());
    EXPECT_EQ(piece.FindDescendant("Swirl")->Get<Mesh>().SharedMaterial()->GetFloat("_Alpha"), 0);
    RunFor(1.4F);
    EXPECT_FLOAT_EQ(vortex.VortexAlpha(), 0.27F);
}

TEST_F(TechnicalArt, ATrailWobblesAndFadesAnewEachTimeItIsSwitchedOn) {
    SceneObject& piece = Spawn("components:\n  - Trail: {}\n  - TrailScript: {trail: \"@\"}\n");
    const auto& script = piece.Get<TrailScript>();
    RunFor(2.6F);
    EXPECT_NEAR(script.Distortion(), 2, 1e-4F);
    EXPECT_NEAR(script.Alpha(), 0.9F, 1e-4F);
    const Material& material = *piece.Get<Trail>().SharedMaterial();
    EXPECT_NEAR(material.GetFloat("_FadeAmount"), 0.9F, 1e-4F);
    // The speed may have either sign, so just its size is bounded.
    EXPECT_LE(std::abs(material.GetFloat("_ShapeDistortXSpeed")), 0.1F);
    // No tick lies between switching off and on, so the starting values must be restored by the
    // enabling itself and not by the next frame.
    piece.SetActive(false);
    piece.SetActive(true);
    EXPECT_FLOAT_EQ(script.Distortion(), 0.1F);
    EXPECT_FLOAT_EQ(script.Alpha(), 0.6F);
}

// A click fires where the gun points; the shot flies under gravity, bounces off the floor without passing through it,
// and is gone after its lifetime.
TEST_F(TechnicalArt, TheShowcaseGunFiresBallsThatFallBounceAndVanish) {
    Files::WriteAtomically(folder.Path() / "Ball.yaml", "components:\n  - RigidBody: {radius: 0.5, bounciness: 0.5}\n"
                                                        "  - SimpleProjectileSphere: {force: 10}\n");
    // The floor is 1 thick around y = -0.5, so its top is at y = 0 and a ball of radius 0.5
    // touches it with its centre at 0.5.
    SceneObject& scene = Spawn(R"(children:
  - {name: Floor, position: [0, -0.5, 0], BoxCollider: {size: [100, 1, 100]}}
  - {name: Gun, position: [0, 2, 0], ShooterController: {projectile: Ball}}
)");
    // The press must be fed before the tick that is to see it, and the release follows at once so
    // that the button is not held during the flight.
    world.Get<Input>().FeedButton(MouseButton::Left, true);
    world.Tick(Frame);
    world.Get<Input>().FeedButton(MouseButton::Left, false);
    // A bare pointer, good just while the ball lives. The loop below stays within the ball's
    // lifetime; a longer one would read a destroyed object.
    SceneObject* ball = world.FindObject("Ball(Clone)");
    ASSERT_NE(ball, nullptr);
    float lowest = ball->Position().y;
    bool bounced = false;
    float lastHeight = lowest;
    for (float run = 0; run < 2; run += Frame) {
        world.Tick(Frame);
        lowest = std::min(lowest, ball->Position().y);
        // The shot leaves level and gravity pulls it down, so a frame that ends higher than the
        // one before can come only from a bounce.
        bounced |= ball->Position().y > lastHeight;
        lastHeight = ball->Position().y;
    }
    EXPECT_TRUE(bounced);
    EXPECT_GE(lowest, 0.49F) << "the ball's radius above the floor";
    EXPECT_GT(ball->Position().z, 10) << "pushed forward at 10 m/s";
    RunFor(0.6F);
    EXPECT_EQ(world.FindObject("Ball(Clone)"), nullptr);
    EXPECT_NE(scene.FindDescendant("Gun"), nullptr);
}

TEST(DefaultPrimitivesHelper, SharesEachPrimitiveWhileItIsHeldAndMakesItAgainOnceLetGo) {
    auto box = DefaultPrimitivesHelper::BoxPrimitiveMesh();
    const auto sphere = DefaultPrimitivesHelper::SpherePrimitiveMesh();
    EXPECT_EQ(DefaultPrimitivesHelper::BoxPrimitiveMesh(), box);
    EXPECT_NE(sphere, box);
    EXPECT_GT(sphere->vertices.size(), box->vertices.size());
    EXPECT_FALSE(DefaultPrimitivesHelper::CapsulePrimitiveMesh()->indices.empty());
    const auto material = DefaultPrimitivesHelper::DefaultMaterial();
    EXPECT_TRUE(IsLit(material->GetStyle()));
    EXPECT_EQ(DefaultPrimitivesHelper::DefaultMaterial(), material);

    // A weak pointer does not keep the mesh alive, so it can tell whether the helper holds one of
    // its own. Comparing addresses would prove nothing, since a new mesh may be placed where the
    // old one was.
    const std::weak_ptr<const PrimitiveMesh> letGo = box;
    // The count is noted now because box is empty after the reset.
    const std::size_t vertices = box->vertices.size();
    box.reset();
    EXPECT_TRUE(letGo.expired());
    EXPECT_EQ(DefaultPrimitivesHelper::BoxPrimitiveMesh()->vertices.size(), vertices) << "made again";
}

// Git leaves with code 128 on a fatal error such as finding no repository. It searches the parent
// folders too, so the temporary folder must not lie inside a repository.
TEST(GitUtility, AFolderOutsideARepositoryHasNoCommit) {
    Testing::LogGuard log;
    TemporaryFolder folder;
    EXPECT_EQ(GitUtility::GetCurrentGitCommitSHA(folder.Path()), std::nullopt);
    EXPECT_EQ(log.TakeErrors("[GitUtility] Git exited with code 128"), 1);
}

TEST(FileUtils, MakesTheFolderOfAFileAndMendsSlashes) {
    TemporaryFolder folder;
    EXPECT_TRUE(FileUtils::CheckAndCreateDirectory(folder.Path() / "a" / "b" / "file.csv", true));
    EXPECT_TRUE(std::filesystem::is_directory(folder.Path() / "a" / "b"));
    // The backslash is turned while the slash that was already right stays.
    EXPECT_EQ(FileUtils::FixInvalidPathChars("a\\b/c"), "a/b/c");
}

} // namespace
} // namespace Qel::Lumo::Client
