/*
 * Finds the local player's robot and stops a moving robot in front of another one. The stop takes
 * two steps: `RequestScanCharacters` schedules a sphere cast ahead of the robot, and
 * `TryStopCharacterOnOther` reads its result once it is complete. The caller keeps the handle in
 * between and passes the same `ownObject` to both, so that a robot is not stopped by its own
 * colliders.
 */
#include "shared/motion/character_utils.h"

#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/server_context.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/scene_world.h"
#include "shared/entities/core_components.h"
#include "shared/foundation/math_utils.h"
#include "shared/motion/physics_utils.h"
#include "shared/physics/transform_components.h"
#include "shared/players/player_components.h"
#include "shared/targeting/hit_scans_service.h"
#include "shared/views/game_layers.h"
#include "shared/views/view_components.h"
#include "shared/views/view_controller.h"

namespace Qel::Lumo::Shared {
namespace {

// Both in radii of the robot.
constexpr float ScanOffsetDist = 2;
// With a radius of 0.5 the sphere has radius 0.45 and its centre lies 1.0 ahead. It covers 0.55 to
// 1.45 from the robot's axis and so begins just outside its own capsule.
constexpr float ScanRadiusMod = 0.9F;

} // namespace

bool CharacterUtils::IsLocalCharacter(const Contexts& contexts, const ClientEntity& character) {
    return character.hasOwnerId() && IsLocalCharacter(contexts, character.ownerId().Value);
}

bool CharacterUtils::IsLocalCharacter(const Contexts& contexts, RukActorId actorId) {
    return contexts.client().localPlayer().Id == actorId;
}

Maybe<RukEntityId> CharacterUtils::GetLocalPlayerCharacterEntityIdentity(const Contexts& contexts) {
    // The robot's id comes from the server context, by way of the player's actor there.
    const ServerEntity* actor = contexts.server().FindActor(contexts.client().localPlayer().Id);
    return actor != nullptr && actor->hasSpawnedCharacter() ? Some(actor->spawnedCharacter().CharacterId)
                                                            : std::nullopt;
}

ClientEntity* CharacterUtils::GetLocalPlayerClientEntity(const Contexts& contexts) {
    const Maybe<RukEntityId> id = GetLocalPlayerCharacterEntityIdentity(contexts);
    // May be null even with an id, if the client context has no such entity.
    return id ? contexts.client().FindEntity(*id) : nullptr;
}

Maybe<HitScanHandle> CharacterUtils::RequestScanCharacters(const ClientEntity& entity, HitScansService& hitScans,
                                                           const SceneObject& ownObject) {
    const Vector3 direction = Vector3Utils::ToLateralNormalized(PhysicsUtils::VelocityOf(entity));
    if (!entity.hasCharacter() || !entity.hasView() || direction == Vector3::Zero) {
        return {};
    }
    const SceneObject& body = entity.view().Controller->Transform();
    const auto& capsule = body.Get<CharacterController>();
    const float radius = capsule.Radius();
    const Vector3 origin = body.Position() + direction * (ScanOffsetDist * radius);
    const float scanRadius = ScanRadiusMod * radius;
    const Vector3 up = body.Up();
    // The cast goes upwards, not forwards: it sweeps a column in front of the robot, so its length
    // comes from the height, with the radius as the least.
    const float length = std::max(capsule.Height(), radius);
    const LayerMask layers = LayerMask::Of(GameLayers::Character);

    // Where nothing but the robot's own colliders lies near the way, the scan would stop it at nothing.
    constexpr float Margin = 0.01F;
    Bounds way{origin, Vector3::One * scanRadius};
    way.Encapsulate(Bounds{origin + Normalized(up) * length, Vector3::One * scanRadius});
    // Widened a little, so that a collider that just touches the edge of the way is not missed.
    way.extents += Vector3::One * Margin;
    // One buffer per thread, kept between calls to save allocations.
    thread_local std::vector<Collider*> near;
    body.World().Get<PhysicsWorld>().CollidersNear(way, layers, Triggers::Hit, near);
    // Also true for an empty list, so open ground costs no cast.
    if (std::ranges::all_of(near, [&](const Collider* other) { return &other->Object() == &ownObject; })) {
        return {};
    }
    return hitScans.ScheduleSpherecast(origin, scanRadius, up, length, layers);
}

void CharacterUtils::TryStopCharacterOnOther(ClientEntity& entity, const HitScanHandle& scan,
                                             const SceneObject& ownObject) {
    if (!scan.IsCompleted()) {
        // The handle is not released yet, so the caller must keep it and call again.
        return;
    }
    if (const Collider* collider = scan.GetHit().collider.Get();
        collider != nullptr && &collider->Object() != &ownObject) {
        // Only the vertical part stays, so a robot in the air goes on falling or rising.
        entity.ReplaceVelocity({Vector3::Up * PhysicsUtils::VelocityOf(entity).y});
    }
    scan.Release();
}

} // namespace Qel::Lumo::Shared
