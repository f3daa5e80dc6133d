#pragma once

#include "ecs_world/fwd.h"
#include "ecs_world/matcher.h"
#include "ecs_world/systems.h"

namespace Qel::Lumo::Shared {

class IGameConnectionQualityService;
class ITimeService;
struct GroundContact;

/// The bodies that this client moves by their move behaviours.
Matcher<ClientEntity> LocalBodies();

/// Forgets the previous frame's pushes.
class PhysicsResetExternalForcesSystem final : public IExecuteSystem {
public:
    explicit PhysicsResetExternalForcesSystem(Contexts& contexts);
    void Execute() override;

private:
    Group<ClientEntity>& _pushed;
};

/// Keeps `Grounded` and `EdgeFall` current, and puts a body that hovers over the ground or sank into it back on top.
class PhysicsCheckGroundSystem final : public IExecuteSystem {
public:
    /// How quickly the push of a ledge grows to its full strength, per second.
    static constexpr float EdgeFallAcceleration = 1.5F;

    PhysicsCheckGroundSystem(Contexts& contexts, const ITimeService& time);
    void Execute() override;

private:
    void UpdateOnGroundState(ClientEntity& entity, float deltaTime) const;

    Group<ClientEntity>& _groundCheckEntities;
    const ITimeService& _time;
};

/// Carries local bodies by the sum of this frame's pushes, before they make their own move.
class PhysicsMoveWithExternalForcesSystem final : public IExecuteSystem {
public:
    PhysicsMoveWithExternalForcesSystem(Contexts& contexts, const ITimeService& time);
    void Execute() override;

private:
    Group<ClientEntity>& _pushed;
    const ITimeService& _time;
};

/// Lets each local body's move behaviour steer, then moves the body. Nothing moves while the connection is lost.
class PhysicsMoveSystem final : public IExecuteSystem {
public:
    PhysicsMoveSystem(Contexts& contexts, const ITimeService& time,
                      const IGameConnectionQualityService& connectionQuality);
    void Execute() override;

private:
    void Move(ClientEntity& entity, float deltaTime) const;
    void UpdatePlatformOffset(ClientEntity& entity) const;

    Contexts& _contexts;
    Group<ClientEntity>& _entities;
    const ITimeService& _time;
    const IGameConnectionQualityService& _connectionQuality;
};

} // namespace Qel::Lumo::Shared
