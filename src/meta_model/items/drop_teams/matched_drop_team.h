#pragma once

#include <utility>
#include <vector>

#include "base/ordered_map.h"
#include "meta_engine/model/bundle.h"
#include "meta_model/items/perk_levels.h"
#include "meta_model/items/slot_number.h"

namespace Qel::Lumo::Meta::Model {

class LumoPlayer;
struct PlayerDropTeam;

/// What a matched robot and a matched weapon share: an id, a level and perk levels, kept in a bundle.
/// A restored bundle is not checked, so a missing value throws when it is read.
class MatchedPlayerDropTeamProgressAccessor {
public:
    BlueprintId Id() const;
    int GetProgressLevel() const;
    PerkLevels GetProgressPerksLevels() const;
    /// Branches are numbered from 1.
    int GetProgressPerkBranchLevel(int branch) const;

    void SetProgressLevel(int level);
    void SetProgressPerkBranchLevel(int branch, int level);

    const Bundle& Data() const { return _data; }
    BundleSnapshot ToBundleSnapshot() const { return _data.CreateSnapshot(); }

protected:
    explicit MatchedPlayerDropTeamProgressAccessor(const Bundle& data) : _data(data) {}
    void SetProgress(int level, const PerkLevelsByBranch& perksProgression);

private:
    Bundle _data;
};

/// A weapon as it goes into battle.
class MatchedPlayerDropTeamWeapon : public MatchedPlayerDropTeamProgressAccessor {
public:
    static MatchedPlayerDropTeamWeapon Create(const BlueprintId& id, int level,
                                              const PerkLevelsByBranch& perksProgression = {});
    static MatchedPlayerDropTeamWeapon Restore(const Bundle& data) { return MatchedPlayerDropTeamWeapon(data); }

private:
    explicit MatchedPlayerDropTeamWeapon(const Bundle& data) : MatchedPlayerDropTeamProgressAccessor(data) {}
};

/// A robot as it goes into battle.
class MatchedPlayerDropTeamCharacter : public MatchedPlayerDropTeamProgressAccessor {
public:
    static MatchedPlayerDropTeamCharacter Create(const BlueprintId& id, const Engine::ItemId& itemId, int level,
                                                 const PerkLevelsByBranch& perksProgression = {});
    static MatchedPlayerDropTeamCharacter Restore(const Bundle& data) { return MatchedPlayerDropTeamCharacter(data); }

    /// The player's item, or "none" for a robot that nobody owns.
    Engine::ItemId ItemId() const;

private:
    explicit MatchedPlayerDropTeamCharacter(const Bundle& data) : MatchedPlayerDropTeamProgressAccessor(data) {}
};

/// A robot with the weapons in its slots.
struct MatchedPlayerDropTeamMember {
    using WeaponsBySlot = OrderedMap<SlotNumber, MatchedPlayerDropTeamWeapon>;

    static MatchedPlayerDropTeamMember Create(const MatchedPlayerDropTeamCharacter& character, WeaponsBySlot weapons);
    static MatchedPlayerDropTeamMember Restore(const BundleSnapshot& data);

    BundleSnapshot Data;
    MatchedPlayerDropTeamCharacter Character;
    WeaponsBySlot Weapons;
};

/// A drop team in the one form in which it travels through matchmaking into the battle. Other bundles store its `Data`.
struct MatchedPlayerDropTeam {
    using MembersBySlot = OrderedMap<SlotNumber, MatchedPlayerDropTeamMember>;

    static MatchedPlayerDropTeam Create(MembersBySlot members);
    static MatchedPlayerDropTeam Restore(const BundleSnapshot& data);
    /// The player's robots and weapons at their present levels. Empty slots are left out.
    static MatchedPlayerDropTeam From(const LumoPlayer& player, const PlayerDropTeam& playerDropTeam);

    BundleSnapshot Data;
    MembersBySlot Members;
};

} // namespace Qel::Lumo::Meta::Model
