/*
 * Handles predefined drop teams in two stages. The parser checks the configuration tables and
 * compiles each into one blueprint with nested members; the loader later turns such blueprints
 * into ready teams. Both stages find their input by the bot tag and a faction tag, and they share
 * the keys below, so a change to what one writes must be matched in what the other reads. Compiled
 * members and weapons are keyed by slot number, not by the index used in matched team data.
 */
#include "meta_model/items/drop_teams/predefined_drop_teams.h"

#include "meta_model/config/bundle_companion.h"
#include "meta_model/config/collections.h"
#include "meta_model/config/parsed_row.h"
#include "meta_model/economy/keys.h"
#include "meta_model/items/upgrades.h"

namespace Qel::Lumo::Meta::Model {
namespace {

using namespace BundleValueProviderCompanion;
using BundleCompanion::SetIfPresent;
using UpgradableItemDefinitions::FirstLevel;

// Columns Weapon1 to Weapon6 are read, and the number in the column name is also the weapon slot
// number.
constexpr int WeaponColumns = 6;

// Most of these name values in the compiled blueprint and differ from the table's column names:
// the column BattleFrom, for one, is stored as FromBattle. The keys for matchmaking, slot and
// character are also used to read the table.
const BundleKey DropTeamAvailableFromFactionLevel{"FromLevel"};
const BundleKey DropTeamAvailableToFactionLevel{"ToLevel"};
const BundleKey DropTeamAvailableFromBattle{"FromBattle"};
const BundleKey DropTeamAvailableToBattle{"ToBattle"};
const BundleKey DropTeamBotBehaviour{"BotBehaviour"};
const BundleKey DropTeamBotHealthModifier{"HP_M"};
const BundleKey DropTeamBotDamageModifier{"DMG_M"};
const BundleKey DropTeamUseInMatchMaking{"MM"};
const BundleKey DropTeamCustomData{"CustomData"};
const BundleKey Members{"Members"};
const BundleKey MemberSlotNumber{"Slot"};
const BundleKey MemberCharacter{"Character"};
const BundleKey MemberWeapons{"Weapons"};

/// Compiles team after team, gathering the errors of all.
struct TeamCompiler {
    // Both collections serve only to check that the ids named in the rows exist.
    BlueprintsCollection characters;
    BlueprintsCollection weapons;
    // One list for all tables, so a single run can report the mistakes of every team.
    Errors errors;

    Blueprint CreateDropTeam(const Blueprint& table, Faction faction) {
        const Bundle team;
        // The table is passed as its own row here, which is how the team's columns are read apart
        // from those of each member.
        ParsedRowColumnsSet columns(table, table, errors);
        // Only true is stored; the loader takes a missing value as false.
        if (columns.Take(ValidationHelpers::ValidatedBool(table, DropTeamUseInMatchMaking, false))) {
            team.Set(DropTeamUseInMatchMaking, true);
        }
        // An empty optional column leaves its key out, and the loader then leaves that end of the
        // interval, or that modifier, unset.
        SetIfPresent(team, DropTeamAvailableFromBattle, columns.IntOpt("BattleFrom"));
        SetIfPresent(team, DropTeamAvailableToBattle, columns.IntOpt("BattleTo"));
        SetIfPresent(team, DropTeamAvailableFromFactionLevel, columns.LevelOpt("FactionLevelFrom"));
        SetIfPresent(team, DropTeamAvailableToFactionLevel, columns.LevelOpt("FactionLevelTo"));
        SetIfPresent(team, DropTeamBotHealthModifier, columns.FloatOpt("HealthModifier"));
        SetIfPresent(team, DropTeamBotDamageModifier, columns.FloatOpt("DamageModifier"));
        SetIfPresent(team, DropTeamBotBehaviour, columns.StringOpt("Behaviour"));
        // The first row is part of this list too, so besides the team's columns it also describes
        // a member.
        for (const BundleSnapshot& row : table.DataList()) {
            AddMember(team / Members, table, row);
        }
        team.Set(DropTeamCustomData, table.Data());
        // The id and both tags are carried over, since LoadDropTeams searches by the tags and uses
        // the id as the team's name.
        return {table.Id(), team.CreateSnapshot(), {Tags::Bot, faction.Tag()}};
    }

    // Reads one row in three steps: take the columns, check that the named units exist, then store
    // the member under its slot number.
    void AddMember(const Bundle& members, const Blueprint& table, const BundleSnapshot& row) {
        ParsedRowColumnsSet columns(table, row, errors);
        const int slot = columns.Int(MemberSlotNumber, {}, SlotNumber::First.Number(), SlotNumber::MaxNumber);
        const std::string character = columns.String(MemberCharacter);
        const Bundle armament;
        for (int number = 1; number <= WeaponColumns; ++number) {
            // Gaps are kept: with only Weapon1 and Weapon3 filled, the armament has the keys 1 and
            // 3, and weapon slot 2 stays empty.
            SetIfPresent(armament, number, columns.StringOpt(Format("Weapon{0}", number)));
        }
        // A row whose columns could not be read stops here, so the lookups below work only on
        // values that were read.
        if (columns.Failed()) {
            return;
        }
        EnsureThatExists("Character", table, slot, characters, character);
        for (const auto& [number, weapon] : armament) {
            EnsureThatExists("Weapon", table, slot, weapons, weapon.AsString());
        }
        // The member is stored even when a lookup above failed; the recorded error is enough,
        // because Parse then returns no teams.
        members.Set(slot,
                    BundleSnapshot{{MemberSlotNumber, slot}, {MemberCharacter, character}, {MemberWeapons, armament}});
    }

