#pragma once

#include <cstdint>

#include "base/maybe.h"
#include "shared/foundation/team.h"
#include "shared/wire/wire_fwd.h"

namespace Qel::Lumo::Shared {

/// The number of a beacon: 1 for A, 2 for B and so on.
struct BeaconComponent {
    std::uint32_t id = 0;

    void DescribeWire(WireLayout& wire);
};

/// A beacon's cylinder and how fast it is captured. The rates are points per second.
struct BeaconDescriptionComponent {
    float sqrRadius = 0;
    float height = 0;
    float teamPoints = 0;
    float pointsCapacity = 0;
    float pointsPerInvader = 0;
    float pointsReverse = 0;
    Team initialTeam;

    void DescribeWire(WireLayout& wire);
};

/// The capture of a beacon. `points` lean to team A above 0; `invader` is `Team::None` while both push.
struct BeaconStateComponent {
    float points = 0;
    Maybe<Team> owner;
    Maybe<Team> invader;

    void DescribeWire(WireLayout& wire);
};

/// How the local player sees a beacon.
struct BeaconClientStateComponent {
    bool isAlly = false;
    bool isEnemy = false;
    bool isUnderContest = false;
};

/// The robot stands in this beacon.
struct InvaderComponent {
    std::uint32_t beaconId = 0;

    void DescribeWire(WireLayout& wire);
};

/// Destroying the entity gives the destroyer's team these win points.
struct GrantBeaconPointsToTeamGlobalEventComponent {
    int pointsAmount = 0;

    void DescribeWire(WireLayout& wire);
};

/// Destroying the entity frees every beacon that the destroyer's team does not hold.
struct ResetBeaconsGlobalEventComponent {};

} // namespace Qel::Lumo::Shared
