#pragma once

#include "ecs_world/fwd.h"
#include "ecs_world/systems.h"

namespace Qel::Lumo::Shared {

/// What limits a projectile's life.
class IProjectileLifeCycle {
public:
    virtual ~IProjectileLifeCycle() = default;

    /// Gives a new projectile what makes the destroy system end it in time.
    virtual void Start(ClientEntity& projectile) const = 0;
    /// How much of the life is used, from 0 to 1.
    virtual float Progress(const ClientEntity& projectile) const = 0;
};

struct ProjectileLifeByDistance final : IProjectileLifeCycle {
    explicit ProjectileLifeByDistance(float metres) : Distance(metres) {}

    void Start(ClientEntity& projectile) const override;
    float Progress(const ClientEntity& projectile) const override;

    float Distance;
};

struct ProjectileLifeByTime final : IProjectileLifeCycle {
    explicit ProjectileLifeByTime(float seconds) : Ttl(seconds) {}

    void Start(ClientEntity& projectile) const override;
    float Progress(const ClientEntity& projectile) const override;

    float Ttl;
};

/// Takes a projectile from its start speed to its end speed, which it then keeps. Without a change time it has that at
/// once.
class ProjectileDynamicSpeedSystem final : public IExecuteSystem {
public:
    explicit ProjectileDynamicSpeedSystem(Contexts& contexts);
    void Execute() override;

private:
    float AgeOf(ClientEntity& projectile) const;

    ClientContext& _client;
    Group<ClientEntity>& _projectiles;
};

} // namespace Qel::Lumo::Shared
