/*
 * Flies projectiles by alternating two systems. The first takes those that are stepping, works out
 * their next position and schedules a cast along the way there; the second takes those whose cast
 * is out and, once it is complete, applies the hit rules and moves the projectile.
 * `ProjectileFlights` keeps the two lists and passes a projectile from one to the other, so it has
 * no more than one cast out at a time. The position does not change until the cast has been read;
 * until then the destination waits in the next-position component. Time spent waiting for a cast
 * is saved and added to the following step.
 */
#include "shared/weapons/projectiles/projectile_flight.h"

#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/server_context.h"
#include "platform/math/scalar.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/scene_object.h"
#include "shared/combat/damage_acceptors.h"
#include "shared/damage/hit_components.h"
#include "shared/entities/core_components.h"
#include "shared/entities/destroy_companion.h"
#include "shared/entities/entity_utils.h"
#include "shared/entities/log_utils.h"
#include "shared/foundation/log.h"
#include "shared/foundation/math_utils.h"
#include "shared/motion/physics_utils.h"
#include "shared/physics/movement_components.h"
#include "shared/physics/transform_components.h"
#include "shared/players/lifecycle_components.h"
#include "shared/services/time_components.h"
#include "shared/targeting/hit_scans_service.h"
#include "shared/teams/team_utils.h"
#include "shared/views/game_layers.h"
#include "shared/views/view_controller.h"
#include "shared/views/weapon_views.h"
#include "shared/weapons/effect_components.h"
#include "shared/weapons/effects/effects_as_particles.h"
#include "shared/weapons/projectile_components.h"
#include "shared/weapons/projectiles/hit_description.h"
#include "shared/weapons/projectiles/hit_resolvers.h"
#include "shared/weapons/projectiles/projectile_life.h"
#include "shared/weapons/projectiles/trajectories.h"

