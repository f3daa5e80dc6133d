#pragma once

#include "meta_model/namespaces.h"

namespace Qel::Meta::Engine {
struct Context;
}

namespace Qel::Lumo::Meta::Model {

class Character;
class LumoPlayer;
class Weapon;

/// Each does nothing for an item that is not equipped.
namespace EquipExtensions {

/// Takes a weapon off the robot that holds it.
void UnEquip(LumoPlayer& player, const Weapon& weapon);
/// Takes a robot out of its drop team.
void UnEquip(LumoPlayer& player, const Character& character);
/// Empties a robot's equipment slots.
void Undress(LumoPlayer& player, const Character& character);

} // namespace EquipExtensions

/// Equipping by the numbers of a command. Slots count from 1.
namespace CommandUtils {

/// A weapon that another slot holds leaves that slot.
void EquipWeapon(Context& context, int characterId, int weaponId, int weaponSlotNumber);
void EquipCharacter(Context& context, int characterId, int slotNumber);

} // namespace CommandUtils

} // namespace Qel::Lumo::Meta::Model
