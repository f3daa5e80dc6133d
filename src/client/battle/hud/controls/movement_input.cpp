/*
 * Turns the player's input into an input service for as long as a controlled role exists. The HUD
 * system registers one behaviour with the input manager, for mouse and keyboard or for touch, and
 * removes it when the roles are gone. For touch it also creates a screen with a joystick, whose
 * controller follows one finger outside the stick's area and turns its movement into rotation.
 */
#include "client/battle/hud/controls/movement_input.h"

#include "client/battle/hud/tutorial/tutorial_hud_controller.h"
#include "client/gui/core/gui_manager_companion.h"
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "platform/input/input.h"
#include "platform/input/screen.h"
#include "platform/scene/scene_world.h"
#include "platform/ui/rect_transform.h"

namespace Qel::Lumo::Client {

void GuiControllerMobileInputScreen::CustomInit() {
    _joystickInput = &ViewModel().Registry<ModelComponentJoystick>("joystick");
    _isVisible = &ViewModel().Bool("isVisible", true);
    _joystickPreviewAnimation = &ViewModel().Bool("stickPreviewAnimation");
}

void GuiControllerMobileInputScreen::ProcessTouches() {
    for (const Touch& touch : _world->Get<Input>().Touches()) {
        HandleTouch(touch);
    }
}

void GuiControllerMobileInputScreen::HandleTouch(const Touch& touch) {
    const bool isRotating = _rotatingFinger == touch.fingerId;
    _rotationTouched = isRotating && (touch.phase == TouchPhase::Moved || touch.phase == TouchPhase::Stationary);
    if (_rotationTouched) {
        const Vector2 screen = _world->Get<Screen>().Size();
        // The movement is a fraction of the screen, so turning does not depend on resolution: 54
        // pixels across a width of 1080 give 0.05.
        _rotationInput = {touch.deltaPosition.x / screen.x, touch.deltaPosition.y / screen.y};
    } else if (touch.phase == TouchPhase::Began) {
        // The first finger to land outside the stick takes the rotation and keeps it until lifted;
        // others that land meanwhile are ignored. The landing itself does not rotate yet.
        if (!_rotatingFinger && InRotateZone(touch.position)) {
            _rotatingFinger = touch.fingerId;
        }
    } else if (isRotating) {
        // The touch has ended or was cancelled. Freeing the finger lets the next one take over,
        // and the cleared input stops the turning.
        _rotatingFinger = {};
        _rotationInput = {};
    }
}

bool GuiControllerMobileInputScreen::InRotateZone(Vector2 screenPoint) const {
    const Ref<RectTransform>& stickArea = _joystickInput->InteractiveArea.Value();
    // While the stick's area is not bound there is no rotate zone, so no finger can be claimed
    // before the layout is known.
    return stickArea && !stickArea->ContainsScreenPoint(screenPoint);
}

MoveAndRotationInputHudSystem::MoveAndRotationInputHudSystem(Contexts& contexts, SceneWorld& world,
                                                             IGuiManager& guiManager, InputManager& inputManager)
    : _contexts(contexts), _world(world), _guiManager(guiManager), _inputManager(inputManager),
      _controlledRoles(contexts.client().GetGroup(ClientMatcher::ControlledCharacterStateRole)) {}

void MoveAndRotationInputHudSystem::Update() {
    if (_controlledRoles.Count() == 0) {
        Close();
    } else if (!_inputId) {
        // The id marks the service as registered, so later frames with a role leave it alone.
        _inputId = _inputManager.RegisterInputService(CreateBehaviour());
    }
}

std::shared_ptr<IInputService> MoveAndRotationInputHudSystem::CreateBehaviour() {
    switch (_inputManager.Config().InputType) {
    case InputType::Computer:
        return std::make_shared<MoveAndRotationPCInputBehaviour>(_contexts, _world);
    case InputType::Mobile:
        _screen =
            GuiManagerCompanion::CreateScreen<GuiControllerMobileInputScreen>(_guiManager, GuiMap::MobileInputScreen);
        // The tutorial, if one is running, gets the screen before the behaviour is made.
        if (auto* tutorial = TutorialHudController::Find(_contexts)) {
            tutorial->SetMobileInputScreen(_screen);
        }
        return std::make_shared<MoveAndRotationMobileInputBehaviour>(_contexts, _world, _screen);
    }
    throw ArgumentOutOfRangeException("InputType");
}

void MoveAndRotationInputHudSystem::Close() {
    // Update calls Close in each frame without a role; the exchange empties the id, so the service
    // is removed once.
    if (const Maybe<int> id = std::exchange(_inputId, {})) {
        _inputManager.RemoveInputService(*id);
    }
    GuiHelper::CloseDialog(_screen);
}

} // namespace Qel::Lumo::Client
