/*
 * Defines the requests that change what a player owns and where it is fitted. The Create functions
 * accept typed ids, slots and items and reduce them to ints and strings, so the members stay
 * simple; Describe then passes those members on under fixed text keys. Purchases and rentals start
 * from a blueprint id, whereas the commands for things already owned use the item's number.
 * Optional parts are Maybe values, empty unless the sender supplies them.
 */
#pragma once

#include "base/maybe.h"
#include "meta_engine/server/commands.h"
#include "meta_model/items/faction.h"
#include "meta_model/items/slot_number.h"
#include "meta_model/namespaces.h"

// Buying, renting, equipping and upgrading. Items go by their numbers; a slot number counts from 1, an index from 0.

namespace Qel::Lumo::Meta::Model {

// Forward declarations are enough here, since both types appear just as reference parameters; the
// code that calls their methods needs the full definitions.
class PlayerDropTeamSlot;
class UpgradableItem;

/// With a slot number, also puts the robot there.
struct BuyCharacterCommand : ICommand {
    static constexpr std::string_view FullName = "Qel.Lumo.Meta.Model.Commands.BuyCharacterCommand";

    std::string CharacterDescriptionId;
    // Inside the struct this member hides the type SlotNumber, so the signature of Create has to
    // say Model::SlotNumber.
    Maybe<int> SlotNumber;

    static BuyCharacterCommand Create(const BlueprintId& descriptionId, Maybe<Model::SlotNumber> slot = {});
    void Describe(Fields& fields) {
        fields("CharacterDescriptionId", CharacterDescriptionId);
        fields("SlotNumber", SlotNumber);
    }
};

/// With a robot and a slot number, also mounts the weapon there.
struct BuyWeaponCommand : ICommand {
    static constexpr std::string_view FullName = "Qel.Lumo.Meta.Model.Commands.BuyWeaponCommand";

    std::string WeaponDescriptionId;
    // This and WeaponSlotNumber belong together: one Create overload fills both and the other
    // leaves both empty. Code that fills the members by hand should keep to the same pairing, as a
    // slot means nothing without its robot.
    Maybe<int> CharacterId;
    Maybe<int> WeaponSlotNumber;

    static BuyWeaponCommand Create(const BlueprintId& descriptionId);
    static BuyWeaponCommand Create(const BlueprintId& descriptionId, const ItemId& characterId, SlotNumber slot);
    void Describe(Fields& fields) {
        fields("WeaponDescriptionId", WeaponDescriptionId);
        fields("CharacterId", CharacterId);
        fields("WeaponSlotNumber", WeaponSlotNumber);
    }
};

// Holds the same kind of data as BuyCharacterCommand, but with the slot declared first and the
// blueprint under the key "DescriptionId". Create fills the members by position, so it depends on
// this order.
struct RentCharacterCommand : ICommand {
    static constexpr std::string_view FullName = "Qel.Lumo.Meta.Model.Commands.RentCharacterCommand";

    Maybe<int> SlotNumber;
    std::string DescriptionId;

    static RentCharacterCommand Create(const BlueprintId& descriptionId, Maybe<Model::SlotNumber> slot = {});
    void Describe(Fields& fields) {
        fields("SlotNumber", SlotNumber);
        fields("DescriptionId", DescriptionId);
    }
};

// The rental counterpart of BuyWeaponCommand: the robot and the slot are again given together or
// not at all. The blueprint's key is "DescriptionId", not "WeaponDescriptionId".
struct RentWeaponCommand : ICommand {
    static constexpr std::string_view FullName = "Qel.Lumo.Meta.Model.Commands.RentWeaponCommand";

    std::string DescriptionId;
    Maybe<int> CharacterId;
    Maybe<int> WeaponSlotNumber;

    static RentWeaponCommand Create(const BlueprintId& descriptionId);
    static RentWeaponCommand Create(const BlueprintId& descriptionId, const ItemId& characterId, SlotNumber slot);
    void Describe(Fields& fields) {
        fields("DescriptionId", DescriptionId);
        fields("CharacterId", CharacterId);
        fields("WeaponSlotNumber", WeaponSlotNumber);
    }
};

// Refers to one particular item by its number, not to a blueprint, because the rented item already
// exists.
struct BuyRentedItemCommand : ICommand {
    static constexpr std::string_view FullName = "Qel.Lumo.Meta.Model.Commands.BuyRentedItemCommand";

    int ItemId = 0;

    static BuyRentedItemCommand Create(const UpgradableItem& item);
    void Describe(Fields& fields) { fields("ItemId", ItemId); }
};

struct EquipCharacterCommand : ICommand {
    static constexpr std::string_view FullName = "Qel.Lumo.Meta.Model.Commands.EquipCharacterCommand";

    int CharacterId = 0;
    // Required here, unlike the optional slot of BuyCharacterCommand. Slot numbers count from 1,
    // so the default 0 is no slot and has to be replaced.
    int SlotNumber = 0;

