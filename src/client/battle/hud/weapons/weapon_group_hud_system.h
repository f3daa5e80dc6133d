/*
 * Declares the system that ties the weapon panel and its input services to the robot under
 * control: Update drives Open and the refresh methods, and Close undoes what Open set up.
 */
#pragma once

#include "client/battle/hud/weapons/weapon_group_panel.h"
#include "client/scene/hud_system.h"

namespace Qel::Lumo::Client {

class IGuiManager;
class GuiControllerTutorialHudGuides;

/// While the player controls a robot: shows its weapons and abilities, and lets the controls reach them.
class WeaponGroupHudSystem final : public HudSystem {
public:
    WeaponGroupHudSystem(Contexts& contexts, SceneWorld& world, IGuiManager& guiManager, IInputManager& inputManager,
                         const ManagerPlayerSettings& playerSettings)
        : _contexts(contexts), _world(world), _guiManager(guiManager), _inputManager(inputManager),
          _playerSettings(playerSettings) {}

private:
    void Update() override;
    void Close() override;
    void Open(const ClientEntity& robot);
    void UpdateWeapons(const ClientEntity& robot);
    void UpdateWeapon(const ClientEntity& weapon);
    void UpdateAbilities(const ClientEntity& robot);

    Contexts& _contexts;
    SceneWorld& _world;
    IGuiManager& _guiManager;
    IInputManager& _inputManager;
    const ManagerPlayerSettings& _playerSettings;
    std::shared_ptr<GuiControllerHudWeaponGroup> _panel;
    // Stays empty when Open finds no tutorial controller.
    std::shared_ptr<GuiControllerTutorialHudGuides> _guides;
    // Filled by Open, emptied by Close.
    std::vector<int> _inputIds;
    // Refilled by UpdateAbilities, which reuses its storage; the entries hold references to
    // entities, so they are meant for that call only.
    std::vector<AbilityEntities> _abilities;
};

} // namespace Qel::Lumo::Client
