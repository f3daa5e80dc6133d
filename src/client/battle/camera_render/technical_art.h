#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "base/enum_names.h"
#include "base/maybe.h"
#include "platform/graphics/material.h"
#include "platform/graphics/primitives.h"
#include "platform/math/geometry.h"
#include "platform/math/vector.h"
#include "platform/scene/scene_component.h"
#include "shared/namespaces.h"

namespace Qel::Platform {
class Mesh;
class Renderable;
} // namespace Qel::Platform

namespace Qel::Lumo::Client {

/// Scrolls the base map of its renderer's own copy of the material, in UV units a second.
class UVOffsetAnim final : public SceneComponent {
public:
    static constexpr const char* BaseMapTileOffsetID = "_BaseMap_ST";

    void Describe(Fields& fields) override;
    /// Tiling x and y, then offset x and y.
    Vector4 TileOffset() const { return _tileOffset; }

private:
    void OnStart() override;
    void OnUpdate() override;

    float _scrollSpeedX = 0;
    float _scrollSpeedY = 0;
    std::shared_ptr<Material> _matCopy;
    Vector4 _tileOffset{1, 1, 0, 0};
    bool _updateOffsetX = true;
    bool _updateOffsetY = true;
};

/// Switches the shadows of a group of meshes; they cast none from the start.
class ShadowCasterToggle final : public SceneComponent {
public:
    void Describe(Fields& fields) override;

    void EnableShadows();
    void DisableShadows();
    /// Every active mesh on the object and under it, as the editor lists them when the scene is saved.
    void UpdateMeshRenderersList();

private:
    void OnCreated() override { DisableShadows(); }
    void SetShadows(bool casts);

    std::vector<Ref<Mesh>> _renderers;
};

/// Marks the box that light is baked for: centred on the object, as large as its scale.
class LightmapVolumeHelper final : public SceneComponent {
public:
    void Describe(Fields& fields) override;
    Bounds GetBounds() const;

private:
    bool _showLodVolume = false;
};

/// Marks the camera that the editor looks through; it does nothing in the game.
class InEditorOnSceneCamera final : public SceneComponent {};

/// Captures frames for a graphics debugger, where the platform has one.
namespace FrameCaptureTool {
/// This platform has no capture facility: it only logs that it is not supported.
void CaptureFrames(unsigned frameCount);
void OnFrameBegin();
void OnFrameEnd();
} // namespace FrameCaptureTool

enum class HorizontalAlignment { Left, Center, Right };
enum class VerticalAlignment { Upper, Middle, Lower };
QEL_ENUM_NAMES(HorizontalAlignment, Left, Center, Right);
QEL_ENUM_NAMES(VerticalAlignment, Upper, Middle, Lower);

/// A developer window with a button that captures frames, sized for the screen and placed by its alignments.
class FrameCaptureToolUI final : public SceneComponent {
public:
    static constexpr unsigned MaxFrames = 5;

    void Describe(Fields& fields) override;

    /// Pixels, from the screen's height.
    void Size(float screenHeight);
    void Place(Vector2 screenSize);
    void PressLess() { _frameCount = std::max(1U, _frameCount - 1); }
    void PressMore() { _frameCount = std::min(MaxFrames, _frameCount + 1); }
    std::string CaptureLabel() const;

    int ButtonSize() const { return _buttonSize; }
    int FontSize() const { return _buttonSize * 3 / 10; }
    unsigned FrameCount() const { return _frameCount; }
    const Rect& WindowRect() const { return _windowRect; }

private:
    void OnStart() override;
    void OnUpdate() override;

    float _referenceScreenHeight = 1080;
    float _referenceButtonHeight = 100;
    HorizontalAlignment _horizontalAlignment = HorizontalAlignment::Center;
    VerticalAlignment _verticalAlignment = VerticalAlignment::Middle;
    Vector2 _posOffset{};
    HorizontalAlignment _horizontalAlignmentCache = HorizontalAlignment::Center;
    VerticalAlignment _verticalAlignmentCache = VerticalAlignment::Middle;
    Vector2 _posOffsetCache{};
    unsigned _frameCount = 1;
    Rect _windowRect = Rect::FromMinMax({0, 0}, {100, 50});
    int _buttonSize = 0;
};

/// The meshes and the material that the editor's tools draw what they make with before it has a look of its own. Each
/// is made on first use and shared while anyone holds it, and made anew once the last holder has let it go.
namespace DefaultPrimitivesHelper {
/// The style of the level's floors and walls, lit and shadowed.
inline constexpr const char* DefaultShaderName = "Tiles";

Style DefaultShader();
std::shared_ptr<const PrimitiveMesh> BoxPrimitiveMesh();
std::shared_ptr<const PrimitiveMesh> SpherePrimitiveMesh();
std::shared_ptr<const PrimitiveMesh> CapsulePrimitiveMesh();
/// Never written to content.
std::shared_ptr<Material> DefaultMaterial();
} // namespace DefaultPrimitivesHelper

/// Files and folders, for the editor's tools.
namespace FileUtils {
/// With `filenameInPath`, the path's folder. True once it exists.
bool CheckAndCreateDirectory(const std::filesystem::path& path, bool filenameInPath);
/// Both slashes become the platform's separator, and characters that no path may hold are dropped.
std::string FixInvalidPathChars(std::string path);
} // namespace FileUtils

/// The source-control commit of the working copy, for the editor's tools.
namespace GitUtility {
inline constexpr int GitProcessTimeout = 10000; ///< Milliseconds.

Maybe<std::string> GetCurrentGitCommitSHA(const std::filesystem::path& folder);
/// Runs "git" with the arguments in the folder, without a shell. None when it fails or exits with an error.
Maybe<std::string> ExecuteGitCommand(const std::vector<std::string>& arguments, const std::filesystem::path& folder);
} // namespace GitUtility

} // namespace Qel::Lumo::Client
