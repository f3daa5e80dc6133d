#pragma once

#include <map>
#include <span>
#include <vector>

#include "ecs_world/meta_entity.h"
#include "ecs_world/reactive_system.h"
#include "platform/math/vector.h"
#include "platform/scene/scene_component.h"
#include "shared/foundation/team.h"
#include "shared/netcode/srv_actor.h"

namespace Qel::Lumo::Shared {

class IMetaIdProvider;

/// Marks a place of the map where robots enter, facing along its forward axis.
class SpawnPointViewController final : public SceneComponent {};

namespace SpawnPointsClientLoader {

/// Describes the spawn points of a beacon, or with id 0 those of a base. Only teams A and B are noted.
void LoadSpawnPoints(std::span<const Ref<SpawnPointViewController>> spawnPoints, Team team, std::uint32_t beaconId,
                     MetaContext& metaContext, IMetaIdProvider& metaIdProvider);

} // namespace SpawnPointsClientLoader

/// Makes the room's spawn points from their descriptions.
class SpawnPointInitSystem final : public ReactiveSystem<MetaEntity> {
public:
    SpawnPointInitSystem(Contexts& contexts, IEntityIdentityFactory& identityFactory);

private:
    void React(EntityBatch<MetaEntity> descriptions) override;

    ServerContext& _server;
    IEntityIdentityFactory& _identityFactory;
};

struct ResolvedSpawnPoint {
    Vector3 Position;
    Vector3 Direction;
};

/// A game mode's way to choose where a robot enters.
class ISpawnPointResolver {
public:
    virtual ~ISpawnPointResolver() = default;
    /// Beacon 0 is the base of the actor's team. Throws when the map has no point for the actor.
    virtual ResolvedSpawnPoint GetSpawnPosition(SrvActor actor, std::uint32_t beaconId) = 0;
};

/// Takes all the points of the map in turn, whatever the team and the beacon.
class SequentialSpawnPointResolver final : public ISpawnPointResolver {
public:
    ResolvedSpawnPoint GetSpawnPosition(SrvActor actor, std::uint32_t beaconId) override;

private:
    std::size_t _lastSpawnPoint = 0;
};

/// Takes the points of a beacon in turn, for each team separately. A beacon without points stands for the base.
class SequentialTeamSpawnPointResolver final : public ISpawnPointResolver {
public:
    ResolvedSpawnPoint GetSpawnPosition(SrvActor actor, std::uint32_t beaconId) override;

private:
    std::map<std::pair<Team, std::uint32_t>, std::size_t> _spawnCounter;
};

} // namespace Qel::Lumo::Shared
