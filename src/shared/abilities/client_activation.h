#pragma once

#include "ecs_world/fwd.h"
#include "ecs_world/systems.h"

namespace Qel::Lumo::Shared {

// The client's half of activating abilities, in the order of a frame.

class ITimeService;

/// Turns a press of the ability button, by the player or by a bot, into a request. A robot has at most one open.
class ClientAbilityInputSystem final : public IExecuteSystem {
public:
    /// Seconds that a request waits for its confirmation.
    static constexpr float DefaultRequestTimeout = 0.5F;

    explicit ClientAbilityInputSystem(Contexts& contexts, float requestTimeout = DefaultRequestTimeout);
    void Execute() override;

private:
    bool CanRequest(ClientEntity& character, ClientEntity& ability) const;
    void Request(ClientEntity& character, ClientEntity& ability) const;

    Contexts& _contexts;
    Group<ClientEntity>& _controlled;
    float _requestTimeout;
};

/// Marks the abilities whose counters the server has raised, and drops the requests that are answered or too old.
class ClientActivateWithConfirmationSystem final : public IExecuteSystem {
public:
    ClientActivateWithConfirmationSystem(Contexts& contexts, const ITimeService& time);
    void Execute() override;

private:
    void Confirm(const ServerEntity& mirror, ClientEntity& ability) const;

    Contexts& _contexts;
    Group<ServerEntity>& _used;
    Group<ClientEntity>& _requests;
    const ITimeService& _time;
};

/// Marks the abilities that the server has ended by itself. No counter tells of those, only the fall of `Active`.
class ClientDeactivateViaStateSwitchSystem final : public IExecuteSystem {
public:
    explicit ClientDeactivateViaStateSwitchSystem(Contexts& contexts);
    void Execute() override;

private:
    Contexts& _contexts;
    Group<ServerEntity>& _abilities;
};

/// Calls the behaviours of the marked abilities of living robots.
class ClientCallbacksAbilityActivationSystem final : public IExecuteSystem {
public:
    explicit ClientCallbacksAbilityActivationSystem(Contexts& contexts);
    void Execute() override;

private:
    ClientEntity* FindLivingCharacter(const ClientEntity& ability) const;

    Contexts& _contexts;
    Group<ClientEntity>& _activated;
    Group<ClientEntity>& _deactivated;
};

/// Shows an ability's view while the ability is active.
class ActiveAbilityViewSystem final : public IExecuteSystem {
public:
    explicit ActiveAbilityViewSystem(Contexts& contexts);
    void Execute() override;

private:
    Contexts& _contexts;
    Group<ServerEntity>& _abilities;
};

/// Takes this frame's marks away.
class ClientCleanupJustActivatedFlagSystem final : public ICleanupSystem {
public:
    explicit ClientCleanupJustActivatedFlagSystem(Contexts& contexts);
    void Cleanup() override;

private:
    Group<ClientEntity>& _marked;
};

} // namespace Qel::Lumo::Shared
