/*
 * Gives a player one drop team for each configured faction and keeps the state of its slots. The
 * constructor pairs each slot description with a lazy bundle, whose item id is derived from the
 * faction and the slot's position. That bundle holds at most two values of this code: an unlocked
 * mark and the id of the robot in the slot. Lookups throw when the faction or index is not
 * configured.
 */
#include "meta_model/items/drop_teams/player_drop_teams.h"

#include <algorithm>

#include "meta_model/config/bundle_companion.h"

namespace Qel::Lumo::Meta::Model {
namespace {

const BundleKey UnlockedKey{"unlocked"};
const BundleKey CharacterKey{"character"};

} // namespace

// Either stored key settles the answer before the requirements are asked, so a slot once unlocked
// stays open even if its requirements are no longer met.
bool PlayerDropTeamSlot::IsLocked(const IUnlocker& unlocker) const {
    return !_backedBundle.Contains(UnlockedKey) && !_backedBundle.Contains(CharacterKey) &&
           _description.Requirements().IsLocked(unlocker);
}

void PlayerDropTeamSlot::Unlock(const IUnlocker& unlocker) const {
    // This check stands before the requirements so that a price is not paid a second time.
    Ensure::That(!_backedBundle.Contains(UnlockedKey), "Slot already unlocked");
    _description.Requirements().Unlock(unlocker);
    // The mark is set last: if the requirements throw, the slot stays as it was.
    _backedBundle.Set(UnlockedKey, true);
}

Maybe<ItemId> PlayerDropTeamSlot::TryGetEquipment() const {
    return _backedBundle.TryGetAsItemId(CharacterKey);
}

// An empty id removes the key rather than storing a blank, because IsLocked only asks whether the
// key is there.
void PlayerDropTeamSlot::SetEquipmentId(const Maybe<ItemId>& equipmentId) const {
    BundleCompanion::SetOrRemove(_backedBundle, CharacterKey, equipmentId);
}

PlayerDropTeams::PlayerDropTeams(const Player& player, const DropTeamsConfig& config) {
    for (const auto& [faction, descriptions] : config.FactionSlots) {
        PlayerDropTeam team{faction, {}};
        for (int index = 0; index < std::ssize(descriptions); ++index) {
            // The position in the configuration becomes part of the item id, so reordering a
            // faction's slots would attach stored state to other descriptions.
            team.Slots.emplace_back(index, descriptions[index],
                                    LazyBundle(player.Items(), SlotBackedItemId(faction, index)));
        }
        _dropTeams.push_back(std::move(team));
    }
}

// Players' saved slots are found by this text, so its format has to stay stable. The first slot of
// a faction ends in "_slot_0".
ItemId PlayerDropTeams::SlotBackedItemId(Faction faction, int slotIndex) {
    return ItemId::ValueOf(Format("{0}_dropteam_slot_{1}", faction, slotIndex));
}

const PlayerDropTeam& PlayerDropTeams::GetDropTeam(Faction faction) const {
    const auto found = std::ranges::find(_dropTeams, faction, &PlayerDropTeam::Faction);
    if (found == _dropTeams.end()) {
        throw InvalidOperationException(Format("Dropteam for faction '{0}' not found", faction));
    }
    return *found;
}

const PlayerDropTeamSlot& PlayerDropTeams::GetSlot(Faction faction, int slotIndex) const {
    const auto& slots = GetSlots(faction);
    if (slotIndex < 0 || slotIndex >= std::ssize(slots)) {
        throw InvalidOperationException(Format("Slot with index {0} not exist in {1} dropteam", slotIndex, faction));
    }
    return slots[slotIndex];
}

} // namespace Qel::Lumo::Meta::Model
