#pragma once

#include <string>

#include "base/ordered_map.h"
#include "platform/math/vector.h"
#include "shared/foundation/team.h"
#include "shared/namespaces.h"
#include "shared/rules/contest_zone_settings.h"
#include "shared/wire/wire_fwd.h"

namespace Qel::Lumo::Shared {

/// The map's contest zone. It travels as JSON text.
struct ContestZoneSettingsComponent {
    ContestZoneSettings Data;

    void DescribeWire(WireLayout& wire);
};

/// Where the contest zone is in its cycle, since which battle time, and what it has closed so far.
struct ContestZoneStateComponent {
    enum class ZoneState { Disabled, Activating, Contest, Ending };

    int eventCount = 0;
    float stateSwitchTime = 0;
    int teamABlockedAreaCount = 0;
    int teamBBlockedAreaCount = 0;
    ZoneState State{};

    void DescribeWire(WireLayout& wire);
};

/// A tug of war in which at most one team has points, and the robots of each team inside the zone.
struct ContestZoneScoreComponent {
    enum class MatchResult { Win, Draw, Lose };

    OrderedMap<Team, int> score{{Team::A, 0}, {Team::B, 0}};
    OrderedMap<Team, int> playerCount{{Team::A, 0}, {Team::B, 0}};

    /// `Team::None` when neither has points.
    Team GetWinningTeam() const;
    MatchResult GetMatchResultForTeam(Team team) const;
    void DescribeWire(WireLayout& wire);
};

/// An area of the map that the contest zone has closed.
struct BlockedMapAreaComponent {
    std::string id;

    void DescribeWire(WireLayout& wire);
};

/// A volume that kills. A box has its full extents in `size`; a cylinder its radius in x and half its height in y.
struct DeathZoneComponent {
    enum class Type { Box, Cylinder };

    Vector3 center;
    Vector3 size;
    Type type{};
    bool activeAtStart = false;
    std::string id;

    void DescribeWire(WireLayout& wire);
};

/// The death zone that this entity stands for kills now.
struct ActiveDeathZoneComponent {};

} // namespace Qel::Lumo::Shared
