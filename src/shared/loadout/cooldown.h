#pragma once

#include "ecs_world/fwd.h"
#include "ecs_world/systems.h"

namespace Qel::Lumo::Shared {

class ITimeService;

/// The running cooldowns of abilities and drop teams. Only the server runs their timers; a client reads its mirror.
namespace Cooldown {

/// Whether any timer runs, also one that leaves a charge to use.
bool HasCooldown(const ServerEntity& entity);
/// Seconds until the last of them ends.
float GetFullExpireTime(const ServerEntity& entity);

/// Whether a use is forbidden now: by a plain timer, by the delay after a charge, or because no charge is left.
bool IsRestrictedWithCooldown(const ServerEntity& entity);
/// The provider gives the rule when the entity lacks it.
bool IsRestrictedWithCooldown(const ServerEntity& entity, const Entity& cooldownDescriptionProvider);
bool IsToggleActivation(const ServerEntity& entity);

/// Starts a plain timer, or starts it anew.
void PutOnCooldown(ServerEntity& entity, float cooldownTime);
/// By the entity's rule; nothing happens without one. A toggle takes its two times in turn.
void PutOnCooldown(ServerEntity& entity);

} // namespace Cooldown

/// Counts the timers down and removes those that have run out.
class CooldownSystem final : public IExecuteSystem {
public:
    CooldownSystem(Contexts& contexts, const ITimeService& time);
    void Execute() override;

private:
    Group<ServerEntity>& _simpleCooldowns;
    Group<ServerEntity>& _multipleCooldowns;
    const ITimeService& _time;
};

} // namespace Qel::Lumo::Shared
