#pragma once

#include "base/maybe.h"
#include "ecs_world/fwd.h"
#include "ecs_world/systems.h"
#include "platform/math/vector.h"
#include "shared/namespaces.h"

namespace Qel::Lumo::Shared {

class ClientInterpolationManager;
class ITimeService;

/// Keeps the velocity of an interpolated body, which drives its animations, from exceeding how fast it is seen to move.
class FixInterpolationVelocity final : public IExecuteSystem {
public:
    FixInterpolationVelocity(Contexts& contexts, const ITimeService& time);
    void Execute() override;

private:
    Group<ClientEntity>& _interpolated;
    const ITimeService& _time;
};

/// Lets the view parts of a remote body slide along with it on a conveyor.
class PhysicsRemoteRestoreRootForUnderExternalForcesSystem final : public IExecuteSystem {
public:
    explicit PhysicsRemoteRestoreRootForUnderExternalForcesSystem(Contexts& contexts);
    void Execute() override;

private:
    Group<ClientEntity>& _entities;
};

/// Shows the bodies that other clients move: between two received states or, for a limited time, on past the last one.
class PhysicsRemoteMoveSystem final : public IExecuteSystem {
public:
    PhysicsRemoteMoveSystem(Contexts& contexts, const ITimeService& time,
                            const ClientInterpolationManager& interpolationManager, float maxExtrapolationTime);
    void Execute() override;

private:
    /// A rider is shown relative to where its platform is now, not to where that was when the state was sent.
    Maybe<Vector3> FindPositionOnPlatform(const ClientEntity& entity) const;
    void Extrapolate(ClientEntity& entity) const;

    Contexts& _contexts;
    Group<ClientEntity>& _remoteEntities;
    const ITimeService& _time;
    const ClientInterpolationManager& _interpolationManager;
    float _maxExtrapolationTime;
};

/// Aims the towers of local bodies and notes their rotation for the upload; sets those of remote ones.
class PhysicsUpdateTowerOrientationSystem final : public IExecuteSystem {
public:
    PhysicsUpdateTowerOrientationSystem(Contexts& contexts, const ITimeService& time);
    void Execute() override;

private:
    Contexts& _contexts;
    Group<ClientEntity>& _entitiesWithTower;
    const ITimeService& _time;
};

} // namespace Qel::Lumo::Shared
