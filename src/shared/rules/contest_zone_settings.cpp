/*
 * Names each setting of a contest zone for the field visitor and carries the whole set over the
 * wire as a single JSON string. The outer Describe hands over the blocked areas of both teams,
 * whose own Describe in turn covers their spawn points. ReadFrom and WriteTo are a pair and must
 * keep the same text form.
 */
#include "shared/rules/contest_zone_settings.h"

#include "base/fields.h"
#include "shared/foundation/engine_json_converters.h"
#include "shared/wire/data_stream.h"

namespace Qel::Lumo::Shared {

void ContestZoneSettings::SpawnPointDescription::Describe(Fields& fields) {
    // Vectors go through the engine's converters instead of the plain field call, here and for an
    // area's position.
    EngineJsonConverters::Describe(fields, "pos", pos);
    EngineJsonConverters::Describe(fields, "dir", dir);
}

void ContestZoneSettings::BlockedAreaMap::Describe(Fields& fields) {
    fields("animatableObjectIds", animatableObjectIds);
    fields("deathZoneIds", deathZoneIds);
    fields("beacons", beacons);
    fields("spawnPoints", spawnPoints);
    fields("areaId", areaId);
    EngineJsonConverters::Describe(fields, "position", position);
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

// Assigns a freshly parsed value, so nothing of the former settings survives, not even lists that
// the text leaves empty.
void ContestZoneSettings::ReadFrom(IDataReader& reader) {
    *this = FromJson<ContestZoneSettings>(reader.ReadString());
}

void ContestZoneSettings::WriteTo(IDataWriter& writer) const {
    writer.WriteString(ToJson(*this));
}

} // namespace Qel::Lumo::Shared
