/*
 * Turns the components placed in a map into meta entities: beacons, spawn points and death zones.
 * `CreateMetaObjects` of each definition reads the described fields and the object's place once
 * and writes them to the meta context. Beacons and their spawn points are tied together by a
 * number derived from the beacon's name, and spawn points without a beacon carry zero. The gizmo
 * methods draw from the same fields, so that the shape seen is the one described.
 */
#include "client/battle/combat_views/map_definitions.h"

#include "base/fields.h"
#include "client/battle/combat_views/beacon_engine_view.h"
#include "ecs_world/meta_context.h"
#include "platform/scene/debug_lines.h"
#include "platform/scene/scene_object.h"
#include "shared/entities/core_components.h"
#include "shared/foundation/debug_shapes.h"
#include "shared/foundation/log.h"
#include "shared/foundation/lumo_exception.h"
#include "shared/foundation/math_utils.h"
#include "shared/physics/transform_components.h"
#include "shared/rules/beacon_components.h"

namespace Qel::Lumo::Client {
namespace {

const Logger Log("Qel.Lumo.Client.CoreGameplay.Features.DeathZone.DeathZoneEngineDefinition");

// Free for this use because `NameToId` starts at 1.
constexpr std::uint32_t NoBeacon = 0;

} // namespace

using SpawnPointsClientLoader::LoadSpawnPoints;

void BeaconEngineDefinition::DrawGizmos(DebugLines& lines) const {
    constexpr int Segments = 48;
    const Team holder = InitialTeam();
    const Color color = holder == Team::A ? Color::Blue : holder == Team::B ? Color::Red : Color::Yellow;
    const Vector3 foot = Object().Position();
    // One ring at the foot and one at the top: the object's position is the bottom of the
    // cylinder, not its middle.
    for (const float height : {0.0F, _height}) {
        DebugUtils::DrawEllipseGizmo(lines, foot + Vector3::Up * height, Object().Forward(), Vector3::Up, _radius,
                                     _radius, Segments, color);
    }
}

// Only the name has to be given, as the beacon's id comes from it; the other fields have defaults
// in the class.
void BeaconEngineDefinition::Describe(Fields& fields) {
    fields.Required("name", _name);
    fields("radius", _radius);
    fields("height", _height);
    fields("teamPoints", _teamPoints);
    fields("pointsCapacity", _pointsCapacity);
    fields("pointsPerInvader", _pointsPerInvader);
    fields("pointsReverse", _pointsReverse);
    fields("initialOwner", _initialOwner);
    fields("spawnPointsTeamA", _spawnPointsTeamA);
    fields("spawnPointsTeamB", _spawnPointsTeamB);
}

void BeaconEngineDefinition::CreateMetaObjects(MetaContext& metaContext, IMetaIdProvider& metaIdProvider) {
    // Worked out before anything is created, so a bad name throws without leaving a half-made
    // beacon behind.
    const std::uint32_t id = NameToId();
    // The view on the same object, if there is one, gets the same id as the meta entity, which
    // links the two.
    if (auto* view = Object().Find<BeaconEngineView>()) {
        view->beaconId = id;
    }
    MetaEntity& beacon = CreateDescription(metaContext, metaIdProvider);
    beacon.AddBeacon({id});
    beacon.AddName({_name});
    beacon.AddPosition({Object().Position()});
    // The radius goes in squared, so the default of 20 is stored as 400; whoever reads it must
    // compare it with a squared distance.
    beacon.AddBeaconDescription(
        {_radius * _radius, _height, _teamPoints, _pointsCapacity, _pointsPerInvader, _pointsReverse, InitialTeam()});
    LoadSpawnPoints(_spawnPointsTeamA, Team::A, id, metaContext, metaIdProvider);
    LoadSpawnPoints(_spawnPointsTeamB, Team::B, id, metaContext, metaIdProvider);
}

Team BeaconEngineDefinition::InitialTeam() const {
    switch (_initialOwner) {
    case OwnerType::None:
        return Team::None;
    case OwnerType::TeamA:
        return Team::A;
    case OwnerType::TeamB:
        return Team::B;
    }
    // Reached only by a value outside the enum, as each named case returns.
    throw ArgumentOutOfRangeException("initialOwner");
}

// The id is the letter's place in the alphabet plus one, so "C" at index 2 gives 3. `OnLoaded`
// calls this for its exceptions alone, so that a bad name shows up at loading.
std::uint32_t BeaconEngineDefinition::NameToId() const {
    if (_name.size() != 1) {
        throw LumoException(Format("Beacon name must be 1 character long, but was {0}.", _name.size()));
    }
    const std::size_t index = Alphabet::Chars.find(_name);
    if (index == std::string_view::npos) {
        throw LumoException(Format("Beacon name must be a character from the alphabet, but was {0}.", _name));
    }
    return static_cast<std::uint32_t>(index + 1);
}

void InitialBeaconEngineDefinition::Describe(Fields& fields) {
    fields("spawnPointsTeamA", _spawnPointsTeamA);
    fields("spawnPointsTeamB", _spawnPointsTeamB);
    fields("spawnPointsNone", _spawnPointsNone);
}

// The three lists differ only in the team they are loaded for; `Team::None` marks points that
// belong to neither side.
void InitialBeaconEngineDefinition::CreateMetaObjects(MetaContext& metaContext, IMetaIdProvider& metaIdProvider) {
    LoadSpawnPoints(_spawnPointsTeamA, Team::A, NoBeacon, metaContext, metaIdProvider);
    LoadSpawnPoints(_spawnPointsTeamB, Team::B, NoBeacon, metaContext, metaIdProvider);
    LoadSpawnPoints(_spawnPointsNone, Team::None, NoBeacon, metaContext, metaIdProvider);
}

void DeathZoneEngineDefinition::Describe(Fields& fields) {
    fields("size", _size);
    fields("type", _type);
    fields("activeAtStart", _activeAtStart);
    fields("idFromPath", _idFromPath);
}

void DeathZoneEngineDefinition::DrawGizmos(DebugLines& lines) const {
    constexpr float Alpha = 0.15F;
    constexpr int Segments = 32;
    const Vector3 centre = Object().Position();
    if (_type == DeathZoneComponent::Type::Box) {
        DebugUtils::DrawBoxGizmo(lines, centre, _size, Color::Red, Alpha);
        return;
    }
    // A cylinder has its radius in x and half its height in y.
    for (const float side : {-1.0F, 1.0F}) {
        // With a size of (3, 2, 3) the rings have radius 3 and lie 2 below and 2 above the centre,
        // 4 apart. The z of the size is not used for this shape.
        DebugUtils::DrawEllipseGizmo(lines, centre + Vector3::Up * (_size.y * side), Vector3::Forward, Vector3::Up,
                                     _size.x, _size.x, Segments, Color::Red);
    }
}

void DeathZoneEngineDefinition::CreateMetaObjects(MetaContext& metaContext, IMetaIdProvider& metaIdProvider) {
    const std::string id = Id();
    // The first zone with an id wins. A later one is logged and left out, while the rest of the
    // map goes on loading.
    if (!metaContext.GetEntitiesWithDeathZone(id).IsEmpty()) {
        Log.Error("Found duplicate deathzone gameobject name {0}. Each deathzone should have unique gameobject name",
                  id);
        return;
    }
    // The position is copied here, so moving the object afterwards does not move the zone in the
    // meta context.
    CreateDescription(metaContext, metaIdProvider)
        .AddDeathZone({Object().Position(), _size, _type, _activeAtStart, id});
}

// The path tells apart objects of the same name under different parents, which the bare name
// cannot. Switching `_idFromPath` changes the id, so anything that refers to the zone by id must
// change with it.
std::string DeathZoneEngineDefinition::Id() const {
    return _idFromPath ? Object().Path() : Object().Name();
}

} // namespace Qel::Lumo::Client
