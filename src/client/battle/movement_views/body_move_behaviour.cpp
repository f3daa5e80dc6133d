/*
 * Adds to ground movement what a body that turns needs. ViewAngle picks the yaw to steer by, from
 * the sight or from the body itself. Execute runs the base step and then publishes the turn and
 * the velocity on the entity. EmbedToEntity overrides the steering settings for bots, which it
 * tells by their owner.
 */
#include "client/battle/movement_views/body_move_behaviour.h"

#include "base/fields.h"
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/server_context.h"
#include "meta_model/items/attributes.h"
#include "platform/scene/scene_world.h"
#include "shared/entities/core_components.h"
#include "shared/foundation/math_utils.h"
#include "shared/loadout/character_attributes.h"
#include "shared/motion/physics_utils.h"
#include "shared/physics/movement_components.h"
#include "shared/targeting/sight.h"

namespace Qel::Lumo::Client {

void BodyMoveBehaviour::Describe(Fields& fields) {
    GroundMoveBehaviour::Describe(fields);
    fields("useBodyDirection", _useBodyDirection);
    fields("inputThreshold", _inputThreshold);
    fields("turnSpeedInPlace", _turnSpeedInPlace);
    fields("bodyReverseAngle", _bodyReverseAngle);
}

void BodyMoveBehaviour::ReadAttributes(const CharacterAttributes& attributes) {
    GroundMoveBehaviour::ReadAttributes(attributes);
    const auto& keys = Model::MetaPredefinedAttributes::Character;
    attributes.Read(keys.TurnSpeedInPlace, _turnSpeedInPlace);
    attributes.Read(keys.VehicleReverseAngle, _bodyReverseAngle);
}

void BodyMoveBehaviour::EmbedToEntity(Contexts& contexts, ClientEntity& entity) {
    GroundMoveBehaviour::EmbedToEntity(contexts, entity);
    // A bot steers by its sight whenever it has one, whatever the described fields say, and with
    // its input threshold cleared.
    if (IsOwnedByBot(contexts, entity)) {
        _useBodyDirection = false;
        _inputThreshold = {};
    }
}

void BodyMoveBehaviour::Execute(Contexts& contexts, ClientEntity& entity, const InputComponent& input,
                                float deltaTime) {
    GroundMoveBehaviour::Execute(contexts, entity, input, deltaTime);
    // Written after the base step, so it holds what that step left behind. The velocity is seen
    // from the body, without its vertical part.
    entity.ReplaceTankLateralMovement(
        {_deltaTurnAngle, MathExt::InverseTransformVectorWithLength(Body(), PhysicsUtils::VelocityOf(entity)).XZ()});
}

float BodyMoveBehaviour::ViewAngle(const ClientEntity& entity) const {
    return entity.hasSight() && !_useBodyDirection ? SightComponentHelper::GetViewAngle(entity)
                                                   : Body().EulerAngles().y;
}

// An entity without an owner, or whose owner id matches no server actor, counts as not a bot's.
bool IsOwnedByBot(const Contexts& contexts, const ClientEntity& entity) {
    const ServerEntity* actor = entity.hasOwnerId() ? contexts.server().FindActor(entity.ownerId().Value) : nullptr;
    return actor != nullptr && actor->hasBot();
}

} // namespace Qel::Lumo::Client
