#pragma once

#include "base/ordered_map.h"
#include "ecs_world/collector.h"
#include "ecs_world/fwd.h"
#include "ecs_world/server_entity.h"
#include "ecs_world/systems.h"
#include "shared/foundation/identities.h"

namespace Qel::Lumo::Meta::Model {
struct LumoGameConfig;
}

namespace Qel::Lumo::Shared {

class IViewService;

/// Gives each weapon that the server has made its client entity and its view. The weapons of one robot come one after
/// the other, in the order of the HUD, and few complete in one frame, so that a spawn does not stall the game.
class ClientWeaponSpawnSystem final : public IExecuteSystem {
public:
    ClientWeaponSpawnSystem(Contexts& contexts, const Model::LumoGameConfig& gameConfig, RukActorId playerActorId,
                            IViewService& viewService);
    void Execute() override;

private:
    void SpawnDeferred();
    /// Takes the weapon's next step. True when it needs no further attempt.
    bool SpawnWeapon(const ServerEntity& serverWeapon);
    bool CanSpawn(const ServerEntity& serverWeapon) const;
    bool Advance(const ServerEntity& serverWeapon, ClientEntity& parent);
    void CreatePrototype(const ServerEntity& serverWeapon);
    void Complete(const ServerEntity& serverWeapon, ClientEntity& weapon, ClientEntity& parent) const;

    Contexts& _contexts;
    const Model::LumoGameConfig& _gameConfig;
    RukActorId _playerActorId;
    IViewService& _viewService;
    Collector<ServerEntity> _arrivals;
    OrderedSet<RukEntityId> _deferred;
};

} // namespace Qel::Lumo::Shared
