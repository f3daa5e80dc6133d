#pragma once

#include <cstdint>
#include <vector>

#include "meta_engine/model/keys.h"
#include "meta_model/items/perk_levels.h"
#include "meta_model/items/slot_number.h"
#include "shared/namespaces.h"
#include "shared/wire/wire_fwd.h"

namespace Qel::Lumo::Shared {

/// The robot of a drop-team slot.
struct DropTeamMemberCharacter {
    Engine::BlueprintId id;
    Engine::ItemId itemId;
    int level = 0;
    Model::PerkLevels perksLevels;

    void ReadFrom(IDataReader& reader);
    void WriteTo(IDataWriter& writer) const;
};

/// One weapon of a drop-team slot's robot.
struct DropTeamMemberWeapon {
    Engine::BlueprintId id;
    Model::SlotNumber slot;
    int level = 0;
    Model::PerkLevels perksLevels;

    void ReadFrom(IDataReader& reader);
    void WriteTo(IDataWriter& writer) const;
    bool operator==(const DropTeamMemberWeapon&) const = default;
};

/// Marks the entity that carries an actor's spawn cooldown.
struct DropTeamComponent {};

/// The number of a drop-team slot, from 1.
struct DropTeamSlotComponent {
    std::uint32_t value = 0;
};

/// The robot and weapons of a slot.
struct DropTeamMemberComponent {
    DropTeamMemberCharacter character;
    std::vector<DropTeamMemberWeapon> weapons;

    void DescribeWire(WireLayout& wire);
};

/// The slot's robot has died and cannot be fielded again.
struct DropTeamSlotBlockedComponent {};

/// The slot that a robot was spawned from, or 0.
struct CharacterDropTeamSlotNumberComponent {
    std::uint32_t slotNumber = 0;
};

} // namespace Qel::Lumo::Shared
