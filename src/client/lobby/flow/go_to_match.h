#pragma once

#include "base/maybe.h"
#include "meta_model/items/faction.h"
#include "shared/matchmaking/player_match_making_data.h"

namespace Qel::Lumo::Client {

/// The lobby's way into a battle; the application's match-making states take it from there.
class IGoToMatchController {
public:
    virtual ~IGoToMatchController() = default;
    /// Without squad data, a battle alone.
    virtual void StartBattle(Model::Faction faction, Maybe<SquadData> squadData = {}) = 0;
};

} // namespace Qel::Lumo::Client
