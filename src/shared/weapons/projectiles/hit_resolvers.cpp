/*
 * Turns projectile contacts and explosions into hit entities in the client context. A point
 * contact makes one hit at once. An explosion hits its direct victim at once, then either tests
 * the other candidates by distance or schedules rays at them and stores the handles in a scan
 * entity. The check system polls that entity on later runs, registers a hit when a ray reaches its
 * candidate, and destroys the entity once no candidate is left. The scan carries its own copy of
 * the explosion's data, so it does not need the projectile any more.
 */
#include "shared/weapons/projectiles/hit_resolvers.h"

#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/server_context.h"
#include "platform/math/scalar.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/scene_object.h"
#include "shared/combat/damage_acceptors.h"
#include "shared/damage/hit_components.h"
#include "shared/entities/core_components.h"
#include "shared/foundation/log.h"
#include "shared/physics/transform_components.h"
#include "shared/players/lifecycle_components.h"
#include "shared/targeting/hit_scans_service.h"
#include "shared/views/game_layers.h"
#include "shared/weapons/projectile_components.h"
#include "shared/weapons/projectiles/hit_description.h"

namespace Qel::Lumo::Shared {
namespace {

const Logger Log("Qel.Lumo.Shared.CoreGameplay.Ecs.Features.Weapon.Projectiles.ScheduleAoeHitResolver");

/// How far an explosion's centre is lifted off its surface, so that its casts do not start inside.
constexpr float CenterOffset = 0.1F;
// Lower limit for the ring of sample points: bounds with 5 segments still get 8 points, while 12
// segments get 12.
constexpr int MinSamples = 8;

// Empty without a hit effect on the projectile. `hitObject` may be null, as it is for an explosion
// that touched nothing.
Maybe<HitVisual> VisualOf(const ClientEntity& projectile, SceneObject* hitObject) {
    return projectile.hasHitVfx() ? Some(HitVisual{projectile.hitVfx().name, hitObject}) : std::nullopt;
}

// An empty `victimId` still makes a hit, which carries the point, normal and visual.
// `hit.collider` must be set.
void RegisterHit(ClientContext& client, ClientEntity& projectile, Maybe<RukEntityId> victimId, const CastHit& hit) {
    client.CreateEntity().AddHit({projectile.shootFrame().value, projectile.parent().Value, projectile, victimId,
                                  projectile.damage().amount, hit.point, hit.normal,
                                  VisualOf(projectile, &hit.collider->Object())});
}

// A hit by an explosion has no trigger and no visual, and its position is the explosion's centre,
// not a point on the victim.
void RegisterHit(ClientContext& client, RukEntityId victimId, const AoeDamageInfo& info, Vector3 normal) {
    client.CreateEntity().AddHit(
        {info.ShootFrame, info.SourceId, nullptr, victimId, info.Damage, info.Center, normal, {}});
}

// Needs area damage, parent, shoot frame and damage on the projectile; `victim` may be null. With
// a contact at height 2 on level ground, the centre lies at 2.1.
void Explode(Contexts& contexts, HitScansService& hitScans, const ClientEntity& projectile, const ClientEntity* victim,
             Vector3 point, Vector3 normal) {
    const AoeDamageSettings& settings = projectile.aoeDamage().Settings;
    const AoeDamageInfo info{projectile.parent().Value,     point + normal * CenterOffset, normal,
                             projectile.shootFrame().value, projectile.damage().amount,    settings.Radius};
    ScheduleAoeHitResolver::ResolveHits(contexts, hitScans, victim, info, settings.IgnoreObstacles);
}

// Asks the client context first, then the server's. Throws if neither knows the source, so callers
// must expect an explosion to fail once its source is gone from both.
RukActorId GetProjectileOwner(const Contexts& contexts, RukEntityId sourceId) {
    if (const ClientEntity* source = contexts.client().FindEntity(sourceId)) {
        return source->ownerId().Value;
    }
    if (const ServerEntity* source = contexts.server().FindEntity(sourceId)) {
        return source->ownerId().Value;
    }
    throw InvalidOperationException(Format("The source of an explosion does not exist (source_id={0})", sourceId));
}

/// An explosion spares what belongs to its owner.
bool IsValidAcceptor(const ClientEntity& candidate, RukActorId ownerId) {
    // A candidate without an owner is not its own, and so can be hit.
    const bool isOwn = candidate.hasOwnerId() && candidate.ownerId().Value == ownerId;
    return candidate.hasEntityIdentity() && candidate.hasPosition() && !candidate.hasDead() &&
           (!isOwn || candidate.isCanBeAttackedByAlly());
}

/// The points at which an explosion looks for a candidate; none for one that is plainly out of reach.
std::vector<Vector3> SamplePoints(const ClientEntity& candidate, const AoeDamageInfo& info) {
    const AoeHitBoundsComponent bounds =
        candidate.hasAoeHitBounds() ? candidate.aoeHitBounds() : AoeHitBoundsComponent{};
    const Vector3 center = candidate.position().value + bounds.Offset;
    // A coarse test that saves the sampling. An empty result means no hit in the distance check
    // and no entry in the scan.
    if (!Bounds{info.Center, Vector3::One * (info.Radius + std::max(bounds.X, bounds.Z))}.Contains(center)) {
        return {};
    }
    if (!candidate.hasAoeHitBounds()) {
        return {center};
    }
    std::vector<Vector3> points(std::max(MinSamples, bounds.Segments));
    for (std::size_t i = 0; i < points.size(); ++i) {
        const float angle = 2 * Pi * static_cast<float>(i) / static_cast<float>(points.size());
        // An ellipse in the horizontal plane through the centre. Of 8 points, the first lies at +Z
        // and the third, at a quarter turn, at -X.
        points[i] = center + Vector3{-bounds.X * std::sin(angle), 0, bounds.Z * std::cos(angle)};
    }
    return points;
}

// The first point within the radius is enough, so a candidate gets at most one hit however many of
// its points are reached.
void CheckHitByDistance(ClientContext& client, RukEntityId candidateId, std::span<const Vector3> points,
                        const AoeDamageInfo& info) {
    const auto reached = std::ranges::find_if(
        points, [&](Vector3 point) { return DistanceSquared(point, info.Center) <= info.SqrRadius(); });
    if (reached != points.end()) {
        RegisterHit(client, candidateId, info, Normalized(info.Center - *reached));
    }
}

// The rays have the length of the radius, not the distance to their point. With a radius of 5, a
// ray towards a point 3 away goes on to 5, and one towards a point 6 away ends at 5 but can still
// meet the body before that. The handles have to be released by whoever reads them.
std::vector<HitScanHandle> ScheduleRaycasts(HitScansService& hitScans, std::span<const Vector3> points,
                                            const AoeDamageInfo& info) {
    std::vector<HitScanHandle> rays;
    for (const Vector3 point : points) {
        rays.push_back(
            hitScans.ScheduleRaycast(info.Center, Normalized(point - info.Center), info.Radius,
                                     ProjectileUtils::GetAdditionalObstacleMask(GameLayers::Mask::Projectile)));
    }
    return rays;
}

/// Reads the rays that have been cast. True once one has reached the victim, or none is left that could.
bool HandleRaycasts(Contexts& contexts, RukEntityId victimId, std::span<const HitScanHandle> rays,
                    const AoeDamageInfo& info) {
    bool isPending = false;
    for (const HitScanHandle& ray : rays) {
        // Read in an earlier run, without reaching the victim.
        if (ray.IsReleased()) {
            continue;
        }
        if (!ray.IsCompleted()) {
            isPending = true;
            continue;
        }
        const CastHit hit = ray.GetHit();
        ray.Release();
        const ClientEntity* reached =
            hit.body ? PhysicalDamageAcceptorCompanion::FindDamageAcceptor(*hit.body) : nullptr;
        // The victim is looked up again, as it may be gone since the cast. The null check keeps a
        // ray that met no acceptor from matching a victim that no longer exists. A ray stopped by
        // something else counts as a miss.
        if (reached != nullptr && reached == contexts.client().FindEntity(victimId)) {
            RegisterHit(contexts.client(), victimId, info, Normalized(info.Center - hit.point));
            // Rays not yet read stay unreleased here; `Execute` releases them.
            return true;
        }
    }
    return !isPending;
}

} // namespace

AnyRef<IProjectileHitResolver> PointHitResolver::Instance() {
    static PointHitResolver instance;
    return AnyRef<IProjectileHitResolver>::Static(instance);
}

void PointHitResolver::ResolveHits(Contexts& contexts, HitScansService&, ClientEntity& projectile,
                                   const ClientEntity* victim, const CastHit& hit) const {
    // A dead victim is left out of the hit, but the hit itself is still made, so its effect can
    // show.
    const bool takesDamage = victim != nullptr && !victim->hasDead();
    RegisterHit(contexts.client(), projectile, takesDamage ? Some(victim->entityIdentity().value) : std::nullopt, hit);
}

AnyRef<IProjectileHitResolverFactory> PointHitResolverFactory::Instance() {
    static PointHitResolverFactory instance;
    return AnyRef<IProjectileHitResolverFactory>::Static(instance);
}

void PointHitResolverFactory::ApplyProjectileHitResolver(ClientEntity& projectile) const {
    projectile.AddHitResolver({PointHitResolver::Instance()});
}

// There is one shared instance, and `IsInstantDestroyableAoeProjectile` recognises explosive
// projectiles by comparing with it.
AnyRef<IProjectileHitResolver> ScheduleAoeHitResolver::Instance() {
    static ScheduleAoeHitResolver instance;
    return AnyRef<IProjectileHitResolver>::Static(instance);
}

void ScheduleAoeHitResolver::ResolveHits(Contexts& contexts, HitScansService& hitScans, ClientEntity& projectile,
                                         const ClientEntity* victim, const CastHit& hit) const {
    if (!projectile.hasAoeDamage()) {
        Log.Error("AOE settings not found:\r\n{0}", projectile);
        return;
    }
    // This hit has no victim and is there for the effect; the hits that `Explode` causes carry no
    // visual.
    if (projectile.hasHitVfx()) {
        RegisterHit(contexts.client(), projectile, {}, hit);
    }
    Explode(contexts, hitScans, projectile, victim, hit.point, hit.normal);
}

void ScheduleAoeHitResolver::ResolveHits(Contexts& contexts, HitScansService& hitScans, const ClientEntity* victim,
                                         const AoeDamageInfo& info, bool ignoreObstacles) {
    ClientContext& client = contexts.client();
    // The direct victim needs no line of sight and gets the surface normal of the contact.
    if (victim != nullptr && !victim->hasDead()) {
        RegisterHit(client, victim->entityIdentity().value, info, info.HitNormal);
    }

    const RukActorId ownerId = GetProjectileOwner(contexts, info.SourceId);
    ScheduledAoeScanComponent scan{{}, info};
    for (const ClientEntity& candidate : client.GetGroup(ClientMatcher::PhysicalDamageAcceptor)) {
        // The direct victim is skipped, or it would be hit twice.
        if (&candidate == victim || !IsValidAcceptor(candidate, ownerId)) {
            continue;
        }
        const std::vector<Vector3> points = SamplePoints(candidate, info);
        if (ignoreObstacles) {
            CheckHitByDistance(client, candidate.entityIdentity().value, points, info);
        } else if (!points.empty()) {
            scan.rayCasts.Add(candidate.entityIdentity().value, ScheduleRaycasts(hitScans, points, info));
        }
    }
    // Created even when no ray was scheduled; the check system then finds it empty and destroys
    // it.
    if (!ignoreObstacles) {
        client.CreateEntity().AddScheduledAoeScan(std::move(scan));
    }
}

// Both components are needed: without the settings, the resolver logs an error and makes no hit.
void AoeHitResolverFactory::ApplyProjectileHitResolver(ClientEntity& projectile) const {
    projectile.AddHitResolver({ScheduleAoeHitResolver::Instance()});
    projectile.AddAoeDamage({_settings});
}

ClientCheckAoeScansSystem::ClientCheckAoeScansSystem(Contexts& contexts)
    : _contexts(contexts), _scans(contexts.client().GetGroup(ClientMatcher::ScheduledAoeScan)) {}

void ClientCheckAoeScansSystem::Execute() {
    for (ClientEntity& entity : _scans) {
        auto& [rayCasts, info] = entity.scheduledAoeScan();
        for (auto victim = rayCasts.begin(); victim != rayCasts.end();) {
            if (!HandleRaycasts(_contexts, victim->first, victim->second, info)) {
                ++victim;
                continue;
            }
            // Once one ray has reached the victim the others no longer matter, but they must be
            // released before the entry that holds their handles is erased.
            for (const HitScanHandle& ray : victim->second) {
                if (!ray.IsReleased()) {
                    ray.Release();
                }
            }
            victim = rayCasts.erase(victim);
        }
        if (rayCasts.empty()) {
            entity.Destroy();
        }
    }
}

// With 0.02 left on the timer and a `deltaTime` of 0.03 the answer is true; with 0.05 left it is
// false. The component checks come before the reads that depend on them.
bool ProjectileUtils::IsInstantDestroyableAoeProjectile(const ClientEntity& projectile, float deltaTime) {
    return projectile.hasDestroy() && deltaTime >= projectile.destroy().delay && projectile.hasAoeDamage() &&
           projectile.aoeDamage().Settings.DestroyOnEndOfLifeCycle && projectile.hasHitResolver() &&
           projectile.hitResolver().Value.Get() == ScheduleAoeHitResolver::Instance().Get();
}

void ProjectileUtils::DestroyAoeProjectileWithDealDamage(Contexts& contexts, ClientEntity& projectile,
                                                         HitScansService& hitScans) {
    // With its source gone from the server, the projectile ends without effect or damage.
    if (contexts.server().FindEntity(projectile.parent().Value) == nullptr) {
        return;
    }
    const Vector3 position = projectile.position().value;
    const Vector3 direction = projectile.direction().value;
    // Carries the effect alone, with no victim and no damage set.
    contexts.client().CreateEntity().AddHit({.sourceId = projectile.parent().Value,
                                             .trigger = projectile,
                                             .position = position,
                                             .normal = direction,
                                             .visual = VisualOf(projectile, nullptr)});
    // There is no surface here, so the flight direction serves as the normal, and the centre lies
    // 0.1 ahead of the projectile.
    Explode(contexts, hitScans, projectile, nullptr, position, direction);
}

} // namespace Qel::Lumo::Shared
