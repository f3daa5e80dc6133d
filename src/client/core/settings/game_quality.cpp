/*
 * Selects a preset by the stored quality level and the current location, and writes it into the
 * world's render and effects settings, its exposure components and the registered cameras. A new
 * level is stored first, then the preset is reloaded, and the scene-agnostic part is applied
 * before the scene-dependent one, which builds on the render quality that the first has just
 * reset. A new location only swaps the preset, and the caller applies it. Cameras take part
 * through a receiver on their object, registered from its creation to its destruction.
 */
#include "client/core/settings/game_quality.h"

#include "client/battle/camera_render/auto_exposure.h"
#include "client/core/application_callbacks.h"
#include "platform/assets/assets.h"
#include "platform/graphics/camera.h"
#include "platform/services/preferences.h"
#include "shared/foundation/log.h"
#include "shared/views/view_variants.h"

namespace Qel::Lumo::Client {
namespace {

const Logger Log("Qel.Lumo.Client.Settings.GameQualityPreset");

}

void GameQualityPreset::ApplyRenderFeatures(RenderQuality& quality) const {
    quality.occlusion = enableSsao;
}

void GameQualityPreset::ApplyVolumeFeatures(RenderQuality& quality) const {
    // Narrows what `ApplyRenderFeatures` has set, so it must run after it. Once `enableHbao` has
    // turned occlusion off, calling this again can't bring it back.
    quality.occlusion = quality.occlusion && enableHbao;
    quality.bloom = enableBloom;
}

void GameQualityPreset::ApplyAntiAliasing(RenderQuality& quality) const {
    // A quality numbered 0, 1 or 2 gives 2, 4 or 8 samples; the modes without multisampling take
    // 1.
    quality.samples =
        antialiasingMode == AntialiasingMode::Multisampled ? 2 << static_cast<int>(antialiasingQuality) : 1;
    // Multisampling keeps the smoothing on too.
    quality.smoothing = antialiasingMode != AntialiasingMode::None;
}

void GameQualityPreset::ApplyCameraClipPlanes(Camera* camera) const {
    if (camera == nullptr) {
        Log.Warn("ApplyCameraClipPlanes is called for null camera");
        return;
    }
    camera->lens.nearClip = cameraNearClipPlane;
    camera->lens.farClip = cameraFarClipPlane;
}

void GameQualityPreset::Describe(Fields& fields) {
    fields("qualityIndex", qualityIndex);
    fields("antialiasingMode", antialiasingMode);
    fields("antialiasingQuality", antialiasingQuality);
    fields("cameraNearClipPlane", cameraNearClipPlane);
    fields("cameraFarClipPlane", cameraFarClipPlane);
    fields("enableSsao", enableSsao);
    fields("enableHbao", enableHbao);
    fields("enableBloom", enableBloom);
    fields("enableAutoExposure", enableAutoExposure);
    fields("vfxLowQuality", vfxLowQuality);
    fields("ikEnabled", ikEnabled);
    fields("maxIkCharacterCount", maxIkCharacterCount);
}

std::string QualityPresetLoader::GetQualityPresetName(GameQualityLocation location, int level) {
    // Level 1 in `Battle` gives "Preset_Android_Battle_2_Mid", and level 7 there gives
    // "Preset_Android_Battle_1_Low".
    const char* levelName = "1_Low";
    if (level == GameQualityManager::QualityMid) {
        levelName = "2_Mid";
    } else if (level == GameQualityManager::QualityHigh) {
        levelName = "3_High";
    }
    return Format("Preset_Android_{0}_{1}", location, levelName);
}

std::shared_ptr<const GameQualityPreset>
QualityPresetLoader::GetQualityPreset(Assets& assets, GameQualityLocation location, int level) {
    const std::string path = "Settings/GameQualityPresets/" + GetQualityPresetName(location, level);
    if (const auto preset = assets.Exists(path) ? assets.Load<GameQualityPreset>(path) : nullptr) {
        return preset;
    }
    Log.Error("Can't find quality preset at {0}. Fallback to default preset", path);
    // Built from the member defaults, so callers get a preset in either case and needn't check for
    // null.
    return std::make_shared<GameQualityPreset>();
}

void CameraQualitySettingsReceiver::OnCreated() {
    World().Get<GameQualityManager>().RegisterCamera(*this);
}

void CameraQualitySettingsReceiver::OnDestroyed() {
    World().Get<GameQualityManager>().UnRegisterCamera(*this);
}

int GameQualityManager::GetQualityLevel() const {
    return _world.Get<Preferences>().GetInt(QualityLevelParamName, QualityLow);
}

void GameQualityManager::SetQualityLevel(int level) {
    // Read before the write below, which would otherwise hide whether the level changed.
    const int oldLevel = GetQualityLevel();
    _world.Get<Preferences>().SetInt(QualityLevelParamName, level);
    ReloadQualityPreset();
    ApplySceneAgnosticParams();
    ApplySceneDependentParams();
    // Setting the same level again still reloads and reapplies the preset, but isn't announced.
    // The call comes last, so listeners find the new preset already applied.
    if (level != oldLevel) {
        _world.Get<ApplicationCallbacks>().RaiseGameQualityChanged(oldLevel, level);
    }
}

const GameQualityPreset& GameQualityManager::CurrentGameQualityPreset() {
    if (!_preset) {
        ReloadQualityPreset();
    }
    return *_preset;
}

void GameQualityManager::SetLocation(GameQualityLocation location) {
    _location = location;
    ReloadQualityPreset();
}

void GameQualityManager::ReloadQualityPreset() {
    // This may free the previous preset, so a reference from `CurrentGameQualityPreset` must not
    // be kept across a reload.
    _preset = QualityPresetLoader::GetQualityPreset(_world.Get<Assets>(), _location, GetQualityLevel());
}

void GameQualityManager::ApplySceneAgnosticParams() {
    const GameQualityPreset& preset = CurrentGameQualityPreset();
    // The whole `RenderQuality` is replaced before the preset's occlusion is set on it. That
    // discards the earlier bloom and antialiasing values, so `ApplySceneDependentParams` has to
    // follow.
    preset.ApplyRenderFeatures(_world.Get<RenderQuality>() = RenderQuality::Of(preset.qualityIndex));
    _world.Get<VfxQuality>().vfxLowQuality = preset.vfxLowQuality;
}

void GameQualityManager::ApplySceneDependentParams() {
    const GameQualityPreset& preset = CurrentGameQualityPreset();
    preset.ApplyVolumeFeatures(_world.Get<RenderQuality>());
    // Inactive components are included, so one that is activated later already has the preset's
    // setting.
    for (AutoExposure* exposure : _world.FindAll<AutoExposure>(Inactive::Include)) {
        exposure->SetEnabled(preset.enableAutoExposure);
    }
    preset.ApplyAntiAliasing(_world.Get<RenderQuality>());
    for (const CameraQualitySettingsReceiver* receiver : _receivers) {
        preset.ApplyCameraClipPlanes(receiver->Object().Find<Camera>());
    }
}

void GameQualityManager::RegisterCamera(CameraQualitySettingsReceiver& receiver) {
    _receivers.push_back(&receiver);
    // A camera created after the last apply would otherwise keep its own clip planes until the
    // next one.
    CurrentGameQualityPreset().ApplyCameraClipPlanes(receiver.Object().Find<Camera>());
}

} // namespace Qel::Lumo::Client
