/*
 * Draws listed templates on a stage far below the battle, so that the shaders they need are
 * compiled before they are wanted. PreloadData may start the required loads early; Show then
 * requests whatever is still missing, waits for it, and puts each batch before its own camera for
 * a few frames. Both share the load handles, kept by batch index, which ClearData releases at the
 * end of a pass. The record of what was shown, and under which setting, outlives the passes and
 * lets later ones skip batches.
 */
#include "client/battle/camera_render/shader_prewarm.h"

#include "base/fields.h"
#include "base/scope_exit.h"
#include "client/scene/outline.h"
#include "platform/graphics/camera.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/lighting.h"
#include "platform/graphics/particle_system.h"
#include "platform/graphics/studio.h"
#include "platform/scene/scene_world.h"
#include "shared/foundation/log.h"

namespace Qel::Lumo::Client {
namespace {

const Logger Log("Qel.Lumo.Client.TA.ShaderPrewarm.ShaderPrewarmTool");

constexpr int ParticlesEmitCount = 5;
/// The frames for which a batch stands before the camera.
constexpr int PrewarmStepCount = 3;
/// Below the battle, so that its cameras never see what is shown.
constexpr float StageDepth = 10000;

void AddCamera(SceneObject& stage) {
    constexpr float CameraOffset = 50;
    const Vector3 position{CameraOffset, CameraOffset, 0};
    SceneObject& eye = stage.AddChild("ShaderPrewarmCamera");
    // The camera looks from (50, 50, 0) at the stage's origin, about 71 units away and so well
    // between its clip planes.
    eye.SetLocalPose({position, Quaternion::LookRotation(-position)});
    auto& camera = eye.Add<Camera>();
    camera.texture = eye.Name();
    camera.textureSize = {128, 128};
    // Parts of a batch on other layers than these two are not drawn, so their shaders would not be
    // prewarmed.
    camera.layers = LayerMask::Of(ShaderPrewarmTool::Layer) | LayerMask::Of(OutlineRendererFeature::Layer);
    camera.lens = {.nearClip = 0.1F, .farClip = 1000};
}

/// Without a sun, lit pieces would be drawn unshadowed, by other programs than a battle's.
void AddSunIfNone(SceneWorld& world, SceneObject& stage) {
    const auto lights = world.Get<Graphics>().Lights();
    if (std::ranges::none_of(lights, [](const Light* light) { return light->kind == LightKind::Sun; })) {
        // A child of the stage, so it goes when the stage is destroyed and does not light the
        // battle afterwards.
        SceneObject& sun = stage.AddChild("ShaderPrewarmSun");
        sun.SetLocalPose({{}, Quaternion::Euler(Studio::SunAngles)});
        sun.Add<Light>().kind = LightKind::Sun;
    }
}

bool HasSunShadows(SceneWorld& world) {
    return std::ranges::any_of(world.Get<Graphics>().Lights(), [](const Light* light) {
        return light->kind == LightKind::Sun && light->shadowStrength > 0;
    });
}

} // namespace

void ShaderPrewarmData::PrewarmBatch::Describe(Fields& fields) {
    fields("isRequired", isRequired);
    fields("afterLoading", afterLoading);
    fields.Required("assetPath", assetPath);
}

void ShaderPrewarmData::Describe(Fields& fields) {
    fields("batchAddresses", batchAddresses);
}

void BatchAttributes::Describe(Fields& fields) {
    fields("particleSystems", particleSystems);
}

// Starts the loads without waiting for them; Show later finds the same handles by batch index.
// Handles of an earlier run are released first. The context is taken by value because the
// coroutine still reads it after suspending, when a caller's string might be gone.
Routine ShaderPrewarmTool::PreloadData(std::string resourcesContext) {
    ClearData();
    if (!LoadData()) {
        co_return;
    }
    while (!_resourceContextManager.ContextIsDownload(resourcesContext)) {
        co_yield NextFrame;
    }
    for (std::size_t id = 0; id < _shaderPrewarmData->batchAddresses.size(); ++id) {
        if (_shaderPrewarmData->batchAddresses[id].isRequired) {
            Request(id, resourcesContext);
        }
    }
}

Routine ShaderPrewarmTool::Show(std::string resourcesContext, bool afterLoading) {
    if (!LoadData()) {
        Log.Error("Data load failed");
        co_return;
    }
    // The wait comes before the stage and the deadline are made, so no extra camera runs during
    // it.
    if (afterLoading) {
        co_yield RoutineSystemWaitForSeconds(AfterLoadingDelay);
    }
    // Held as a Ref and tested on exit, because the stage may be destroyed by others while this
    // routine is suspended. The guard also covers a routine that is dropped halfway, as destroying
    // a coroutine destroys its locals.
    const Ref<SceneObject> stage = _world.Create("ShaderPrewarm");
    const ScopeExit removeStage([&stage] {
        if (stage) {
            stage->Destroy();
        }
    });
    stage->SetLocalPosition({0, -StageDepth, 0});
    AddCamera(*stage);
    AddSunIfNone(_world, *stage);
    // Taken once the stage has its sun, and used both to skip batches and to record them.
    const Setting setting{_world.Get<RenderQuality>(), HasSunShadows(_world)};

    // One budget for the whole pass, not for each batch, on the unscaled clock. A pass that starts
    // at 10 s skips an optional batch reached at 12.5 s without requesting it, while a required
    // one is still loaded and drawn.
    const float deadline = _world.Time().unscaledNow + PrewarmTimeBudget;
    for (std::size_t id = 0; id < _shaderPrewarmData->batchAddresses.size(); ++id) {
        const ShaderPrewarmData::PrewarmBatch& batch = _shaderPrewarmData->batchAddresses[id];
        const auto shown = _shown.find(id);
        if (batch.afterLoading != afterLoading || (shown != _shown.end() && shown->second == setting)) {
            continue;
        }
        // Evaluated anew on each use, so an optional batch can run out of time while it loads.
        // After loading, the deadline does not apply.
        const auto isAwaited = [&] {
            return batch.isRequired || afterLoading || _world.Time().unscaledNow <= deadline;
        };
        while (isAwaited() && Request(id, resourcesContext).Status() == LoadingStatus::Loading) {
            co_yield NextFrame;
        }
        // The order of the tests matters: a batch that was never awaited may have no handle, and
        // at() would throw for it. A failed load is passed over without being recorded as shown,
        // so a later pass considers it again.
        if (!isAwaited() || _handles.at(id).Status() != LoadingStatus::Success) {
            continue;
        }
        SceneObject& instance = _world.Instantiate(_handles.at(id).Value(), stage.Get());
        // In a battle each program compiles in a frame of its own.
        const std::vector<SceneObject*> parts =
            afterLoading ? instance.Children() : std::vector<SceneObject*>{&instance};
        // All parts are hidden before the first is shown, so that the loop below has just one
        // active at a time.
        for (SceneObject* part : parts) {
            part->SetActive(false);
        }
        for (SceneObject* part : parts) {
            part->SetActive(true);
            // Must follow SetActive, since only systems active in the hierarchy emit. With 3
            // frames for each part, a batch of 4 children takes 12 frames after loading.
            EmitParticles(instance);
            for (int step = 0; step < PrewarmStepCount; ++step) {
                co_yield NextFrame;
            }
            part->SetActive(false);
        }
        instance.Destroy();
        // Recorded only after the last part was drawn, so a pass cut short does not count the
        // batch as done.
        _shown[id] = setting;
    }
    // Comes after the instances are destroyed, as they were made from the assets that these
    // handles hold.
    ClearData();
}

// Loads the record once and keeps it; ClearData leaves it alone, so Show can hold references into
// it across frames. A missing record is logged and gives false, and the next call looks for it
// again.
bool ShaderPrewarmTool::LoadData() {
    if (auto& assets = _world.Get<Assets>(); !_shaderPrewarmData && assets.Exists(ShaderPrewarmData::Path)) {
        _shaderPrewarmData = assets.Load<ShaderPrewarmData>(ShaderPrewarmData::Path);
    }
    if (!_shaderPrewarmData) {
        Log.Error("Failed to load ShaderPrewarmData");
    }
    return _shaderPrewarmData != nullptr;
}

const AsyncResourceRequestHandle<SceneObject>& ShaderPrewarmTool::Request(std::size_t batchId,
                                                                          const std::string& resourcesContext) {
    // Creates an empty handle on the first request for a batch, and later calls find the one
    // already filled, so polling in Show does not load twice. LoadData must have succeeded before.
    // References into a std::map stay valid when other batches are added.
    AsyncResourceRequestHandle<SceneObject>& handle = _handles[batchId];
    if (!handle) {
        handle = _resourceContextManager.LoadAsset<SceneObject>(_shaderPrewarmData->batchAddresses[batchId].assetPath,
                                                                resourcesContext);
    }
    return handle;
}

void ShaderPrewarmTool::EmitParticles(const SceneObject& instance) {
    if (const auto* attributes = instance.Find<BatchAttributes>()) {
        for (const Ref<ParticleSystem>& particles : attributes->particleSystems) {
            if (particles->Object().IsActiveInHierarchy()) {
                particles->Emit(ParticlesEmitCount);
            }
        }
    }
}

void ShaderPrewarmTool::ClearData() {
    // The map is emptied before the handles are released, so the loop runs over a separate copy
    // that the release cannot alter.
    for (const auto& [id, handle] : std::exchange(_handles, {})) {
        _resourceContextManager.ReleaseAssetHolder(handle);
    }
}

} // namespace Qel::Lumo::Client
