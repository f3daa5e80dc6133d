#pragma once

#include <vector>

#include "base/maybe.h"
#include "meta_model/items/character.h"
#include "meta_model/items/faction.h"
#include "meta_model/items/slot_number.h"

namespace Qel::Lumo::Meta::Model {
class LumoPlayer;
}

namespace Qel::Lumo::Client {

class IPlayerManagerHighLevel;

/// The empty character and weapon slots of a faction's drop team.
namespace NonAssignedSlotUtils {
/// Whether one of the robots is in no slot; unless told not to, a rented one counts only with a subscription.
bool HasAvailableForEquipCharacters(const IPlayerManagerHighLevel& playerManager,
                                    const std::vector<Model::Character>& characters, bool doNotCheckSubscriptions);
bool HasAvailableForEquipCharacters(const IPlayerManagerHighLevel& playerManager, Model::Faction faction,
                                    bool doNotCheckSubscriptions);
/// The first unlocked slot without a robot, when a robot could fill it.
bool TryGetNonAssignedDropTeamSlot(const IPlayerManagerHighLevel& playerManager, Model::Faction faction,
                                   Maybe<Model::SlotNumber>& characterSlot);
/// The first empty weapon slot of a robot in the drop team, and its drop-team slot.
bool TryGetNonAssignedWeaponCharacterSlot(const Model::LumoPlayer& player, Model::Faction faction,
                                          Maybe<Model::SlotNumber>& characterSlot,
                                          Maybe<Model::SlotNumber>& weaponSlot);
} // namespace NonAssignedSlotUtils

} // namespace Qel::Lumo::Client
