#pragma once

#include "ecs_world/fwd.h"
#include "shared/input/input_components.h"

namespace Qel::Lumo::Shared {

/// How bots and scripts steer a robot. Each write lasts until the next, and is not reported as a replace.
namespace InputUtils {

/// Marks the input as a bot's, so that the player's is not copied over it.
void SetInputAi(ClientEntity& entity);
void SetInputMoveDirection(ClientEntity& entity, Vector2 moveDirection);
void SetInputViewDirection(ClientEntity& entity, Vector2 viewDirection);
void SetInputFire(ClientEntity& entity, bool fire);
void SetInputReload(ClientEntity& entity, bool reload);
void SetInputAbility(ClientEntity& entity, bool ability);

} // namespace InputUtils

namespace AbilityInputEventExt {

constexpr AbilityInputEvent Merge(AbilityInputEvent a, AbilityInputEvent b) {
    return static_cast<AbilityInputEvent>(static_cast<int>(a) | static_cast<int>(b));
}

constexpr AbilityInputEvent FromBoolStates(bool isDown, bool isUp, bool isCancel) {
    using enum AbilityInputEvent;
    return Merge(Merge(isDown ? Down : None, isUp ? Up : None), isCancel ? Cancel : None);
}

constexpr bool IsDown(AbilityInputEvent input) {
    return Merge(input, AbilityInputEvent::Down) == input;
}
constexpr bool IsUp(AbilityInputEvent input) {
    return Merge(input, AbilityInputEvent::Up) == input;
}
constexpr bool IsCancel(AbilityInputEvent input) {
    return Merge(input, AbilityInputEvent::Cancel) == input;
}

} // namespace AbilityInputEventExt

} // namespace Qel::Lumo::Shared
