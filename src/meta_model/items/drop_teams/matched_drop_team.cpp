/*
 * Turns a player's drop team into nested bundle data and back, keeping typed objects beside the
 * data. From gathers the robots and weapons, and the Create methods then build from the inside
 * out: weapon and robot first, then the member, then the team. The Restore methods walk the same
 * keys from the outside in. Slots and perk branches are stored by zero-based index, while callers
 * of the perk methods count branches from 1.
 */
#include "meta_model/items/drop_teams/matched_drop_team.h"

#include "meta_model/economy/lumo_player.h"

namespace Qel::Lumo::Meta::Model {
namespace {

// These keys are the stored form shared by the Create and Restore methods, so data written under
// an old key is not found after a key is changed.
const BundleKey CharacterKey{"c"};
const BundleKey WeaponsKey{"w"};
const BundleKey IdKey{"id"};
const BundleKey ItemIdKey{"itemId"};
const BundleKey LevelKey{"lvl"};
const BundleKey PerksKey{"perks"};

} // namespace

BlueprintId MatchedPlayerDropTeamProgressAccessor::Id() const {
    return _data[IdKey].AsBlueprintId();
}

int MatchedPlayerDropTeamProgressAccessor::GetProgressLevel() const {
    return _data[LevelKey].AsInt();
}

// The result is keyed by the stored index, not by branch number: a level set for branch 2 comes
// back as levels[1]. Without a perks bundle the result stays as it was constructed.
PerkLevels MatchedPlayerDropTeamProgressAccessor::GetProgressPerksLevels() const {
    PerkLevels levels;
    if (const auto perks = _data.TryGetAsBundle(PerksKey)) {
        for (const auto& [branchIndex, level] : *perks) {
            levels[branchIndex.AsInt()] = level.AsInt();
        }
    }
    return levels;
}

// Branch 1 is read from key 0. A missing perks bundle or a missing branch both count as level 0,
// unlike the level itself, which has no default.
int MatchedPlayerDropTeamProgressAccessor::GetProgressPerkBranchLevel(int branch) const {
    const auto perks = _data.TryGetAsBundle(PerksKey);
    return perks ? perks->GetAsInt(branch - 1, 0) : 0;
}

void MatchedPlayerDropTeamProgressAccessor::SetProgressLevel(int level) {
    _data.Set(LevelKey, level);
}

// The shift by one must match GetProgressPerkBranchLevel: branch 3 is written under key 2 and read
// from there.
void MatchedPlayerDropTeamProgressAccessor::SetProgressPerkBranchLevel(int branch, int level) {
    (_data / PerksKey).Set(branch - 1, level);
}

// Branches that are not in the progression are not written. With the default empty progression a
// new bundle therefore gets no branch entries, and each branch reads as level 0.
void MatchedPlayerDropTeamProgressAccessor::SetProgress(int level, const PerkLevelsByBranch& perksProgression) {
    SetProgressLevel(level);
    for (const auto& [branch, perkLevel] : perksProgression) {
        SetProgressPerkBranchLevel(branch, perkLevel);
    }
}

MatchedPlayerDropTeamWeapon MatchedPlayerDropTeamWeapon::Create(const BlueprintId& id, int level,
                                                                const PerkLevelsByBranch& perksProgression) {
    MatchedPlayerDropTeamWeapon weapon{Bundle()};
    weapon.Data().Set(IdKey, id);
    weapon.SetProgress(level, perksProgression);
    return weapon;
}

// Two ids are stored: id names the blueprint, and itemId the particular item. Both go in before
// the progress, into a bundle of the robot's own.
MatchedPlayerDropTeamCharacter MatchedPlayerDropTeamCharacter::Create(const BlueprintId& id,
                                                                      const Engine::ItemId& itemId, int level,
                                                                      const PerkLevelsByBranch& perksProgression) {
    MatchedPlayerDropTeamCharacter character{Bundle()};
    character.Data().Set(IdKey, id);
    character.Data().Set(ItemIdKey, itemId);
    character.SetProgress(level, perksProgression);
    return character;
}

ItemId MatchedPlayerDropTeamCharacter::ItemId() const {
    return Data()[ItemIdKey].AsItemId();
}

// The typed weapons and their data must describe the same set, so the data is built from the map
// that is then kept. A weapon slot without a weapon has no entry.
MatchedPlayerDropTeamMember MatchedPlayerDropTeamMember::Create(const MatchedPlayerDropTeamCharacter& character,
                                                                WeaponsBySlot weapons) {
    BundleTable weaponsData;
    for (const auto& [slot, weapon] : weapons) {
        weaponsData.Add(slot.Index(), weapon.ToBundleSnapshot());
    }
    const BundleSnapshot data{{CharacterKey, character.ToBundleSnapshot()},
                              {WeaponsKey, BundleSnapshot(std::move(weaponsData))}};
    // The map is given away only now, since the loop above still had to read it.
    return {data, character, std::move(weapons)};
}

// The given snapshot is kept as Data instead of being rebuilt, so it is passed on with whatever
// other keys it holds.
MatchedPlayerDropTeamMember MatchedPlayerDropTeamMember::Restore(const BundleSnapshot& data) {
    MatchedPlayerDropTeamMember member{data, MatchedPlayerDropTeamCharacter::Restore(Bundle(data / CharacterKey)), {}};
    // Keys are slot indexes as written by Create, hence FromIndex and not ValueOf, which takes
    // slot numbers.
    for (const auto& [index, weapon] : data / WeaponsKey) {
        member.Weapons.Add(SlotNumber::FromIndex(index.AsInt()),
                           MatchedPlayerDropTeamWeapon::Restore(Bundle(weapon.AsBundleSnapshot())));
    }
    return member;
}

// The team's bundle is itself the map from slot index to member, with no key around it. Restore
// relies on this when it loops over the top level.
MatchedPlayerDropTeam MatchedPlayerDropTeam::Create(MembersBySlot members) {
    BundleTable data;
    for (const auto& [slot, member] : members) {
        data.Add(slot.Index(), member.Data);
    }
    return {BundleSnapshot(std::move(data)), std::move(members)};
}

MatchedPlayerDropTeam MatchedPlayerDropTeam::From(const LumoPlayer& player, const PlayerDropTeam& playerDropTeam) {
    MembersBySlot members;
    for (const PlayerDropTeamSlot& slot : playerDropTeam.Slots) {
        const auto characterId = slot.TryGetEquipment();
        // Skipped slots do not shift the others: with robots in slots 0 and 2 only, the members
        // are stored under 0 and 2.
        if (!characterId) {
            continue;
        }
        const Character robot = player.Characters.GetCharacter(*characterId);
        MatchedPlayerDropTeamMember::WeaponsBySlot weapons;
        for (const auto& [weaponSlot, weaponId] : robot.GetEquippedWeapons()) {
            const Weapon weapon = player.Weapons.GetWeapon(weaponId);
            // A weapon is recorded by its blueprint id alone. The player's own weapon id is not
            // carried along, whereas the robot below keeps both of its ids.
            weapons.Add(weaponSlot, MatchedPlayerDropTeamWeapon::Create(weapon.Description().Id, weapon.Level(),
                                                                        weapon.UpgradableTrait().GetPerksLevels()));
        }
        const auto character = MatchedPlayerDropTeamCharacter::Create(robot.Description().Id, robot.Id(), robot.Level(),
                                                                      robot.UpgradableTrait().GetPerksLevels());
        members.Add(SlotNumber::FromIndex(slot.Index()),
                    MatchedPlayerDropTeamMember::Create(character, std::move(weapons)));
    }
    return Create(std::move(members));
}

// Data is again the snapshot as received, and Members is filled from it, so the two agree from the
// start.
MatchedPlayerDropTeam MatchedPlayerDropTeam::Restore(const BundleSnapshot& data) {
    MatchedPlayerDropTeam team{data, {}};
    for (const auto& [index, member] : data) {
        team.Members.Add(SlotNumber::FromIndex(index.AsInt()),
                         MatchedPlayerDropTeamMember::Restore(member.AsBundleSnapshot()));
    }
    return team;
}

} // namespace Qel::Lumo::Meta::Model
