/*
 * Turns keyboard, mouse and touch controls into the fields of the frame's input entity. Each
 * behaviour looks that entity up through FrameInput and writes its own share, or nothing when
 * there is none. The mobile weapon behaviour reads LookTouched, which the mobile movement
 * behaviour writes into the same entity, so movement has to run first. Press edges, cancellation
 * and the fire timer live in the behaviours, because they have to outlast the frame.
 */
#include "client/battle/game/input_behaviours.h"

#include "client/core/settings/game_settings.h"
#include "client/core/settings/player_settings.h"
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/input_context.h"
#include "platform/input/input.h"
#include "platform/scene/scene_world.h"
#include "shared/entities/core_components.h"
#include "shared/input/input_utils.h"
#include "shared/players/player_components.h"

namespace Qel::Lumo::Client {
namespace {

constexpr int SlotKeysCount = 9;
// Compared with a squared length: the stick counts as idle while its length is below about 0.032.
constexpr float MinStickSqrLength = 0.001F;

// Sets bit slotNumber - 1 and keeps the bits already set: with slot 1 present (1), adding slot 3
// gives 1 | 4 = 5. The slot must be at least 1, or the shift count turns negative.
void AddSlot(SwitchedWeaponsInputsEvent& switched, int slotNumber) {
    switched = static_cast<SwitchedWeaponsInputsEvent>(static_cast<int>(switched) | 1 << (slotNumber - 1));
}

/// Also for a tap that began and ended between two frames, which a slow machine would otherwise lose.
bool WasDown(const Input& devices, KeyCode key) {
    return devices.IsKeyHeld(key) || devices.WasKeyPressed(key);
}

/// True in the first frame in which something is held.
bool IsFreshPress(bool isHeld, bool& wasHeld) {
    // Stores the new state with each call, so each `wasHeld` needs its own control and one call a
    // frame.
    return !std::exchange(wasHeld, isHeld) && isHeld;
}

} // namespace

AbilityInputEvent ActivationInputTrigger::UpdateState(bool isActivationDown, bool isCancelDown) {
    // Has to be worked out before IsFreshPress overwrites the previous state.
    const bool isReleased = _wasActivationDown && !isActivationDown;
    if (IsFreshPress(isActivationDown, _wasActivationDown)) {
        _isCanceled = false;
    }
    // Latched after the fresh press has cleared it, so pressing and cancelling in the same frame
    // gives Cancel. The flag survives the release, and Cancel is reported until the next fresh
    // press.
    _isCanceled |= isCancelDown;
    return _isCanceled ? AbilityInputEvent::Cancel
                       : AbilityInputEventExt::FromBoolStates(isActivationDown, isReleased, false);
}

InputBehaviour::InputBehaviour(Contexts& contexts, SceneWorld& world)
    : _devices(world.Get<Input>()), _inputs(contexts.input().GetGroup(InputMatcher::UpdatePlayerInputEvent)) {}

InputEntity* InputBehaviour::FrameInput() const {
    return _inputs.GetSingleEntity();
}

Vector2 InputBehaviour::MoveAxes() const {
    return {_devices.Axis("Horizontal"), _devices.Axis("Vertical")};
}

// Counts up from Digit0, so slot 4 is Digit4; this relies on consecutive key codes.
bool InputBehaviour::WasSlotKeyPressed(int slotNumber) const {
    return _devices.WasKeyPressed(static_cast<KeyCode>(static_cast<int>(KeyCode::Digit0) + slotNumber));
}

void MoveAndRotationPCInputBehaviour::Execute() {
    if (InputEntity* input = FrameInput()) {
        input->updatePlayerInputEvent().Move = MoveAxes();
        input->updatePlayerInputEvent().Look = {_devices.Axis("Mouse X"), _devices.Axis("Mouse Y")};
    }
}

void MoveAndRotationMobileInputBehaviour::Execute() {
    InputEntity* input = FrameInput();
    if (input == nullptr) {
        return;
    }
    _screen->ProcessTouches();
    UpdatePlayerInputEvent& event = input->updatePlayerInputEvent();
    const Vector2 stick = _screen->MoveInput();
    // An idle stick gives way to the keyboard axes, so both work on a touch device.
    event.Move = Dot(stick, stick) < MinStickSqrLength ? MoveAxes() : stick;
    event.Look = _screen->RotationInput();
    event.LookTouched = _screen->IsRotationTouched();
}

void WeaponGroupPCInputBehaviour::Execute() {
    InputEntity* input = FrameInput();
    if (input == nullptr) {
        return;
    }
    UpdatePlayerInputEvent& event = input->updatePlayerInputEvent();
    event.Fire = _devices.IsButtonHeld(MouseButton::Left) || _devices.WasButtonPressed(MouseButton::Left);
    event.Reload = WasDown(_devices, KeyCode::R);
    event.SwitchTargetLockMode = _devices.WasKeyPressed(KeyCode::Tab);
    event.NextTarget = _devices.WasKeyPressed(KeyCode::E);
    event.PreviousTarget = _devices.WasKeyPressed(KeyCode::Q);

    for (int slot = 1; slot <= SlotKeysCount; ++slot) {
        if (WasSlotKeyPressed(slot) && _settings.WeaponsSwitch()) {
            AddSlot(input->updatePlayerPetalsInputEvent().SwitchedWeapons, slot);
        }
    }
}

WeaponGroupMobileInputBehaviour::WeaponGroupMobileInputBehaviour(Contexts& contexts, SceneWorld& world,
                                                                 const ManagerPlayerSettings& settings,
                                                                 std::shared_ptr<IWeaponGroupControls> controls,
                                                                 RukEntityId characterId)
    : InputBehaviour(contexts, world), _world(world), _settings(settings), _controls(std::move(controls)),
      _weapons(contexts.client().GetGroup(
          ClientMatcher::AllOf(ClientMatcher::Parent, ClientMatcher::Weapon, ClientMatcher::CharacterSlotNumber))),
      _characterId(characterId) {}

void WeaponGroupMobileInputBehaviour::Execute() {
    InputEntity* input = FrameInput();
    if (input == nullptr) {
        return;
    }
    const WeaponGroupButtons held = _controls->HeldButtons();
    UpdatePlayerInputEvent& event = input->updatePlayerInputEvent();
    event.Fire = UpdateFire(held.fire, event.LookTouched);
    event.Reload = held.reload || WasDown(_devices, KeyCode::R);
    event.SwitchTargetLockMode =
        IsFreshPress(held.lockTarget || held.unlockTarget || WasDown(_devices, KeyCode::Tab), _wasTargetLockHeld);
    // Q and E both step forward here. The three sources share one remembered state, so pressing
    // one while another is held is not a new press.
    event.NextTarget = IsFreshPress(held.nextTarget || WasDown(_devices, KeyCode::Q) || WasDown(_devices, KeyCode::E),
                                    _wasNextTargetHeld);
    if (_settings.WeaponsSwitch()) {
        input->updatePlayerPetalsInputEvent().SwitchedWeapons = TakeSwitchedWeapons();
    }
}

bool WeaponGroupMobileInputBehaviour::UpdateFire(bool isButtonHeld, bool isLookTouched) {
    const bool fires = isButtonHeld || (_fireTimer > 0 && isLookTouched);
    // Firing refills the timer, and other frames run it down. With a timeout of 0.3 and frames of
    // 0.1, a look touch one frame after the release finds about 0.2 left, fires and refills it, so
    // the drag keeps firing until the finger lifts.
    _fireTimer = fires ? GameSettings::Instance(_world).MobileFireTouchTimeOut() : _fireTimer - _world.Time().delta;
    return fires;
}

SwitchedWeaponsInputsEvent WeaponGroupMobileInputBehaviour::TakeSwitchedWeapons() const {
    SwitchedWeaponsInputsEvent switched{};
    for (const ClientEntity& weapon : _weapons) {
        const auto slot = static_cast<int>(weapon.characterSlotNumber().value);
        const bool isOwn = weapon.parent().Value == _characterId && slot >= 1 && slot <= SlotKeysCount;
        // Ownership and range are checked first, so clicks on other robots' weapons are not taken
        // here.
        if (isOwn && (_controls->TakeWeaponClick(weapon) || WasSlotKeyPressed(slot))) {
            AddSlot(switched, slot);
        }
    }
    return switched;
}

void AbilityPCInputBehavior::Execute() {
    const WeaponGroupButtons held = HeldButtons();
    // Updated before the entity is looked up, so that the trigger still sees presses and releases
    // in a frame whose state can't be written.
    const AbilityInputEvent state =
        _trigger.UpdateState(held.ability || WasDown(_devices, HardCodedKeyMap::ActivateAbility),
                             held.cancelAbility || WasDown(_devices, HardCodedKeyMap::CancelAbility));
    if (InputEntity* input = FrameInput()) {
        input->updatePlayerAbilityInputEvent().Ability = state;
    }
}

} // namespace Qel::Lumo::Client
