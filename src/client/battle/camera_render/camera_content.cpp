/*
 * Connects the camera and scene code to the platform at two points. `AddRenderFeatures` gives a
 * renderer the passes that work on its cameras' pictures, and `AddCameraContent` registers, by
 * name, the types that content may hold. The two are independent calls on different objects, yet
 * some features need both: a registered component can carry settings that only an added render
 * feature reads. Besides registering, the second function also sets a static table on
 * `SceneSettings`.
 */
#include "client/battle/camera_render/camera_content.h"

#include "client/battle/camera_render/ability_camera_influences.h"
#include "client/battle/camera_render/auto_exposure.h"
#include "client/battle/camera_render/camera_systems.h"
#include "client/battle/camera_render/fps_counter_graph.h"
#include "client/battle/camera_render/rig_lighting.h"
#include "client/battle/camera_render/scene_benchmark.h"
#include "client/battle/camera_render/scene_settings.h"
#include "client/battle/camera_render/shader_prewarm.h"
#include "client/battle/camera_render/showcase_controls.h"
#include "client/battle/camera_render/showcase_scripts.h"
#include "client/battle/camera_render/technical_art.h"
#include "client/scene/camera_behaviours.h"
#include "client/scene/camera_controller.h"
#include "client/scene/camera_influences.h"
#include "client/scene/camera_manager.h"
#include "client/scene/hierarchy_controller.h"
#include "client/scene/outline.h"
#include "client/scene/watch_camera.h"
#include "platform/render/renderer.h"

