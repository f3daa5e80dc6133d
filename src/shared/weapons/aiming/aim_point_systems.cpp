/*
 * Turns the local player's aim target into a crosshair and a world aim point, and shows the
 * result. AimPointMoveSystem writes the crosshair position, the focus flag and the aim point on
 * the local character; AimRenderCrosshairSystem reads the first two, so it shows fresh values only
 * when it runs later in the frame. The screen rectangle and the kill marks are worked out apart
 * from these. The local character is found through the server's actor, whose spawned id leads to
 * the client entity. Scene node commands set the aim point of their own entity without a
 * crosshair.
 */
#include "shared/weapons/aiming/aim_point_systems.h"

#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/events_context.h"
#include "ecs_world/server_context.h"
#include "platform/graphics/camera.h"
#include "platform/scene/scene_object.h"
#include "shared/bots/visibility_components.h"
#include "shared/camera/camera.h"
#include "shared/camera/camera_components.h"
#include "shared/damage/hit_components.h"
#include "shared/entities/core_components.h"
#include "shared/entities/entity_utils.h"
#include "shared/entities/log_utils.h"
#include "shared/foundation/log.h"
#include "shared/foundation/scene_geometry.h"
#include "shared/physics/transform_components.h"
#include "shared/players/lifecycle_components.h"
#include "shared/players/player_components.h"
#include "shared/services/screen_service.h"
#include "shared/services/time_service.h"
#include "shared/targeting/aim_utils.h"
#include "shared/targeting/visibility.h"
#include "shared/teams/team_utils.h"
#include "shared/views/hierarchy.h"
#include "shared/weapons/balance_components.h"
#include "shared/weapons/weapon_utils.h"

