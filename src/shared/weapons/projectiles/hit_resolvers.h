#pragma once

#include "ecs_world/fwd.h"
#include "ecs_world/systems.h"
#include "shared/foundation/any_ref.h"
#include "shared/weapons/weapon_values.h"

namespace Qel::Platform {
struct CastHit;
}

namespace Qel::Lumo::Shared {

class HitScansService;

/// Turns a projectile's contact into hit entities, which show effects and go into the hit report.
class IProjectileHitResolver {
public:
    virtual ~IProjectileHitResolver() = default;

    /// `victim` is what was touched, if that takes damage; else null.
    virtual void ResolveHits(Contexts& contexts, HitScansService& hitScans, ClientEntity& projectile,
                             const ClientEntity* victim, const CastHit& hit) const = 0;
};

/// Equips a new projectile with its resolver.
class IProjectileHitResolverFactory {
public:
    virtual ~IProjectileHitResolverFactory() = default;

    virtual void ApplyProjectileHitResolver(ClientEntity& projectile) const = 0;
};

/// One hit, on what was touched.
class PointHitResolver final : public IProjectileHitResolver {
public:
    static AnyRef<IProjectileHitResolver> Instance();

    void ResolveHits(Contexts& contexts, HitScansService& hitScans, ClientEntity& projectile,
                     const ClientEntity* victim, const CastHit& hit) const override;
};

class PointHitResolverFactory final : public IProjectileHitResolverFactory {
public:
    static AnyRef<IProjectileHitResolverFactory> Instance();

    void ApplyProjectileHitResolver(ClientEntity& projectile) const override;
};

/// An explosion: one hit, of the full damage, on everything within its radius.
class ScheduleAoeHitResolver final : public IProjectileHitResolver {
public:
    static AnyRef<IProjectileHitResolver> Instance();

    /// An explosion of any source. Unless it ignores obstacles, all but the directly hit `victim` are hit only once
    /// `ClientCheckAoeScansSystem` has found them in its line of sight.
    static void ResolveHits(Contexts& contexts, HitScansService& hitScans, const ClientEntity* victim,
                            const AoeDamageInfo& info, bool ignoreObstacles);

    void ResolveHits(Contexts& contexts, HitScansService& hitScans, ClientEntity& projectile,
                     const ClientEntity* victim, const CastHit& hit) const override;
};

/// Area damage, as explosions deal it.
class AreaDamageService final : public IAreaDamageService {
public:
    explicit AreaDamageService(HitScansService& hitScans) : _hitScans(hitScans) {}

    void DealAreaDamage(Contexts& contexts, const ClientEntity* victim, const AoeDamageInfo& info,
                        bool ignoreObstacles) override {
        ScheduleAoeHitResolver::ResolveHits(contexts, _hitScans, victim, info, ignoreObstacles);
    }

private:
    HitScansService& _hitScans;
};

class AoeHitResolverFactory final : public IProjectileHitResolverFactory {
public:
    explicit AoeHitResolverFactory(const AoeDamageSettings& settings) : _settings(settings) {}

    void ApplyProjectileHitResolver(ClientEntity& projectile) const override;

private:
    AoeDamageSettings _settings;
};

/// Reads the line-of-sight casts of explosions, and hits each victim that one of them has reached.
class ClientCheckAoeScansSystem final : public IExecuteSystem {
public:
    explicit ClientCheckAoeScansSystem(Contexts& contexts);
    void Execute() override;

private:
    Contexts& _contexts;
    Group<ClientEntity>& _scans;
};

namespace ProjectileUtils {

/// Whether the projectile explodes at the end of its life, and that comes within `deltaTime`.
bool IsInstantDestroyableAoeProjectile(const ClientEntity& projectile, float deltaTime);

/// That explosion. The projectile's own timer destroys it.
void DestroyAoeProjectileWithDealDamage(Contexts& contexts, ClientEntity& projectile, HitScansService& hitScans);

} // namespace ProjectileUtils

} // namespace Qel::Lumo::Shared
