/*
 * Passes configured influences to the battle camera, together with the position of what caused
 * them. One maker puts itself on the weapon's entity as event handler and reacts to shots from the
 * shooting robot's position; the other is called with a hit and uses the hit's position. Both end
 * in AddInfluences, which does nothing while there is no camera.
 */
#include "client/battle/combat_views/effects/camera_influence_makers.h"

#include "base/fields.h"
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/events_context.h"
#include "ecs_world/server_context.h"
#include "shared/camera/camera.h"
#include "shared/camera/camera_components.h"
#include "shared/damage/hit_components.h"
#include "shared/entities/core_components.h"
#include "shared/entities/entity_utils.h"
#include "shared/physics/transform_components.h"
#include "shared/players/player_components.h"
#include "shared/weapons/weapon_components.h"

namespace Qel::Lumo::Client {
namespace {

void AddInfluences(Contexts& contexts, const std::vector<Ref<CameraInfluenceDescriptionBase>>& influences,
                   Vector3 position) {
    if (!contexts.client().hasCamera()) {
        return;
    }
    for (const auto& influence : influences) {
        contexts.client().camera().Camera->AddInfluence(*influence, {contexts, position});
    }
}

} // namespace

void WeaponShootCameraInfluenceMaker::Describe(Fields& fields) {
    fields("selfEffect", _selfEffect);
    fields("influences", _influences);
}

void WeaponShootCameraInfluenceMaker::EmbedToEntity(Contexts&, ClientEntity& entity) {
    entity.ReplaceClientWeaponEvents({Ref<IWeaponEventsHandler>(this)});
}

void WeaponShootCameraInfluenceMaker::DetachFromEntity(ClientEntity& entity) {
    EntityUtils::SafeRemoveComponent<ClientWeaponEventsComponent>(entity);
}

void WeaponShootCameraInfluenceMaker::HandleEvent(Contexts& contexts, const EventsEntity& eventEntity) {
    ClientContext& client = contexts.client();
    // The chain goes from the event to the weapon, from there to its owner and on to the owner's
    // spawned character. An event of another kind leaves `weapon` null, and a break anywhere in
    // the chain ends the handling quietly.
    const ClientEntity* weapon =
        eventEntity.hasWeaponShootEvent() ? client.FindEntity(eventEntity.weaponShootEvent().weaponId) : nullptr;
    const ServerEntity* owner = weapon != nullptr ? contexts.server().FindActor(weapon->ownerId().Value) : nullptr;
    if (owner == nullptr || !owner->hasSpawnedCharacter()) {
        return;
    }
    const RukEntityId robotId = owner->spawnedCharacter().CharacterId;
    // Both must match: the weapon belongs to the local player, and it sits on the robot that its
    // owner has spawned now.
    if (_selfEffect && (weapon->ownerId().Value != client.localPlayer().Id || weapon->parent().Value != robotId)) {
        return;
    }
    // The robot may be gone or dead by the time the event is handled; then the camera is left
    // alone.
    if (const ClientEntity* robot = client.FindEntity(robotId); robot != nullptr && !robot->hasDead()) {
        AddInfluences(contexts, _influences, robot->position().value);
    }
}

void HitProjectileCameraInfluenceMaker::Describe(Fields& fields) {
    fields("influences", _influences);
}

void HitProjectileCameraInfluenceMaker::Hit(Contexts& contexts, const HitComponent& hit) {
    AddInfluences(contexts, _influences, hit.position);
}

} // namespace Qel::Lumo::Client
