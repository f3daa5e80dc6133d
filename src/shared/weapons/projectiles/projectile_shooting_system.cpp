/*
 * Fires the weapons that flying projectiles carry. Execute looks up the carrier of each shooting
 * process, destroys a process whose carrier is gone and lets the others try to fire. One try
 * attaches a visibility tracker, decides whether a shot is due, picks a spawn resolver, shoots and
 * then checks the shot limit, in that order. The steps talk through components on the process: the
 * trigger check refreshes its aim components, and the resolver choice and the spawn resolver read
 * them afterwards.
 */
#include "shared/weapons/projectiles/projectile_shooting_system.h"

#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/server_context.h"
#include "platform/math/scalar.h"
#include "platform/scene/scene_object.h"
#include "shared/bots/visibility_components.h"
#include "shared/damage/hit_components.h"
#include "shared/entities/core_components.h"
#include "shared/entities/destroy_companion.h"
#include "shared/entities/entity_utils.h"
#include "shared/players/lifecycle_components.h"
#include "shared/services/time_components.h"
#include "shared/targeting/visibility.h"
#include "shared/views/view_components.h"
#include "shared/views/view_controller.h"
#include "shared/weapons/projectile_components.h"
#include "shared/weapons/projectiles/projectile_settings.h"
#include "shared/weapons/projectiles/spawn_resolvers.h"
#include "shared/weapons/shooting_cycle.h"
#include "shared/weapons/weapon_components.h"

