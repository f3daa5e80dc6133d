#pragma once

#include <vector>

#include "meta_engine/model/player.h"
#include "meta_model/config/lazy_bundle.h"
#include "meta_model/items/drop_teams/drop_teams_config.h"
#include "meta_model/items/equip_behaviour.h"

namespace Qel::Lumo::Meta::Model {

/// One slot of a player's drop team. Its state is an item of the player, made when the slot is first written.
class PlayerDropTeamSlot final : public IEquipmentSlot {
public:
    PlayerDropTeamSlot(int index, DropTeamSlotDescription description, LazyBundle backedBundle)
        : _index(index), _description(std::move(description)), _backedBundle(std::move(backedBundle)) {}

    const DropTeamSlotDescription& Description() const { return _description; }

    /// A slot that holds a robot is never locked.
    bool IsLocked(const IUnlocker& unlocker) const;
    /// Meets the requirements, paying any price. It can be done once.
    void Unlock(const IUnlocker& unlocker) const;

    int Index() const override { return _index; }
    Maybe<ItemId> TryGetEquipment() const override;
    void SetEquipmentId(const Maybe<ItemId>& equipmentId) const override;

private:
    int _index;
    DropTeamSlotDescription _description;
    LazyBundle _backedBundle;
};

/// The slots into which a player puts the robots of one faction.
struct PlayerDropTeam {
    Model::Faction Faction;
    std::vector<PlayerDropTeamSlot> Slots;
};

/// A player's drop teams, one a faction.
class PlayerDropTeams {
public:
    PlayerDropTeams(const Player& player, const DropTeamsConfig& config);

    static ItemId SlotBackedItemId(Faction faction, int slotIndex);

    const std::vector<PlayerDropTeam>& All() const { return _dropTeams; }
    const PlayerDropTeam& GetDropTeam(Faction faction) const;
    const std::vector<PlayerDropTeamSlot>& GetSlots(Faction faction) const { return GetDropTeam(faction).Slots; }
    const PlayerDropTeamSlot& GetSlot(Faction faction, int slotIndex) const;

private:
    std::vector<PlayerDropTeam> _dropTeams;
};

} // namespace Qel::Lumo::Meta::Model
