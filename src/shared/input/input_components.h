#pragma once

// The player's input: what the controls ask of a robot, and the events of the input.

#include <cstdint>

#include "platform/math/vector.h"
#include "shared/foundation/identities.h"
#include "shared/wire/wire_fwd.h"

namespace Qel::Lumo::Shared {

/// What happened to the ability button in a frame; a set of bits.
enum class AbilityInputEvent : std::int16_t { None = 0, Down = 1, Up = 2, Cancel = 4 };

/// The weapon buttons switched in a frame; button n is bit n - 1.
enum class SwitchedWeaponsInputsEvent : std::int16_t {
    None = 0,
    Weapon1 = 1,
    Weapon2 = 2,
    Weapon3 = 4,
    Weapon4 = 8,
    Weapon5 = 16,
    Weapon6 = 32,
    Weapon7 = 64,
    Weapon8 = 128,
    Weapon9 = 256,
};

/// What a player or a bot asks of its robot in this frame. `PreviousTargetPressed` and `ai` stay on their side.
struct InputComponent {
    Vector2 MoveDirection;
    Vector2 ViewDirection;
    bool TriggerPressed = false;
    bool ReloadPressed = false;
    bool SwitchTargetLockModePressed = false;
    bool NextTargetPressed = false;
    bool PreviousTargetPressed = false;
    bool Ability1Pressed = false;
    bool ai = false;

    static const InputComponent None;
    void DescribeWire(WireLayout& wire);
};

inline constexpr InputComponent InputComponent::None{};

/// The sticks and buttons of this frame.
struct UpdatePlayerInputEvent {
    Vector2 Move;
    Vector2 Look;
    bool Fire = false;
    bool Reload = false;
    bool SwitchTargetLockMode = false;
    bool NextTarget = false;
    bool PreviousTarget = false;
    bool Ability = false;
    bool LookTouched = false;
};

/// The ability button in this frame.
struct UpdatePlayerAbilityInputEvent {
    AbilityInputEvent Ability{};
};

/// The weapon buttons in this frame.
struct UpdatePlayerPetalsInputEvent {
    SwitchedWeaponsInputsEvent SwitchedWeapons{};
};

/// The player chose a robot and a beacon to spawn at (0 for none).
struct SpawnCharacterFromDropTeamSlotEvent {
    int slotNumber = 0;
    int spawnPointNumber = 0;
};

/// A developer asks to cut the warm-up short.
struct CheatStartGameInputEvent {};

/// While this exists, the named robot ignores movement input.
struct BlockMovementInputOfComponent {
    RukEntityId blockedEntityId;
};

/// While this exists, the named robot ignores look input.
struct BlockLookInputOfComponent {
    RukEntityId blockedEntityId;
};

/// While this exists, the named robot ignores the weapon and target buttons.
struct BlockWeaponInputOfComponent {
    RukEntityId blockedEntityId;
};

/// While this exists, the named robot ignores the ability button.
struct BlockAbilityInputOfComponent {
    RukEntityId blockedEntityId;
};

} // namespace Qel::Lumo::Shared
