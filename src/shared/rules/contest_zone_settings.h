#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/math/vector.h"
#include "shared/namespaces.h"
#include "shared/wire/wire_fwd.h"

namespace Qel::inline Base {
class Fields;
}

namespace Qel::Lumo::Shared {

/// A map's contest zone. Times are seconds of battle; animations are hashes of animator state names.
struct ContestZoneSettings {
    /// A base spawn point of the side that has lost an area.
    struct SpawnPointDescription {
        Vector3 pos;
        Vector3 dir;

        void Describe(Fields& fields);
        bool operator==(const SpawnPointDescription&) const = default;
    };

    /// An area that closes when a team loses a contest.
    struct BlockedAreaMap {
        std::vector<std::string> animatableObjectIds;
        std::vector<std::string> deathZoneIds;
        std::vector<std::string> beacons;
        std::vector<SpawnPointDescription> spawnPoints;
        std::string areaId;
        Vector3 position;

        void Describe(Fields& fields);
        bool operator==(const BlockedAreaMap&) const = default;
    };

    float startTime = 0;
    float activateTime = 0;
    float contestTime = 0;
    float endingTime = 0;
    std::uint32_t repeatCount = 0;
    std::string activateObjectId;
    std::int32_t activateAnimation = 0;
    std::int32_t deactivateAnimation = 0;
    std::uint32_t maxScore = 0;
    float timeBetweenScoreChanges = 0;
    /// The score step by how many more robots one team has inside.
    std::vector<std::uint32_t> pointerPerDifference;
    /// In the order in which they close.
    std::vector<BlockedAreaMap> blockedAreasTeamA;
    std::vector<BlockedAreaMap> blockedAreasTeamB;
    std::int32_t blockedMapAreaAnimation = 0;
    std::int32_t warningAnimation = 0;

    void Describe(Fields& fields);
    // As one JSON text.
    void ReadFrom(IDataReader& reader);
    void WriteTo(IDataWriter& writer) const;
    bool operator==(const ContestZoneSettings&) const = default;
};

} // namespace Qel::Lumo::Shared
