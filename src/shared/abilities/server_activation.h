#pragma once

#include "ecs_world/collector.h"
#include "ecs_world/fwd.h"
#include "ecs_world/server_entity.h"
#include "ecs_world/systems.h"
#include "shared/abilities/activation_components.h"
#include "shared/foundation/ids.h"

namespace Qel::Lumo::Shared {

// The server decides; a client only asks. It uploads a numbered request on its ability, and learns the outcome from the
// ability's replicated counters and `Active` flag. A request that is refused gets no answer.

class ITimeService;

/// An ability's own veto on being activated.
class IActivationRestriction {
public:
    virtual ~IActivationRestriction() = default;
    virtual bool IsRestricted(Contexts& contexts, const ServerEntity& entity) const = 0;
};

/// The veto of an ability that cannot be activated again while it runs. Each such ability has one shared instance.
template <class TSelf>
class WhileActiveRestriction : public IActivationRestriction {
public:
    static TSelf& Instance() {
        static TSelf instance;
        return instance;
    }

    bool IsRestricted(Contexts&, const ServerEntity& entity) const final { return entity.isActive(); }
};

namespace ActivationUtils {

/// How an ability's own systems end it: in the next frame in which its cooldown allows that. False when the ability is
/// not active, or is ending already.
bool RequestInternalDeactivation(ServerEntity& entity, DeactivationReason reason);
/// How a client ends an ability of the robot that it controls, as an interruption. Nothing happens for a stop that is
/// older than the ability's latest activation, or that comes from a client that does not control the robot.
void RequestDeactivationByClient(Contexts& contexts, ServerEntity& ability, const PlayerId& sender,
                                 std::uint32_t activationNumber);
/// Ends it at once, without counting that or starting a cooldown. False when it is not active.
bool Deactivate(ServerEntity& entity, DeactivationReason reason);

} // namespace ActivationUtils

namespace ActivatedEventCompanion {

void RaiseActivated(Contexts& contexts, RukEntityId entityId);

}

/// Carries out the deactivations that abilities have asked for.
class ServerInternalDeactivationRequestsSystem final : public IExecuteSystem {
public:
    explicit ServerInternalDeactivationRequestsSystem(Contexts& contexts);
    void Execute() override;

private:
    ServerContext& _server;
    Group<ServerEntity>& _requests;
};

/// Judges each request once, and activates the ability or switches a toggle off.
class ServerConfirmActivationSystem final : public IExecuteSystem {
public:
    ServerConfirmActivationSystem(Contexts& contexts, const ITimeService& time);
    void Execute() override;

private:
    /// The client that takes a robot over numbers its requests from 1.
    void ForgetRequestsOf(const ServerEntity& character) const;
    bool IsAllowed(const ServerEntity& ability) const;
    /// False when the request names a component that its ability does not take, or that the upload lacks.
    bool TakeParameters(ServerEntity& ability) const;
    void Confirm(ServerEntity& ability) const;

    Contexts& _contexts;
    Group<ServerEntity>& _requests;
    Collector<ServerEntity> _changedBrains;
    const ITimeService& _time;
};

/// Asks to end a lasting ability when its time is up.
class ServerAutoDeactivationAbilitySystem final : public IExecuteSystem {
public:
    ServerAutoDeactivationAbilitySystem(Contexts& contexts, const ITimeService& time);
    void Execute() override;

private:
    ServerContext& _server;
    Group<ServerEntity>& _timed;
    const ITimeService& _time;
};

/// Takes this frame's marks of activation and deactivation away.
class ServerCleanupJustActivatedFlagSystem final : public IExecuteSystem {
public:
    explicit ServerCleanupJustActivatedFlagSystem(Contexts& contexts);
    void Execute() override;

private:
    Group<ServerEntity>& _marked;
};

} // namespace Qel::Lumo::Shared
