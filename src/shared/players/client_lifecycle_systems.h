#pragma once

#include <unordered_set>

#include "ecs_world/fwd.h"
#include "ecs_world/reactive_system.h"
#include "ecs_world/server_entity.h"
#include "shared/foundation/identities.h"

namespace Qel::Lumo::Shared {

class IAiBehaviourFactory;
class IViewService;
struct DistanceLifecycleComponent;

namespace TrackDistanceComponentCompanion {

bool IsMaxDistanceReached(const DistanceLifecycleComponent& distance);

}

/// Marks a client entity as dead when the server says that it is.
class ClientReflectDeadToClientContextSystem final : public ReactiveSystem<ServerEntity> {
public:
    explicit ClientReflectDeadToClientContextSystem(Contexts& contexts);

private:
    bool Filter(const ServerEntity& mirror) const override { return mirror.hasDead(); }
    void React(EntityBatch<ServerEntity> dead) override;

    Contexts& _contexts;
};

/// A dead robot stops being an obstacle and stops firing.
class ClientCleanupDeadCharactersSystem final : public IExecuteSystem {
public:
    explicit ClientCleanupDeadCharactersSystem(Contexts& contexts);
    void Execute() override;

private:
    void RemovePhysics(RukEntityId id) const;
    void DisableWeapons(RukEntityId id) const;

    Contexts& _contexts;
    Group<ServerEntity>& _deadCharacters;
    std::unordered_set<RukEntityId> _processed;
};

/// Destroys the client entities whose time or range has run out, with their views. Their children follow a frame later.
class ClientDestroySystem final : public IExecuteSystem {
public:
    ClientDestroySystem(Contexts& contexts, IViewService& viewService, IAiBehaviourFactory& aiBehaviourFactory);
    void Execute() override;

private:
    ClientContext& _client;
    Group<ClientEntity>& _candidates; ///< in the order in which they go
    /// Each keeps its slot's records, so that counting down and looking at the distances reads no entity.
    Group<ClientEntity>& _delayed;
    Group<ClientEntity>& _travelling;
    IViewService& _viewService;
    IAiBehaviourFactory& _aiBehaviourFactory;
    std::vector<Entity*> _due;                  ///< of this frame
    std::vector<Handle<ClientEntity>> _targets; ///< of this frame
};

} // namespace Qel::Lumo::Shared