namespace Qel::Lumo::Shared {
namespace {

const Logger Log("Qel.Lumo.Shared.CoreGameplay.Ecs.Features.Weapon.ProjectileClientCheckHitScansSystem");

/// 0 for a projectile that is a point.
float RadiusOf(const ClientEntity& projectile) {
    if (!projectile.hasProjectileVolume()) {
        return 0;
    }
    const ProjectileVolumeSettings& volume = projectile.projectileVolume().settings;
    // A constant radius is returned without reading the life cycle, which only a changing volume
    // needs.
    if (FloatUtils::AlmostEqual(volume.StartVolume, volume.EndVolume, Constants::EpsilonT2)) {
        return volume.StartVolume;
    }
    // From 0.2 to 1.0, with the curve at 0.5, the radius is 0.6.
    return Lerp(volume.StartVolume, volume.EndVolume,
                volume.VolumeCurve(projectile.projectileLifecycle().lifeCycle->Progress(projectile)));
}

/// Takes the projectile out of flight at once, and lets its view finish.
void ScheduleDestroy(ClientEntity& projectile) {
    // Disabling removes the projectile from the group, and with it from the lists of
    // `ProjectileFlights`, so it takes no further steps while its view plays out.
    projectile.isDisable(true);
    if (auto* view = ViewControllerCompanion::FindViewAs<IViewDestroyWithDelay>(projectile)) {
        DestroyCompanion::DestroyAfter(projectile, view->DestroyDelay());
        view->BeginDestroyDelay();
    } else {
        DestroyCompanion::DestroyImmediately(projectile);
    }
}

// Actors that the server does not know are not allies.
bool AreAllies(const ServerContext& server, RukActorId oneId, RukActorId otherId) {
    const ServerEntity* one = server.FindActor(oneId);
    const ServerEntity* other = server.FindActor(otherId);
    return one != nullptr && other != nullptr && TeamUtils::IsAlly(*one, *other);
}

/// Whether a shot of the projectile's weapon may hit that body: not its own robot, nor an ally's shield.
bool IsCorrectTarget(const Contexts& contexts, const ClientEntity& projectile, const SceneObject& body) {
    // Bodies on the default layer, or without a view or entity, count as scenery, which any shot
    // may hit.
    const auto* view = body.Layer() != GameLayers::Default ? ViewControllerCompanion::FindViewInParents(body) : nullptr;
    const ClientEntity* target = view != nullptr ? view->FindEntity() : nullptr;
    if (target == nullptr || target->isCanBeAttackedByAlly() || !projectile.hasParent()) {
        return true;
    }
    const ServerEntity* weapon = contexts.server().FindEntity(projectile.parent().Value);
    // Once the weapon is gone from the server its owner is unknown, so the shot passes through
    // robots and shields but still hits scenery.
    if (weapon == nullptr) {
        return false;
    }
    if (!target->hasOwnerId()) {
        Log.Error("Unexpected projectile collision (scene_object={0},entity={1})", view->Transform().Name(), *target);
        return false;
    }
    // An ally's body stops a shot, though the server deals it no damage; an ally's shield lets it through.
    const RukActorId shooterId = weapon->ownerId().Value;
    return shooterId != target->ownerId().Value &&
           (body.Layer() != GameLayers::Shield || !AreAllies(contexts.server(), shooterId, target->ownerId().Value));
}

/// How far back from `point`, which lies in the box, a line along `direction` leaves it.
float DistanceBackOutOf(const Bounds& box, Vector3 point, Vector3 direction) {
    // Finds, for each axis, how far back the face behind the point lies, and takes the nearest. In
    // a box from 0 to 2 on each axis, from (0.5, 1, 1) along (0.6, 0.8, 0), x gives 0.83 and y
    // gives 1.25, so the line leaves after 0.83. `direction` must have length 1 for this to be a
    // distance.
    float back = Infinity;
    for (int axis = 0; axis < 3; ++axis) {
        // An axis along which the line hardly moves has no face to cross, and would divide by
        // nearly zero.
        if (std::abs(direction[axis]) > MathExt::Epsilon) {
            const float face = direction[axis] > 0 ? box.Min()[axis] : box.Max()[axis];
            back = std::min(back, (point[axis] - face) / direction[axis]);
        }
    }
    // Infinity is left when no axis counted, and a negative value comes from a point slightly
    // outside; both give 0.
    return std::isfinite(back) ? std::max(back, 0.0F) : 0;
}

} // namespace

ProjectileFlights::ProjectileFlights(ClientContext& client) {
    // Disable is only ever set, on a projectile that is done, so a projectile comes to the group once, as it is made,
    // and leaves it once.
    Group<ClientEntity>& projectiles =
        client.GetGroup(ClientMatcher::AllOf(ClientMatcher::Projectile).NoneOf(ClientMatcher::Disable));
    // Projectiles that exist already are sorted by whether their cast is still out.
    for (ClientEntity& projectile : projectiles) {
        (projectile.hasScheduledHitScan() && !projectile.scheduledHitScan().handle.IsReleased() ? _casting : _stepping)
            .Add(projectile);
    }
    _onAdded = projectiles.OnEntityAdded().Subscribe([this](ClientEntity& projectile) { _stepping.Add(projectile); });
    // A projectile can be disabled or destroyed in either state, so the list that holds it has to
    // be looked up.
    _onRemoved = projectiles.OnEntityRemoved().Subscribe([this](ClientEntity& projectile) {
        (_casting.Contains(projectile) ? _casting : _stepping).Remove(projectile);
    });
}

// Expects a stepping projectile whose previous handle has been released, since that handle is
// overwritten.
void ProjectileFlights::Cast(ClientEntity& projectile, const HitScanHandle& scan) {
    // Kept from one cast to the next, so that a handle left waiting is released with the projectile.
    if (projectile.hasScheduledHitScan()) {
        projectile.scheduledHitScan().handle = scan;
    } else {
        projectile.AddScheduledHitScan({scan});
    }
    _stepping.Remove(projectile);
    _casting.Add(projectile);
}

// The counterpart of `Cast`, to be called once the scan has been read and released.
void ProjectileFlights::Land(ClientEntity& projectile) {
    _casting.Remove(projectile);
    _stepping.Add(projectile);
}

void ProjectileClientCheckHitScansSystem::MoveTo(ClientEntity& projectile, Vector3 position, bool orientationChanged) {
    projectile.position().value = position;
    // Having no view is allowed; having one of another kind is an error. The two lookups tell
    // these cases apart.
    if (IViewController* controller = ViewControllerCompanion::FindView(projectile)) {
        IProjectileViewController* view = ViewControllerCompanion::FindViewAs<IProjectileViewController>(projectile);
        if (view == nullptr) {
            throw InvalidCastException(
                Format("'{0}' is not the view of a projectile.", controller->Transform().Name()));
        }
        view->SetPosition(position, orientationChanged);
    }
}

ProjectileClientScheduleHitScansSystem::ProjectileClientScheduleHitScansSystem(Contexts& contexts,
                                                                               HitScansService& hitScans,
                                                                               ProjectileFlights& flights)
    : _contexts(contexts), _hitScans(hitScans), _flights(flights) {}

void ProjectileClientScheduleHitScansSystem::Execute() {
    for (ClientEntity& projectile : _flights.Stepping()) {
        HandleProjectile(projectile, _contexts.client().systemTime().Delta);
    }
}

void ProjectileClientScheduleHitScansSystem::HandleProjectile(ClientEntity& projectile, float deltaTime) {
    ClientContext& client = _contexts.client();
    // Makes up for time lost to a late cast. If two checks of 0.02 found it pending, a step of
    // 0.02 covers 0.06. Removing the component keeps that time from being counted twice.
    if (projectile.hasTransferredTime()) {
        deltaTime += projectile.transferredTime().seconds;
        projectile.RemoveTransferredTime();
    }
    // A projectile rests at the muzzle for its first frame.
    if (projectile.hasClientCreateInfo() && projectile.clientCreateInfo().frame == client.systemTime().Frame) {
        // A life that ends within this frame leaves no later step to explode in, so the explosion
        // happens at the muzzle.
        if (ProjectileUtils::IsInstantDestroyableAoeProjectile(projectile, deltaTime)) {
            ProjectileUtils::DestroyAoeProjectileWithDealDamage(_contexts, projectile, _hitScans);
        }
        return;
    }

    const Vector3 from = projectile.position().value;
    ITrajectory& trajectory = projectile.hasProjectileTrajectory() ? *projectile.projectileTrajectory().Trajectory
                                                                   : *DirectTrajectory::Instance();
    const TrajectoryStep step = trajectory.Next(_contexts, projectile, deltaTime);
    const Vector3 to = MoveUtils::RestrictMoveWithDistanceLifecycle(projectile, from, step.position);
    // Checked before the value is stored, as it would otherwise reach the cast and the position.
    if (MathUtils::IsNaN(to)) {
        Log.Error("Projectile position is NaN:{0}", LogUtils::DumpSignificantEntity(projectile, client));
        DestroyCompanion::DestroyImmediately(projectile);
        return;
    }
    // The component is missing only before the first step, so it also tells whether the cast has
    // to allow for the muzzle. Later steps cast from the position itself.
    if (projectile.hasProjectileNextPosition()) {
        projectile.projectileNextPosition() = {to, step.orientationChanged};
        ScheduleHitScan(projectile, from, to);
        return;
    }
    projectile.AddProjectileNextPosition({to, step.orientationChanged});
    // Only the origin of the cast moves back; the projectile's position and destination stay as
    // they are.
    ScheduleHitScan(projectile, CastOriginAtMuzzle(projectile, from, to), to);
}

// A cast finds nothing that it starts in. A robot close enough to touch the one that fires can have a muzzle reach
// into it, and the shot would pass through it unseen: the first step's cast therefore starts where its line enters
// what the muzzle reaches into, and meets that first. What the weapon's own robot holds is passed by.
Vector3 ProjectileClientScheduleHitScansSystem::CastOriginAtMuzzle(const ClientEntity& projectile, Vector3 muzzle,
                                                                   Vector3 to) {
    const Vector3 direction = Normalized(to - muzzle);
    // Without movement there is no line to follow back.
    if (direction == Vector3{}) {
        return muzzle;
    }
    const LayerMask mask = projectile.hitDescription().description->commonMask;
    // The box has no size, so this gathers the colliders around the muzzle point itself.
    // `_reachedInto` is a buffer reused between calls and is emptied below.
    _hitScans.Physics().CollidersNear(Bounds{muzzle, {}}, mask, Triggers::Ignore, _reachedInto);
    float back = 0;
    for (const Collider* collider : _reachedInto) {
        const SceneObject& body = collider->Body();
        // The closest point equals the muzzle only if the muzzle is inside the shape, not merely
        // inside its bounds. Scenery is left out, so a muzzle inside a wall does not move the
        // origin.
        if (body.Layer() != GameLayers::Default && ViewControllerCompanion::FindViewInParents(body) != nullptr &&
            collider->ClosestPoint(muzzle) == muzzle && IsCorrectTarget(_contexts, projectile, body)) {
            // The largest distance wins, so that the cast starts outside all the colliders that
            // passed the test.
            back = std::max(back, DistanceBackOutOf(collider->WorldBounds(), muzzle, direction));
        }
    }
    _reachedInto.clear();
    constexpr float Clearance = 0.01F; // metres outside the bounds
    // If the bounds end 0.5 behind the muzzle, the cast starts 0.51 behind it.
    return back > 0 ? muzzle - direction * (back + Clearance) : muzzle;
}

void ProjectileClientScheduleHitScansSystem::ScheduleHitScan(ClientEntity& projectile, Vector3 from, Vector3 to) {
    const LayerMask mask = projectile.hitDescription().description->commonMask;
    const Vector3 direction = Normalized(to - from);
    // A projectile with volume sweeps a sphere over exactly the step; the look-ahead below applies
    // to rays alone.
    if (const float radius = RadiusOf(projectile); !FloatUtils::AlmostZero(radius, Constants::EpsilonT2)) {
        _flights.Cast(projectile, _hitScans.ScheduleSpherecast(from, radius, direction, Distance(from, to), mask));
        return;
    }
    const float lookAhead =
        projectile.hasEffectCheckDestroyDistance() ? projectile.effectCheckDestroyDistance().distance : 0;
    // The length is measured from the origin, so a cast that starts 0.51 further back still
    // reaches the end of the step. A step of 2 with a look-ahead of 0.5 casts 2.5.
    _flights.Cast(projectile, _hitScans.ScheduleRaycast(from, direction, Distance(from, to) + lookAhead, mask));
}

ProjectileClientCheckHitScansSystem::ProjectileClientCheckHitScansSystem(Contexts& contexts, HitScansService& hitScans,
                                                                         ProjectileFlights& flights,
                                                                         EffectControllersFactory& effectControllers)
    : _contexts(contexts), _hitScans(hitScans), _flights(flights), _effectControllers(effectControllers) {}

void ProjectileClientCheckHitScansSystem::Execute() {
    for (ClientEntity& projectile : _flights.Casting()) {
        HandleProjectile(projectile, _contexts.client().systemTime().Delta);
    }
}

void ProjectileClientCheckHitScansSystem::HandleProjectile(ClientEntity& projectile, float deltaTime) {
    const HitScanHandle scan = projectile.scheduledHitScan().handle;
    // The projectile stays where it is and keeps its cast; the next step makes up the time.
    if (!scan.IsCompleted()) {
        EntityUtils::GetOrAdd<TransferredTimeComponent>(projectile).seconds += deltaTime;
        return;
    }
    const CastHit hit = scan.GetHit();
    scan.Release();
    // Done before the contact is handled, so that a projectile disabled there is removed from the
    // stepping list.
    _flights.Land(projectile);

    auto [destination, orientationChanged] = projectile.projectileNextPosition();
    if (hit.collider) {
        // A contact goes before the end of life: the explosion below is considered only when the
        // cast met nothing.
        destination = HandleContact(projectile, hit, destination);
    } else if (ProjectileUtils::IsInstantDestroyableAoeProjectile(projectile, deltaTime)) {
        ProjectileUtils::DestroyAoeProjectileWithDealDamage(_contexts, projectile, _hitScans);
        // The position has not been moved yet, so the projectile stays where it exploded and not
        // at the end of its step.
        destination = projectile.position().value;
    }
    MoveTo(projectile, destination, orientationChanged);
}

// Returns where the projectile ends up: at the step's end if it flies on, at the contact if it is
// stopped.
Vector3 ProjectileClientCheckHitScansSystem::HandleContact(ClientEntity& projectile, const CastHit& hit,
                                                           Vector3 stepEnd) {
    if (!HandleHitRules(projectile, hit)) {
        return stepEnd;
    }
    if (projectile.hasEffectCheckDestroyDistance()) {
        // The cast looked further than the step. What lies beyond stops the projectile in a later one.
        const Vector3 position = projectile.position().value;
        // Negative if the contact lies within the step. For a step of 2, a contact at 2.3 gives
        // 0.3 and the projectile flies on; one at 1.5 gives -0.5 and it stops. The rules have
        // already run in both cases, and the hit history keeps an identified victim from being hit
        // again by the later cast.
        const float overlap = Distance(position, hit.point) - Distance(position, stepEnd);
        ScheduleDestroyOfProjectileEffect(projectile, overlap, _effectControllers);
        if (overlap >= 0) {
            return stepEnd;
        }
    }
    ScheduleDestroy(projectile);
    return hit.point;
}

// True if a rule stops the projectile. Skipped objects and wrong targets register nothing and let
// it pass.
bool ProjectileClientCheckHitScansSystem::HandleHitRules(ClientEntity& projectile, const CastHit& hit) {
    const SceneObject& object = hit.collider->Object();
    if (ProjectileUtils::IsSkipObject(object,
                                      EcsTeamExtensions::IsUnionToLocalPlayer(_contexts, projectile.ownerId().Value))) {
        return false;
    }
    for (const RuleHitMaskDescription& rule : projectile.hitDescription().description->rules) {
        if (!rule.mask.Contains(object.Layer()) || !IsCorrectTarget(projectile, hit)) {
            continue;
        }
        // A `Hit` rule registers and lets the check go on, so a `Destroy` rule after it for the
        // same layer can still stop the projectile.
        if (rule.type != HitActionType::Destroy) {
            TryRegisterHit(projectile, hit);
        }
        if (rule.type != HitActionType::Hit) {
            return true;
        }
    }
    return false;
}

bool ProjectileClientCheckHitScansSystem::IsCorrectTarget(const ClientEntity& projectile, const CastHit& hit) const {
    // Qualified because this method hides the free function of the same name. The hit must have a
    // body.
    return Shared::IsCorrectTarget(_contexts, projectile, *hit.body);
}

void ProjectileClientCheckHitScansSystem::TryRegisterHit(ClientEntity& projectile, const CastHit& hit) {
    // A shoot frame of 0 counts as missing.
    if (!projectile.hasShootFrame() || projectile.shootFrame().value == 0) {
        Log.Error("Projectile without or wrong hit frame were found");
        return;
    }
    if (_contexts.server().FindEntity(projectile.parent().Value) == nullptr) {
        return;
    }
    const ClientEntity* victim = PhysicalDamageAcceptorCompanion::FindDamageAcceptor(*hit.body);
    // The insertion both tests and records: it fails for a victim this projectile has already hit.
    // Contacts without a victim, or with one that has no identity, are not tracked and may
    // register repeatedly.
    if (victim != nullptr && victim->hasEntityIdentity() &&
        !projectile.hitHistory().entities.insert(victim->entityIdentity().value).second) {
        return;
    }
    // Projectiles without a resolver of their own make a plain point hit.
    const auto resolver = projectile.hasHitResolver() ? projectile.hitResolver().Value : PointHitResolver::Instance();
    resolver->ResolveHits(_contexts, _hitScans, projectile, victim, hit);
}

} // namespace Qel::Lumo::Shared
