#pragma once

#include "shared/foundation/team.h"
#include "shared/players/spawn_points.h"
#include "shared/rules/zone_components.h"
#include "shared/simulation/meta_load.h"

namespace Qel::Platform {
class DebugLines;
}

namespace Qel::Lumo::Client {

// What a map tells the room about itself. Each draws its shape as a gizmo when asked.

using SpawnPointList = std::vector<Ref<SpawnPointViewController>>;

/// A capture point: an upright cylinder around its object, with the places where its holders may spawn.
class BeaconEngineDefinition final : public SceneComponent, public IMetaRootDescriptionProvider {
public:
    enum class OwnerType { None, TeamA, TeamB };

    void Describe(Fields& fields) override;
    void OnLoaded() override { NameToId(); }
    void CreateMetaObjects(MetaContext& metaContext, IMetaIdProvider& metaIdProvider) override;

    Team InitialTeam() const;
    const std::string& Name() const { return _name; }
    /// Its cylinder, in the colour of its first holder.
    void DrawGizmos(DebugLines& lines) const;
    /// 1 for "A" and so on; throws for a name that is not one capital letter.
    std::uint32_t NameToId() const;

private:
    std::string _name;
    float _radius = 20;
    float _height = 10;
    float _teamPoints = 50;
    float _pointsCapacity = 30;
    float _pointsPerInvader = 1;
    float _pointsReverse = 1.5F;
    OwnerType _initialOwner = OwnerType::None;
    SpawnPointList _spawnPointsTeamA;
    SpawnPointList _spawnPointsTeamB;
};
QEL_ENUM_NAMES(BeaconEngineDefinition::OwnerType, None, TeamA, TeamB);

/// The spawn points that belong to no beacon: the teams' bases, and those of a free-for-all.
class InitialBeaconEngineDefinition final : public SceneComponent, public IMetaRootDescriptionProvider {
public:
    void Describe(Fields& fields) override;
    void CreateMetaObjects(MetaContext& metaContext, IMetaIdProvider& metaIdProvider) override;

private:
    SpawnPointList _spawnPointsTeamA;
    SpawnPointList _spawnPointsTeamB;
    SpawnPointList _spawnPointsNone;
};

/// A volume around its object that kills whoever enters it.
class DeathZoneEngineDefinition final : public SceneComponent, public IMetaRootDescriptionProvider {
public:
    void Describe(Fields& fields) override;
    void CreateMetaObjects(MetaContext& metaContext, IMetaIdProvider& metaIdProvider) override;

    /// The object's name or its path, which must be unique in the map.
    std::string Id() const;
    /// Its volume, filled.
    void DrawGizmos(DebugLines& lines) const;

private:
    Vector3 _size = Vector3::One;
    DeathZoneComponent::Type _type = DeathZoneComponent::Type::Box;
    bool _activeAtStart = false;
    bool _idFromPath = false;
};

} // namespace Qel::Lumo::Client
