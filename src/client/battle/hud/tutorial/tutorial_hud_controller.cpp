/*
 * Shows and hides parts of the battle HUD for the tutorial, blocks the matching input and toggles
 * the guides. A hide may come before the screen it concerns, so Hide queues such an element, and
 * the setters of the weapon, mobile input and beacon screens run the queue again. Show undoes
 * both, dropping the queued hide as well as the block. The blocks are components on one client
 * entity made in the constructor, and each names the robot it holds for. Movement has its own
 * flag, because its block is renewed for a new robot and does not wait for a screen.
 */
#include "client/battle/hud/tutorial/tutorial_hud_controller.h"

#include "client/battle/hud/controls/movement_input.h"
#include "client/battle/hud/score/match_info_panels.h"
#include "client/battle/hud/tutorial/tutorial_screens.h"
#include "client/battle/hud/weapons/weapon_group_panel.h"
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/service_locator_context.h"
#include "shared/bots/scenario_components.h"
#include "shared/entities/entity_utils.h"
#include "shared/motion/character_utils.h"

namespace Qel::Lumo::Client {

using EntityUtils::SafeRemoveComponent;

TutorialHudController::TutorialHudController(Contexts& contexts)
    : _contexts(contexts), _inputBlocks(contexts.client().CreateEntity()) {}

// The type check gives null as well when another kind of controller is registered.
TutorialHudController* TutorialHudController::Find(const Contexts& contexts) {
    ServiceLocatorContext& services = contexts.serviceLocator();
    return services.hasHudElementsController()
               ? dynamic_cast<TutorialHudController*>(services.hudElementsController().controller.Get())
               : nullptr;
}

// The panel is stored before the two calls because both read it: one sets its movement hint, the
// other can now hide its weapons and ability.
void TutorialHudController::SetWeaponGroup(std::shared_ptr<GuiControllerHudWeaponGroup> panel) {
    _weaponGroup = std::move(panel);
    // A new panel comes with a new robot, which may not walk either.
    BlockMovement();
    RunDeferredHides();
}

void TutorialHudController::SetMobileInputScreen(std::shared_ptr<GuiControllerMobileInputScreen> screen) {
    _mobileInputScreen = std::move(screen);
    RunDeferredHides();
}

void TutorialHudController::SetBeaconsInfoScreen(std::shared_ptr<GuiControllerBeaconsMatchInfo> panel) {
    _beaconsInfoScreen = std::move(panel);
    RunDeferredHides();
}

void TutorialHudController::RunDeferredHides() {
    // Emptying the list first lets the loop push elements back without changing what it walks
    // over. With Movement and Weapons queued, the arrival of the weapon panel hides Weapons and
    // puts Movement back.
    for (const HudElement element : std::exchange(_deferredHides, {})) {
        HasScreenFor(element) ? Hide(element) : _deferredHides.push_back(element);
    }
}

bool TutorialHudController::HasScreenFor(HudElement element) const {
    switch (element) {
    case HudElement::CameraControls:
        // Camera controls have no screen here, so hiding them is not deferred.
        return true;
    case HudElement::Movement:
        return !_mobileInputScreen.expired();
    case HudElement::Weapons:
    case HudElement::Ability:
        return !_weaponGroup.expired();
    case HudElement::BeaconsInfo:
        return !_beaconsInfoScreen.expired();
    }
    throw ArgumentOutOfRangeException("element");
}

// Adds the block but does not lift it; Show removes it before calling this to bring the hint back.
void TutorialHudController::BlockMovement() {
    if (_movementHidden) {
        BlockInput<BlockMovementInputOfComponent>();
    }
    if (const auto weaponGroup = _weaponGroup.lock()) {
        weaponGroup->SetMovementHintVisible(!_movementHidden);
    }
}

template <class Block>
void TutorialHudController::BlockInput() {
    // A block names one robot: without one there is nothing to block yet, and the next robot is blocked anew.
    const Maybe<RukEntityId> robot = CharacterUtils::GetLocalPlayerCharacterEntityIdentity(_contexts);
    // With robot 7 blocked and still the player's, nothing is written; with robot 9 in its place,
    // the component is replaced to name 9.
    if (robot && (!_inputBlocks->Has<Block>() || _inputBlocks->Get<Block>().blockedEntityId != *robot)) {
        _inputBlocks->Replace<Block>({*robot});
    }
}

void TutorialHudController::Show(HudElement element, bool withAnimation) {
    const bool hasScreen = HasScreenFor(element);
    const auto mobileInputScreen = _mobileInputScreen.lock();
    const auto weaponGroup = _weaponGroup.lock();
    const auto beaconsInfoScreen = _beaconsInfoScreen.lock();
    // Without this, a screen arriving later would hide an element that has been shown since.
    std::erase(_deferredHides, element);
    switch (element) {
    case HudElement::CameraControls:
        SafeRemoveComponent<BlockLookInputOfComponent>(*_inputBlocks);
        break;
    case HudElement::Movement:
        // The flag has to fall before BlockMovement runs, which would otherwise add the block
        // again and hide the hint.
        _movementHidden = false;
        SafeRemoveComponent<BlockMovementInputOfComponent>(*_inputBlocks);
        BlockMovement();
        // Input is freed even with no screen; the check keeps the null pointer from being used.
        if (hasScreen) {
            mobileInputScreen->SetVisible(true);
            if (withAnimation) {
                mobileInputScreen->ShowJoystickPreviewAnimation(true);
            }
        }
        break;
    case HudElement::Weapons:
        SafeRemoveComponent<BlockWeaponInputOfComponent>(*_inputBlocks);
        if (hasScreen) {
            weaponGroup->SetWeaponGroupVisible(true);
            if (withAnimation) {
                weaponGroup->TriggerWeaponGroupAnimation();
            }
        }
        break;
    case HudElement::Ability:
        SafeRemoveComponent<BlockAbilityInputOfComponent>(*_inputBlocks);
        if (hasScreen) {
            weaponGroup->SetAbilityGroupVisible(true);
            if (withAnimation) {
                weaponGroup->AbilitiesController().TriggerAnimationsForAllAbilities();
            }
        }
        break;
    case HudElement::BeaconsInfo:
        if (hasScreen) {
            beaconsInfoScreen->SetTimerVisible(false);
            beaconsInfoScreen->SetVisible(true);
        }
        break;
    }
}

void TutorialHudController::Hide(HudElement element) {
    // A keyboard has no screen to wait for.
    if (element == HudElement::Movement) {
        _movementHidden = true;
        BlockMovement();
    }
    if (!HasScreenFor(element)) {
        // For Weapons and Ability the input block waits along with the screen, as it is set
        // further down.
        _deferredHides.push_back(element);
        return;
    }
    const auto mobileInputScreen = _mobileInputScreen.lock();
    const auto weaponGroup = _weaponGroup.lock();
    const auto beaconsInfoScreen = _beaconsInfoScreen.lock();
    switch (element) {
    case HudElement::CameraControls:
        BlockInput<BlockLookInputOfComponent>();
        break;
    case HudElement::Movement:
        mobileInputScreen->ShowJoystickPreviewAnimation(false);
        mobileInputScreen->SetVisible(false);
        break;
    case HudElement::Weapons:
        BlockInput<BlockWeaponInputOfComponent>();
        weaponGroup->SetWeaponGroupVisible(false);
        break;
    case HudElement::Ability:
        BlockInput<BlockAbilityInputOfComponent>();
        weaponGroup->SetAbilityGroupVisible(false);
        break;
    case HudElement::BeaconsInfo:
        beaconsInfoScreen->SetVisible(false);
        break;
    }
}

void TutorialHudController::ShowGuide(HudElement element) {
    // With no guides screen the call is dropped, not queued as a hide is.
    if (const auto guides = _guides.lock()) {
        guides->ShowGuides(element);
    }
}

void TutorialHudController::HideGuide(HudElement element) {
    if (const auto guides = _guides.lock()) {
        guides->HideGuides(element);
    }
}

} // namespace Qel::Lumo::Client
