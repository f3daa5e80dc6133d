/*
 * Puts on and takes off a player's weapons and robots. A weapon's link joins its holder id to the
 * robot's list of equipped weapons; a robot's link joins its slot index to a slot of its faction's
 * drop team. The helpers clear both sides of such a link, and the commands check their arguments
 * before they move anything. A command ends by recording the equipped description for the quest
 * counters.
 */
#include "meta_model/items/equipping.h"

#include "meta_model/economy/lumo_player.h"

namespace Qel::Lumo::Meta::Model {

// A weapon knows its holder but not the slot, so the slot is searched for among the holder's
// weapons. A weapon without a holder needs no work.
void EquipExtensions::UnEquip(LumoPlayer& player, const Weapon& weapon) {
    const auto holderId = weapon.HolderId();
    if (!holderId) {
        return;
    }
    const auto holder = player.Characters.FindCharacter(*holderId);
    Ensure::That(holder.HasValue(),
                 Format("Holder character item not found for equipped weapon: weapon={0}, character={1}", weapon.Id(),
                        *holderId));
    const auto held = holder->GetEquippedWeapons();
    const auto place = std::ranges::find(held, weapon.Id(), &CharacterWeaponRef::WeaponId);
    // Both checks come before the first change, so a link that is broken on one side throws with
    // nothing altered.
    Ensure::That(place != held.end(),
                 Format("Holder slot not found in character for equipped weapon: weapon={0}, character={1}",
                        weapon.Id(), *holderId));
    holder->ReleaseSlot(place->Slot);
    weapon.UnmarkEquipped();
}

void EquipExtensions::UnEquip(LumoPlayer& player, const Character& character) {
    if (const auto index = character.SlotIndex()) {
        // A slot index is only meaningful within one faction, as each faction's slots are counted
        // from 0. Without the faction the slot cannot be found.
        Ensure::That(character.Faction().HasValue(),
                     Format("Faction is not specified for character {0}", character.Description().Id));
        player.DropTeams.GetSlot(*character.Faction(), *index).SetEquipmentId({});
        character.SetSlotIndex({});
    }
}

// Takes off all the robot's weapons. Each weapon item is looked up before its slot is released,
// since its own mark must be cleared as well.
void EquipExtensions::Undress(LumoPlayer& player, const Character& character) {
    for (const auto& [slot, weaponId] : character.GetEquippedWeapons()) {
        const auto weapon = player.Weapons.TryGetWeapon(weaponId);
        Ensure::That(weapon.HasValue(), Format("Equipped weapon item not found: character={0}, slot={1}, weapon={2}",
                                               character.Id(), slot, weaponId));
        character.ReleaseSlot(slot);
        weapon->UnmarkEquipped();
    }
}

void CommandUtils::EquipWeapon(Context& context, int characterId, int weaponId, int weaponSlotNumber) {
    LumoPlayer& player = PlayerUtils::From(context);
    const auto slot = SlotNumber::ValueOf(weaponSlotNumber);
    const Character character = player.Characters.GetCharacter(ItemId(characterId));
    const Weapon weapon = player.Weapons.GetWeapon(ItemId(weaponId));
    // Checked before the weapon is taken from its present holder, so a wrong slot number leaves it
    // where it was.
    Ensure::That(character.Description().FindEquipmentSlot(slot).HasValue(),
                 Format("Character {0} has no weapon slot {1}", character.Description().Id, weaponSlotNumber));
    // The weapon may be on another robot or in another slot of this one; the old link has to go
    // before the new one is made.
    EquipExtensions::UnEquip(player, weapon);
    character.EquipWeapon(slot, weapon, player.Weapons);
    player.QuestCounterContext.EquippedWeapon = &weapon.Description();
}

void CommandUtils::EquipCharacter(Context& context, int characterId, int slotNumber) {
    LumoPlayer& player = PlayerUtils::From(context);
    const Character character = player.Characters.GetCharacter(ItemId(characterId));
    Ensure::That(character.Faction().HasValue(), "Can't equip character without faction.");
    const Faction faction = *character.Faction();
    // Slot numbers count from 1 and indexes from 0, so number 3 gives index 2. Number 0 gives -1,
    // which GetSlot refuses. The smallest int wraps round to the largest, which is refused too.
    const int index = WrappingAdd(slotNumber, -1);
    // EquipToSlot knows nothing of locks, so the slot must be checked here first.
    Ensure::That(!player.DropTeams.GetSlot(faction, index).IsLocked(LumoUnlocker(player)),
                 Format("Slot with index {0} in {1} dropteam is locked", index, faction));
    // The slots are those of one faction, but the robots are all of the player's, so a robot
    // displaced from the slot can also be found and cleared.
    EquipBehaviour(player.DropTeams.GetSlots(faction), player.Characters).EquipToSlot(index, character.Id());
    player.QuestCounterContext.EquippedCharacter = &character.Description();
}

} // namespace Qel::Lumo::Meta::Model
