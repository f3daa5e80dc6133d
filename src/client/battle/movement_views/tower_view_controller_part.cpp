/*
 * Turns a robot's tower towards where its entity looks, at a limited speed. Execute picks the
 * wanted yaw from the sight or from an AI look target, Rotate takes one bounded step towards it,
 * and SetRotation applies and remembers the result. The remembered local rotation lets the next
 * step start from there instead of from whatever an animation did to the tower.
 */
#include "client/battle/movement_views/tower_view_controller_part.h"

#include "base/fields.h"
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/server_context.h"
#include "platform/math/euler_angles.h"
#include "platform/scene/scene_world.h"
#include "shared/bots/ai_components.h"
#include "shared/entities/core_components.h"
#include "shared/entities/twins.h"
#include "shared/physics/movement_components.h"
#include "shared/physics/transform_components.h"
#include "shared/targeting/sight.h"

namespace Qel::Lumo::Client {
namespace {

// The brain is looked up on the server twin and must belong to the local player. The local
// player's presence is checked before its Id is read.
bool IsControlledViaAi(const Contexts& contexts, const ClientEntity& entity) {
    const ServerEntity* twin = FindTwin(entity, contexts);
    return entity.hasAiLookTarget() && twin != nullptr && twin->hasAiBrain() && contexts.client().hasLocalPlayer() &&
           twin->aiBrain().ownerId == contexts.client().localPlayer().Id;
}

} // namespace

void TowerViewControllerPart::Describe(Fields& fields) {
    fields.Required("tower", _tower);
    fields("turnSpeed", _turnSpeed);
    fields("localRotation", _localRotation);
    fields("overrideTowerRotation", _overrideTowerRotation);
}

void TowerViewControllerPart::EmbedToEntity(Contexts&, ClientEntity& entity) {
    entity.AddTower({_tower, *this});
}

void TowerViewControllerPart::DetachFromEntity(ClientEntity& entity) {
    entity.RemoveTower();
}

void TowerViewControllerPart::Execute(Contexts& contexts, ClientEntity& entity, float deltaTime) {
    // Sight takes precedence over the AI target. With neither, the tower is not touched at all, so
    // an animated rotation stays.
    if (entity.hasSight()) {
        Rotate(SightComponentHelper::GetViewAngle(entity), deltaTime);
    } else if (IsControlledViaAi(contexts, entity)) {
        Rotate(YawOf(entity.aiLookTarget().lookPosition - entity.position().value), deltaTime);
    }
}

void TowerViewControllerPart::SetRotation(Quaternion rotation) {
    if (_localRotation) {
        // Only the yaw of the local rotation that it would take is kept: it is read off that rotation, which the tower
        // need not take on the way.
        const SceneObject* parent = _tower->Parent();
        const Quaternion local = Normalized(parent != nullptr ? Inverse(parent->Rotation()) * rotation : rotation);
        // Zeroing pitch and roll keeps the tower upright relative to its parent, even when that
        // parent is tilted.
        _tower->SetLocalEulerAngles({0, YawDegreesOf(local), 0});
    } else {
        _tower->SetRotation(rotation);
    }
    // Read back from the tower after either branch, since UndoAnimation restores a local rotation.
    _savedRotation = _tower->LocalRotation();
}

void TowerViewControllerPart::Rotate(float wantAngle, float deltaTime) {
    // Has to come first, because the turn is measured from the tower's current forward.
    UndoAnimation();
    // Takes the shorter way round: from 350 to 20 is 30, and at a turn speed of 100 and a
    // deltaTime of 0.1 it covers 10 of that.
    const float turn = MoveTowards(0, DeltaAngle(YawOf(_tower->Forward()), wantAngle), _turnSpeed * deltaTime);
    SetRotation(Quaternion::AngleAxis(turn, _localRotation ? _tower->Up() : Vector3::Up) * _tower->Rotation());
}

void TowerViewControllerPart::UndoAnimation() const {
    if (_overrideTowerRotation) {
        _tower->SetLocalRotation(_savedRotation);
    }
}

} // namespace Qel::Lumo::Client
