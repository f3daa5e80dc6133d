#pragma once

#include "shared/matchmaking/matched_players_collection.h"

namespace Qel::Lumo::Meta::Model {
struct LumoGameConfig;
struct MatchmakingSettings;
struct PredefinedDropTeam;
} // namespace Qel::Lumo::Meta::Model

namespace Qel::Lumo::Shared {

/// Makes the bots that fill a room, a little stronger than the average of its players.
namespace BotGenerator {

using Candidates = std::vector<const Model::PredefinedDropTeam*>;

/// None when no predefined drop team suits these players.
Maybe<MatchedPlayer> TryCreateBot(Random& random, const Model::LumoGameConfig& gameConfig, const std::string& teamName,
                                  const MatchedPlayersSummary& summary);

/// The bot drop teams meant for such players. The list is this thread's, and is valid until its next search.
const Candidates& ResolveBotDropTeams(const Model::LumoGameConfig& gameConfig,
                                      const Model::Interval<int>& factionLevelsCondition,
                                      const Model::Interval<int>& battlesCountCondition);

/// One of the candidates, and the drop team that is cut from it to the players' size and levels.
std::pair<const Model::PredefinedDropTeam*, Model::MatchedPlayerDropTeam>
CreateDropTeam(Random& random, const Model::MatchmakingSettings& settings, const Candidates& candidates,
               const MatchedPlayersSummary& summary);

/// The same robot and weapons at levels drawn from the players', without the share `lerp` of the lower ones.
Model::MatchedPlayerDropTeamMember CreateMember(Random& random, const Model::MatchedPlayerDropTeamMember& member,
                                                const MatchedPlayersSummary& summary, float lerp);

/// Both ends must be present, and are included.
int GetRandomValue(Random& random, const Model::Interval<int>& interval);

/// The range without the share `lerp` of its lower part.
Model::Interval<int> GetTunedLevel(const Model::Interval<int>& levels, float lerp);

} // namespace BotGenerator

} // namespace Qel::Lumo::Shared
