/*
 * Creates, places, arms, levels and removes a player's robots and weapons. `OpenFaction` builds a
 * starting team from the predefined members of the team slots, while `Rebuild` clears out rented
 * items, refills the places they left and lets `MakePlayable` repair each unlocked faction. A
 * robot carries two kinds of weapon: built-in ones, which are created, levelled and removed along
 * with it, and equipment, which moves between robots and the hangar. A robot is in the team while
 * `IsEquipped()` holds.
 */
#include "backend/handlers/hangar.h"

#include "backend/handlers/handlers.h"
#include "meta_model/items/equipping.h"

namespace Qel::Lumo::Backend {

using namespace Model;
using Robot = Model::Character;

namespace {

std::vector<Robot> TeamOf(const LumoPlayer& player, Faction faction) {
    auto team = player.Characters.GetCharactersOf(faction);
    std::erase_if(team, [](const Robot& robot) { return !robot.IsEquipped(); });
    return team;
}

/// Puts the first robot that has no slot into one.
void FillFromHangar(LumoPlayer& player, Faction faction, int slotIndex) {
    for (const Robot& robot : player.Characters.GetCharactersOf(faction)) {
        if (!robot.IsEquipped()) {
            Hangar::PutInTeam(player, robot, slotIndex);
            return;
        }
    }
}

/// Fills the empty slots with weapons that nothing in the team carries.
void ArmFromHangar(LumoPlayer& player, const Robot& robot) {
    for (const CharacterWeaponSlot& slot : robot.Description().WeaponSlotsForEquipment) {
        // Takes the first fitting weapon that is loose or held by a robot outside the team. The
        // search runs anew for each slot, so a weapon mounted a moment ago now has a holder in the
        // team and is passed over.
        const auto spare = std::ranges::find_if(player.Weapons, [&](const Weapon& weapon) {
            return Hangar::Fits(weapon.Description(), robot, slot) &&
                   !(weapon.IsEquipped() && player.Characters.GetCharacter(*weapon.HolderId()).IsEquipped());
        });
        if (spare != player.Weapons.end() && !robot.TryGetWeaponBySlot(slot.Number)) {
            // The spare may still hang on a robot in the hangar, so it is taken off there first.
            EquipExtensions::UnEquip(player, *spare);
            robot.EquipWeapon(slot.Number, *spare, player.Weapons);
        }
    }
}

// A robot is created only when the faction has none at all, and its kind is the predefined
// character of slot 0, which the content must therefore define. Slot 0 is filled only when the
// whole team is empty, so nobody is pushed out of it.
void MakePlayable(LumoPlayer& player, Faction faction) {
    if (TeamOf(player, faction).empty()) {
        if (player.Characters.GetCharactersOf(faction).empty()) {
            Hangar::AddRobot(player,
                             player.DropTeams.GetSlot(faction, 0).Description().PredefinedCharacter->CharacterId);
        }
        FillFromHangar(player, faction, 0);
    }
    // Read again, because a robot placed just above is not in the earlier list.
    const auto team = TeamOf(player, faction);
    for (const Robot& robot : team) {
        ArmFromHangar(player, robot);
    }
    // Weapons are given away only to a team that has none, or the command would be a way to make them.
    if (std::ranges::all_of(team, [](const Robot& robot) { return robot.GetEquippedWeapons().empty(); })) {
        // Only the first robot gets default weapons. `front()` relies on the steps above having
        // left somebody in the team, since `all_of` holds for an empty list too.
        for (const CharacterWeaponSlot& slot : team.front().Description().WeaponSlotsForEquipment) {
            team.front().EquipWeapon(slot.Number, player.Weapons.CreateNewWeapon(slot.DefaultWeaponId), player.Weapons);
        }
    }
}

} // namespace

Robot Hangar::AddRobot(LumoPlayer& player, const BlueprintId& descriptionId) {
    const Robot robot = player.Characters.CreateNewCharacter(descriptionId);
    for (const CharacterWeaponSlot& slot : robot.Description().WeaponSlotsForAbilities) {
        robot.EquipWeapon(slot.Number, player.Weapons.CreateNewWeapon(slot.DefaultWeaponId), player.Weapons);
    }
    return robot;
}

void Hangar::PutInTeam(LumoPlayer& player, const Robot& robot, int slotIndex) {
    EquipBehaviour(player.DropTeams.GetSlots(*robot.Faction()), player.Characters).EquipToSlot(slotIndex, robot.Id());
}

void Hangar::OpenFaction(Context& context, LumoPlayer& player, Faction faction) {
    player.AccountProgression[faction].Unlock(context.Temp);
    for (const PlayerDropTeamSlot& teamSlot : player.DropTeams.GetSlots(faction)) {
        if (const auto& member = teamSlot.Description().PredefinedCharacter) {
            const Robot robot = AddRobot(player, member->CharacterId);
            for (const CharacterWeaponSlot& slot : robot.Description().WeaponSlotsForEquipment) {
                // The member's own choice wins slot by slot: if it names a weapon for slot 1 only,
                // slot 2 gets its default.
                const BlueprintId weaponId = member->FindWeaponAtSlot(slot.Number).GetOrElse(slot.DefaultWeaponId);
                robot.EquipWeapon(slot.Number, player.Weapons.CreateNewWeapon(weaponId), player.Weapons);
            }
            PutInTeam(player, robot, teamSlot.Index());
        }
    }
}

// The robot leaves its slot and drops its equipment before it is removed, so that equipment
// survives. Built-in weapons are removed with it, or they would stay behind without a robot.
void Hangar::Destroy(LumoPlayer& player, const Robot& robot) {
    EquipExtensions::UnEquip(player, robot);
    EquipExtensions::Undress(player, robot);
    for (const CharacterWeaponRef& builtIn : robot.GetAbilityWeapons()) {
        player.Weapons.Remove(player.Weapons.GetWeapon(builtIn.WeaponId));
    }
    player.Characters.Remove(robot);
}

void Hangar::Destroy(LumoPlayer& player, const Weapon& weapon) {
    EquipExtensions::UnEquip(player, weapon);
    player.Weapons.Remove(weapon);
}

bool Hangar::Fits(const WeaponDescription& weapon, const Robot& robot, const CharacterWeaponSlot& slot) {
    // A weapon without a faction fits robots of any faction, as long as the weight matches.
    return weapon.Weight == slot.Weight && (!weapon.Faction || weapon.Faction == robot.Faction());
}

void Hangar::RaiseLevel(const UpgradableTrait& item, int branch) {
    const auto* next = item.FindNextLevelEntry();
    Require(next != nullptr, "Max level already reached");
    const auto branches = std::ssize(item.Description().PerksProgressions);
    const bool offersChoice = next->Kind == UpgradeKind::Perk && branches > 0;
    // Branches count from 1: with two perk progressions 1 and 2 pass, while 0 and 3 are refused.
    // Where there is no choice, any `branch` is accepted and ignored.
    Require(!offersChoice || (branch >= 1 && branch <= branches), "Selected branch is not in range");
    item.GetUpgradesHistory().Set(next->Level, offersChoice ? branch : UpgradableItemDefinitions::BranchNotSelected);
}

void Hangar::MatchAbilityWeapons(LumoPlayer& player, const Robot& robot) {
    for (const CharacterWeaponRef& builtIn : robot.GetAbilityWeapons()) {
        const Weapon weapon = player.Weapons.GetWeapon(builtIn.WeaponId);
        // A weapon at level 3 in a robot at level 5 is raised twice. The check for the maximum
        // ends the loop before `RaiseLevel` would refuse.
        while (weapon.Level() < robot.Level() && !weapon.UpgradableTrait().IsMaxLevelReached()) {
            RaiseLevel(weapon.UpgradableTrait(), UpgradableItemDefinitions::StartPerkBranchNumber);
        }
    }
}

void Hangar::Rebuild(LumoPlayer& player) {
    // Walks a copy, since `Destroy` removes from the collection itself.
    for (const Weapon& weapon : std::vector(player.Weapons.begin(), player.Weapons.end())) {
        if (RentableItemMixin::IsRented(weapon)) {
            Destroy(player, weapon);
        }
    }
    std::vector<std::pair<Faction, int>> vacated;
    for (const Robot& robot : std::vector(player.Characters.begin(), player.Characters.end())) {
        if (RentableItemMixin::IsRented(robot)) {
            // The place is noted before `Destroy` empties it. Refilling waits until every rented
            // robot is gone, or one of them could be picked as the replacement.
            robot.SlotIndex().Just([&](int index) { vacated.emplace_back(*robot.Faction(), index); });
            Destroy(player, robot);
        }
    }
    for (const auto& [faction, slotIndex] : vacated) {
        FillFromHangar(player, faction, slotIndex);
    }
    for (const Faction faction : Faction::All) {
        if (player.AccountProgression[faction].IsUnlocked()) {
            MakePlayable(player, faction);
        }
    }
}

} // namespace Qel::Lumo::Backend
