/*
 * Moves the map's dynamic objects to the pose for their clocks and takes along the bodies linked
 * to them. Each run first renews the links from the snap volumes, then notes where each rider
 * stands relative to its carrier, poses the objects and puts the riders back at the same relative
 * place. A second system copies the position and direction of a followed scene object to an
 * entity.
 */
#include "shared/physics/carrying_systems.h"

#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "platform/scene/scene_object.h"
#include "shared/entities/core_components.h"
#include "shared/foundation/log.h"
#include "shared/foundation/math_utils.h"
#include "shared/motion/physics_utils.h"
#include "shared/physics/dynamic_environment.h"
#include "shared/physics/environment_components.h"
#include "shared/physics/local_move_systems.h"
#include "shared/physics/transform_components.h"
#include "shared/weapons/effect_components.h"

namespace Qel::Lumo::Shared {
namespace {

const Logger Log("Qel.Lumo.Shared.CoreGameplay.Ecs.Features.Physics.PhysicsMoveDynamicEnvironmentSystem");

// The entity must have a view link to an existing object, as nothing is checked here.
IDynamicEnvironment& ObjectOf(const ClientEntity& platform) {
    return *platform.dynamicEnvironmentViewLink().dynamicObject;
}

} // namespace

PhysicsMoveDynamicEnvironmentSystem::PhysicsMoveDynamicEnvironmentSystem(Contexts& contexts)
    : _client(contexts.client()), _dynamicEnvironment(_client.GetGroup(ClientMatcher::DynamicEnvironmentObjectTime)),
      _localBodies(_client.GetGroup(LocalBodies())),
      _extrapolatedBodies(_client.GetGroup(ClientMatcher::AllOf(ClientMatcher::ClientExtrapolation, ClientMatcher::View,
                                                                ClientMatcher::PhysicsMoveBehaviourCollection))) {}

// The order matters: riders' local positions must be taken from the old pose, after the links are
// renewed and before the objects move. Saved any later, they would already include the move and
// the riders would stay behind.
void PhysicsMoveDynamicEnvironmentSystem::Execute() {
    UpdateDynamicEnvironmentLinks();
    SaveLinkedObjectsPositions();
    MoveDynamicObjects();
    MoveLinkedObjects();
}

void PhysicsMoveDynamicEnvironmentSystem::UpdateDynamicEnvironmentLinks() {
    for (const ClientEntity& platform : _dynamicEnvironment) {
        // An object without a volume still moves, but no body can be linked to it by
        // LinkToPlatform.
        if (ObjectOf(platform).SnapVolume() == nullptr) {
            Log.Error("Dynamic environment object snap volume is not set.\r\n{0}",
                      ObjectOf(platform).Transform().Path());
        }
    }
    for (ClientEntity& body : _localBodies) {
        // A local body that has left the volumes loses its link, so it is no longer carried.
        if (!LinkToPlatform(body) && body.hasDynamicEnvironmentLink()) {
            body.RemoveDynamicEnvironmentLink();
        }
    }
    for (ClientEntity& body : _extrapolatedBodies) {
        // The result is ignored on purpose of the link's lifetime: an extrapolated body outside
        // the volumes keeps the link it has.
        LinkToPlatform(body);
    }
}

// A body rides when the volume's closest point is within the tolerance of its position, so
// standing just outside the surface still counts. The bounds test goes first and spares distant
// bodies the closest-point query.
bool PhysicsMoveDynamicEnvironmentSystem::LinkToPlatform(ClientEntity& body) const {
    constexpr float Tolerance = 0.01F;
    const Vector3 position = body.position().value;
    bool linked = false;
    for (const ClientEntity& platform : _dynamicEnvironment) {
        const IDynamicEnvironment& object = ObjectOf(platform);
        // Twice the tolerance from the box covers how the nearest point rounds.
        if (const Collider* volume = object.SnapVolume();
            volume != nullptr && PhysicsUtils::IsNearBounds(*volume, position, Vector3::One * (2 * Tolerance)) &&
            Vector3Utils::AlmostEqual(volume->ClosestPoint(position), position, Tolerance)) {
            // The offset is a plain difference in world axes: a body at (5, 3, 0) on an object at
            // (4, 1, 0) gets (1, 2, 0). It does not turn with the object, which is why the
            // carrying below works from a local point instead.
            body.ReplaceDynamicEnvironmentLink(
                {platform.entityIdentity().value, position - object.Transform().Position()});
            linked = true;
        }
    }
    return linked;
}

void PhysicsMoveDynamicEnvironmentSystem::SaveLinkedObjectsPositions() {
    // The entries hold plain pointers and are valid only within one run.
    _moves.clear();
    for (const ClientEntity& platform : _dynamicEnvironment) {
        const IDynamicEnvironment& object = ObjectOf(platform);
        // The volume's own object is preferred as the carrier, so riders follow that node even if
        // it moves differently from the object's root.
        const SceneObject& carrier =
            object.SnapVolume() != nullptr ? object.SnapVolume()->Object() : object.Transform();
        for (ClientEntity& rider : _client.GetEntitiesWithDynamicEnvironmentLink(platform.entityIdentity().value)) {
            // A remotely controlled body may have a link too, but it is not carried here.
            if (!rider.isRemoteControl()) {
                // For an unscaled carrier at the origin, a rider at (2, 0, 0) is stored as (2, 0,
                // 0). If the carrier rises to (0, 5, 0), MoveLinkedObjects takes the rider to (2,
                // 5, 0).
                _moves.push_back({&rider, &carrier, carrier.InverseTransformPoint(rider.position().value)});
            }
        }
    }
}

void PhysicsMoveDynamicEnvironmentSystem::MoveDynamicObjects() {
    for (ClientEntity& platform : _dynamicEnvironment) {
        // The scene object is posed first, and the entity then takes the position that results.
        platform.ReplacePosition({ObjectOf(platform).Move(platform.dynamicEnvironmentObjectTime().time)});
    }
}

void PhysicsMoveDynamicEnvironmentSystem::MoveLinkedObjects() {
    for (const MoveHolder& move : _moves) {
        PhysicsUtils::CarryTo(*move.rider, move.carrier->TransformPoint(move.localPosition));
    }
}

ObjectFollowingSystem::ObjectFollowingSystem(Contexts& contexts)
    : _followers(contexts.client().GetGroup(ClientMatcher::AllOf(ClientMatcher::Following, ClientMatcher::Position))) {}

void ObjectFollowingSystem::Execute() {
    for (ClientEntity& follower : _followers) {
        // With no object to follow, neither position nor direction is touched.
        if (const SceneObject* followed = follower.following().followingObject.Get()) {
            follower.ReplacePosition({followed->Position()});
            // Direction is updated for followers that have one, and is not added to the others.
            if (follower.hasDirection()) {
                follower.ReplaceDirection({followed->Forward()});
            }
        }
    }
}

} // namespace Qel::Lumo::Shared
