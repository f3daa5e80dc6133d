/*
 * Writes single fields of an entity's input component in place. The setters share one lookup, so a
 * write leaves the other fields as they were.
 */
#include "shared/input/input_utils.h"

#include "ecs_world/client_entity.h"
#include "shared/entities/entity_utils.h"

namespace Qel::Lumo::Shared {
namespace {

// Adds the component on first use, so callers need not prepare the entity.
InputComponent& InputOf(ClientEntity& entity) {
    return EntityUtils::GetOrAdd<InputComponent>(entity);
}

} // namespace

// Only ever sets the flag; no function here clears it.
void InputUtils::SetInputAi(ClientEntity& entity) {
    InputOf(entity).ai = true;
}

void InputUtils::SetInputMoveDirection(ClientEntity& entity, Vector2 moveDirection) {
    InputOf(entity).MoveDirection = moveDirection;
}

void InputUtils::SetInputViewDirection(ClientEntity& entity, Vector2 viewDirection) {
    InputOf(entity).ViewDirection = viewDirection;
}

void InputUtils::SetInputFire(ClientEntity& entity, bool fire) {
    InputOf(entity).TriggerPressed = fire;
}

void InputUtils::SetInputReload(ClientEntity& entity, bool reload) {
    InputOf(entity).ReloadPressed = reload;
}

void InputUtils::SetInputAbility(ClientEntity& entity, bool ability) {
    InputOf(entity).Ability1Pressed = ability;
}

} // namespace Qel::Lumo::Shared
