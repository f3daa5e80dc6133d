#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/enum_names.h"
#include "platform/assets/content_types.h"
#include "platform/graphics/render_quality.h"
#include "platform/scene/scene_component.h"
#include "shared/namespaces.h"

namespace Qel::Platform {
class Camera;
}

namespace Qel::Lumo::Client {

enum class GameQualityLocation : std::int32_t { Lobby, Battle };
QEL_ENUM_NAMES(GameQualityLocation, Lobby, Battle);

/// Edges are left as they are, smoothed in the finished picture, or sampled several times in each pixel.
enum class AntialiasingMode : std::int32_t { None, Smoothed, Multisampled };
QEL_ENUM_NAMES(AntialiasingMode, None, Smoothed, Multisampled);

/// What one quality level means in one location.
struct GameQualityPreset final : ContentRecord {
    QualityLevel qualityIndex = QualityLevel::Low;
    AntialiasingMode antialiasingMode = AntialiasingMode::Smoothed;
    QualityLevel antialiasingQuality = QualityLevel::Medium; ///< 2, 4 or 8 samples, if multisampled.
    float cameraNearClipPlane = 1;
    float cameraFarClipPlane = 1000;
    bool enableSsao = true;
    bool enableHbao = true; ///< The occlusion of the picture wants this and `enableSsao`.
    bool enableBloom = true;
    bool enableAutoExposure = true;
    bool vfxLowQuality = false;
    bool ikEnabled = true;
    std::uint32_t maxIkCharacterCount = 10;

    void ApplyRenderFeatures(RenderQuality& quality) const;
    void ApplyVolumeFeatures(RenderQuality& quality) const;
    void ApplyAntiAliasing(RenderQuality& quality) const;
    /// Warns when there is no camera.
    void ApplyCameraClipPlanes(Camera* camera) const;

    void Describe(Fields& fields) override;
};

namespace QualityPresetLoader {
/// An unknown level counts as low.
std::string GetQualityPresetName(GameQualityLocation location, int level);
/// A missing preset is logged, and the default one takes its place.
std::shared_ptr<const GameQualityPreset> GetQualityPreset(Assets& assets, GameQualityLocation location, int level);
} // namespace QualityPresetLoader

/// Makes the camera on its object follow the quality preset.
class CameraQualitySettingsReceiver final : public SceneComponent {
    void OnCreated() override;
    void OnDestroyed() override;
};

/// The player's quality level and the preset that it selects: `world.Get<GameQualityManager>()`.
class GameQualityManager {
public:
    static constexpr int QualityLow = 0;
    static constexpr int QualityMid = 1;
    static constexpr int QualityHigh = 2;
    static constexpr const char* QualityLevelParamName = "QualityLevel";

    explicit GameQualityManager(SceneWorld& world) : _world(world) {}

    int GetQualityLevel() const;
    /// Stores the level and applies it.
    void SetQualityLevel(int level);

    const GameQualityPreset& CurrentGameQualityPreset();
    /// Selects the location's preset without applying it.
    void SetLocation(GameQualityLocation location);
    void ReloadQualityPreset();
    void ApplySceneAgnosticParams();
    void ApplySceneDependentParams();

    void RegisterCamera(CameraQualitySettingsReceiver& receiver);
    void UnRegisterCamera(CameraQualitySettingsReceiver& receiver) { std::erase(_receivers, &receiver); }

private:
    SceneWorld& _world;
    GameQualityLocation _location = GameQualityLocation::Lobby;
    std::shared_ptr<const GameQualityPreset> _preset;
    std::vector<CameraQualitySettingsReceiver*> _receivers;
};

} // namespace Qel::Lumo::Client
