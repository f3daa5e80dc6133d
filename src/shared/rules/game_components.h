#pragma once

#include <cstdint>
#include <vector>

#include "base/enum_names.h"
#include "shared/foundation/identities.h"
#include "shared/foundation/team.h"
#include "shared/wire/wire_fwd.h"

namespace Qel::Lumo::Shared {

/// The phases of a battle. They only move forward.
enum class GameStates : std::uint8_t { WarmUp, Battle, EndBattle };
QEL_ENUM_NAMES(GameStates, WarmUp, Battle, EndBattle);

/// The phase of the battle.
struct GameStateComponent {
    GameStates state{};

    void DescribeWire(WireLayout& wire);
};

/// The battle has entered a phase.
struct EnterGameStateComponent {
    GameStates state{};
};

/// The battle has left a phase.
struct ExitGameStateComponent {
    GameStates state{};
};

/// Seconds of warm-up left.
struct WarmUpTimeComponent {
    float seconds = 0;

    void DescribeWire(WireLayout& wire);
};

/// The kills of both teams in a team deathmatch.
struct TdmGameStateComponent {
    int teamAPoints = 0;
    int teamBPoints = 0;

    void DescribeWire(WireLayout& wire);
};

/// The win points of both teams in a beacon rush.
struct BeaconRushGameStateComponent {
    float teamAPoints = 0;
    float teamBPoints = 0;

    void DescribeWire(WireLayout& wire);
};

/// The points that win a beacon rush, and what a beacon is worth by how many its team holds.
struct BeaconRushGameSettingsComponent {
    float winPoints = 0;
    std::vector<float> winPointsCoefficient;

    void DescribeWire(WireLayout& wire);
};

/// A team battle is over; the winner is `Team::None` after a draw.
struct TeamsGameFinishComponent {
    Team winnerTeam;

    void DescribeWire(WireLayout& wire);
};

/// A free-for-all is over; the winner is the system actor when nobody won.
struct FfaGameFinishedComponent {
    RukActorId winner;

    void DescribeWire(WireLayout& wire);
};

} // namespace Qel::Lumo::Shared
