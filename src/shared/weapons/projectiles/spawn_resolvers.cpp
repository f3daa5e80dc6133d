/*
 * Decides where each projectile starts and what it is aimed at. The weapon resolver looks for an
 * aim position in order of preference and passes it to Towards, which picks a spawn point that
 * suits it; with no position left, StraightAhead uses the unrestricted points, as the
 * configured-directions resolver does at once. The projectile number is the only turn counter, for
 * targets and spawn points alike, so the resolvers hold no state and one static instance of each
 * can serve all shooters.
 */
#include "shared/weapons/projectiles/spawn_resolvers.h"

#include <algorithm>

#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "platform/scene/scene_object.h"
#include "shared/bots/visibility_components.h"
#include "shared/entities/core_components.h"
#include "shared/physics/transform_components.h"
#include "shared/targeting/visibility.h"
#include "shared/weapons/weapon_components.h"

namespace Qel::Lumo::Shared {
namespace {

// With three points, numbers 1, 2, 3 and 4 give indexes 1, 2, 0 and 1. The empty check also keeps
// the modulo from dividing by zero. The result points into the caller's vector.
const ProjectileSpawnPoint* GetSpawnPoint(const std::vector<ProjectileSpawnPoint>& points, std::uint32_t number) {
    return points.empty() ? nullptr : &points[number % points.size()];
}

/// Prefers the restricted points that allow the position.
const ProjectileSpawnPoint* TryGetSpawnPointForAimPosition(Vector3 position, const ProjectileSpawnPoints& points,
                                                           std::uint32_t number) {
    // A restricted point that carries no restriction object is never allowed.
    const auto allows = [&](const ProjectileSpawnPoint& point) {
        return point.Restrictions && point.Restrictions->IsCanSpawnProjectileToPoint(position);
    };
    // Counts the allowing points first, then walks to the one whose turn it is. With two of them
    // and number 5 the turn is 1, which is the second.
    if (const auto count = std::ranges::count_if(points.Restricted, allows); count > 0) {
        auto turn = number % count;
        // `turn` drops only at points that allow the position, thanks to the order of the `&&`. It
        // starts below the count, so a match is certain and the dereference holds.
        return &*std::ranges::find_if(points.Restricted,
                                      [&](const ProjectileSpawnPoint& point) { return allows(point) && turn-- == 0; });
    }
    return GetSpawnPoint(points.NotRestricted, number);
}

// Absent when no restricted point allows the position and there are no unrestricted ones.
Maybe<ProjectileSpawnInfo> Towards(Vector3 position, Maybe<AimTargetComponent> target,
                                   const ProjectileSpawnPoints& points, std::uint32_t number) {
    const ProjectileSpawnPoint* point = TryGetSpawnPointForAimPosition(position, points, number);
    return point != nullptr ? Some(ProjectileSpawnInfo{*point, position, target}) : std::nullopt;
}

Maybe<ProjectileSpawnInfo> StraightAhead(const ProjectileSpawnPoints& points, std::uint32_t number) {
    const ProjectileSpawnPoint* point = GetSpawnPoint(points.NotRestricted, number);
    if (point == nullptr) {
        return {};
    }
    return ProjectileSpawnInfo{*point, point->Position() + point->Direction() * SpawnPointAimDirectionDistance, {}};
}

const ClientEntity* FindLivingTarget(const ClientContext& client, RukEntityId id) {
    const ClientEntity* target = client.FindEntity(id);
    return target != nullptr && !target->hasDead() && target->hasPosition() ? target : nullptr;
}

/// The targets among which a shooter spreads its projectiles: its own, or else its robot's.
std::span<const AimMultipleTargetEntry> MultipleTargetsOf(const ClientContext& client, const ClientEntity& shooter) {
    // The shooter itself must have a target count, even when the list comes from its parent.
    if (!shooter.hasWeaponMultipleTargets()) {
        return {};
    }
    // The first non-empty list wins; the two are never merged.
    for (const ClientEntity* aimer : std::array<const ClientEntity*, 2>{
             &shooter, shooter.hasParent() ? client.FindEntity(shooter.parent().Value) : nullptr}) {
        if (aimer != nullptr && aimer->hasAimMultipleTargets() && !aimer->aimMultipleTargets().entries.empty()) {
            const std::span entries = aimer->aimMultipleTargets().entries;
            // With five entries and a targetsCount of 3, the first three are used. The span looks
            // into the component, so it must not be kept once the entries change.
            return entries.first(std::min<std::size_t>(entries.size(), shooter.weaponMultipleTargets().targetsCount));
        }
    }
    return {};
}

} // namespace

AnyRef<IProjectileSpawnResolver> WeaponProjectileSpawnResolver::Instance() {
    static WeaponProjectileSpawnResolver instance;
    return AnyRef<IProjectileSpawnResolver>::Static(instance);
}

Maybe<ProjectileSpawnInfo> WeaponProjectileSpawnResolver::TryResolveSpawnInfo(const Contexts& contexts,
                                                                              const ClientEntity& shootingEntity,
                                                                              const ProjectileSpawnPoints& spawnPoints,
                                                                              std::uint32_t projectileNumber) const {
    const ClientContext& client = contexts.client();
    if (const auto entries = MultipleTargetsOf(client, shootingEntity); !entries.empty()) {
        // With three entries, projectile 4 takes entry 1.
        const AimMultipleTargetEntry& entry = entries[projectileNumber % entries.size()];
        const ClientEntity* target = FindLivingTarget(client, entry.Id);
        // A lost target still uses up its turn: that projectile flies straight ahead, and the
        // turns of the other targets don't shift.
        if (target == nullptr || !target->hasVisibilityMember()) {
            return StraightAhead(spawnPoints, projectileNumber);
        }
        const Vector3 position = At(target->visibilityMember().view->Pivots(), entry.PivotIndex).pivot->Position();
        return Towards(position, AimTargetComponent{entry.Id, entry.Zone, entry.PivotIndex}, spawnPoints,
                       projectileNumber);
    }

    const Maybe<AimTargetComponent> aimTarget =
        shootingEntity.hasAimTarget() ? Some(shootingEntity.aimTarget()) : std::nullopt;
    // The aim point wins over the target's position, but the target is passed along with it, so
    // that the projectile can still home in on it.
    if (shootingEntity.hasAimPoint()) {
        return Towards(shootingEntity.aimPoint().value, aimTarget, spawnPoints, projectileNumber);
    }
    // Reached when there is a target but no aim point, as with a target borrowed from a character.
    // A dead target is dropped and the projectile goes straight ahead without one.
    if (const ClientEntity* target = aimTarget ? FindLivingTarget(client, aimTarget->id) : nullptr) {
        return Towards(target->position().value, aimTarget, spawnPoints, projectileNumber);
    }
    return StraightAhead(spawnPoints, projectileNumber);
}

AnyRef<IProjectileSpawnResolver> ProjectileConfiguredDirectionsSpawnResolver::Instance() {
    static ProjectileConfiguredDirectionsSpawnResolver instance;
    return AnyRef<IProjectileSpawnResolver>::Static(instance);
}

Maybe<ProjectileSpawnInfo>
ProjectileConfiguredDirectionsSpawnResolver::TryResolveSpawnInfo(const Contexts&, const ClientEntity&,
                                                                 const ProjectileSpawnPoints& spawnPoints,
                                                                 std::uint32_t projectileNumber) const {
    return StraightAhead(spawnPoints, projectileNumber);
}

} // namespace Qel::Lumo::Shared
