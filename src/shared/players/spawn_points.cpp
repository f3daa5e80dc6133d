/*
 * Turns the spawn points placed on a map into server entities and picks one of them for each robot
 * that enters. The points pass through two contexts: the loader writes descriptions into the meta
 * context, and SpawnPointInitSystem reacts to each added one by making a server entity. The
 * resolvers read only those server entities, so they find nothing until that system has run. Both
 * end in TakeTurn, but differ in the points they offer and in how they count.
 */
#include "shared/players/spawn_points.h"

#include "ecs_world/contexts.h"
#include "ecs_world/meta_context.h"
#include "ecs_world/server_context.h"
#include "platform/scene/scene_object.h"
#include "shared/entities/core_components.h"
#include "shared/physics/transform_components.h"
#include "shared/players/meta_components.h"
#include "shared/players/player_components.h"
#include "shared/simulation/meta_load.h"
#include "shared/teams/team_utils.h"

namespace Qel::Lumo::Shared {
namespace {

constexpr std::uint32_t TeamBase = SpawnPointComponent::TeamBaseBeaconId;

std::vector<ServerEntity*> AllPoints(SrvActor actor) {
    return actor.Contexts().server().GetGroup(ServerMatcher::SpawnPoint).GetEntities();
}

/// Both teams share the points of a beacon.
std::vector<ServerEntity*> PointsAt(SrvActor actor, std::uint32_t beaconId) {
    const Team team = actor.Entity().team().value;
    std::vector<ServerEntity*> points = AllPoints(actor);
    // Erases from a local copy of the list. The team matters only for id 0: a base point without a
    // team, or with the other one, is dropped.
    std::erase_if(points, [&](const ServerEntity* point) {
        return point->spawnPoint().value != beaconId ||
               (beaconId == TeamBase && (!point->hasTeam() || point->team().value != team));
    });
    return points;
}

// Any turn is valid because it is reduced to the size of the list: turn 7 of 3 points gives index
// 1. An empty list must throw first, since the remainder by zero is undefined.
ResolvedSpawnPoint TakeTurn(const std::vector<ServerEntity*>& points, std::size_t turn) {
    if (points.empty()) {
        throw IndexOutOfRangeException("The map has no spawn point for the actor.");
    }
    const ServerEntity& point = *points[turn % points.size()];
    return {point.position().value, point.direction().value};
}

} // namespace

void SpawnPointsClientLoader::LoadSpawnPoints(std::span<const Ref<SpawnPointViewController>> spawnPoints, Team team,
                                              std::uint32_t beaconId, MetaContext& metaContext,
                                              IMetaIdProvider& metaIdProvider) {
    for (const Ref<SpawnPointViewController>& point : spawnPoints) {
        MetaEntity& description = CreateDescription(metaContext, metaIdProvider);
        description.AddSpawnPoint({beaconId});
        description.AddPosition({point->Object().Position()});
        // The height is taken out of the forward axis, so that a tilted marker still gives a level
        // direction.
        description.AddDirection({point->Object().Forward().WithY(0)});
        if (TeamUtils::IsPlayerTeam(team)) {
            description.AddTeam({team});
        }
    }
}

SpawnPointInitSystem::SpawnPointInitSystem(Contexts& contexts, IEntityIdentityFactory& identityFactory)
    : ReactiveSystem(contexts.meta(), MetaMatcher::SpawnPoint.Added()), _server(contexts.server()),
      _identityFactory(identityFactory) {}

void SpawnPointInitSystem::React(EntityBatch<MetaEntity> descriptions) {
    for (const MetaEntity& description : descriptions) {
        ServerEntity& point = _server.CreateEntity();
        point.AddEntityIdentity({_identityFactory.Next()});
        point.AddPosition(description.position());
        point.AddDirection(description.direction());
        point.AddMetaRef({description.metaId().value});
        point.AddSpawnPoint(description.spawnPoint());
        if (description.hasTeam()) {
            point.AddTeam(description.team());
        }
    }
}

ResolvedSpawnPoint SequentialSpawnPointResolver::GetSpawnPosition(SrvActor actor, std::uint32_t) {
    // The counter is raised before use and shared by all actors, so with 3 points the order is 1,
    // 2, 0.
    return TakeTurn(AllPoints(actor), ++_lastSpawnPoint);
}

ResolvedSpawnPoint SequentialTeamSpawnPointResolver::GetSpawnPosition(SrvActor actor, std::uint32_t beaconId) {
    const std::vector<ServerEntity*> points = PointsAt(actor, beaconId);
    if (points.empty() && beaconId != TeamBase) {
        // Recurses once at most, because the base itself never falls back. The turn is then
        // counted under the base's key.
        return GetSpawnPosition(actor, TeamBase);
    }
    // The counter wraps at the number of points, so a list that grows or shrinks goes on from where it was.
    std::size_t& counter = _spawnCounter[{actor.Entity().team().value, beaconId}];
    const std::size_t turn = counter;
    const ResolvedSpawnPoint point = TakeTurn(points, turn);
    // Runs after TakeTurn, which has thrown if the list is empty, so the size is not zero here.
    // With 3 points, turn 2 leaves 0.
    counter = (turn + 1) % points.size();
    return point;
}

} // namespace Qel::Lumo::Shared
