/*
 * Steers a robot in free fall and finds the ground beneath it. The controller turns the stick into
 * an acceleration and a lateral speed limit on the entity, and turns the body towards where the
 * stick points as seen from the sight. The ground check puts itself on the entity while embedded,
 * and answers by probing downwards from a point tied to the character controller. A contact it
 * finds also carries the push that slides a body off an edge.
 */
#include "client/battle/movement_views/free_fall.h"

#include "base/fields.h"
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "meta_model/items/attributes.h"
#include "platform/scene/scene_world.h"
#include "shared/entities/core_components.h"
#include "shared/entities/entity_utils.h"
#include "shared/foundation/log.h"
#include "shared/foundation/math_utils.h"
#include "shared/input/input_components.h"
#include "shared/loadout/character_attributes.h"
#include "shared/matchmaking/game_settings.h"
#include "shared/motion/physics_utils.h"
#include "shared/physics/ground_check_utils.h"
#include "shared/physics/movement_components.h"
#include "shared/physics/transform_components.h"
#include "shared/targeting/sight.h"
#include "shared/teams/team_utils.h"
#include "shared/views/game_layers.h"

namespace Qel::Lumo::Client {
namespace {

const Logger Log("Qel.Lumo.Client.FreeFallController");

// The tower comes first, as it may face another way than the body; `direction` serves only when
// there is no body rotation either.
Vector3 FacingOf(const ClientEntity& entity) {
    if (entity.hasTower()) {
        return entity.tower().transform->Forward();
    }
    return entity.hasBodyRotation() ? entity.bodyRotation().value * Vector3::Forward : entity.direction().value;
}

} // namespace

void FreeFallController::Describe(Fields& fields) {
    MoveBehaviourPart::Describe(fields);
    fields("freeFallForwardSpeed", _speeds.forward);
    fields("freeFallReverseSpeed", _speeds.reverse);
    fields("freeFallSideSpeed", _speeds.side);
    fields("turnSpeed", _turnSpeed);
}

void FreeFallController::ReadAttributes(const CharacterAttributes& attributes) {
    const auto& keys = Model::MetaPredefinedAttributes::Character;
    attributes.Read(keys.FreeFallForwardMaxAcceleration, _speeds.forward.maxAcceleration);
    attributes.Read(keys.FreeFallForwardMaxSpeed, _speeds.forward.maxSpeed);
    attributes.Read(keys.FreeFallReverseMaxAcceleration, _speeds.reverse.maxAcceleration);
    attributes.Read(keys.FreeFallReverseMaxSpeed, _speeds.reverse.maxSpeed);
    attributes.Read(keys.FreeFallSideMaxAcceleration, _speeds.side.maxAcceleration);
    attributes.Read(keys.FreeFallSideMaxSpeed, _speeds.side.maxSpeed);
    attributes.Read(keys.FreeFallTurnSpeed, _turnSpeed);
}

void FreeFallController::Execute(Contexts&, ClientEntity& entity, const InputComponent& input, float deltaTime) {
    constexpr float SqrIdleStick = 0.01F;
    const Vector2 stick = input.MoveDirection;
    // The limit is squared, so a stick pushed less than 0.1 counts as idle. Both components are
    // then removed, or the last push would stay on the entity.
    if (LengthSquared(stick) < SqrIdleStick) {
        EntityUtils::SafeRemoveComponent<AccelerationComponent>(entity);
        EntityUtils::SafeRemoveComponent<MaxLateralSpeedComponent>(entity);
        return;
    }
    const Vector3 facing = Vector3Utils::ToLateralNormalized(FacingOf(entity));
    // The stick is an angle from the facing: (0, 1) keeps it, (1, 0) is a quarter turn from it.
    // The result has unit length however far the stick is pushed.
    const Vector3 direction = Quaternion::AngleAxis(YawOf({stick.x, 0, stick.y}), Vector3::Up) * facing;
    const MoveRestrictions limits =
        PhysicsUtils::ChooseSpeedSettings(stick, facing, direction, _speeds.forward, _speeds.reverse, _speeds.side);
    // Only the speed already gained along `direction` counts. With a velocity of (3, -8, 4) and a
    // direction of (0, 0, 1) it is 4: neither the fall nor the sideways drift enters.
    entity.ReplaceAcceleration(
        {direction * PhysicsUtils::GetAcceleration(limits, Dot(PhysicsUtils::VelocityOf(entity), direction))});
    entity.ReplaceMaxLateralSpeed({limits.maxSpeed});
    // A turn speed of zero switches turning off, and with it the need for a sight.
    if (_turnSpeed > 0) {
        Turn(entity, stick, deltaTime);
    }
}

void FreeFallController::Turn(ClientEntity& entity, Vector2 stick, float deltaTime) const {
    // Squared too, so turning starts at a push of about 0.32. A push of 0.2 accelerates the robot
    // without turning it.
    constexpr float SqrTurningStick = 0.1F;
    if (!entity.hasSight()) {
        Log.Error("FreeFall entity ({0}) without sight",
                  entity.hasEntityIdentity() ? entity.entityIdentity().value.Value() : 0);
    } else if (LengthSquared(stick) >= SqrTurningStick) {
        const float targetYaw = SightComponentHelper::GetViewAngle(entity) + YawOf({stick.x, 0, stick.y});
        // Takes the shorter way round and never overshoots. At 90 degrees a second and a frame of
        // 0.1 seconds the step is at most 9, so a body at yaw 350 with a target of 10 turns by 9
        // of the 20 degrees, to 359.
        const float turn = MoveTowards(0, DeltaAngle(YawOf(Object().Forward()), targetYaw), _turnSpeed * deltaTime);
        // Multiplied from the left, the turn is about the world's vertical, so a tilt of the body
        // is kept.
        Object().SetRotation(Quaternion::AngleAxis(turn, Vector3::Up) * Object().Rotation());
        entity.ReplaceBodyRotation({Object().Rotation()});
    }
}

void GroundCheckViewControllerPart::Describe(Fields& fields) {
    fields.Required("center", _center);
    fields("radius", _radius);
    fields("distance", _distance);
    fields("stickDistance", _stickDistance);
    fields("edgeFallDist", _edgeFallDist);
    fields("edgeFallSpeed", _edgeFallSpeed);
    fields("upDist", _upDist);
    fields("downDist", _downDist);
}

void GroundCheckViewControllerPart::EmbedToEntity(Contexts& contexts, ClientEntity& entity) {
    _entity = entity;
    _controller = Object().Find<CharacterController>();
    entity.AddGroundChecker({*this});
    if (_controller) {
        // Taken once, in the object's own space. With the controller's centre at height 1 and the
        // probe's at 0.5 it is 0.5, and CastPoint subtracts it again from the controller's centre
        // of the moment.
        _controllerOffset = _controller->Center() - Object().InverseTransformPoint(_center->Position());
        UpdateCollisionMatrix(contexts, entity);
    }
}

void GroundCheckViewControllerPart::DetachFromEntity(ClientEntity& entity) {
    entity.RemoveGroundChecker();
    // From here on the queries report no ground instead of reading a position.
    _entity = nullptr;
}

Maybe<GroundContact> GroundCheckViewControllerPart::IsOnGround() {
    return _entity ? IsOnGround(_entity->position().value, _distance) : std::nullopt;
}

Maybe<GroundContact> GroundCheckViewControllerPart::IsOnGround(Vector3 origin, float distance) {
    if (!_entity) {
        return {};
    }
    // Shifts the probe from the entity's present place to `origin`, so ground can be sought where
    // the robot does not stand yet.
    const Vector3 start = CastPoint() + origin - _entity->position().value;
    return GroundCheckUtils::FindGround(World().Get<PhysicsWorld>(), start, Vector3::Down, _radius, distance)
        .Map([this](const CastHit& hit) { return GroundContact{_distance, _stickDistance, EdgeFall(hit.point), hit}; });
}

bool GroundCheckViewControllerPart::HasGround(Vector3 origin, float distance) {
    return _entity &&
           GroundCheckUtils::HasGround(World().Get<PhysicsWorld>(), CastPoint() + origin - _entity->position().value,
                                       Vector3::Down, _radius, distance);
}

Vector3 GroundCheckViewControllerPart::CastPoint() const {
    // The controller stays upright above the body's origin however the body tilts, and the probe must stay inside it.
    return _controller ? Object().Position() + _controller->Center() - _controllerOffset : _center->Position();
}

// The push is level and leads from the contact towards the body's middle, thus away from the edge.
// With an `_edgeFallDist` of 0.3, a contact 0.5 to one side pushes to the other at
// `_edgeFallSpeed`, while one at 0.2 gives zero.
Vector3 GroundCheckViewControllerPart::EdgeFall(Vector3 contact) const {
    const Vector3 position = Object().Position();
    const Vector3 overhang = Vector3Utils::ToLateral(position - contact);
    const bool slides = Length(overhang) > _edgeFallDist &&
                        !GroundCheckUtils::HasGround(World().Get<PhysicsWorld>(), position + Vector3::Up * _upDist,
                                                     Vector3::Down, 0, _downDist);
    return slides ? Normalized(overhang) * _edgeFallSpeed : Vector3::Zero;
}

void GroundCheckViewControllerPart::UpdateCollisionMatrix(const Contexts& contexts, const ClientEntity& entity) const {
    if (World().Get<IGameSettings>().AllowMoveThroughAllyObstacle()) {
        const bool isAlly = EcsTeamExtensions::IsUnionToLocalPlayer(entity, contexts);
        // Added to the layers already ignored. The side is settled when the part is embedded,
        // relative to the local player's team.
        _controller->SetIgnoredLayers(_controller->IgnoredLayers() |
                                      LayerMask::Of(isAlly ? GameLayers::AllyObstacle : GameLayers::EnemyObstacle));
    }
}

} // namespace Qel::Lumo::Client
