/*
 * Takes the weapon panel through its life. While the local player has a controlled character,
 * Update opens the panel if there is none, then passes it the robot's weapons, abilities and lock
 * mode; without one it closes everything. Open also registers the input services that suit the
 * input type, and Close removes them by the ids that Open stored. Open has to come first, as the
 * later steps use the panel unchecked.
 */
#include "client/battle/hud/weapons/weapon_group_hud_system.h"

#include "client/battle/hud/tutorial/tutorial_hud_controller.h"
#include "client/battle/hud/tutorial/tutorial_screens.h"
#include "client/gui/core/gui_manager_companion.h"
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/server_context.h"
#include "shared/abilities/ability_components.h"
#include "shared/entities/core_components.h"
#include "shared/foundation/log.h"
#include "shared/motion/character_utils.h"
#include "shared/weapons/weapon_components.h"

namespace Qel::Lumo::Client {

namespace {

const Logger Log("Qel.Lumo.Client.UI.Hud.WeaponGroupHudSystem");

}

void WeaponGroupHudSystem::Update() {
    const ClientEntity* player = _contexts.client().localPlayerEntity();
    if (!player || !player->isControlledCharacterStateRole()) {
        Close();
        return;
    }
    const ClientEntity* robot = CharacterUtils::GetLocalPlayerClientEntity(_contexts);
    // The role is set but no robot is found: a panel that is already open stays as it is.
    if (!robot) {
        return;
    }
    if (!_panel) {
        Open(*robot);
    }
    UpdateWeapons(*robot);
    UpdateAbilities(*robot);
    _panel->SetTargetLockMode(robot->isManualTargetLock());
}

void WeaponGroupHudSystem::Open(const ClientEntity& robot) {
    _panel = GuiManagerCompanion::CreateScreen<GuiControllerHudWeaponGroup>(_guiManager, GuiMap::WeaponGroupHudPanel);
    const auto add = [this](std::shared_ptr<IInputService> behaviour) {
        _inputIds.push_back(_inputManager.RegisterInputService(std::move(behaviour)));
    };
    // Only the mobile behaviours are given the panel, so it has to be created before them.
    if (_inputManager.Config().InputType == InputType::Mobile) {
        add(std::make_shared<WeaponGroupMobileInputBehaviour>(_contexts, _world, _playerSettings, _panel,
                                                              robot.entityIdentity().value));
        add(std::make_shared<AbilityMobileInputBehavior>(_contexts, _world, _panel));
    } else {
        add(std::make_shared<WeaponGroupPCInputBehaviour>(_contexts, _world, _playerSettings));
        add(std::make_shared<AbilityPCInputBehavior>(_contexts, _world));
    }
    if (auto* tutorial = TutorialHudController::Find(_contexts)) {
        _guides =
            GuiManagerCompanion::CreateScreen<GuiControllerTutorialHudGuides>(_guiManager, GuiMap::TutorialHudGuides);
        tutorial->SetWeaponGroup(_panel);
        tutorial->SetTutorialHudGuides(_guides);
    }
}

void WeaponGroupHudSystem::Close() {
    // The list is emptied as it is taken, so when Update calls Close again and again, each service
    // is still removed once. The services go before the panel that the mobile ones were given.
    for (const int id : std::exchange(_inputIds, {})) {
        _inputManager.RemoveInputService(id);
    }
    GuiHelper::CloseDialog(_panel);
    GuiHelper::CloseDialog(_guides);
}

void WeaponGroupHudSystem::UpdateWeapons(const ClientEntity& robot) {
    if (!robot.hasWeaponsCollection()) {
        return;
    }
    for (const Handle<ClientEntity>& weapon : robot.weaponsCollection().weapons) {
        // Caught for each weapon, so that one failure doesn't keep the other weapons, the
        // abilities or the lock mode from being updated.
        try {
            if (weapon) {
                UpdateWeapon(*weapon);
            }
        } catch (...) {
            Log.Error(std::current_exception(), "Unexpected error on Update player weapon");
        }
    }
}

void WeaponGroupHudSystem::UpdateWeapon(const ClientEntity& weapon) {
    // A weapon with activateByAbility gets no button of its own here.
    if (!weapon.hasWeapon() || !weapon.hasWeaponVisualDefinitions() || !weapon.hasWeaponBalance() ||
        weapon.hasActivateByAbility()) {
        return;
    }
    GuiControllerComponentWeaponsContainer& buttons = _panel->WeaponsContainer();
    const std::uint32_t id = weapon.entityIdentity().value.Value();
    const auto state = WeaponButtonState::Of(weapon);
    // The container's UpdateWeapon throws for an id without a button, so a new weapon gets its
    // button first.
    if (!buttons.ContainsWeapon(id)) {
        buttons.CreateItem(id, {weapon.weaponVisualDefinitions().battleHudIcon}, state.ammo);
    }
    buttons.UpdateWeapon(id, state);
}

void WeaponGroupHudSystem::UpdateAbilities(const ClientEntity& robot) {
    // Unlike an empty list, a missing index leaves the present buttons alone.
    if (!robot.hasCharacterAbilityIndex()) {
        return;
    }
    _abilities.clear();
    for (const RukEntityId id : robot.characterAbilityIndex().Abilities) {
        ClientEntity* client = _contexts.client().FindEntity(id);
        ServerEntity* server = _contexts.server().FindEntity(id);
        // An ability found in only one world is left out, and SyncAbilities then drops its button
        // unless another ability has the same slot.
        if (client && server) {
            _abilities.push_back({*client, *server});
        }
    }
    _panel->SyncAbilities(_abilities, robot);
}

} // namespace Qel::Lumo::Client
