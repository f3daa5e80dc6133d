#pragma once

#include <vector>

#include "meta_model/config/deferred_validation.h"
#include "meta_model/economy/requirements.h"
#include "meta_model/items/faction.h"
#include "meta_model/items/slot_number.h"

namespace Qel::Lumo::Meta::Model {

/// The armed robot that a new player finds in a slot.
struct PlayerInitialDropTeamMember {
    Maybe<BlueprintId> FindWeaponAtSlot(SlotNumber slotNumber) const;

    /// By weapon slot index.
    std::vector<Maybe<BlueprintId>> Weapons;
    BlueprintId CharacterId;
};

/// One slot of a faction's drop team. It has a robot or requirements, never both.
struct DropTeamSlotDescription final : IUnlockDescription {
    DropTeamSlotDescription(Model::Requirements requirements, Maybe<PlayerInitialDropTeamMember> predefinedCharacter)
        : PredefinedCharacter(std::move(predefinedCharacter)), _requirements(std::move(requirements)) {}

    const Model::Requirements& Requirements() const override { return _requirements; }

    Maybe<PlayerInitialDropTeamMember> PredefinedCharacter;

private:
    Model::Requirements _requirements;
};

/// The slots of each faction's drop team, by index. The first always has a robot.
struct DropTeamsConfig {
    OrderedMap<Faction, std::vector<DropTeamSlotDescription>> FactionSlots;
};

namespace DropTeamsConfigFromRaw {
/// Reads each faction's table "<faction>_dropteam", one row a slot.
Parsed<DropTeamsConfig> Parse(const GameConfig& rawGameConfig, DeferredValidation& deferredValidation);
} // namespace DropTeamsConfigFromRaw

namespace DropTeamsConfigToIntermediate {
Blueprints Transform(const DropTeamsConfig& dropTeamsConfig);
}

namespace DropTeamsConfigFromIntermediate {
DropTeamsConfig Transform(const GameConfig& intermediateConfig);
}

} // namespace Qel::Lumo::Meta::Model