namespace Qel::Lumo::Shared {
namespace {

bool HasTarget(const ClientEntity& process) {
    return process.hasAimTarget() || process.hasAimMultipleTargets();
}

// Ownerless entities and the owner's own are no enemies. An owner who is missing or has no team
// counts as Team::None, and an opponent without a team component is an enemy to everyone but
// himself.
bool IsEnemyOf(RukActorId ownerId, RukEntityId entityId, const ServerContext& server) {
    const ServerEntity* entity = server.FindEntity(entityId);
    if (entity == nullptr || !entity->hasOwnerId() || entity->ownerId().Value == ownerId) {
        return false;
    }
    const ServerEntity* owner = server.FindActor(ownerId);
    const ServerEntity* other = server.FindActor(entity->ownerId().Value);
    const Team team = owner != nullptr && owner->hasTeam() ? owner->team().value : Team::None;
    return other == nullptr || !other->hasTeam() || other->team().value != team;
}

// Writes both the aim point and the target of the closest visible enemy pivot, measured from the
// tracker's own pivot. With no enemy in sight it writes neither, which leaves HasTarget false.
void AimAtNearestVisible(ClientEntity& process, const ServerContext& server) {
    const VisibilityTrackerComponent& tracker = process.visibilityTracker();
    float nearest = Infinity;
    for (const auto& [id, pivots] : tracker.visibleEntities) {
        if (!IsEnemyOf(process.ownerId().Value, id, server)) {
            continue;
        }
        for (const auto& [index, seen] : pivots) {
            // A missing pivot gets an infinite distance. That is never below `nearest`, so the
            // dereference in the branch below can't reach an empty pivot.
            const float distance =
                seen.pivot ? DistanceSquared(tracker.view->Pivot().Position(), seen.pivot->Position()) : Infinity;
            // Squared distances of 25, 9 and 16 write the aim twice and leave the pivot at 9. On a
            // tie the first one found stays.
            if (distance < nearest) {
                nearest = distance;
                process.ReplaceAimPoint({seen.pivot->Position()});
                process.ReplaceAimTarget({id, AimZoneKind::Predictive, static_cast<std::uint8_t>(index)});
            }
        }
    }
}

// Takes one entry per visible enemy, at the first pivot listed and not the closest. The target
// count equals the number of entries, so the spawn resolver spreads projectiles over all of them.
void AimAtAllVisible(ClientEntity& process, const ServerContext& server) {
    std::vector<AimMultipleTargetEntry> entries;
    for (const auto& [id, pivots] : process.visibilityTracker().visibleEntities) {
        if (!pivots.empty() && IsEnemyOf(process.ownerId().Value, id, server)) {
            entries.push_back({id, AimZoneKind::Predictive, static_cast<std::uint8_t>(pivots.begin()->first)});
        }
    }
    if (!entries.empty()) {
        process.AddWeaponMultipleTargets({static_cast<int>(entries.size())});
        process.AddAimMultipleTargets({std::move(entries)});
    }
}

// Borrows the target of the character that fired the carrier. No aim point is set here, so the
// spawn resolver falls back to the target's position.
void AimAtCharacterTarget(ClientEntity& process, const ClientContext& client) {
    const ClientEntity* character = client.FindEntity(process.projectileShooting().parentCharacterId);
    if (character != nullptr && !character->hasDead() && character->hasAimTarget()) {
        process.AddAimTarget(character->aimTarget());
    }
}

} // namespace

ProjectileShootingSystem::ProjectileShootingSystem(Contexts& contexts, IProjectileShootingFactory& projectiles)
    : _contexts(contexts), _projectiles(projectiles),
      _processes(contexts.client().GetGroup(ClientMatcher::ProjectileShooting)) {}

void ProjectileShootingSystem::Execute() {
    for (ClientEntity& process : _processes) {
        if (ClientEntity* carrier =
                _contexts.client().GetEntityWithProjectile(process.projectileShooting().parentProjectileId)) {
            Process(process, *carrier);
        } else {
            DestroyCompanion::DestroyImmediately(process);
        }
    }
}

void ProjectileShootingSystem::Process(ClientEntity& process, ClientEntity& carrier) {
    AttachVisibilityTracker(process, carrier);
    // Written on every pass, false included, so that the flag of an earlier shot doesn't linger.
    process.isShoot(IsShotTriggered(process, carrier));
    if (!process.isShoot()) {
        return;
    }
    // Chosen anew for each shot, because targets can come and go between passes. Without one the
    // projectiles follow the directions of the spawn points.
    process.ReplaceProjectileSpawnResolver({HasTarget(process)
                                                ? WeaponProjectileSpawnResolver::Instance()
                                                : ProjectileConfiguredDirectionsSpawnResolver::Instance()});
    ShootingCommons::Shoot(_contexts, process, _projectiles, carrier.shootFrame().value);

    const ProjectileShootingLimitSettings& limit = *process.projectileShooting().shootingLimit;
    // Applies only when the shots limit is the selected one. With shotsCount 3 the carrier is
    // destroyed once the count is 3 or more, so a shot that jumps past the limit ends it too. The
    // process itself goes on a later pass, when its carrier is no longer found.
    if (limit.selected == ProjectileShootingLimitSettings::ShotsLimitKey && process.hasProjectilesCount() &&
        process.projectilesCount().Value >= limit.shotsCount) {
        DestroyCompanion::DestroyImmediately(carrier);
    }
}

void ProjectileShootingSystem::AttachVisibilityTracker(ClientEntity& process, const ClientEntity& carrier) {
    const ProjectileAimSettings& aim = *process.projectileShooting().aimSettings;
    // Runs on every pass but attaches just once; a carrier that has no view yet is tried again on
    // the next pass.
    if (process.hasVisibilityTracker() || !aim.NeedsSight() || !carrier.hasView()) {
        return;
    }
    // A new radius inserts an empty reference, which is filled below. Later processes with that
    // radius share the restriction.
    auto& restriction = _visibilityRestrictionByRadius[SaturatingCast(aim.visibleTargets.radius)];
    if (!restriction) {
        restriction = std::make_shared<VisibilityTrackerRestrictionByRadius>(aim.visibleTargets.radius);
    }
    // The cast is to a reference, so it throws if the carrier's view controller is not an
    // IVisibilityTrackerView. Projectiles whose aim needs sight must have such a view.
    process.AddVisibilityTracker(
        {Ref<IVisibilityTrackerView>(dynamic_cast<IVisibilityTrackerView&>(*carrier.view().Controller)), {}});
    process.AddVisibilityTrackerRestriction({restriction});
    process.isVisibilityDisableTeamTracking(!aim.visibleTargets.enableTeamVisibleTracking);
}

bool ProjectileShootingSystem::IsShotTriggered(ClientEntity& process, const ClientEntity& carrier) const {
    using enum ProjectileShootingTriggerSettings::Key;
    // This skips the target refresh as well, so a process with a burst size goes on firing at the
    // targets it already holds.
    if (process.hasWeaponBurstSize()) {
        return true;
    }
    const ProjectileShootingTriggerSettings& trigger = *process.projectileShooting().trigger;
    const bool isDelayed = trigger.selected == DelayKey;
    // A delay wraps a second trigger. With delaySeconds 0.5, a carrier aged 0.3 can't fire, and
    // from 0.5 on the inner trigger decides.
    if (!carrier.hasView() || (isDelayed && carrier.lifeTime().value < trigger.delay.delaySeconds)) {
        return false;
    }
    const auto kind = isDelayed ? trigger.delay.trigger : trigger.selected;
    // Waits for the last moment before the carrier goes: with a Delta of 0.03, a remaining delay
    // of 0.1 is too early and one of 0.02 fires.
    if (kind == OnDestroyKey &&
        (!carrier.hasDestroy() || carrier.destroy().delay > _contexts.client().systemTime().Delta)) {
        return false;
    }
    // Must come before the return, since HaveTargetKey judges the components that this call has
    // just rewritten.
    ResolveAimTargets(process);
    return kind != HaveTargetKey || HasTarget(process);
}

void ProjectileShootingSystem::ResolveAimTargets(ClientEntity& process) const {
    const ProjectileAimSettings::Key kind = process.projectileShooting().aimSettings->selected;
    if (kind == ProjectileAimSettings::None) {
        return;
    }
    // All four are cleared before a new search, so that a target from an earlier pass can't
    // survive when nothing is found now.
    EntityUtils::SafeRemoveComponent<AimTargetComponent>(process);
    EntityUtils::SafeRemoveComponent<AimMultipleTargetsComponent>(process);
    EntityUtils::SafeRemoveComponent<WeaponMultipleTargetsComponent>(process);
    EntityUtils::SafeRemoveComponent<AimPointComponent>(process);
    if (kind == ProjectileAimSettings::NearestVisible) {
        AimAtNearestVisible(process, _contexts.server());
    } else if (kind == ProjectileAimSettings::MultipleVisible) {
        AimAtAllVisible(process, _contexts.server());
    } else {
        AimAtCharacterTarget(process, _contexts.client());
    }
}

} // namespace Qel::Lumo::Shared
