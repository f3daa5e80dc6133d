/*
 * Finds the gaps in a faction's drop team: an unlocked slot with no character, or an empty weapon
 * slot on a character already placed. The character search first asks whether some free character
 * could fill a slot; the weapon search goes by the slots alone and asks nothing about spare
 * weapons. Both walk the slots in the order the player's model gives them and stop at the first
 * match. Their output parameters are filled only when the result is true.
 */
#include "client/lobby/flow/non_assigned_slot_utils.h"

#include <algorithm>

#include "client/meta/player_queries.h"
#include "meta_model/economy/lumo_player.h"

namespace Qel::Lumo::Client {

bool NonAssignedSlotUtils::HasAvailableForEquipCharacters(const IPlayerManagerHighLevel& playerManager,
                                                          const std::vector<Model::Character>& characters,
                                                          bool doNotCheckSubscriptions) {
    if (doNotCheckSubscriptions) {
        return std::ranges::any_of(characters,
                                   [](const Model::Character& character) { return !character.IsEquipped(); });
    }
    // Asked once, as the answer is the same for all the characters. With one unequipped character
    // that is rented and no subscription the result is false; the branch above would give true for
    // the same list.
    const bool hasSubscription = PlayerManagerExtensions::HasActiveSubscription(playerManager);
    return std::ranges::any_of(characters, [hasSubscription](const Model::Character& character) {
        return !character.IsEquipped() && (hasSubscription || !Model::RentableItemMixin::IsRented(character));
    });
}

bool NonAssignedSlotUtils::HasAvailableForEquipCharacters(const IPlayerManagerHighLevel& playerManager,
                                                          Model::Faction faction, bool doNotCheckSubscriptions) {
    return HasAvailableForEquipCharacters(
        playerManager, playerManager.PlayerState().Characters.GetCharactersOf(faction), doNotCheckSubscriptions);
}

bool NonAssignedSlotUtils::TryGetNonAssignedDropTeamSlot(const IPlayerManagerHighLevel& playerManager,
                                                         Model::Faction faction,
                                                         Maybe<Model::SlotNumber>& characterSlot) {
    // Cleared before the first return, so a false result never leaves the caller's old value in
    // place.
    characterSlot = {};
    // The subscription rule stays on here: if the only free characters are rented and there is no
    // subscription, an empty slot is not reported.
    if (!HasAvailableForEquipCharacters(playerManager, faction, false)) {
        return false;
    }
    const Model::LumoPlayer& player = playerManager.PlayerState();
    // Only asked, never unlocked.
    const Model::LumoUnlocker unlocker(const_cast<Model::LumoPlayer&>(player));
    for (const Model::PlayerDropTeamSlot& slot : player.DropTeams.GetSlots(faction)) {
        if (!slot.IsLocked(unlocker) && !slot.TryGetEquipment()) {
            characterSlot = Model::SlotNumber::FromIndex(slot.Index());
            return true;
        }
    }
    return false;
}

bool NonAssignedSlotUtils::TryGetNonAssignedWeaponCharacterSlot(const Model::LumoPlayer& player, Model::Faction faction,
                                                                Maybe<Model::SlotNumber>& characterSlot,
                                                                Maybe<Model::SlotNumber>& weaponSlot) {
    characterSlot = {};
    weaponSlot = {};
    const Model::LumoUnlocker unlocker(const_cast<Model::LumoPlayer&>(player));
    for (const Model::PlayerDropTeamSlot& slot : player.DropTeams.GetSlots(faction)) {
        const Maybe<Engine::ItemId> characterId = slot.TryGetEquipment();
        // Skipping slots without a character also guards the dereference of `characterId` below.
        if (slot.IsLocked(unlocker) || !characterId) {
            continue;
        }
        const Model::Character character = player.Characters.GetCharacter(*characterId);
        for (const Model::CharacterWeaponSlot& weapon : character.Description().WeaponSlotsForEquipment) {
            if (!character.TryGetWeaponBySlot(weapon.Number)) {
                characterSlot = Model::SlotNumber::FromIndex(slot.Index());
                weaponSlot = weapon.Number;
                return true;
            }
        }
    }
    return false;
}

} // namespace Qel::Lumo::Client
