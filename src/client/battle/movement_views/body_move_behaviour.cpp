#include "client/battle/movement_views/body_move_behaviour.h"

#include "base/fields.h"
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/server_context.h"
#include "platform/scene/scene_world.h"
#include "shared/bots/sight.h"
#include "shared/foundation/math_utils.h"
#include "shared/physics/ground_check_utils.h"
#include "shared/physics/movement_components.h"
#include "shared/physics/physics_utils.h"
#include "shared/physics/transform_components.h"
#include "shared/players/character_utils.h"
#include "shared/simulation/core_components.h"
#include "shared/simulation/input_components.h"

namespace Qel::Lumo::Client {

using namespace PhysicsMoveBehaviourCollectionComponentCompanion;

void BodyMoveBehaviour::Describe(Fields& fields) {
    fields.Required("body", _body);
    fields("useBodyDirection", _useBodyDirection);
    fields("inputThreshold", _inputThreshold);
    fields("turnSpeedInPlace", _turnSpeedInPlace);
    fields("brakeForce", _brakeForce);
    fields("bodyReverseAngle", _bodyReverseAngle);
    fields("immunity", _immunity);
}

void BodyMoveBehaviour::EmbedToEntity(Contexts& contexts, ClientEntity& entity) {
    _hitScansService.emplace(World().Get<PhysicsWorld>(), 1, 1);
    DefinePhysicsBehaviour(entity, PhysicsMoveBehaviourKind::Walk, *this);
    if (IsOwnedByBot(contexts, entity)) {
        _useBodyDirection = false;
        _inputThreshold = {};
    }
}

void BodyMoveBehaviour::DetachFromEntity(ClientEntity& entity) {
    RemovePhysicsBehaviourDefinition(entity, PhysicsMoveBehaviourKind::Walk);
}

void BodyMoveBehaviour::Execute(Contexts&, ClientEntity& entity, const InputComponent& input, float deltaTime) {
    Steer(entity, input.MoveDirection, deltaTime);
    GroundCheckUtils::UpdateEdgeFall(entity, deltaTime);
    entity.ReplacePosition({_body->Position()});
    entity.ReplaceBodyRotation({_body->Rotation()});
    entity.ReplaceTankLateralMovement(
        {_deltaTurnAngle, MathExt::InverseTransformVectorWithLength(*_body, PhysicsUtils::VelocityOf(entity)).XZ()});
}

float BodyMoveBehaviour::ViewAngle(const ClientEntity& entity) const {
    return entity.hasSight() && !_useBodyDirection ? SightComponentHelper::GetViewAngle(entity)
                                                   : _body->EulerAngles().y;
}

void BodyMoveBehaviour::StopAtOtherRobots(ClientEntity& entity) {
    if (const auto scan = CharacterUtils::RequestScanCharacters(entity, _hitScansService.value())) {
        CharacterUtils::TryStopCharacterOnOther(entity, *scan, Object());
    }
}

bool IsOwnedByBot(const Contexts& contexts, const ClientEntity& entity) {
    const ServerEntity* actor = entity.hasOwnerId() ? contexts.server().FindActor(entity.ownerId().Value) : nullptr;
    return actor != nullptr && actor->hasBot();
}

}
