/*
 * Carries out the hangar commands: buying, renting, equipping, upgrading and destroying items, and
 * opening team slots and factions. A purchase finds its description through `OnSale`, charges
 * through `Pay`, creates the item and then places it if the command asks for that. A rental
 * creates the item first and passes it to `Lend`, which checks the subscription and the limit.
 * Functions in `Hangar` charge nothing, so any payment has to happen here. What was bought or
 * upgraded is left in `QuestCounterContext` for the quests.
 */
#include "backend/handlers/handlers.h"
#include "backend/handlers/hangar.h"
#include "meta_model/commands/hangar_commands.h"
#include "meta_model/economy/analytics_events.h"
#include "meta_model/items/equipping.h"

namespace Qel::Lumo::Backend {

using namespace Model;
using Robot = Model::Character;

namespace {

Faction OpenFactionNamed(const LumoPlayer& player, std::string_view name) {
    const Faction faction = Faction::ValueOf(name);
    Require(player.AccountProgression[faction].IsUnlocked(), "Faction {0} is locked", faction);
    return faction;
}

/// Calls `action` with the robot or the weapon of that id. A built-in weapon is part of its robot, and so not an item.
void WithItem(LumoPlayer& player, int itemId, const auto& action) {
    // Robots are searched first, so an id found among them never reaches the weapons. `action` has
    // to compile for both types, which is why callers pass generic lambdas.
    if (const auto robot = player.Characters.FindCharacter(ItemId(itemId))) {
        action(*robot);
        return;
    }
    const auto weapon = player.Weapons.TryGetWeapon(ItemId(itemId));
    Require(weapon && !weapon->Description().IsAbility(), "Item not found (item_id={0})", itemId);
    action(*weapon);
}

template <class TDescription>
const TDescription& OnSale(const LumoPlayer& player, const DescriptionsById<TDescription>& descriptions,
                           const std::string& id) {
    const auto* found = descriptions.Find(BlueprintId(id));
    // An item without prices is refused instead of being given away. Rentals pass through here
    // too, so what cannot be bought cannot be rented either.
    Require(found && !(*found)->Hidden && !(*found)->Prices.empty(), "{0} is not for sale", id);
    if (const auto& faction = (*found)->Faction) {
        // Called only for its check that the faction is open; the result is dropped. An item
        // without a faction skips this.
        OpenFactionNamed(player, faction->Name());
    }
    return **found;
}

void CountPurchase(LumoPlayer& player, const CharacterDescription& robot) {
    // Only the address is kept, so the argument must be the description held by the content and
    // not a temporary copy.
    player.QuestCounterContext.BoughtCharacter = &robot;
}

void CountPurchase(LumoPlayer& player, const WeaponDescription& weapon) {
    player.QuestCounterContext.BoughtWeapon = &weapon;
}

void Pay(LumoPlayer& player, const auto& description) {
    // Comes first, so that a failure here leaves no purchase event and no quest count behind. The
    // loop below takes no money: it only lists the prices for analytics.
    description.Requirements().Unlock(LumoUnlocker(player));
    ShopPurchaseEventBuilder event;
    for (const auto& [currency, price] : description.Prices) {
        event.Spent(price);
    }
    event.PurchasedItem(description, false).TrackTo(player.Analytics);
    CountPurchase(player, description);
}

/// Marks `item`, which has just joined `owned`, as rented.
void Lend(LumoPlayer& player, const auto& owned, const UpgradableItem& item) {
    const auto subscription = player.Subscriptions.GetActiveSubscription(player.Now);
    int limit = 0;
    // `limit` is filled in by `HasRentContent`. Without an active subscription the `&&` stops
    // early, so the bonuses are not read.
    Require(subscription && HasRentContent(subscription->Bonuses, limit), "Rent needs a subscription");
    RentableItemMixin::SetRented(item, true);
    // Counts items of the same description, so the limit holds for each kind separately. The new
    // item is already marked and counts as well, hence `<=`: with a limit of 2, one earlier rental
    // gives 2 and passes, while two earlier ones give 3 and are refused.
    const auto rentedCount = std::ranges::count_if(owned, [&item](const UpgradableItem& other) {
        return RentableItemMixin::IsRented(other) && other.Description().Id == item.Description().Id;
    });
    Require(rentedCount <= limit, "Rent limit of {0} is reached ({1})", item.Description().Id, limit);
    ShopPurchaseEventBuilder().SpentNothing().PurchasedItem(item.Description(), true).TrackTo(player.Analytics);
}

void EquipCharacter(Context& context, LumoPlayer&, const EquipCharacterCommand& command) {
    CommandUtils::EquipCharacter(context, command.CharacterId, command.SlotNumber);
}

CharacterWeaponSlot EquipmentSlot(const Robot& robot, int slotNumber) {
    const auto slot = robot.Description().FindEquipmentSlot(SlotNumber::ValueOf(slotNumber));
    Require(slot.HasValue(), "Character {0} has no weapon slot {1}", robot.Description().Id, slotNumber);
    return *slot;
}

// Weight and faction are checked here, before `CommandUtils` does the mounting. `MountIfAsked`
// comes this way too, so a weapon mounted while being bought or rented obeys the same rule.
void EquipWeapon(Context& context, LumoPlayer& player, const EquipWeaponCommand& command) {
    const Robot robot = player.Characters.GetCharacter(ItemId(command.CharacterId));
    const Weapon weapon = player.Weapons.GetWeapon(ItemId(command.WeaponId));
    Require(Hangar::Fits(weapon.Description(), robot, EquipmentSlot(robot, command.WeaponSlotNumber)),
            "Weapon {0} does not fit slot {1} of {2}", weapon.Description().Id, command.WeaponSlotNumber,
            robot.Description().Id);
    CommandUtils::EquipWeapon(context, command.CharacterId, command.WeaponId, command.WeaponSlotNumber);
}

void PlaceIfAsked(Context& context, const Robot& robot, Maybe<int> slotNumber) {
    // Without a slot number the new robot stays in the hangar.
    if (slotNumber) {
        CommandUtils::EquipCharacter(context, robot.Id().AsInt(), *slotNumber);
    }
}

void MountIfAsked(Context& context, LumoPlayer& player, const Weapon& weapon, Maybe<int> characterId,
                  Maybe<int> slotNumber) {
    // A character without a slot, or a slot without a character, does not say where the weapon
    // goes. With neither, the weapon simply stays loose.
    Require(characterId.HasValue() == slotNumber.HasValue(), "A character and a weapon slot must be given together");
    if (characterId) {
        EquipWeapon(context, player,
                    {.CharacterId = *characterId, .WeaponId = weapon.Id().AsInt(), .WeaponSlotNumber = *slotNumber});
    }
}

void BuyCharacter(Context& context, LumoPlayer& player, const BuyCharacterCommand& command) {
    const auto& description = OnSale(player, player.Config.Value->Characters, command.CharacterDescriptionId);
    // Paid before anything is created, so a failed payment ends the command without a robot.
    Pay(player, description);
    PlaceIfAsked(context, Hangar::AddRobot(player, description.Id), command.SlotNumber);
}

void BuyWeapon(Context& context, LumoPlayer& player, const BuyWeaponCommand& command) {
    const auto& description = OnSale(player, player.Config.Value->Weapons, command.WeaponDescriptionId);
    Pay(player, description);
    MountIfAsked(context, player, player.Weapons.CreateNewWeapon(description.Id), command.CharacterId,
                 command.WeaponSlotNumber);
}

void RentCharacter(Context& context, LumoPlayer& player, const RentCharacterCommand& command) {
    const Robot robot =
        Hangar::AddRobot(player, OnSale(player, player.Config.Value->Characters, command.DescriptionId).Id);
    // `Lend` counts the robot among those owned, so it must already exist. Placing comes last,
    // after the limit has been checked.
    Lend(player, player.Characters, robot);
    PlaceIfAsked(context, robot, command.SlotNumber);
}

void RentWeapon(Context& context, LumoPlayer& player, const RentWeaponCommand& command) {
    const Weapon weapon =
        player.Weapons.CreateNewWeapon(OnSale(player, player.Config.Value->Weapons, command.DescriptionId).Id);
    Lend(player, player.Weapons, weapon);
    MountIfAsked(context, player, weapon, command.CharacterId, command.WeaponSlotNumber);
}

void BuyRentedItem(Context&, LumoPlayer& player, const BuyRentedItemCommand& command) {
    // `OnSale` is not asked, so an item that has been hidden since it was rented can still be
    // bought. The item itself stays the same and keeps its level and place; only the rented mark
    // goes.
    WithItem(player, command.ItemId, [&](const auto& item) {
        Require(RentableItemMixin::IsRented(item), "Item is not rented (item_id={0})", command.ItemId);
        Pay(player, item.Description());
        RentableItemMixin::SetRented(item, false);
    });
}

void UnEquipCharacter(Context&, LumoPlayer& player, const UnEquipCharacterCommand& command) {
    EquipExtensions::UnEquip(player, player.Characters.GetCharacter(ItemId(command.CharacterId)));
}

void UnEquipWeapon(Context&, LumoPlayer& player, const UnEquipWeaponCommand& command) {
    const Robot robot = player.Characters.GetCharacter(ItemId(command.CharacterId));
    // Going through `EquipmentSlot` refuses a slot that the robot does not have before anything is
    // taken off.
    robot.UnEquipWeapon(EquipmentSlot(robot, command.WeaponSlot).Number, player.Weapons);
}

void DestroyItem(Context&, LumoPlayer& player, const DestroyItemCommand& command) {
    // The type of `item` picks the overload of `Destroy`. `WithItem` refuses built-in weapons, so
    // a robot cannot lose one of them this way.
    WithItem(player, command.ItemId, [&](const auto& item) { Hangar::Destroy(player, item); });
}

void UpgradeItem(Context&, LumoPlayer& player, const UpgradeItemCommandV1& command) {
    WithItem(player, command.ItemId, [&]<class TItem>(const TItem& item) {
        item.UpgradableTrait().UpgradeToNextLevel(command.Branch, player.Wallet, player.Analytics);
        if constexpr (std::same_as<TItem, Robot>) {
            // Must follow the upgrade, because it compares the weapons with the robot's new level.
            // The player pays for the robot's level only.
            Hangar::MatchAbilityWeapons(player, item);
            player.QuestCounterContext.UpgradedCharacter = &item.Description();
        } else {
            player.QuestCounterContext.UpgradedWeapon = &item.Description();
        }
    });
}

void UnlockDropTeamSlot(Context&, LumoPlayer& player, const UnlockDropTeamSlotCommand& command) {
    const auto& slot = player.DropTeams.GetSlot(OpenFactionNamed(player, command.Faction), command.SlotIndex);
    const LumoUnlocker unlocker(player);
    // Refused before `Unlock`, so an open slot is never unlocked a second time.
    Require(slot.IsLocked(unlocker), "Slot already unlocked");
    slot.Unlock(unlocker);
}

void ReleaseDropTeamSlot(Context&, LumoPlayer& player, const ReleaseDropTeamSlotCommand& command) {
    EquipBehaviour(player.DropTeams.GetSlots(Faction::ValueOf(command.Faction)), player.Characters)
        .ReleaseSlot(command.SlotIndex);
}

void RebuildHangar(Context&, LumoPlayer& player, const RebuildHangarCommand&) {
    Hangar::Rebuild(player);
}

void ChangeCurrentFaction(Context&, LumoPlayer& player, const ChangeCurrentFactionCommand& command) {
    player.SetCurrentFaction(OpenFactionNamed(player, command.FactionName));
}

void UnlockFaction(Context& context, LumoPlayer& player, const UnlockFactionCommand& command) {
    const Faction faction = Faction::ValueOf(command.faction);
    // Checked before the withdrawal, or a token would be spent on a faction that is already open.
    // The withdrawal in turn precedes the opening, so if it throws, the faction stays locked.
    Require(!player.AccountProgression[faction].IsUnlocked(), "Faction {0} is already unlocked", faction);
    player.Wallet.Withdraw(AuxiliaryCurrencies::FactionUnlockToken, 1, CurrencyMoveReason::UnlockFaction(faction));
    Hangar::OpenFaction(context, player, faction);
}

} // namespace

// `Add` deduces the command type from a handler's last parameter. A handler defined above takes no
// commands until it is listed here.
void AddHangarHandlers(Handlers& handlers) {
    handlers.Add(BuyCharacter);
    handlers.Add(BuyWeapon);
    handlers.Add(RentCharacter);
    handlers.Add(RentWeapon);
    handlers.Add(BuyRentedItem);
    handlers.Add(EquipCharacter);
    handlers.Add(UnEquipCharacter);
    handlers.Add(EquipWeapon);
    handlers.Add(UnEquipWeapon);
    handlers.Add(DestroyItem);
    handlers.Add(UpgradeItem);
    handlers.Add(UnlockDropTeamSlot);
    handlers.Add(ReleaseDropTeamSlot);
    handlers.Add(RebuildHangar);
    handlers.Add(ChangeCurrentFaction);
    handlers.Add(UnlockFaction);
}

} // namespace Qel::Lumo::Backend
