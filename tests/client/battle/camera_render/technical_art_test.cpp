#include <gmock/gmock.h>

#include "base/files.h"
#include "client/battle/camera_render/camera_content.h"
#include "client/battle/camera_render/technical_art.h"
#include "platform/assets/assets.h"
#include "platform/content/platform_content.h"
#include "platform/graphics/material.h"
#include "platform/graphics/mesh.h"
#include "platform/scene/scene_world.h"
#include "support/log_guard.h"

namespace Qel::Lumo::Client {
namespace {

ContentTypes TechnicalArtContent() {
    ContentTypes types = PlatformContent();
    AddCameraContent(types);
    return types;
}

class TechnicalArt : public testing::Test {
protected:
    SceneObject& Spawn(const std::string& yaml) {
        Files::WriteAtomically(folder.Path() / "Piece.yaml", yaml);
        return assets.Instantiate("Piece");
    }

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
    for (int frame = 0; frame < 50; ++frame) {
        world.Tick(0.05F);
    }
    const Vector4 offset = piece.Get<UVOffsetAnim>().TileOffset();
    EXPECT_NEAR(offset.z, 0.25F, 1e-4F) << "1.25 wraps to 0.25";
    EXPECT_EQ(offset.w, 0);
    EXPECT_NE(piece.Get<Mesh>().SharedMaterial(), shared);
    EXPECT_FALSE(shared->Has(UVOffsetAnim::BaseMapTileOffsetID));
}

TEST_F(TechnicalArt, TheFrameCaptureWindowFitsTheScreenAndCountsOneToFiveFrames) {
    SceneObject& piece =
        Spawn("components:\n  - FrameCaptureToolUI: {horizontalAlignment: Right, verticalAlignment: Upper}\n");
    auto& tool = piece.Get<FrameCaptureToolUI>();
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
    for (int press = 0; press < 6; ++press) {
        tool.PressMore();
    }
    EXPECT_EQ(tool.CaptureLabel(), "Capture 5 frames");
    FrameCaptureTool::CaptureFrames(tool.FrameCount());
    EXPECT_EQ(log.TakeErrors("not supported on this platform"), 1);
}

TEST_F(TechnicalArt, ShadowsOfTheListedMeshesGoOffAtFirstAndComeBackOnRequest) {
    SceneObject& piece = Spawn("components:\n  - ShadowCasterToggle\nchildren:\n  - {name: A, Mesh: {shape: box}}\n"
                               "  - {name: B, Mesh: {shape: sphere}}\n");
    auto& toggle = piece.Get<ShadowCasterToggle>();
    toggle.UpdateMeshRenderersList();
    toggle.DisableShadows();
    EXPECT_FALSE(piece.FindDescendant("A")->Get<Mesh>().CastsShadow());
    toggle.EnableShadows();
    EXPECT_TRUE(piece.FindDescendant("B")->Get<Mesh>().CastsShadow());
}

TEST_F(TechnicalArt, ATurntableTurnsAndAnEffectLeansTowardsTheCameraOnlyUnderAParent) {
    SceneObject& table = Spawn("components:\n  - SimpleCameraRotator\nchildren:\n  - {name: Glow, position: [0, 1, 0], "
                               "OffsetToCamera: {Offset: 2}}\n  - {name: Eye, position: [0, 1, 10], Camera: {}}\n");
    SceneObject& loose = Spawn("OffsetToCamera: {Offset: 2}\n");
    loose.SetLocalPosition({3, 0, 0});
    for (int frame = 0; frame < 10; ++frame) {
        world.Tick(0.1F);
    }
    EXPECT_NEAR(table.LocalEulerAngles().y, 345, 1e-2F);
    const Vector3 glow = table.FindDescendant("Glow")->LocalPosition();
    EXPECT_GT(glow.z, 1.9F) << "towards the camera, seen from the turntable";
    EXPECT_NEAR(Length(glow - Vector3(0, 1, 0)), 2, 1e-4F) << glow.x << " " << glow.z;
    EXPECT_EQ(loose.LocalPosition(), Vector3(3, 0, 0));
}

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
    EXPECT_EQ(FileUtils::FixInvalidPathChars("a\\b/c"), "a/b/c");
}

} // namespace
} // namespace Qel::Lumo::Client
