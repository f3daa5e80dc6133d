/*
 * Moves and shows the bodies that other clients control, and passes tower rotations between
 * entities and views. A remote body takes one of two paths in a frame, chosen by whether it has
 * the ClientExtrapolation component: its view is updated from the entity, after a correction for
 * moving platforms, or its velocity is integrated until the time limit ends that.
 * FixInterpolationVelocity works apart from this and compares positions between frames to lower a
 * velocity that is too high. For towers the direction of the data depends on control: local ones
 * write their rotation to the entity, remote ones read it from there.
 */
#include "shared/physics/remote_move_systems.h"

#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "platform/scene/scene_object.h"
#include "shared/entities/core_components.h"
#include "shared/entities/entity_utils.h"
#include "shared/foundation/log.h"
#include "shared/motion/physics_utils.h"
#include "shared/netcode/interpolation_manager.h"
#include "shared/netcode/replication_components.h"
#include "shared/physics/environment_components.h"
#include "shared/physics/transform_components.h"
#include "shared/services/time_service.h"
#include "shared/views/view_controller.h"

namespace Qel::Lumo::Shared {
namespace {

const Logger Log("Qel.Lumo.Shared.CoreGameplay.Ecs.Features.Physics.PhysicsRemoteMoveSystem");

}

FixInterpolationVelocity::FixInterpolationVelocity(Contexts& contexts, const ITimeService& time)
    : _interpolated(contexts.client().GetGroup(
          ClientMatcher::AllOf(ClientMatcher::ClientInterpolation, ClientMatcher::Position, ClientMatcher::Velocity))),
      _time(time) {}

void FixInterpolationVelocity::Execute() {
    // In seconds. Dividing by a shorter time would magnify small errors in the position, so such
    // frames leave the velocity as it is.
    constexpr float ShortestMeasurableFrame = 0.01F;
    const float deltaTime = _time.TimeSinceLastFrameSeconds();
    for (ClientEntity& entity : _interpolated) {
        const Vector3 position = entity.position().value;
        if (!entity.hasLastPosition()) {
            // A body seen for the first time has nothing to compare with, so its velocity stays
            // untouched in this frame.
            entity.AddLastPosition({position});
        } else if (deltaTime > ShortestMeasurableFrame) {
            // The exchange stores the new position and yields the old one. A body that went from x
            // = 1 to x = 1.1 in 0.02 s is observed at 5 m/s.
            const Vector3 observed = (position - std::exchange(entity.lastPosition().value, position)) / deltaTime;
            // The velocity is only ever lowered: with 5 m/s observed, a stored 6 becomes 5 and a
            // stored 4 stays. Squared lengths compare like the lengths themselves.
            if (LengthSquared(observed) < LengthSquared(entity.velocity().value)) {
                entity.velocity().value = observed;
            }
        }
    }
}

PhysicsRemoteRestoreRootForUnderExternalForcesSystem::PhysicsRemoteRestoreRootForUnderExternalForcesSystem(
    Contexts& contexts)
    : _entities(contexts.client().GetGroup(
          ClientMatcher::AllOf(ClientMatcher::RemoteControl, ClientMatcher::PhysicsUnderExternalForces))) {}

void PhysicsRemoteRestoreRootForUnderExternalForcesSystem::Execute() {
    for (ClientEntity& entity : _entities) {
        PhysicsUtils::RestoreRootInternalStates(entity);
    }
}

PhysicsRemoteMoveSystem::PhysicsRemoteMoveSystem(Contexts& contexts, const ITimeService& time,
                                                 const ClientInterpolationManager& interpolationManager,
                                                 float maxExtrapolationTime)
    : _contexts(contexts), _remoteEntities(contexts.client().GetGroup(ClientMatcher::AllOf(
                               ClientMatcher::RemoteControl, ClientMatcher::Physics, ClientMatcher::View))),
      _time(time), _interpolationManager(interpolationManager), _maxExtrapolationTime(maxExtrapolationTime) {}

void PhysicsRemoteMoveSystem::Execute() {
    for (ClientEntity& entity : _remoteEntities) {
        auto* view = ViewControllerCompanion::FindViewAs<IPhysicsViewController>(entity);
        if (view == nullptr) {
            // The entity is skipped as a whole, so neither its position nor its view changes here.
            Log.Warn("Entity view is not a {0} (entity_id={1})",
                     "Qel.Lumo.Shared.CoreGameplay.Ecs.Views.IPhysicsViewController", entity.entityIdentity().value);
        } else if (!entity.hasClientExtrapolation()) {
            // An empty result leaves the entity's own position in force. The correction has to
            // come before the view update below, which takes its data from the entity.
            if (const Maybe<Vector3> position = FindPositionOnPlatform(entity)) {
                entity.ReplacePosition({*position});
                PhysicsUtils::RestoreRootInternalStates(entity);
            }
            view->UpdateViewWithDataFromEntity(false);
        } else if (dynamic_cast<IPhysicsDisableExtrapolation*>(view) == nullptr) {
            // A view that implements IPhysicsDisableExtrapolation gets neither a step nor an
            // update from this system while the entity is extrapolated.
            Extrapolate(entity);
        }
    }
}

// Resolves the start and the end of the interpolation separately, so a body that steps on or off a
// platform blends between a plain position and one relative to the platform. The result is empty
// if there is no link at either end or if one end can't be resolved.
Maybe<Vector3> PhysicsRemoteMoveSystem::FindPositionOnPlatform(const ClientEntity& entity) const {
    const auto links = _interpolationManager.TryGet<DynamicEnvironmentLinkComponent>(entity.entityIdentity().value);
    const auto positions = _interpolationManager.TryGet<PositionComponent>(entity.entityIdentity().value);
    if (!links || !positions || (!links->Start && !links->End)) {
        return {};
    }

    const auto resolve = [this](const DynamicEnvironmentLinkComponent* link,
                                const PositionComponent* position) -> Maybe<Vector3> {
        // An end without a link was not on a platform, so its received world position counts.
        if (link == nullptr) {
            return position != nullptr ? Some(position->value) : std::nullopt;
        }
        // Both ends use the platform's present position, which keeps the rider from lagging behind
        // it.
        const ClientEntity* platform = _contexts.client().FindEntity(link->dynamicObjectId);
        return platform != nullptr && platform->hasPosition() ? Some(platform->position().value + link->offset)
                                                              : std::nullopt;
    };
    const Maybe<Vector3> start = resolve(links->Start, positions->Start);
    const Maybe<Vector3> end = resolve(links->End, positions->End);
    // With the platform now at x = 10, offsets of 1 and 2 and a progress of 0.5, the ends are 11
    // and 12 and the rider is shown at 11.5.
    return start && end ? Some(Lerp(*start, *end, positions->Progress)) : std::nullopt;
}

void PhysicsRemoteMoveSystem::Extrapolate(ClientEntity& entity) const {
    // Once the time is up, the components that drive the motion go and the position stays. The
    // condition holds again in later frames while ClientExtrapolation remains, so the removals
    // must cope with components that are already gone.
    if (_time.TimeSinceStart() - entity.clientExtrapolation().startTime >= _maxExtrapolationTime) {
        EntityUtils::SafeRemoveComponent<VelocityComponent>(entity);
        EntityUtils::SafeRemoveComponent<AccelerationComponent>(entity);
        EntityUtils::SafeRemoveComponent<PhysicsMoveBehaviourComponent>(entity);
        return;
    }
    const float deltaTime = _time.TimeSinceLastFrameSeconds();
    const Vector3 velocity = PhysicsUtils::IntegrateVelocity(_contexts, entity, PhysicsImmunityKind::None, deltaTime);
    // A body that is about to start is slow too, so low speed alone is not enough to stop it: an
    // acceleration keeps it going. Otherwise the remnant is replaced by an exact zero.
    if (PhysicsUtils::IsAtRest(velocity) && !entity.hasAcceleration()) {
        entity.ReplaceVelocity({Vector3::Zero});
        return;
    }
    // Stores the position that MoveEntity returns and not the one asked for. The step uses the
    // velocity integrated just now, which is then kept as the base of the next frame.
    entity.ReplacePosition({PhysicsUtils::MoveEntity(entity, entity.position().value + velocity * deltaTime)});
    entity.ReplaceVelocity({velocity});
}

PhysicsUpdateTowerOrientationSystem::PhysicsUpdateTowerOrientationSystem(Contexts& contexts, const ITimeService& time)
    : _contexts(contexts), _entitiesWithTower(contexts.client().GetGroup(
                               ClientMatcher::AllOf(ClientMatcher::Physics, ClientMatcher::Tower))),
      _time(time) {}

void PhysicsUpdateTowerOrientationSystem::Execute() {
    for (ClientEntity& entity : _entitiesWithTower) {
        const TowerComponent& tower = entity.tower();
        if (entity.isLocalControl()) {
            tower.behavior->Execute(_contexts, entity, _time.TimeSinceLastFrameSeconds());
            // Read after the behaviour has run, so that the entity gets this frame's aim and not
            // the previous one.
            entity.ReplaceTowerRotation({tower.transform->Rotation()});
        } else if (entity.isRemoteControl() && entity.hasTowerRotation()) {
            tower.behavior->SetRotation(entity.towerRotation().value);
        }
    }
}

} // namespace Qel::Lumo::Shared