namespace Qel::Lumo::Client {

// Each call adds new feature objects, so a second call on the same renderer would apply the
// exposure twice. The renderer takes ownership of them through the `unique_ptr`.
void AddRenderFeatures(Renderer& renderer) {
    // A single instance serves all cameras of this renderer, which is why it keeps its exposure
    // targets in a list by camera.
    renderer.AddFeature(std::make_unique<AutoExposureRenderFeature>());
    // The mask is made from the feature's own `Layer` constant, so changing that constant changes
    // what is selected here too. The blur settings are the defaults of their struct.
    renderer.AddFeature(std::make_unique<OutlineRendererFeature>(LayerMask::Of(OutlineRendererFeature::Layer),
                                                                 OutlineRendererFeature::BlurSettings{}));
}

// In every call the string repeats the class name exactly, but the compiler does not tie the two
// together. Renaming a class leaves its registered name as it was, and changing the string changes
// the name that content has to use. A new type that content is to hold needs its own line here.
void AddCameraContent(ContentTypes& types) {
    types.Add<CameraController>("CameraController");
    // A record of plain values rather than a component in a scene. `CameraSystem::Initialize`
    // loads one of two assets of this type, depending on the input device, and multiplies its
    // values by the player's sensitivity.
    types.Add<DefaultCameraSettings>("DefaultCameraSettings");
    types.Add<DollyTrackExtensionSettings>("DollyTrackExtensionSettings");
    types.Add<FreeCameraBehaviour>("FreeCameraBehaviour");
    types.Add<HierarchyController>("HierarchyController");
    types.Add<MapCameraSettings>("MapCameraSettings");
    types.Add<MetaCamera>("MetaCamera");
    types.Add<ObstacleAvoidanceCameraBehaviour>("ObstacleAvoidanceCameraBehaviour");
    types.Add<VirtualCamDollyCameraBehaviour>("VirtualCamDollyCameraBehaviour");
    types.Add<VirtualCamVirtualCameraBehaviour>("VirtualCamVirtualCameraBehaviour");
    types.Add<WatchCharacterCameraBehaviour>("WatchCharacterCameraBehaviour");
    types.Add<WatchCharacterCameraSettings>("WatchCharacterCameraSettings");

    // Not every influence has an entry here: `WatchImpulseCameraSystem` builds its
    // `DynamicToTweenShakePositionCameraInfluence` in code, from an event.
    types.Add<CameraTweenLocalPositionInfluenceDescription>("CameraTweenLocalPositionInfluenceDescription");
    types.Add<CreateImpulseCameraInfluenceDescription>("CreateImpulseCameraInfluenceDescription");
    types.Add<CurveAttributeAnimatedCameraInfluenceDescription>("CurveAttributeAnimatedCameraInfluenceDescription");
    types.Add<FovCameraInfluenceDescription>("FovCameraInfluenceDescription");
    types.Add<TweenCameraShakeInfluenceDescription>("TweenCameraShakeInfluenceDescription");
    types.Add<TweenCameraShakeRotationInfluenceDescription>("TweenCameraShakeRotationInfluenceDescription");
    types.Add<TweenLocalPositionInfluenceConfig>("TweenLocalPositionInfluenceConfig");

    types.Add<ActivationLogicCameraInfluenceForAbility>("ActivationLogicCameraInfluenceForAbility");
    types.Add<EndAbilityDeactivationBehaviour>("EndAbilityDeactivationBehaviour");
    types.Add<ImmediatelyActivationInfluenceBehaviour>("ImmediatelyActivationInfluenceBehaviour");
    types.Add<ImpulseActivationBehaviour>("ImpulseActivationBehaviour");
    types.Add<TimerDeactivationBehaviour>("TimerDeactivationBehaviour");
    types.Add<TweenPositionShakeConfig>("TweenPositionShakeConfig");

    types.Add<ChangeLightSettingsVirtualCamExtenstion>("ChangeLightSettingsVirtualCamExtenstion");
    types.Add<ChangeLightingSettingsVirtualCamExtenstion>("ChangeLightingSettingsVirtualCamExtenstion");
    types.Add<VirtualCamDirectReferenceEntityGetter>("VirtualCamDirectReferenceEntityGetter");
    types.Add<VirtualCamReferences>("VirtualCamReferences");
    types.Add<VirtualCamSceneReferenceEntityGetter>("VirtualCamSceneReferenceEntityGetter");

    types.Add<CameraAndLight>("CameraAndLight");
    types.Add<RotateFocusCharacter>("RotateFocusCharacter");

    // The component holds only settings and puts itself on its world's list. The drawing is done
    // by `AutoExposureRenderFeature`, so without `AddRenderFeatures` a scene that has this
    // component would look no different.
    types.Add<AutoExposure>("AutoExposure");
    types.Add<BatchAttributes>("BatchAttributes");
    types.Add<SceneSettings>("SceneSettings");
    types.Add<SceneSettingsBakedLighting>("SceneSettingsBakedLighting");
    types.Add<SceneSettingsDetailDistance>("SceneSettingsDetailDistance");
    types.Add<SceneSettingsWetness>("SceneSettingsWetness");
    // The game's styles as the materials' tools would set their table, for every scene.
    SceneSettings::SetConversionTable({"Textures/MaterialIds"});
    types.Add<ShaderPrewarmData>("ShaderPrewarmData");

    // Creating one reaches beyond its own display: `OnCreated` sets the application's target frame
    // rate from its `highestPossibleFPS` field, 300 unless content says otherwise.
    types.Add<FPSCounterGraph>("FPSCounterGraph");
    types.Add<UVOffsetAnim>("UVOffsetAnim");
    types.Add<SimpleCameraRotator>("SimpleCameraRotator");
    types.Add<OffsetToCamera>("OffsetToCamera");
    types.Add<RayToHit>("RayToHit");
    types.Add<LaserDirector>("LaserDirector");
    types.Add<LaserLines>("LaserLines");
    types.Add<VortexExplode>("VortexExplode");
    types.Add<TrailScript>("TrailScript");
    types.Add<ShooterController>("ShooterController");
    types.Add<SimpleProjectileSphere>("SimpleProjectileSphere");
    types.Add<ShadowCasterToggle>("ShadowCasterToggle");
    types.Add<LightmapVolumeHelper>("LightmapVolumeHelper");
    types.Add<InEditorOnSceneCamera>("InEditorOnSceneCamera");
    types.Add<FrameCaptureToolUI>("FrameCaptureToolUI");
    types.Add<SceneBenchmark>("SceneBenchmark");
    types.Add<DeviceInfoBenchmarkModule>("DeviceInfoBenchmarkModule");
    types.Add<FpsBenchmarkModule>("FpsBenchmarkModule");
    types.Add<MemoryBenchmarkModule>("MemoryBenchmarkModule");
    types.Add<TriangleCountBenchmarkModule>("TriangleCountBenchmarkModule");
}

} // namespace Qel::Lumo::Client
