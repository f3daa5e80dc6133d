#pragma once

#include <map>

#include "ecs_world/fwd.h"
#include "ecs_world/systems.h"
#include "shared/foundation/any_ref.h"

namespace Qel::Lumo::Shared {

class IProjectileShootingFactory;
class IVisibilityTrackerRestriction;

/// Runs the weapons that projectiles carry. Each is an entity of its own, a shooting process, which ends with its
/// projectile.
class ProjectileShootingSystem final : public IExecuteSystem {
public:
    ProjectileShootingSystem(Contexts& contexts, IProjectileShootingFactory& projectiles);
    void Execute() override;

private:
    void Process(ClientEntity& process, ClientEntity& carrier);
    void AttachVisibilityTracker(ClientEntity& process, const ClientEntity& carrier);
    bool IsShotTriggered(ClientEntity& process, const ClientEntity& carrier) const;
    void ResolveAimTargets(ClientEntity& process) const;

    Contexts& _contexts;
    IProjectileShootingFactory& _projectiles;
    Group<ClientEntity>& _processes;
    std::map<int, AnyRef<IVisibilityTrackerRestriction>> _visibilityRestrictionByRadius;
};

} // namespace Qel::Lumo::Shared
