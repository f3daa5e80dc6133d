/*
 * Drives the battle camera from the entity world. One system sets the look sensitivity at the
 * start and steps the camera manager each frame; another answers requests to attach the camera to
 * an entity. The remaining two read the events of the frame: area impulses become camera shakes,
 * and shots go to the handler of the weapon that fired. The systems do not call one another; they
 * meet in the shared contexts and the camera found there.
 */
#include "client/battle/camera_render/camera_systems.h"

#include "base/fields.h"
#include "base/numbers.h"
#include "client/core/settings/player_settings.h"
#include "client/scene/camera_influences.h"
#include "client/scene/camera_manager.h"
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/events_context.h"
#include "ecs_world/server_context.h"
#include "platform/assets/assets.h"
#include "platform/graphics/camera.h"
#include "platform/scene/scene_world.h"
#include "shared/bots/ai_components.h"
#include "shared/bots/scenario_components.h"
#include "shared/camera/camera.h"
#include "shared/entities/core_components.h"
#include "shared/services/time_service.h"
#include "shared/views/weapon_views.h"
#include "shared/weapons/weapon_components.h"

namespace Qel::Lumo::Client {
namespace {

/// `remoteness` is 0 at the impulse's centre and 1 at its edge.
TweenPositionShakeData ShakeOf(const TweenAoeShakeImpulseComponent& impulse, float remoteness) {
    const TweenPositionShakeData& far = impulse.min;
    // Starts as a copy of the shake at the centre, so a field that is not blended below keeps the
    // centre's value.
    TweenPositionShakeData shake = impulse.max;
    shake.duration = Lerp(shake.duration, far.duration, remoteness);
    shake.randomness = Lerp(shake.randomness, far.randomness, remoteness);
    shake.strength = Lerp(shake.strength, far.strength, remoteness);
    // The cast drops the fraction: from 10 at the centre to 5 at the edge, a remoteness of 0.25
    // gives 8.75, which becomes 8.
    shake.vibrato =
        static_cast<int>(Lerp(static_cast<float>(shake.vibrato), static_cast<float>(far.vibrato), remoteness));
    return shake;
}

} // namespace

void DefaultCameraSettings::Describe(Fields& fields) {
    fields("sensitivityHorizontal", sensitivityHorizontal);
    fields("sensitivityVertical", sensitivityVertical);
}

void CameraSystem::Initialize() {
    ICamera& camera = _cameraManager.Camera();
    // Any input type other than `Computer` gets the mobile settings.
    const auto settings = camera.Camera().World().Get<Assets>().Load<DefaultCameraSettings>(
        _inputConfig.InputType == InputType::Computer ? "Camera/DefaultSettingsPc" : "Camera/DefaultSettingsMobile");
    const float factor = _playerSettings.Sensitivity();
    // Worked out once: with the record's default of 3 and a factor of 1.5, the horizontal
    // sensitivity is 4.5. `Execute` does not read the player's setting again.
    camera.SetSensitivity(settings->sensitivityHorizontal * factor, settings->sensitivityVertical * factor);
}

void CameraSystem::Execute() {
    _cameraManager.Execute(_time.TimeSinceLastFrameSeconds());
}

AttachCameraSystem::AttachCameraSystem(Contexts& contexts)
    : ReactiveSystem(contexts.client(),
                     ClientMatcher::AllOf(ClientMatcher::AttachCamera, ClientMatcher::CameraTarget).Added()),
      _contexts(contexts) {}

// Checked again because an entity is collected when the components are added and may have lost one
// by the time `React` runs.
bool AttachCameraSystem::Filter(const ClientEntity& entity) const {
    return entity.isAttachCamera() && entity.hasCameraTarget();
}

void AttachCameraSystem::React(EntityBatch<ClientEntity> entities) {
    ICamera& camera = *_contexts.client().camera().Camera;
    for (ClientEntity& entity : entities) {
        // Uses up the request, so that setting the flag again counts as a new addition and
        // triggers the system once more.
        entity.isAttachCamera(false);
        const ICameraTargetView& view = *entity.cameraTarget().view;
        camera.ToWatchTargetState(view.CameraPivot(), &entity, view.WatchSettings());
        // Only characters get a sight. It takes the camera's own object as its transform, and
        // `IsUnderAiControl` reads `ownerId` without asking whether it is there, so a character
        // needs one.
        if (entity.hasCharacter()) {
            entity.ReplaceSight(
                {.transform = camera.Camera().Object(), .ai = IsUnderAiControl(entity), .isCamera = true});
        }
    }
}

bool AttachCameraSystem::IsUnderAiControl(const ClientEntity& entity) const {
    const RukActorId owner = entity.ownerId().Value;
    // A scenario for this owner decides alone: once it is finished the answer is no, even if the
    // server's actor has a bot.
    if (const ClientEntity* scenario = _contexts.client().GetEntityWithScenario(owner)) {
        return !scenario->scenario().isFinished;
    }
    const ServerEntity* actor = _contexts.server().GetEntityWithActor(owner);
    // An owner without an actor counts as not under AI control.
    return actor != nullptr && actor->hasBot();
}

WatchImpulseCameraSystem::WatchImpulseCameraSystem(Contexts& contexts)
    : _client(contexts.client()), _impulses(contexts.events().GetGroup(EventsMatcher::TweenAoeShakeImpulse)) {}

void WatchImpulseCameraSystem::Execute() {
    const Camera* camera = CameraComponentHelper::GetCamera(_client);
    // Impulses that arrive while there is no camera make no shake; this system does not keep them
    // for later.
    if (camera == nullptr) {
        return;
    }
    for (const EventsEntity& event : _impulses) {
        const TweenAoeShakeImpulseComponent& impulse = event.tweenAoeShakeImpulse();
        if (const float distance = Distance(camera->Object().Position(), impulse.position);
            distance <= impulse.radius) {
            DynamicToTweenShakePositionCameraInfluence shake;
            // With a radius of 20, a camera 5 away has a remoteness of 0.25. One exactly at the
            // radius still shakes, with the values of `impulse.min`.
            shake.ShakeConfig = ShakeOf(impulse, InverseLerp(0, impulse.radius, distance));
            _client.camera().Camera->AddInfluence(shake);
        }
    }
}

ShootHandleWeaponSystem::ShootHandleWeaponSystem(Contexts& contexts)
    : _contexts(contexts), _shots(contexts.events().GetGroup(EventsMatcher::WeaponShootEvent)) {}

void ShootHandleWeaponSystem::Execute() {
    for (const EventsEntity& shot : _shots) {
        const ClientEntity* weapon = _contexts.client().GetEntityWithEntityIdentity(shot.weaponShootEvent().weaponId);
        // The weapon may have no client entity or no handler; the shot is then passed over and the
        // loop goes on to the next.
        if (weapon != nullptr && weapon->hasWeapon() && weapon->hasClientWeaponEvents()) {
            weapon->clientWeaponEvents().handler->HandleEvent(_contexts, shot);
        }
    }
}

} // namespace Qel::Lumo::Client
