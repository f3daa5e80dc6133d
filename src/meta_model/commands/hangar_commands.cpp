/*
 * Turns typed model objects into the plain numbers and strings that the hangar commands carry.
 * Blueprint ids become text, while item ids and slot numbers become ints. The braced lists start
 * with an empty initialiser for the ICommand base and then fill the members by position, so
 * reordering members in the header means reordering the values here.
 */
#include "meta_model/commands/hangar_commands.h"

#include "meta_model/items/drop_teams/player_drop_teams.h"
#include "meta_model/items/owned_items.h"

namespace Qel::Lumo::Meta::Model {

BuyCharacterCommand BuyCharacterCommand::Create(const BlueprintId& descriptionId, Maybe<Model::SlotNumber> slot) {
    // Map converts the slot if there is one and otherwise keeps the Maybe empty.
    return {{}, descriptionId.Value(), slot.Map(&Model::SlotNumber::Number)};
}

BuyWeaponCommand BuyWeaponCommand::Create(const BlueprintId& descriptionId) {
    // The robot and slot members are left out of the list and stay empty, so the weapon is bought
    // without being mounted.
    return {{}, descriptionId.Value()};
}

BuyWeaponCommand BuyWeaponCommand::Create(const BlueprintId& descriptionId, const ItemId& characterId,
                                          SlotNumber slot) {
    return {{}, descriptionId.Value(), characterId.AsInt(), slot.Number()};
}

RentCharacterCommand RentCharacterCommand::Create(const BlueprintId& descriptionId, Maybe<Model::SlotNumber> slot) {
    // The slot comes before the blueprint here, the reverse of BuyCharacterCommand, because
    // RentCharacterCommand declares its members in that order.
    return {{}, slot.Map(&Model::SlotNumber::Number), descriptionId.Value()};
}

RentWeaponCommand RentWeaponCommand::Create(const BlueprintId& descriptionId) {
    return {{}, descriptionId.Value()};
}

RentWeaponCommand RentWeaponCommand::Create(const BlueprintId& descriptionId, const ItemId& characterId,
                                            SlotNumber slot) {
    return {{}, descriptionId.Value(), characterId.AsInt(), slot.Number()};
}

BuyRentedItemCommand BuyRentedItemCommand::Create(const UpgradableItem& item) {
    return {{}, item.Id().AsInt()};
}

EquipCharacterCommand EquipCharacterCommand::Create(const ItemId& characterId, Model::SlotNumber slot) {
    return {{}, characterId.AsInt(), slot.Number()};
}

EquipCharacterCommand EquipCharacterCommand::Create(const ItemId& characterId, const PlayerDropTeamSlot& slot) {
    // A drop team slot knows its index, which counts from 0, while the command wants a number,
    // which counts from 1: index 2 is sent as 3.
    return {{}, characterId.AsInt(), Model::SlotNumber::FromIndex(slot.Index()).Number()};
}

EquipWeaponCommand EquipWeaponCommand::Create(const ItemId& characterId, const ItemId& weaponId, SlotNumber slot) {
    return {{}, characterId.AsInt(), weaponId.AsInt(), slot.Number()};
}

UnEquipWeaponCommand UnEquipWeaponCommand::Create(const ItemId& characterId, SlotNumber slot) {
    return {{}, characterId.AsInt(), slot.Number()};
}

DestroyItemCommand DestroyItemCommand::Create(const UpgradableItem& item) {
    return {{}, item.Id().AsInt()};
}

UpgradeItemCommandV1 UpgradeItemCommandV1::Create(const UpgradableItem& item, Maybe<int> branch) {
    // The branch is passed on as it came, empty when the caller chose none.
    return {{}, item.Id().AsInt(), branch};
}

UnlockFactionCommand UnlockFactionCommand::Create(Faction faction) {
    return {{}, faction.Name()};
}

} // namespace Qel::Lumo::Meta::Model
