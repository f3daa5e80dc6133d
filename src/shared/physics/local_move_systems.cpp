/*
 * Moves the bodies under this client's control and keeps their contact with the ground. The
 * systems do not call each other but share state through the entity's components: the ground check
 * writes `Grounded` and `EdgeFall`, and the move system reads `Grounded` to choose between walking
 * and falling. The chosen behaviour steers first, then its velocity is integrated and turned into
 * a new position. Pushes take a separate path that shifts the position directly, and they have to
 * be cleared before a frame's new ones are added.
 */
#include "shared/physics/local_move_systems.h"

#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "shared/entities/entity_utils.h"
#include "shared/foundation/math_utils.h"
#include "shared/input/input_components.h"
#include "shared/motion/physics_utils.h"
#include "shared/netcode/connection_quality.h"
#include "shared/physics/environment_components.h"
#include "shared/physics/transform_components.h"
#include "shared/services/time_service.h"
#include "shared/views/view_controller.h"

namespace Qel::Lumo::Shared {
namespace {

/// Only out of flat ground: under a slope, the hit says little about where the body belongs.
bool IsEntityShouldBeLiftedUp(Vector3 position, const CastHit& hit) {
    constexpr float FlatTolerance = 0.01F;
    // A normal whose y is within 0.01 of 1 leans by about 8 degrees at most.
    return position.y < hit.point.y && FloatUtils::AlmostEqual(hit.normal.y, 1, FlatTolerance);
}

void SettleOnGround(ClientEntity& entity, const CastHit& hit) {
    constexpr float MinGap = 0.001F;
    const Vector3 position = entity.position().value;
    auto* view = ViewControllerCompanion::FindViewAs<IPhysicsViewController>(entity);
    // Gaps under a thousandth are left alone, so a resting body is not moved again each frame.
    if (view == nullptr || std::abs(hit.point.y - position.y) < MinGap) {
        return;
    }
    // Going down depends on the snap setting, coming up only on flat ground. A body at height 1.9
    // with the hit at 2 is lifted if the normal's y is 1, but stays if it is 0.9.
    if ((position.y > hit.point.y && PhysicsUtils::IsSnapToGround(entity)) || IsEntityShouldBeLiftedUp(position, hit)) {
        // The entity takes the position that the view returns, not the one asked for, so that the
        // two stay together.
        entity.ReplacePosition({view->MoveTo(position.WithY(hit.point.y))});
    }
}

/// An ability's behaviour overrides walking and falling, which follow the ground.
PhysicsMoveBehaviourKind CurrentBehaviourKind(const ClientEntity& entity) {
    using enum PhysicsMoveBehaviourKind;
    if (entity.hasPhysicsMoveBehaviour()) {
        // A stored `Walk` or `FreeFall` is passed over, since it may be out of date: a body stored
        // as walking that has lost `Grounded` falls.
        if (const auto kind = entity.physicsMoveBehaviour().behaviourKind; kind != Walk && kind != FreeFall) {
            return kind;
        }
    }
    return entity.hasGrounded() ? Walk : FreeFall;
}

} // namespace

Matcher<ClientEntity> LocalBodies() {
    return ClientMatcher::AllOf(ClientMatcher::LocalControl, ClientMatcher::View,
                                ClientMatcher::PhysicsMoveBehaviourCollection);
}

PhysicsResetExternalForcesSystem::PhysicsResetExternalForcesSystem(Contexts& contexts)
    : _pushed(contexts.client().GetGroup(ClientMatcher::PhysicsExternalForces)) {}

void PhysicsResetExternalForcesSystem::Execute() {
    for (ClientEntity& entity : _pushed) {
        entity.RemovePhysicsExternalForces();
        // The flag goes together with the component, so neither outlives the frame's pushes.
        entity.isPhysicsUnderExternalForces(false);
    }
}

PhysicsCheckGroundSystem::PhysicsCheckGroundSystem(Contexts& contexts, const ITimeService& time)
    : _groundCheckEntities(contexts.client().GetGroup(ClientMatcher::GroundChecker)), _time(time) {}

void PhysicsCheckGroundSystem::Execute() {
    for (ClientEntity& entity : _groundCheckEntities) {
        UpdateOnGroundState(entity, _time.TimeSinceLastFrameSeconds());
    }
}

void PhysicsCheckGroundSystem::UpdateOnGroundState(ClientEntity& entity, float deltaTime) const {
    const Maybe<GroundContact> ground = entity.groundChecker().behaviour->IsOnGround();

    // A push grows gradually, but ends at once.
    const Vector3 push = ground ? ground->edgeFall : Vector3::Zero;
    const Vector3 previous = entity.hasEdgeFall() ? entity.edgeFall().value : Vector3::Zero;
    // From rest, a push of 2 in a frame of 0.02 s has a factor of 0.03 and gives 0.06, then about
    // 0.118 in the next frame. A push that is no longer than the previous one is taken as it is,
    // so leaving the ground clears it at once.
    EdgeFallComponentCompanion::SetEdgeFall(entity, LengthSquared(push) > LengthSquared(previous)
                                                        ? Lerp(previous, push, deltaTime * EdgeFallAcceleration)
                                                        : push);

    // `Grounded` keeps the hit of this probe, taken before the body was settled. Without ground
    // the component has to go, because its mere presence selects walking.
    if (ground) {
        SettleOnGround(entity, ground->hit);
        EntityUtils::GetOrAdd<GroundedComponent>(entity) = {ground->checkDistance, ground->stickDistance, ground->hit};
    } else if (entity.hasGrounded()) {
        entity.RemoveGrounded();
    }
}

PhysicsMoveWithExternalForcesSystem::PhysicsMoveWithExternalForcesSystem(Contexts& contexts, const ITimeService& time)
    : _pushed(contexts.client().GetGroup(ClientMatcher::AllOf(ClientMatcher::LocalControl, ClientMatcher::View,
                                                              ClientMatcher::PhysicsExternalForces))),
      _time(time) {}

void PhysicsMoveWithExternalForcesSystem::Execute() {
    constexpr float MinSqrSpeed = 1e-8F;
    for (ClientEntity& entity : _pushed) {
        const PhysicsExternalForces& pushes = entity.physicsExternalForces();
        Vector3 velocity = std::accumulate(pushes.forces.begin(), pushes.forces.end(), Vector3::Zero);
        // The cap applies to the sum, not to each push: two of 3 in the same direction under a cap
        // of 4 carry at 4, not 6.
        if (pushes.maxLateralSpeed) {
            velocity = Vector3Utils::ClampLateralLength(velocity, *pushes.maxLateralSpeed);
        }
        // The threshold is a squared speed, so pushes that cancel out to less than 0.0001 move
        // nothing.
        if (LengthSquared(velocity) >= MinSqrSpeed &&
            ViewControllerCompanion::FindViewAs<IPhysicsViewController>(entity)) {
            // The forces are used as velocities: 5 over 0.02 s shifts the body by 0.1. The
            // entity's own velocity is not written here.
            PhysicsUtils::CarryTo(entity, entity.position().value + velocity * _time.TimeSinceLastFrameSeconds());
        }
    }
}

PhysicsMoveSystem::PhysicsMoveSystem(Contexts& contexts, const ITimeService& time,
                                     const IGameConnectionQualityService& connectionQuality)
    : _contexts(contexts), _entities(contexts.client().GetGroup(LocalBodies())), _time(time),
      _connectionQuality(connectionQuality) {}

void PhysicsMoveSystem::Execute() {
    // Returning here also holds back the platform offsets and the animation.
    if (_connectionQuality.IsDisconnected()) {
        return;
    }
    const float deltaTime = _time.TimeSinceLastFrameSeconds();
    for (ClientEntity& entity : _entities) {
        Move(entity, deltaTime);
        // Has to follow the move, as the offset is taken from the new position. It and the
        // animation run even if no behaviour was found.
        UpdatePlatformOffset(entity);
        if (auto* animation = ViewControllerCompanion::FindViewAs<IPhysicsAnimation>(entity)) {
            animation->UpdatePhysicsAnimation(deltaTime);
        }
    }
}

void PhysicsMoveSystem::Move(ClientEntity& entity, float deltaTime) const {
    IPhysicsMoveBehaviour* behaviour =
        PhysicsMoveBehaviourCollectionComponentCompanion::FindPhysicsBehaviour(entity, CurrentBehaviourKind(entity));
    if (behaviour == nullptr) {
        return;
    }
    // Read before the behaviour runs, so the integration uses the immunity that the step began
    // with.
    const PhysicsImmunityKind immunity = behaviour->Immunity();
    behaviour->Execute(_contexts, entity, entity.hasInput() ? entity.input() : InputComponent::None, deltaTime);

    Vector3 velocity = PhysicsUtils::IntegrateVelocity(_contexts, entity, immunity, deltaTime);
    // The position changes only above the rest threshold, but the velocity is stored either way. A
    // small velocity is kept while an acceleration is set, or a slow start would be wiped out each
    // frame.
    if (!PhysicsUtils::IsAtRest(velocity)) {
        entity.ReplacePosition({PhysicsUtils::MoveEntity(entity, entity.position().value + velocity * deltaTime)});
    } else if (!entity.hasAcceleration() && entity.hasGrounded()) {
        // In the air the velocity has to build up: in a short frame, gravity alone stays below the threshold.
        velocity = Vector3::Zero;
    }
    entity.ReplaceVelocity({velocity});
}

void PhysicsMoveSystem::UpdatePlatformOffset(ClientEntity& entity) const {
    if (!entity.hasDynamicEnvironmentLink()) {
        return;
    }
    DynamicEnvironmentLinkComponent& link = entity.dynamicEnvironmentLink();
    if (const ClientEntity* platform = _contexts.client().FindEntity(link.dynamicObjectId)) {
        // A body at (5, 1, 0) on a platform at (4, 0, 0) gets (1, 1, 0), along the world's axes.
        // If the platform is not found, the last offset stays.
        link.offset = entity.position().value - platform->position().value;
    }
}

} // namespace Qel::Lumo::Shared