namespace Qel::Lumo::Shared {
namespace {

// Shared by other systems below, so their messages appear under this name too.
const Logger Log("Qel.Lumo.Shared.CoreGameplay.Ecs.Features.Aiming.AimPointMoveSystem");

constexpr float NotFoundAimDistance = 0;
constexpr float DefaultAimDistance = 500;
/// In squared pixels.
constexpr float FocusedActivationDist = 4;

const ServerEntity* FindLocalActor(const Contexts& contexts) {
    return contexts.server().FindActor(contexts.client().localPlayer().Id);
}

ClientEntity* FindLocalCharacter(const Contexts& contexts) {
    const ServerEntity* actor = FindLocalActor(contexts);
    return actor != nullptr && actor->hasSpawnedCharacter()
               ? contexts.client().FindEntity(actor->spawnedCharacter().CharacterId)
               : nullptr;
}

} // namespace

AimPointMoveSystem::AimPointMoveSystem(Contexts& contexts, const IScreenService& screen, const ITimeService& time,
                                       const IAimSettings& aimSettings, const IAimZoneResolver& aimZoneResolver)
    : _contexts(contexts), _screen(screen), _time(time), _aimSettings(aimSettings), _aimZoneResolver(aimZoneResolver) {}

void AimPointMoveSystem::Execute() {
    ClientContext& client = _contexts.client();
    ClientEntity* character = FindLocalCharacter(_contexts);
    if (!client.hasCamera() || character == nullptr || !character->hasView()) {
        return;
    }
    // Death is read from the server entity with the same id. For a dead robot this system leaves
    // the last crosshair and aim point as they were.
    if (const ServerEntity* twin = _contexts.server().FindEntity(character->entityIdentity().value);
        twin == nullptr || twin->hasDead()) {
        return;
    }

    const Camera& camera = client.camera().Camera->Camera();
    // Must come before _lastTarget is replaced, because it reads the target and offset of the
    // previous frame.
    const Vector2 current = CurrentCrosshairPosition(*character, camera);
    _lastTarget = FindTarget(*character, camera);
    const Vector2 goal = _lastTarget ? Project(*_lastTarget, camera) : _screen.Center();
    // The speed is in pixels per second: at 600 and a frame of 0.02 seconds the crosshair moves at
    // most 12 pixels.
    const Vector2 moved =
        MoveTowards(current, goal, _aimSettings.AimCrosshairSpeed() * _time.TimeSinceLastFrameSeconds());
    // Stores what is left of the way, so that the next frame can start from the same place
    // relative to the target.
    if (_lastTarget) {
        _lastTarget->crosshairOffset = moved - goal;
    }

    // The limit is squared: 1.5 pixels away gives 2.25 and is focused, while 2 pixels give 4 and
    // are not. A target in the yellow zone does not focus, however close the crosshair is to its
    // goal.
    character->isAimPointFocused(_lastTarget && !_lastTarget->inYellowZone &&
                                 DistanceSquared(moved, goal) < FocusedActivationDist);
    EntityUtils::GetOrAdd<AimCrosshairComponent>(*character).position = {moved.x, moved.y, 0};
    // AimDistance supplies the depth, which sets how far behind the crosshair the world point
    // lies.
    AimUtils::SetAimPoint(*character, client,
                          camera.ScreenToWorld({moved.x, moved.y, AimDistance(*character, camera)}));
}

Vector2 AimPointMoveSystem::CurrentCrosshairPosition(const ClientEntity& character, const Camera& camera) const {
    const Vector2 center = _screen.Center();
    // The offset belongs to one target, so it counts only while the character still aims at that
    // id. Otherwise the move starts from the stored crosshair, or from the centre before there is
    // one.
    if (_lastTarget && AimUtils::FindAimTarget(_contexts.client(), character) != nullptr &&
        character.aimTarget().id == _lastTarget->id) {
        // The old world position is projected with the new camera, which makes up for the camera's
        // turn. If the crosshair was 20 pixels left of its goal and the point now appears at x
        // 950, the move starts from 930.
        const Vector2 carried = Project(*_lastTarget, camera) + _lastTarget->crosshairOffset;
        // Strictly inside the screen, taken as twice the centre: with a centre at x 960, carried.x
        // must lie between 0 and 1920.
        const bool isOnScreen = std::abs(center.x - carried.x) < center.x && std::abs(center.y - carried.y) < center.y;
        return isOnScreen ? carried : center;
    }
    return character.hasAimCrosshair() ? character.aimCrosshair().position.XY() : center;
}

Maybe<AimPointMoveSystem::FollowedTarget> AimPointMoveSystem::FindTarget(const ClientEntity& character,
                                                                         const Camera& camera) const {
    const ClientEntity* target = AimUtils::FindAimTarget(_contexts.client(), character);
    if (target == nullptr || !target->hasAimPointProvider()) {
        return {};
    }
    const Vector3 position = AimUtils::GetTargetAimPoint(_contexts.client(), *target, character.aimTarget());
    // A lock overrides the zone, so a locked target is followed sideways too.
    const bool inYellowZone = !character.isAimTargetLocked() &&
                              _aimZoneResolver.IsInZone(AimZone::Yellow, camera.WorldToScreen(position).XY());
    // The offset is filled in by Execute once the crosshair has moved.
    return FollowedTarget{character.aimTarget().id, position, inYellowZone, {}};
}

Vector2 AimPointMoveSystem::Project(const FollowedTarget& target, const Camera& camera) const {
    const Vector2 point = camera.WorldToScreen(target.position).XY();
    // In the yellow zone the crosshair follows only up and down.
    return {target.inYellowZone ? _screen.Center().x : point.x, point.y};
}

// A target gives its distance from the camera. Without one, the reach of the robot's weapons
// decides, and DefaultAimDistance serves when no reach is found.
float AimPointMoveSystem::AimDistance(const ClientEntity& character, const Camera& camera) const {
    const ClientContext& client = _contexts.client();
    if (const ClientEntity* target = AimUtils::FindAimTarget(client, character)) {
        return Distance(camera.Object().Position(), target->position().value);
    }
    // An id without an entity is reported, then treated like having no target.
    if (character.hasAimTarget()) {
        Log.Warn("Aim target not found (target_id={0})", character.aimTarget().id);
    }

    const bool wantsNearest = _aimSettings.AimDistanceAlgo() == AimDistanceAlgo::MinWeaponDistance;
    float distance = NotFoundAimDistance;
    for (const ClientEntity& child : client.GetEntitiesWithParent(character.entityIdentity().value)) {
        if (child.hasWeaponBalance()) {
            const float reach = child.weaponBalance().aimDistance;
            // Zero means that no reach was found yet, so the first one is taken. Reaches of 300,
            // 600 and 450 give 300 with MinWeaponDistance and 600 otherwise.
            if (distance <= NotFoundAimDistance || (wantsNearest ? reach < distance : reach > distance)) {
                distance = reach;
            }
        }
    }
    return distance > NotFoundAimDistance ? distance : DefaultAimDistance;
}

AimRenderCrosshairSystem::AimRenderCrosshairSystem(Contexts& contexts, ICrosshairUI& crosshair)
    : _contexts(contexts), _crosshair(crosshair), _hits(contexts.client().GetGroup(ClientMatcher::Hit)) {
    _crosshair.Init();
}

void AimRenderCrosshairSystem::Execute() {
    // Without a local actor the crosshair stays as it is; with an actor but no robot that has a
    // crosshair, it is hidden.
    if (FindLocalActor(_contexts) == nullptr) {
        return;
    }
    const ClientEntity* character = FindLocalCharacter(_contexts);
    if (character == nullptr || !character->hasAimCrosshair()) {
        _crosshair.Hide();
        return;
    }
    _crosshair.SetPosition(character->aimCrosshair().position.XY(), !character->isAimTargetLocked());
    _crosshair.SetActiveAim(IsAimActive(*character));
    _crosshair.Show();
    if (IsEnemyHit(*character)) {
        _crosshair.Hit();
    }
}

// Needs a settled crosshair, sight of the target by the robot's own tracker, and a distance within
// the weapon range. Squares are compared: at a range of 300, a squared distance of 90000 still
// counts.
bool AimRenderCrosshairSystem::IsAimActive(const ClientEntity& character) const {
    const ClientEntity* target = AimUtils::FindAimTarget(_contexts.client(), character);
    if (target == nullptr || !target->hasPosition() || !character.isAimPointFocused() ||
        !character.hasVisibilityTracker() ||
        !VisibilityTrackerComponentExtensions::IsVisible(character.visibilityTracker(), character.aimTarget().id)) {
        return false;
    }
    const float range = WeaponUtils::GetMaxWeaponRange(_contexts.client(), character.entityIdentity().value);
    return DistanceSquared(character.position().value, target->position().value) <= range * range;
}

// A hit counts when its source is owned by the local player and its target is an enemy of this
// robot. Sources are looked up on the client, targets and teams on the server. The first match
// ends the search, so several hits in one call flash the crosshair once.
bool AimRenderCrosshairSystem::IsEnemyHit(const ClientEntity& character) const {
    ClientContext& client = _contexts.client();
    const ServerContext& server = _contexts.server();
    const ServerEntity* shooter = server.FindEntity(character.entityIdentity().value);
    for (const ClientEntity& entity : _hits) {
        const HitComponent& hit = entity.hit();
        const ClientEntity* source = client.FindEntity(hit.sourceId);
        const ServerEntity* target = hit.targetId ? server.FindEntity(*hit.targetId) : nullptr;
        if (shooter != nullptr && target != nullptr && source != nullptr && source->hasOwnerId() &&
            source->ownerId().Value == client.localPlayer().Id &&
            EcsTeamExtensions::GetUnion(*shooter, *target, server) == Union::Enemy) {
            return true;
        }
    }
    return false;
}

void AimScreenRectSystem::Execute() {
    ClientContext& client = _contexts.client();
    ClientEntity* character = FindLocalCharacter(_contexts);
    if (character == nullptr || !client.hasCamera()) {
        return;
    }
    const ClientEntity* target = AimUtils::FindAimTarget(client, *character);
    // Losing the target or its box component removes the rectangle, so no old frame is left for
    // the HUD. Only a target without the component is logged.
    if (target == nullptr || !target->hasAimBoundingBox()) {
        if (target != nullptr) {
            Log.Warn("Target entity {0} does not has AimBoundingBoxComponent.",
                     LogUtils::DumpSignificantEntity(*target, client));
        }
        EntityUtils::SafeRemoveComponent<AimScreenRectComponent>(*character);
    } else if (const auto& box = target->aimBoundingBox().boundingBox) {
        character->ReplaceAimScreenRect(
            {RukBoundsUtils::CalcOnScreenBounds(client.camera().Camera->Camera(), box->GetBounds())});
    }
}

KillVisualizerSystem::KillVisualizerSystem(Contexts& contexts, ICrosshairUI& crosshair)
    : _client(contexts.client()), _crosshair(crosshair), _kills(contexts.events().GetGroup(EventsMatcher::KillEvent)) {}

// Each matching kill is passed on by itself, so two kills in one run call Kill twice.
void KillVisualizerSystem::Execute() {
    for (const EventsEntity& kill : _kills) {
        if (kill.killEvent().killerActor == _client.localPlayer().Id) {
            _crosshair.Kill();
        }
    }
}

// The trigger is the adding of a command; Filter then passes over entities that no longer have it.
AimToSceneNodeClientSystem::AimToSceneNodeClientSystem(Contexts& contexts, const HierarchyLocator& hierarchyLocator)
    : ReactiveSystem(contexts.client(), ClientMatcher::AimToSceneNodeCommand.Added()), _client(contexts.client()),
      _hierarchyLocator(hierarchyLocator) {}

void AimToSceneNodeClientSystem::React(EntityBatch<ClientEntity> entities) {
    for (ClientEntity& entity : entities) {
        const auto [id, tag] = entity.aimToSceneNodeCommand();
        // The command is taken off only after its node was found; otherwise it stays on the entity
        // and the error is logged.
        if (const auto* node = _hierarchyLocator.FindNode(id, tag)) {
            AimUtils::SetAimPoint(entity, _client, node->Transform().Position());
            entity.RemoveAimToSceneNodeCommand();
        } else {
            Log.Error("Failed to find node {0} {1} in scene", id, tag);
        }
    }
}

} // namespace Qel::Lumo::Shared
