#pragma once

namespace Qel::Lumo::Client {

/// Whether a battle has been entered in this run of the game, so that the lobby's first screen after one is the
/// hangar. Set by the battle state, never cleared while the game runs.
struct BattleVisitedHelper {
    bool WasInBattleInThisSession = false;
};

} // namespace Qel::Lumo::Client
