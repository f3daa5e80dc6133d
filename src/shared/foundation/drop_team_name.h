#pragma once

#include <string>

#include "base/text.h"
#include "meta_engine/model/keys.h"
#include "meta_model/items/faction.h"
#include "shared/foundation/faction_type.h"
#include "shared/foundation/ids.h"
#include "shared/foundation/results.h"

namespace Qel::Lumo::Shared {

namespace DropTeamName {

inline constexpr std::string_view DropTeamPrefix = "DropTeams/";

/// The name in a reference to a predefined drop team.
inline std::string NormalizeDropTeamName(std::string_view dropTeamName) {
    return std::string(dropTeamName.substr(dropTeamName.starts_with(DropTeamPrefix) ? DropTeamPrefix.size() : 0));
}

/// A player's own drop team, given by its faction, is named after the player.
inline std::string GetDropTeamName(const PlayerId& playerId,
                                   const Either<std::string, Model::Faction>& predefinedOrPlayerDropTeam) {
    return predefinedOrPlayerDropTeam.IsLeft() ? NormalizeDropTeamName(predefinedOrPlayerDropTeam.GetLeft())
                                               : playerId.Value;
}

} // namespace DropTeamName

namespace ScenarioDropTeamHelper {

/// The predefined drop team of a scenario's bots.
inline std::string GetDropTeamForFaction(FactionType faction) {
    return "scenario_" + Text::ToLower(EnumName(faction));
}

} // namespace ScenarioDropTeamHelper

namespace CharacterConsts {

/// Stands in when no robot is known.
inline const Engine::BlueprintId Brawler{"Brawler"};

} // namespace CharacterConsts

} // namespace Qel::Lumo::Shared
