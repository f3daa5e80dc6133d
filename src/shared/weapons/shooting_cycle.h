#pragma once

#include <cstdint>

#include "base/maybe.h"
#include "ecs_world/fwd.h"
#include "ecs_world/systems.h"
#include "shared/foundation/identities.h"

namespace Qel::Lumo::Shared {

struct WeaponBalanceComponent;

/// One shot, already paid for from the clip.
struct Shot {
    RukActorId ownerId;
    RukEntityId characterId;
    ClientEntity& shootingEntity; ///< a weapon, or the shooting process of a projectile
    const WeaponBalanceComponent& weaponBalance;
    std::uint32_t shootFrame = 0;
    std::uint32_t clientFrame = 0;
    std::uint32_t consumedRounds = 0;
};

/// Makes the projectiles of each shot.
class IProjectileShootingFactory {
public:
    virtual ~IProjectileShootingFactory() = default;

    virtual void CreateProjectiles(const Shot& shot) = 0;
};

/// Lets weapons fire without any projectile.
class NullProjectileShootingFactory final : public IProjectileShootingFactory {
public:
    void CreateProjectiles(const Shot&) override {}
};

/// The cycle of firing, cooling and reloading. Only clients run it; the server is told the outcome.
namespace ShootingCommons {

/// Spends the client's present frame on the shooter's timeout and reload, and fires as many shots as fit into it.
/// With a pinned shot frame, all of them carry that one.
void Shoot(Contexts& contexts, ClientEntity& shootingEntity, IProjectileShootingFactory& projectiles,
           Maybe<std::uint32_t> pinnedShootFrame = {});

} // namespace ShootingCommons

/// Runs that cycle for every weapon that has its view.
class WeaponClipBasedShootingSystem final : public IExecuteSystem {
public:
    WeaponClipBasedShootingSystem(Contexts& contexts, IProjectileShootingFactory& projectiles);
    void Execute() override;

private:
    Contexts& _contexts;
    IProjectileShootingFactory& _projectiles;
    Group<ClientEntity>& _weapons;
};

} // namespace Qel::Lumo::Shared
