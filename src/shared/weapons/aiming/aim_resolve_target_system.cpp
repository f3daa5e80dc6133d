/*
 * Picks what the local player's robot aims at, afresh on each Execute. Visible enemies are
 * projected to the screen, sorted by aim zone and distance, and kept in _candidates, which the
 * later steps read. A pending request to step to another target is served next; then the hold
 * logic may keep the present target, and only if it does not is one chosen from the list. Targets
 * set here go through AimAt, which also marks the aim target for replication.
 */
#include "shared/weapons/aiming/aim_resolve_target_system.h"

#include <algorithm>

#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/server_context.h"
#include "platform/graphics/camera.h"
#include "platform/scene/scene_object.h"
#include "shared/bots/visibility_components.h"
#include "shared/camera/camera.h"
#include "shared/camera/camera_components.h"
#include "shared/entities/core_components.h"
#include "shared/entities/entity_utils.h"
#include "shared/entities/replication_utils.h"
#include "shared/foundation/log.h"
#include "shared/players/player_components.h"
#include "shared/services/time_service.h"
#include "shared/targeting/aim_utils.h"
#include "shared/targeting/visibility.h"

namespace Qel::Lumo::Shared {
namespace {

const Logger Log("Qel.Lumo.Shared.CoreGameplay.Ecs.Features.Aiming.AimResolveTargetSystem");

/// A pivot of a target as the screen shows it; z is its depth.
struct ScreenPivot {
    int index = 0;
    Vector3 point;
    float sqrDistance = 0;
};

/// Among the pivots that the robot itself sees, the nearest to the capture position. For a target that only the team
/// sees, its first pivot.
Maybe<ScreenPivot> ChoosePivot(const ClientEntity& character, const ClientEntity& target, const Camera& camera,
                               Vector2 capturePosition) {
    // The distance stays squared because it is only compared with others of its kind: offsets of 3
    // and 4 give 25.
    const auto project = [&](int index, const VisibilityPivot& pivot) {
        const Vector3 point = camera.WorldToScreen(pivot.pivot->Position());
        return ScreenPivot{index, point, DistanceSquared(point.XY(), capturePosition)};
    };
    const auto* seen = character.hasVisibilityTracker()
                           ? character.visibilityTracker().visibleEntities.Find(target.entityIdentity().value)
                           : nullptr;
    if (seen == nullptr) {
        return project(0, At(target.visibilityMember().view->Pivots(), 0));
    }

    Maybe<ScreenPivot> best;
    int bestPriority = 0;
    for (const auto& [index, pivot] : *seen) {
        // Once a pivot is chosen, one of lower priority cannot displace it, however near; one of
        // equal or higher priority must still be nearer. If no entry has a pivot, the result is
        // empty and the caller drops the target.
        if (!pivot.pivot || (best && pivot.priority < bestPriority)) {
            continue;
        }
        if (const ScreenPivot shown = project(index, pivot); !best || shown.sqrDistance < best->sqrDistance) {
            best = shown;
            bestPriority = pivot.priority;
        }
    }
    return best;
}

AimZoneKind KindOf(AimZone zone) {
    return zone == AimZone::Yellow ? AimZoneKind::Normal : AimZoneKind::Predictive;
}

// Zone decides first, the greater enum value winning; distance counts only within one zone, so 25
// sorts before 100 there. Equal candidates compare false both ways, as a sorted insert requires.
bool IsBetterTarget(const AimVisibleTarget& a, const AimVisibleTarget& b) {
    return a.AimZone != b.AimZone ? a.AimZone > b.AimZone : a.SqrDistance < b.SqrDistance;
}

} // namespace

AimResolveTargetSystem::AimResolveTargetSystem(Contexts& contexts, const ITimeService& time,
                                               const IAimSettings& aimSettings, const IAimZoneResolver& screenZone,
                                               RukActorId playerActorId, const ICrosshairUI& crosshair)
    : _client(contexts.client()), _server(contexts.server()), _time(time), _screenZone(screenZone),
      _crosshair(crosshair), _playerActorId(playerActorId),
      _visibleByTeam(_client.GetGroup(ClientMatcher::VisibleTeam)) {
    // Without hold settings _hold stays empty, and Execute then resolves the target anew each
    // time.
    if (const auto settings = aimSettings.HoldTargetSettings()) {
        _hold = AimHoldTargetLogic(*settings);
    }
}

void AimResolveTargetSystem::Execute() {
    const ServerEntity* actor = _server.FindActor(_playerActorId);
    ClientEntity* character = actor != nullptr && actor->hasSpawnedCharacter()
                                  ? _client.FindEntity(actor->spawnedCharacter().CharacterId)
                                  : nullptr;
    if (character == nullptr || !_client.hasCamera()) {
        // With no robot or no camera there is nothing to aim with, so the hold logic is told to
        // let go instead of carrying its target over to a later robot.
        if (_hold) {
            _hold->DropTarget(nullptr);
        }
        return;
    }

    // This must come first: stepping, holding and resolving all read the list it rebuilds.
    CollectCandidates(*character, actor->hasTeam() ? actor->team().value : Team::None);
    // A request is used up only under manual lock. Stepping comes before the hold logic, so that
    // the logic sees the newly selected target.
    if (character->isManualTargetLock() && character->hasNextTargetRequest()) {
        SelectNextTarget(*character, character->nextTargetRequest().isForward);
        character->RemoveNextTargetRequest();
    }
    if (!_hold || !_hold->HoldPlayerTarget(*character, _client, _candidates, _time.TimeSinceLastFrameSeconds())) {
        ResolvePlayerTarget(*character);
    }
}

void AimResolveTargetSystem::CollectCandidates(const ClientEntity& character, Team team) {
    _candidates.clear();
    const Camera& camera = _client.camera().Camera->Camera();
    const Vector2 capturePosition = _crosshair.CaptureTargetPosition();
    for (const ClientEntity& entity : _visibleByTeam) {
        // A robot whose owner has no team passes IsEnemy even against itself, so the player's own
        // robot has to be excluded by identity. The visibility member is required because
        // ChoosePivot falls back on its view.
        if (!IsEnemy(entity, team) || &entity == &character || !entity.hasView() || entity.hasDead() ||
            !entity.hasVisibilityMember()) {
            continue;
        }
        const auto pivot = ChoosePivot(character, entity, camera, capturePosition);
        // A negative depth lies behind the camera, where the projected x and y could still fall
        // inside a zone.
        if (!pivot || pivot->point.z < 0) {
            continue;
        }
        if (const auto zone = FindZone(pivot->point.XY())) {
            const AimVisibleTarget candidate{entity.entityIdentity().value, pivot->index, *zone, pivot->sqrDistance};
            // Inserting at the upper bound keeps the list sorted without a later sort, and ties
            // keep the order of the group. With 9 and 25 in one zone, 16 goes between them and
            // another 25 goes last.
            _candidates.insert(std::ranges::upper_bound(_candidates, candidate, IsBetterTarget), candidate);
        }
    }
}

// An entity without an owner, or whose owner has no team, counts as an enemy. An owner that can't
// be found does not, so its entity is never targeted.
bool AimResolveTargetSystem::IsEnemy(const ClientEntity& entity, Team team) const {
    if (!entity.hasOwnerId()) {
        return true;
    }
    const ServerEntity* owner = _server.FindActor(entity.ownerId().Value);
    if (owner == nullptr) {
        Log.Error("Can't resolve target. Actor not found (actor_id={0})", entity.ownerId().Value);
        return false;
    }
    return !owner->hasTeam() || owner->team().value != team;
}

Maybe<AimZone> AimResolveTargetSystem::FindZone(Vector2 screenPoint) const {
    // The first match wins, so where zones overlap a point counts as Red before Orange and Orange
    // before Yellow.
    for (const AimZone zone : {AimZone::Red, AimZone::Orange, AimZone::Yellow}) {
        if (_screenZone.IsInZone(zone, screenPoint)) {
            return zone;
        }
    }
    return {};
}

void AimResolveTargetSystem::SelectNextTarget(ClientEntity& character, bool isForward) {
    if (!character.hasAimTarget()) {
        return;
    }
    const auto current = std::ranges::find(_candidates, character.aimTarget().id, &AimVisibleTarget::EntityId);
    if (current != _candidates.end()) {
        const auto count = std::ssize(_candidates);
        // Adding count keeps the left side of % from going negative. Of three candidates, a step
        // back from index 0 gives (0 - 1 + 3) % 3 = 2, and a step forward from 2 gives 0.
        AimAt(character, _candidates[(current - _candidates.begin() + (isForward ? 1 : -1) + count) % count]);
    }
}

void AimResolveTargetSystem::ResolvePlayerTarget(ClientEntity& character) {
    auto& entries = EntityUtils::GetOrAdd<AimMultipleTargetsComponent>(character).entries;
    entries.clear();
    for (const AimVisibleTarget& candidate : _candidates) {
        entries.push_back(
            {candidate.EntityId, KindOf(candidate.AimZone), static_cast<std::uint8_t>(candidate.AimPointIndex)});
    }

    // A candidate in Yellow can keep a target that is already aimed at but cannot become a new
    // one. As the list is sorted, the first match is also the best one.
    const auto chosen = std::ranges::find_if(_candidates, [&](const AimVisibleTarget& candidate) {
        return candidate.AimZone != AimZone::Yellow ||
               (character.hasAimTarget() && character.aimTarget().id == candidate.EntityId);
    });
    if (chosen != _candidates.end()) {
        AimAt(character, *chosen);
    } else if (character.hasAimTarget()) {
        AimUtils::ClearAimTarget(character, _client);
    }
}

void AimResolveTargetSystem::AimAt(ClientEntity& character, const AimVisibleTarget& candidate) {
    AimUtils::SetAimTarget(character, _client, candidate.EntityId, candidate.AimPointIndex, KindOf(candidate.AimZone));
    ReplicationUtils::AddReplication<AimTargetComponent>(character, ReplicationKind::Public);
}

} // namespace Qel::Lumo::Shared
