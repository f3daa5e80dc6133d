/*
 * Keeps running cooldowns as components on server entities. `PutOnCooldown` starts one by the
 * entity's description, `IsRestrictedWithCooldown` tells whether a use must wait, and
 * `CooldownSystem` counts the times down and removes a component once nothing in it is left to
 * run. A multiple cooldown holds one remaining time for each spent charge, so its presence alone
 * does not restrict.
 */
#include "shared/loadout/cooldown.h"

#include "base/overloaded.h"
#include "ecs_world/contexts.h"
#include "ecs_world/server_context.h"
#include "shared/abilities/cooldown_components.h"
#include "shared/entities/entity_utils.h"
#include "shared/foundation/lumo_exception.h"
#include "shared/services/time_service.h"

namespace Qel::Lumo::Shared {
namespace {

// Null both when the entity has no description and when its description is of another kind.
template <class Rule>
const Rule* FindRule(const Entity& entity) {
    const auto* description = entity.Find<CooldownDescriptionComponent>();
    return description != nullptr ? std::get_if<Rule>(&description->value) : nullptr;
}

/// The delay runs down once for every charge that is recharging.
void Recharge(MultipleCooldownComponent& cooldown, bool isSequential, float deltaTime) {
    std::vector<float>& charges = cooldown.timeToExpire;
    for (std::size_t i = 0; i < charges.size();) {
        if (charges[i] - deltaTime <= 0) {
            // The last charge fills the gap and `i` stays, so the moved charge is still handled in
            // this pass. With charges 0.01, 3 and 5 and a step of 0.02, the first expires and 5
            // becomes 4.98.
            charges[i] = charges.back();
            charges.pop_back();
            continue;
        }
        charges[i++] -= deltaTime;
        cooldown.delay = std::max(cooldown.delay - deltaTime, 0.0F);
        // In sequence only the first charge that does not expire runs down; in the example 3 stays
        // 3.
        if (isSequential) {
            return;
        }
    }
}

} // namespace

namespace Cooldown {

bool HasCooldown(const ServerEntity& entity) {
    return entity.hasSimpleCooldown() || entity.hasMultipleCooldown();
}

float GetFullExpireTime(const ServerEntity& entity) {
    // The longest single time, not a sum; 0 when nothing is running.
    float longest = entity.hasSimpleCooldown() ? entity.simpleCooldown().currentTime : 0;
    if (entity.hasMultipleCooldown()) {
        for (const float charge : entity.multipleCooldown().timeToExpire) {
            longest = std::max(longest, charge);
        }
    }
    return longest;
}

bool IsRestrictedWithCooldown(const ServerEntity& entity) {
    return IsRestrictedWithCooldown(entity, entity);
}

bool IsRestrictedWithCooldown(const ServerEntity& entity, const Entity& cooldownDescriptionProvider) {
    constexpr float NegligibleDelay = 0.01F;
    // A simple cooldown restricts whatever the charges say, and an entity with neither component
    // is free.
    if (entity.hasSimpleCooldown() || !entity.hasMultipleCooldown()) {
        return entity.hasSimpleCooldown();
    }
    const MultipleCooldownComponent& cooldown = entity.multipleCooldown();
    if (cooldown.delay > NegligibleDelay) {
        return true;
    }
    // The provider is asked only when the entity has no description of its own, even if that one
    // is of another kind.
    const auto* rule =
        FindRule<MultipleCooldownDescription>(entity.hasCooldownDescription() ? entity : cooldownDescriptionProvider);
    if (rule == nullptr) {
        throw LumoException("Charges are recharging on an entity whose cooldown has none.");
    }
    // With a stack of 3, two recharging charges leave one to use, and three leave none.
    return std::ssize(cooldown.timeToExpire) >= rule->StackSize;
}

bool IsToggleActivation(const ServerEntity& entity) {
    return FindRule<ToggleCooldownDescription>(entity) != nullptr;
}

void PutOnCooldown(ServerEntity& entity, float cooldownTime) {
    // Both values start at the full time; the system lowers only `currentTime`.
    entity.ReplaceSimpleCooldown({cooldownTime, cooldownTime});
}

void PutOnCooldown(ServerEntity& entity) {
    if (!entity.hasCooldownDescription()) {
        return;
    }
    std::visit(Overloaded{
                   [&](const SimpleCooldownDescription& rule) { PutOnCooldown(entity, rule.CooldownTime); },
                   [&](const MultipleCooldownDescription& rule) {
                       auto& cooldown = EntityUtils::GetOrAdd<MultipleCooldownComponent>(entity);
                       // Adds a charge without comparing against the stack size, so callers check
                       // for a restriction first.
                       cooldown.timeToExpire.push_back(rule.CooldownTime);
                       cooldown.delay = rule.Delay;
                   },
                   [&](const ToggleCooldownDescription& rule) {
                       // The state before the flip picks the time: an ability that is off gets the
                       // enable time and then turns on.
                       const bool isOn = entity.isToggleCooldownState();
                       PutOnCooldown(entity, isOn ? rule.CooldownTimeOnDisable : rule.CooldownTimeOnEnable);
                       entity.isToggleCooldownState(!isOn);
                   },
               },
               entity.cooldownDescription().value);
}

} // namespace Cooldown

CooldownSystem::CooldownSystem(Contexts& contexts, const ITimeService& time)
    : _simpleCooldowns(contexts.server().GetGroup(ServerMatcher::SimpleCooldown)),
      _multipleCooldowns(contexts.server().GetGroup(ServerMatcher::MultipleCooldown)), _time(time) {}

void CooldownSystem::Execute() {
    const float deltaTime = _time.TimeSinceLastFrameSeconds();
    for (ServerEntity& entity : _simpleCooldowns) {
        entity.simpleCooldown().currentTime -= deltaTime;
        if (entity.simpleCooldown().currentTime <= 0) {
            entity.RemoveSimpleCooldown();
        }
    }
    for (ServerEntity& entity : _multipleCooldowns) {
        // Only the entity's own description counts here; without a multiple rule the charges run
        // down side by side.
        const auto* rule = FindRule<MultipleCooldownDescription>(entity);
        Recharge(entity.multipleCooldown(), rule != nullptr && rule->IsSequential, deltaTime);
        if (entity.multipleCooldown().timeToExpire.empty()) {
            entity.RemoveMultipleCooldown();
        }
    }
}

} // namespace Qel::Lumo::Shared
