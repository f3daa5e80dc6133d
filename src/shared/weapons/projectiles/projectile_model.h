#pragma once

#include "ecs_world/fwd.h"
#include "platform/math/vector.h"
#include "shared/foundation/any_ref.h"
#include "shared/namespaces.h"

namespace Qel::Lumo::Shared {

class IRandomService;
class ITrajectory;
struct ProjectileRandomizationSettings;

/// A projectile's flight, as those who launch it see it.
class ProjectileModel {
public:
    explicit ProjectileModel(ClientEntity& entity) : _entity(entity) {}

    ClientEntity& Entity() const { return _entity; }
    bool IsHitPredictionAllowed() const;
    Vector3 Position() const;
    Vector3 Direction() const;

    /// Zero without one.
    Vector3 Velocity() const;
    float Speed() const { return Length(Velocity()); }
    /// Also turns the direction along it. Both are written in place.
    void SetVelocity(Vector3 velocity) const;

    /// 0 for no limit.
    float MaxPredictionTime() const;
    void SetMaxPredictionTime(float seconds) const;

    void SetGravity(float gravity) const;

    AnyRef<ITrajectory> GetAppliedTrajectory() const;
    void SetTrajectory(AnyRef<ITrajectory> trajectory) const;

private:
    ClientEntity& _entity;
};

namespace ProjectileUtils {

/// Scatters the start and the speed of a launched projectile.
void RandomizeSpawnProperties(IRandomService& random, ProjectileModel projectile,
                              const ProjectileRandomizationSettings& settings);

} // namespace ProjectileUtils

} // namespace Qel::Lumo::Shared
