#pragma once

#include "shared/matchmaking/matched_player.h"

namespace Qel::Lumo::Meta::Model {
class LumoPlayer;
}

namespace Qel::Lumo::Shared {

class StartDropTeam;

/// A player who goes to battle with `start`, as a room wants to know it. The team is the first.
MatchedPlayerData DescribePlayer(const StartDropTeam& start, const Model::LumoPlayer& player);

} // namespace Qel::Lumo::Shared
