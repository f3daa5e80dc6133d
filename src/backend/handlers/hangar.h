#pragma once

#include "meta_model/economy/lumo_player.h"

namespace Qel::Lumo::Backend {

/// Changes to a player's robots and weapons that several handlers share. None of them charges anything.
namespace Hangar {

/// A new robot with the built-in weapons of its abilities, and nothing else.
Model::Character AddRobot(Model::LumoPlayer& player, const Engine::BlueprintId& descriptionId);

/// What stood in the slot goes to the hangar.
void PutInTeam(Model::LumoPlayer& player, const Model::Character& robot, int slotIndex);

/// Unlocks the faction and gives it its starting team.
void OpenFaction(Engine::Context& context, Model::LumoPlayer& player, Model::Faction faction);

/// The weapons that it carried go to the hangar.
void Destroy(Model::LumoPlayer& player, const Model::Character& robot);
void Destroy(Model::LumoPlayer& player, const Model::Weapon& weapon);

/// Whether the slot of that robot takes such a weapon.
bool Fits(const Model::WeaponDescription& weapon, const Model::Character& robot,
          const Model::CharacterWeaponSlot& slot);

/// Takes the next level without paying. `branch` counts only where that level offers a choice.
void RaiseLevel(const Model::UpgradableTrait& item, int branch);

/// Built-in weapons are not upgraded by themselves: they keep their robot's level.
void MatchAbilityWeapons(Model::LumoPlayer& player, const Model::Character& robot);

/// Removes all that is rented, fills the gaps from the hangar, and leaves every open faction an armed robot.
void Rebuild(Model::LumoPlayer& player);

} // namespace Hangar

} // namespace Qel::Lumo::Backend