    static EquipCharacterCommand Create(const ItemId& characterId, Model::SlotNumber slot);
    // Accepts the slot object itself and converts its index to a number, so callers need not add 1
    // themselves: the slot at index 0 is sent as 1.
    static EquipCharacterCommand Create(const ItemId& characterId, const PlayerDropTeamSlot& slot);
    void Describe(Fields& fields) {
        fields("CharacterId", CharacterId);
        fields("SlotNumber", SlotNumber);
    }
};

// Names just the robot; the slot that it leaves is not part of the command.
struct UnEquipCharacterCommand : ICommand {
    static constexpr std::string_view FullName = "Qel.Lumo.Meta.Model.Commands.UnEquipCharacterCommand";

    int CharacterId = 0;

    void Describe(Fields& fields) { fields("CharacterId", CharacterId); }
};

struct EquipWeaponCommand : ICommand {
    static constexpr std::string_view FullName = "Qel.Lumo.Meta.Model.Commands.EquipWeaponCommand";

    int CharacterId = 0;
    int WeaponId = 0;
    // Counts from 1 among the slots of the robot in CharacterId; it is not a slot of the drop
    // team.
    int WeaponSlotNumber = 0;

    static EquipWeaponCommand Create(const ItemId& characterId, const ItemId& weaponId, SlotNumber slot);
    void Describe(Fields& fields) {
        fields("CharacterId", CharacterId);
        fields("WeaponId", WeaponId);
        fields("WeaponSlotNumber", WeaponSlotNumber);
    }
};

// Carries no weapon number: the robot and the slot together tell which weapon comes off.
struct UnEquipWeaponCommand : ICommand {
    static constexpr std::string_view FullName = "Qel.Lumo.Meta.Model.Commands.UnEquipWeaponCommand";

    int CharacterId = 0;
    // Holds a slot number, counting from 1, although both the member and its key leave out the
    // word "Number" that EquipWeaponCommand has.
    int WeaponSlot = 0;

    static UnEquipWeaponCommand Create(const ItemId& characterId, SlotNumber slot);
    void Describe(Fields& fields) {
        fields("CharacterId", CharacterId);
        fields("WeaponSlot", WeaponSlot);
    }
};

struct DestroyItemCommand : ICommand {
    static constexpr std::string_view FullName = "Qel.Lumo.Meta.Model.Commands.DestroyItemCommand";

    int ItemId = 0;

    static DestroyItemCommand Create(const UpgradableItem& item);
    void Describe(Fields& fields) { fields("ItemId", ItemId); }
};

struct UnlockDropTeamSlotCommand : ICommand {
    static constexpr std::string_view FullName = "Qel.Lumo.Meta.Model.Commands.UnlockDropTeamSlotCommand";

    std::string Faction;
    // An index that counts from 0, unlike the number in EquipCharacterCommand: the third slot is 2
    // here and 3 there.
    int SlotIndex = 0;

    void Describe(Fields& fields) {
        fields("Faction", Faction);
        fields("SlotIndex", SlotIndex);
    }
};

// Has the same two members as UnlockDropTeamSlotCommand, so FullName is what tells the two
// requests apart.
struct ReleaseDropTeamSlotCommand : ICommand {
    static constexpr std::string_view FullName = "Qel.Lumo.Meta.Model.Commands.ReleaseDropTeamSlotCommand";

    std::string Faction;
    // Counts from 0 as well; do not pass a slot number without taking 1 off.
    int SlotIndex = 0;

    void Describe(Fields& fields) {
        fields("Faction", Faction);
        fields("SlotIndex", SlotIndex);
    }
};

/// Gives back everything rented, and fills the gaps that this leaves.
struct RebuildHangarCommand : ICommand {
    static constexpr std::string_view FullName = "Qel.Lumo.Meta.Model.Commands.RebuildHangarCommand";
};

struct UpgradeItemCommandV1 : ICommand {
    static constexpr std::string_view FullName = "Qel.Lumo.Meta.Model.Commands.UpgradeItemCommandV1";

    int ItemId = 0;
    // Empty when the upgrade comes without a choice of branch. A plain int could not tell that
    // from branch 0.
    Maybe<int> Branch;

    static UpgradeItemCommandV1 Create(const UpgradableItem& item, Maybe<int> branch = {});
    void Describe(Fields& fields) {
        fields("ItemId", ItemId);
        fields("Branch", Branch);
    }
};

struct ChangeCurrentFactionCommand : ICommand {
    static constexpr std::string_view FullName = "Qel.Lumo.Meta.Model.Commands.ChangeCurrentFactionCommand";

    // The faction's name as text, which the sender fills in directly, as there is no Create here
    // to take a Faction.
    std::string FactionName;

    void Describe(Fields& fields) { fields("FactionName", FactionName); }
};

struct UnlockFactionCommand : ICommand {
    static constexpr std::string_view FullName = "Qel.Lumo.Meta.Model.Commands.UnlockFactionCommand";

    // Lower case in both the member and its key, unlike the "Faction" of the drop team commands.
    // The spelling also keeps the type Faction visible in the struct, so Create can name it
    // without Model::.
    std::string faction;

    static UnlockFactionCommand Create(Faction faction);
    void Describe(Fields& fields) { fields("faction", faction); }
};

} // namespace Qel::Lumo::Meta::Model
