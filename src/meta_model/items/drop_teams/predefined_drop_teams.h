#pragma once

#include <string>
#include <vector>

#include "base/text.h"
#include "meta_model/config/interval.h"
#include "meta_model/config/parsed.h"
#include "meta_model/items/drop_teams/matched_drop_team.h"
#include "meta_model/items/faction.h"

namespace Qel::Lumo::Meta::Model {

/// A drop team from the tables, for bots and scripted battles. Its robots and weapons are at level 1.
struct PredefinedDropTeam {
    /// In lower case.
    std::string Name;
    Model::Faction Faction;
    /// Whether matchmaking may give it to a bot.
    bool UsedForBots = false;
    /// The players whom it may meet. Faction levels count from 0.
    Interval<int> FactionLevelCondition;
    Interval<int> BattleNumberCondition;
    std::vector<std::string> BotBehaviours;
    Maybe<float> BotHealthModifier;
    Maybe<float> BotDamageModifier;
    MatchedPlayerDropTeam DropTeam;
    /// The table's first row, from which a behaviour may read values of its own.
    BundleSnapshot CustomData;
};

template <class T>
using ByDropTeamName = OrderedMap<std::string, T, Text::IgnoreCase, Text::IgnoreCase>;

/// Predefined drop teams, in the order of the configuration.
struct DropTeamsCollection {
    void Add(const PredefinedDropTeam& team);

    ByDropTeamName<MatchedPlayerDropTeam> DropTeamsByName;
    std::vector<MatchedPlayerDropTeam> DropTeams;
    std::vector<PredefinedDropTeam> PredefinedDropTeams;
};

namespace PredefinedDropTeamsParser {
/// Compiles the tables tagged "bot" and a faction: one row a member, and the team's own columns in the first row.
Parsed<Blueprints> Parse(const GameConfig& source, const Blueprints& characters, const Blueprints& weapons,
                         SpentBlueprintIds& spentBlueprintIds);
} // namespace PredefinedDropTeamsParser

namespace PredefinedDropTeamsLoader {
ByDropTeamName<PredefinedDropTeam> LoadDropTeams(const GameConfig& source);
}

} // namespace Qel::Lumo::Meta::Model
