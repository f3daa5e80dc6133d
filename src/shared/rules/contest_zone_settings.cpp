#include "shared/rules/contest_zone_settings.h"

#include <array>

#include "base/fields.h"
#include "shared/netcode/data_stream.h"

namespace Qel::Lumo::Shared {

namespace {

/// A vector as the JSON text has it: {"v": [x, y, z]}.
struct JsonVector {
    std::array<float, 3> v{};

    void Describe(Fields& fields) { fields("v", v); }
};

void DescribeVector(Fields& fields, std::string_view name, Vector3& vector) {
    JsonVector json{{vector.x, vector.y, vector.z}};
    fields(name, json);
    if (fields.IsReading()) {
        vector = {json.v[0], json.v[1], json.v[2]};
    }
}

} // namespace

void ContestZoneSettings::SpawnPointDescription::Describe(Fields& fields) {
    DescribeVector(fields, "pos", pos);
    DescribeVector(fields, "dir", dir);
}

void ContestZoneSettings::BlockedAreaMap::Describe(Fields& fields) {
    fields("animatableObjectIds", animatableObjectIds);
    fields("deathZoneIds", deathZoneIds);
    fields("beacons", beacons);
    fields("spawnPoints", spawnPoints);
    fields("areaId", areaId);
    DescribeVector(fields, "position", position);
}

void ContestZoneSettings::Describe(Fields& fields) {
    fields("startTime", startTime);
    fields("activateTime", activateTime);
    fields("contestTime", contestTime);
    fields("endingTime", endingTime);
    fields("repeatCount", repeatCount);
    fields("activateObjectId", activateObjectId);
    fields("activateAnimation", activateAnimation);
    fields("deactivateAnimation", deactivateAnimation);
    fields("maxScore", maxScore);
    fields("timeBetweenScoreChanges", timeBetweenScoreChanges);
    fields("pointerPerDifference", pointerPerDifference);
    fields("blockedAreasTeamA", blockedAreasTeamA);
    fields("blockedAreasTeamB", blockedAreasTeamB);
    fields("blockedMapAreaAnimation", blockedMapAreaAnimation);
    fields("warningAnimation", warningAnimation);
}

void ContestZoneSettings::ReadFrom(IDataReader& reader) {
    *this = FromJson<ContestZoneSettings>(reader.ReadString());
}

void ContestZoneSettings::WriteTo(IDataWriter& writer) const {
    writer.WriteString(ToJson(*this));
}

} // namespace Qel::Lumo::Shared
