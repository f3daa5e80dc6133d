/*
 * Declares the touch controls for walking and looking, and the HUD system that holds their screen.
 * The screen's setters write to bound model values, from which its views can follow. Movement is
 * read straight from the joystick's model value, while the look input sits in plain fields beside
 * the finger that makes it.
 */
#pragma once

#include "client/battle/game/input_behaviours.h"
#include "client/gui/binding/model_components.h"
#include "client/gui/core/gui_controller.h"
#include "client/scene/hud_system.h"
#include "platform/scene/scene_world.h"

namespace Qel::Platform {
struct Touch;
}

namespace Qel::Lumo::Client {

class IGuiManager;

/// The touch controls: a stick to walk with, and anywhere beside it one finger to look around with.
class GuiControllerMobileInputScreen final : public GuiControllerShooterBase<ModelsComponentContainer>,
                                             public IMobileInputScreen {
public:
    void SetVisible(bool isVisible) { _isVisible->Value.Set(isVisible); }
    void ShowJoystickPreviewAnimation(bool isEnabled) { _joystickPreviewAnimation->Value.Set(isEnabled); }

    void ProcessTouches() override;
    Vector2 MoveInput() const override { return _joystickInput->Value.Value(); }
    Vector2 RotationInput() const override { return _rotationInput; }
    bool IsRotationTouched() const override { return _rotationTouched; }
    // Zeroes the rotation alone. The touched flag and the remembered finger stay, so clearing the
    // input does not by itself end a look gesture.
    void ClearRotationInput() override { _rotationInput = {}; }

private:
    void Inject(DiContainer& container) override { container.Fill(_world); }
    void CustomInit() override;
    void HandleTouch(const Touch& touch);
    bool InRotateZone(Vector2 screenPoint) const;

    SceneWorld* _world = nullptr;
    // This pointer and the two below start as null and are used unchecked by MoveInput and the two
    // setters, so they must be bound before any of those is called.
    ModelComponentJoystick* _joystickInput = nullptr;
    ModelComponentBool* _isVisible = nullptr;
    ModelComponentBool* _joystickPreviewAnimation = nullptr;
    // Empty means no finger, which keeps that case apart from a finger whose id is 0.
    Maybe<int> _rotatingFinger;
    Vector2 _rotationInput;
    bool _rotationTouched = false;
};

/// Lets the player walk and look while they control a robot.
class MoveAndRotationInputHudSystem final : public HudSystem {
public:
    MoveAndRotationInputHudSystem(Contexts& contexts, SceneWorld& world, IGuiManager& guiManager,
                                  InputManager& inputManager);

private:
    void Update() override;
    void Close() override;
    std::shared_ptr<IInputService> CreateBehaviour();

    // The contexts, world and managers are held by reference, so they must outlive this system.
    Contexts& _contexts;
    SceneWorld& _world;
    IGuiManager& _guiManager;
    InputManager& _inputManager;
    Group<ClientEntity>& _controlledRoles;
    Maybe<int> _inputId;
    std::shared_ptr<GuiControllerMobileInputScreen> _screen;
};

} // namespace Qel::Lumo::Client
