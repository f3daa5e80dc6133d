/*
 * Restores health in ticks, up to a cap that falls as segments are lost. The segment system turns
 * current health into that cap, and the two regeneration systems read it, so they see a fresh cap
 * only if it runs before them. One of them heals the entity that carries the regeneration and
 * starts and stops its ticks; the other heals a target named by a source entity, with or without a
 * pool. Both restore through `Heal`, which applies the cap and reports the gain as an event.
 */
#include "shared/damage/health_regeneration.h"

#include <utility>

#include "base/numbers.h"
#include "ecs_world/server_context.h"
#include "shared/abilities/perk_components.h"
#include "shared/damage/damage_components.h"
#include "shared/damage/health_components.h"
#include "shared/entities/core_components.h"
#include "shared/entities/destroy_companion.h"
#include "shared/entities/entity_utils.h"
#include "shared/entities/event_processing.h"
#include "shared/foundation/log.h"
#include "shared/loadout/mobility_perk.h"
#include "shared/services/time_components.h"
#include "shared/services/time_systems.h"

namespace Qel::Lumo::Shared {
namespace {

const Logger
    Log("Qel.Lumo.Shared.CoreGameplay.Ecs.Features.HealthRegeneration.ServerHealthRegenerationUpdateSegmentsSystem");

// The border is inclusive: with a border of 400, regeneration starts at 400 but not at 401.
// Without a border any loss is enough, measured against full health and not against the
// restriction.
bool IsCanStartHealthRegeneration(const ServerEntity& entity) {
    return entity.hasHealthRegenerationStartBorder()
               ? entity.health().value <= entity.healthRegenerationStartBorder().value
               : entity.health().value < entity.maxHealth().value;
}

std::uint32_t GetHealthRestriction(const ServerEntity& entity) {
    return entity.hasHealthRegenerationRestriction() ? entity.healthRegenerationRestriction().capacity
                                                     : entity.maxHealth().value;
}

float GetRegenerationBoost(const Contexts& contexts, const ServerEntity& entity) {
    const ServerEntity* boost = entity.hasEntityIdentity()
                                    ? contexts.server().GetEntityWithRepairPerkBoost(entity.entityIdentity().value)
                                    : nullptr;
    return boost ? boost->repairPerkBoost().regenerationBoost : 1;
}

/// What this frame's ticks of a regeneration are worth.
float TickedAmount(const ServerEntity& regeneration) {
    // The product is made in 64 bits, since a count times a 32-bit health could wrap in 32. Three
    // ticks of 50 give 150.
    return static_cast<float>(std::int64_t{regeneration.ticks().count} * regeneration.healthRegeneration().health);
}

/// Never lowers health, and reports what it restored.
void Heal(Contexts& contexts, ServerEntity& entity, float amount, std::uint32_t cap) {
    const std::uint32_t before = entity.health().value;
    // The cast saturates before the cap applies, so a large boost cannot wrap. With 950 health, an
    // amount of 100 and a cap of 1000, health becomes 1000 and the event reports 50. Health
    // already above the cap stays as it is.
    const std::uint32_t after = std::min(SaturatingCast<std::uint32_t>(static_cast<float>(before) + amount), cap);
    if (after > before) {
        entity.health().value = after;
        CreateEvent(contexts, HealthRegenEventComponent{after - before, entity.entityIdentity().value});
    }
}

} // namespace

ServerHealthRegenerationUpdateSegmentsSystem::ServerHealthRegenerationUpdateSegmentsSystem(Contexts& contexts)
    : _contexts(contexts),
      _segmented(contexts.server().GetGroup(ServerMatcher::AllOf(ServerMatcher::HealthRegenerationSegments,
                                                                 ServerMatcher::Health, ServerMatcher::MaxHealth))) {}

void ServerHealthRegenerationUpdateSegmentsSystem::Execute() {
    // Mostly nothing changes here, so the records are read as const and written only when they change: a record handed
    // out for writing is sent again.
    for (ServerEntity& entity : _segmented) {
        const ServerEntity& seen = entity;
        const auto& segments = seen.healthRegenerationSegments();
        // A `max` of 0 gives a length of 0 instead of a division by zero. The length is also 0
        // when there are more segments than hit points, hence the second check below.
        const std::int64_t length = segments.max > 0 ? seen.maxHealth().value / segments.max : 0;
        // Segments count from 1, and `current` only goes down here. With 1000 health in 4 segments
        // of 250, 600 left gives 600 / 250 + 1 = 3, so `current` falls from 4 to 3. Full health
        // gives 5, which the comparison ignores. Losing two segments at once still activates the
        // perks once.
        if (const std::int64_t index = (length > 0 ? seen.health().value / length : 0) + 1; index < segments.current) {
            entity.healthRegenerationSegments().current = static_cast<int>(index);
            ActivateRepairPerk(entity);
            MobilityPerkUtils::TryActivateMobilityPerk(entity, _contexts);
        }
        // Taken after the update above, so a segment lost in this run lowers the cap at once: 3 *
        // 250 = 750.
        const auto capacity = static_cast<std::uint32_t>(segments.current * length);
        if (!seen.hasHealthRegenerationRestriction() || seen.healthRegenerationRestriction().capacity != capacity) {
            EntityUtils::GetOrAdd<HealthRegenerationRestrictionComponent>(entity).capacity = capacity;
        }
    }
}

// An entity has one boost at a time, found by its id. Losing another segment during a boost sets
// the factor again and renews the duration, so boosts do not add up.
void ServerHealthRegenerationUpdateSegmentsSystem::ActivateRepairPerk(const ServerEntity& entity) const {
    if (!entity.hasRepairPerkDescription() || !entity.hasEntityIdentity()) {
        return;
    }
    const RukEntityId id = entity.entityIdentity().value;
    const auto [factor, duration] = entity.repairPerkDescription();
    ServerEntity* running = _contexts.server().GetEntityWithRepairPerkBoost(id);
    ServerEntity& boost = running ? *running : _contexts.server().CreateEntity();
    boost.ReplaceRepairPerkBoost({id, factor});
    DestroyCompanion::DestroyAfter(boost, duration);
    Log.Debug("Repair perk activated (entity_id={0},regen_boost={1:F2},regen_duration={2})", id, factor, duration);
}

HealthRegenerationActivateBorderSystem::HealthRegenerationActivateBorderSystem(Contexts& contexts)
    : ReactiveSystem(contexts.events(), EventsMatcher::DamageDoneEvent.Added()), _server(contexts.server()) {}

void HealthRegenerationActivateBorderSystem::React(EntityBatch<EventsEntity> events) {
    for (const EventsEntity& event : events) {
        ServerEntity* victim = _server.FindEntity(event.damageDoneEvent().victimId);
        // Health is read as it stands now, not from the event. The flag set here is cleared by
        // `ServerHealthRegenerationSystem` once health is back at the border.
        if (victim && victim->isImmortal() && victim->hasHealthRegenerationActivateBorder() && victim->hasHealth() &&
            victim->health().value == 0) {
            victim->isUseHealthRegenerationActivateBorder(true);
        }
    }
}

// Entities with a regeneration target are left out, because their ticks heal another entity in
// `ServerHealthRegenerationTargetSystem`; here they would heal themselves as well.
ServerHealthRegenerationSystem::ServerHealthRegenerationSystem(Contexts& contexts)
    : _contexts(contexts),
      _regenerating(contexts.server().GetGroup(
          ServerMatcher::AllOf(ServerMatcher::HealthRegeneration, ServerMatcher::Health, ServerMatcher::MaxHealth)
              .NoneOf(ServerMatcher::HealthRegenerationTarget, ServerMatcher::Dead))) {}

void ServerHealthRegenerationSystem::Execute() {
    for (ServerEntity& entity : _regenerating) {
        // The tick time doubles as the mark of a running regeneration. Without it the entity is at
        // rest and may start; with it, nothing happens until ticks are due. The run that starts
        // the ticks restores nothing yet.
        if (!entity.hasTickTime()) {
            if (IsCanStartHealthRegeneration(entity)) {
                TickTimeCompanion::StartTick(entity, std::as_const(entity).healthRegeneration().tickTime);
            }
        } else if (entity.hasTicks()) {
            Regenerate(entity);
        }
    }
}

void ServerHealthRegenerationSystem::Regenerate(ServerEntity& entity) const {
    const std::uint32_t cap = GetHealthRestriction(entity);
    // This has to stay a reference: it follows what `Heal` writes, so the checks below see the new
    // health. The const access avoids handing the record out for writing.
    const std::uint32_t& health = std::as_const(entity).health().value;
    if (health < cap) {
        Heal(_contexts, entity, GetRegenerationBoost(_contexts, entity) * TickedAmount(entity), cap);
        if (auto* reached = entity.Find<HealthRegenerationReachedLevelComponent>()) {
            reached->value = std::max(reached->value, static_cast<int>(health));
        }
        // The border is read unchecked, because `HealthRegenerationActivateBorderSystem` sets the
        // flag only on entities that have one.
        if (entity.isUseHealthRegenerationActivateBorder() &&
            health >= entity.healthRegenerationActivateBorder().value) {
            entity.isUseHealthRegenerationActivateBorder(false);
        }
    }
    // Stands outside the branch above so that an entity already at its cap stops too, for example
    // after the cap was lowered. Once the tick time is gone, `Execute` applies the start condition
    // again.
    if (health >= cap) {
        TickTimeCompanion::StopTick(entity);
    }
}

ServerHealthRegenerationTargetSystem::ServerHealthRegenerationTargetSystem(Contexts& contexts)
    : _contexts(contexts),
      _sources(contexts.server().GetGroup(ServerMatcher::AllOf(
          ServerMatcher::HealthRegeneration, ServerMatcher::HealthRegenerationTarget, ServerMatcher::Ticks))) {}

void ServerHealthRegenerationTargetSystem::Execute() {
    for (ServerEntity& source : _sources) {
        ServerEntity* target = _contexts.server().FindEntity(source.healthRegenerationTarget().targetId);
        if (!target || !target->hasHealth() || !target->hasMaxHealth()) {
            continue;
        }
        if (!source.hasHealthRegenerationFromPool()) {
            // The ticks are the source's, but the boost and the cap are those of the target.
            Heal(_contexts, *target, GetRegenerationBoost(_contexts, *target) * TickedAmount(source),
                 GetHealthRestriction(*target));
        } else if (std::as_const(*target).health().value < std::as_const(*target).maxHealth().value) {
            HealFromPool(source, *target);
        }
    }
}

// A pool restores lost segments too, and no perk boosts it.
void ServerHealthRegenerationTargetSystem::HealFromPool(ServerEntity& source, ServerEntity& target) const {
    ServerEntity* pool = _contexts.server().FindEntity(source.healthRegenerationFromPool().targetPoolId);
    if (!pool || !pool->hasHealthRegenerationPool()) {
        // A source cannot outlive its pool for long: when another source empties a shared pool,
        // this one ends at its next ticks with a wounded target.
        source.Destroy();
        return;
    }
    std::uint32_t& left = pool->healthRegenerationPool().amount;
    const std::uint32_t cap = target.maxHealth().value;
    // The pool pays only for what the target can take: ticks worth 100, with 70 left and 40
    // missing, cost 40 and leave 30. The caller has checked that health is below the maximum, so
    // the subtraction cannot wrap.
    const std::uint32_t amount =
        std::min({SaturatingCast<std::uint32_t>(TickedAmount(source)), left, cap - target.health().value});
    Heal(_contexts, target, static_cast<float>(amount), cap);
    // `left` refers to the pool's own record, so the pool may be destroyed only after this last
    // use.
    if ((left -= amount) == 0) {
        pool->Destroy();
    }
}

} // namespace Qel::Lumo::Shared
