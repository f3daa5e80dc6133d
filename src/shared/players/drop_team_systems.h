#pragma once

#include <unordered_set>

#include "ecs_world/fwd.h"
#include "ecs_world/reactive_system.h"
#include "ecs_world/server_entity.h"
#include "shared/foundation/identities.h"

namespace Qel::Lumo::Shared {

/// Makes a death cost something once the battle has begun: the robot's slot is blocked for good, and its drop team has
/// to wait. The robots that are cleared away at the end of the warm-up do not count.
class DropTeamDefaultSystem final : public IExecuteSystem {
public:
    DropTeamDefaultSystem(Contexts& contexts, float cooldownAfterDeath);
    void Execute() override;

private:
    bool HasDropTeam(RukActorId owner) const;
    void SetSpawnCooldown(RukActorId owner) const;
    void BlockSlot(const ServerEntity& character) const;

    Contexts& _contexts;
    Group<ServerEntity>& _deadCharacters;
    std::unordered_set<RukEntityId> _processed;
    float _cooldownAfterDeath;
    bool _gameStarted = false;
};

/// Keeps every actor's `MechCount` at the number of its open slots.
class DropTeamCacheMembersCountSystem final : public ReactiveSystem<ServerEntity> {
public:
    explicit DropTeamCacheMembersCountSystem(Contexts& contexts);

private:
    void React(EntityBatch<ServerEntity> slots) override;

    ServerContext& _server;
    Group<ServerEntity>& _actors;
};

} // namespace Qel::Lumo::Shared