    // Records an unknown id instead of throwing, so that the remaining weapons, rows and tables
    // are still checked. The error names the table and the slot number.
    void EnsureThatExists(std::string_view unitType, const Blueprint& table, int slot,
                          const BlueprintsCollection& units, const std::string& id) {
        if (!units.TryGetById(BlueprintId(id))) {
            errors.push_back({ValidationHelpers::Source(table), Format("Slot: #{0}", slot),
                              Format("{0} with id '{1}' not configured", unitType, id)});
        }
    }
};

// Turns a compiled member into the same form as a player's robot.
MatchedPlayerDropTeamMember CreateMember(const BundleSnapshot& member) {
    MatchedPlayerDropTeamMember::WeaponsBySlot weapons;
    // The keys are slot numbers from the column names, so they go through ValueOf; FromIndex would
    // put each weapon one slot too far.
    for (const auto& [number, weapon] : member / MemberWeapons) {
        weapons.Add(SlotNumber::ValueOf(number.AsInt()),
                    MatchedPlayerDropTeamWeapon::Create(BlueprintId(weapon.AsString()), FirstLevel));
    }
    const BlueprintId characterId(member[MemberCharacter].AsString());
    // No player owns this robot, so its item id is None. No perks are passed for it or its
    // weapons, so their branches read as level 0.
    return MatchedPlayerDropTeamMember::Create(
        MatchedPlayerDropTeamCharacter::Create(characterId, Keys::Items::None, FirstLevel), std::move(weapons));
}

PredefinedDropTeam CreatePredefinedDropTeam(Faction faction, const Blueprint& team) {
    MatchedPlayerDropTeam::MembersBySlot members;
    for (const auto& [number, member] : team / Members) {
        members.Add(SlotNumber::ValueOf(number.AsInt()), CreateMember(member.AsBundleSnapshot()));
    }
    // The initializers must follow the order of the fields in PredefinedDropTeam, as C++ requires.
    // Empty pieces are removed from the split behaviour text, so a team without that value gets an
    // empty list, not one blank name.
    return {
        .Name = team.Id().Value(),
        .Faction = faction,
        .UsedForBots = GetAsBool(team, DropTeamUseInMatchMaking, false),
        .FactionLevelCondition = {FindAsInt(team, DropTeamAvailableFromFactionLevel),
                                  FindAsInt(team, DropTeamAvailableToFactionLevel)},
        .BattleNumberCondition = {FindAsInt(team, DropTeamAvailableFromBattle),
                                  FindAsInt(team, DropTeamAvailableToBattle)},
        .BotBehaviours = CollectionCompanion::Except(
            SplitList(team.FindAsString(DropTeamBotBehaviour).GetOrElse(""), ",;|"), std::string()),
        .BotHealthModifier = FindAsFloat(team, DropTeamBotHealthModifier),
        .BotDamageModifier = FindAsFloat(team, DropTeamBotDamageModifier),
        .DropTeam = MatchedPlayerDropTeam::Create(std::move(members)),
        .CustomData = team.TryGetAsBundleSnapshot(DropTeamCustomData).GetOrElse({}),
    };
}

} // namespace

// Adding through this method keeps the three containers in step: the same position in DropTeams
// and PredefinedDropTeams means the same team.
void DropTeamsCollection::Add(const PredefinedDropTeam& team) {
    DropTeamsByName.Add(team.Name, team.DropTeam);
    DropTeams.push_back(team.DropTeam);
    PredefinedDropTeams.push_back(team);
}

Parsed<Blueprints> PredefinedDropTeamsParser::Parse(const GameConfig& source, const Blueprints& characters,
                                                    const Blueprints& weapons, SpentBlueprintIds& spentBlueprintIds) {
    // The errors member is left out and so starts empty.
    TeamCompiler compiler{BlueprintsCollection(characters), BlueprintsCollection(weapons)};
    Blueprints teams;
    for (const Faction faction : Faction::All) {
        for (const Blueprint& table : source.Blueprints.FindByTags({Tags::Bot, faction.Tag()})) {
            // The id is marked as spent before compiling, so a table with mistakes counts as used
            // as well.
            spentBlueprintIds.insert(table.Id());
            teams.push_back(compiler.CreateDropTeam(table, faction));
        }
    }
    // One error in any table is enough to withhold all teams.
    return UnlessFailed(std::move(compiler.errors), std::move(teams));
}

// Expects the compiled blueprints, not the raw tables, since it reads the nested members. Teams
// come out faction by faction, and within a faction in the order in which the search returns them.
ByDropTeamName<PredefinedDropTeam> PredefinedDropTeamsLoader::LoadDropTeams(const GameConfig& source) {
    ByDropTeamName<PredefinedDropTeam> teams;
    for (const Faction faction : Faction::All) {
        for (const Blueprint& team : source.Blueprints.FindByTags({Tags::Bot, faction.Tag()})) {
            teams.Add(team.Id().Value(), CreatePredefinedDropTeam(faction, team));
        }
    }
    return teams;
}

} // namespace Qel::Lumo::Meta::Model
