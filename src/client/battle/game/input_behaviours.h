#pragma once

#include "base/handle.h"
#include "client/battle/game/input_manager.h"
#include "platform/input/key_code.h"
#include "platform/math/vector.h"
#include "shared/foundation/identities.h"
#include "shared/input/input_components.h"

namespace Qel::Platform {
class Input;
class SceneWorld;
} // namespace Qel::Platform

namespace Qel::Lumo::Client {

class ManagerPlayerSettings;

/// The stick and the look area of a touch screen.
class IMobileInputScreen {
public:
    virtual ~IMobileInputScreen() = default;

    virtual void ProcessTouches() = 0;
    virtual Vector2 MoveInput() const = 0;
    /// The look finger's movement in this frame, in fractions of the screen's width and height.
    virtual Vector2 RotationInput() const = 0;
    virtual bool IsRotationTouched() const = 0;
    virtual void ClearRotationInput() = 0;
};

/// The buttons of the weapon panel that are held.
struct WeaponGroupButtons {
    bool fire = false;
    bool reload = false;
    bool lockTarget = false;
    bool unlockTarget = false;
    bool nextTarget = false;
    bool ability = false; ///< any of them
    bool cancelAbility = false;
};

/// The weapon panel of a touch screen.
class IWeaponGroupControls {
public:
    virtual ~IWeaponGroupControls() = default;

    virtual WeaponGroupButtons HeldButtons() const = 0;
    /// Whether the weapon was clicked since this was last asked.
    virtual bool TakeWeaponClick(const ClientEntity& weapon) = 0;
};

namespace HardCodedKeyMap {
inline constexpr KeyCode ActivateAbility = KeyCode::Space;
inline constexpr KeyCode CancelAbility = KeyCode::Escape;
} // namespace HardCodedKeyMap

/// Follows the ability button. A cancelled press stays cancelled until the next one, and so does a new trigger.
class ActivationInputTrigger {
public:
    /// Once a frame.
    AbilityInputEvent UpdateState(bool isActivationDown, bool isCancelDown);

private:
    bool _wasActivationDown = false;
    bool _isCanceled = true;
};

/// A behaviour that reads the world's keyboard and mouse.
class InputBehaviour : public IInputService {
protected:
    InputBehaviour(Contexts& contexts, SceneWorld& world);

    /// Null in a frame without input.
    InputEntity* FrameInput() const;
    Vector2 MoveAxes() const;
    bool WasSlotKeyPressed(int slotNumber) const;

    const Input& _devices;

private:
    Group<InputEntity>& _inputs;
};

class MoveAndRotationPCInputBehaviour final : public InputBehaviour {
public:
    MoveAndRotationPCInputBehaviour(Contexts& contexts, SceneWorld& world) : InputBehaviour(contexts, world) {}

    void Execute() override;
};

class MoveAndRotationMobileInputBehaviour final : public InputBehaviour {
public:
    MoveAndRotationMobileInputBehaviour(Contexts& contexts, SceneWorld& world,
                                        std::shared_ptr<IMobileInputScreen> screen)
        : InputBehaviour(contexts, world), _screen(std::move(screen)) {}

    void Execute() override;
    void Cleanup() override { _screen->ClearRotationInput(); }

private:
    std::shared_ptr<IMobileInputScreen> _screen;
};

class WeaponGroupPCInputBehaviour final : public InputBehaviour {
public:
    WeaponGroupPCInputBehaviour(Contexts& contexts, SceneWorld& world, const ManagerPlayerSettings& settings)
        : InputBehaviour(contexts, world), _settings(settings) {}

    void Execute() override;

private:
    const ManagerPlayerSettings& _settings;
};

/// A player who lets go of the fire button and at once drags the look area goes on firing. It must run after the
/// behaviour that reads that area.
class WeaponGroupMobileInputBehaviour final : public InputBehaviour {
public:
    /// `characterId` is the local player's robot.
    WeaponGroupMobileInputBehaviour(Contexts& contexts, SceneWorld& world, const ManagerPlayerSettings& settings,
                                    std::shared_ptr<IWeaponGroupControls> controls, RukEntityId characterId);

    void Execute() override;

private:
    bool UpdateFire(bool isButtonHeld, bool isLookTouched);
    SwitchedWeaponsInputsEvent TakeSwitchedWeapons() const;

    SceneWorld& _world;
    const ManagerPlayerSettings& _settings;
    std::shared_ptr<IWeaponGroupControls> _controls;
    Group<ClientEntity>& _weapons;
    RukEntityId _characterId;
    bool _wasTargetLockHeld = false;
    bool _wasNextTargetHeld = false;
    float _fireTimer = 0;
};

class AbilityPCInputBehavior : public InputBehaviour {
public:
    AbilityPCInputBehavior(Contexts& contexts, SceneWorld& world) : InputBehaviour(contexts, world) {}

    void Execute() final;

private:
    virtual WeaponGroupButtons HeldButtons() const { return {}; }

    ActivationInputTrigger _trigger;
};

/// The keys, and the panel's buttons besides.
class AbilityMobileInputBehavior final : public AbilityPCInputBehavior {
public:
    AbilityMobileInputBehavior(Contexts& contexts, SceneWorld& world, std::shared_ptr<IWeaponGroupControls> controls)
        : AbilityPCInputBehavior(contexts, world), _controls(std::move(controls)) {}

private:
    WeaponGroupButtons HeldButtons() const override { return _controls->HeldButtons(); }

    std::shared_ptr<IWeaponGroupControls> _controls;
};

} // namespace Qel::Lumo::Client
