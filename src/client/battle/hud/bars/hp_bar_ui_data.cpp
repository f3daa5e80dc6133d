/*
 * Turns an entity's health, absorbers and health aggregates into the numbers of one bar.
 * `BuildFromEntity` collects the sums of the three `Calc` methods, corrects the health by the
 * deferred damage, and divides by the maximum to get the shares. It only reads the contexts, so it
 * can be called for any entity at any time, a shield as well as a robot.
 */
#include "client/battle/hud/bars/hp_bar_ui_data.h"

#include "ecs_world/contexts.h"
#include "ecs_world/server_context.h"
#include "shared/combat/damage_utils.h"
#include "shared/damage/damage_components.h"
#include "shared/damage/health_components.h"
#include "shared/damage/health_info_aggregates.h"
#include "shared/entities/core_components.h"

namespace Qel::Lumo::Client {

HpBarUiData HpBarUiData::BuildFromEntity(const Contexts& contexts, const ServerEntity& entity,
                                         Maybe<RukEntityId> observerId) {
    const std::int64_t maximum = entity.hasMaxHealth() ? entity.maxHealth().value : 0;
    // Returning here also keeps `share` below from dividing by zero.
    if (maximum == 0) {
        return {};
    }
    const RukEntityId id = entity.entityIdentity().value;
    const std::int64_t health = entity.hasHealth() ? entity.health().value : 0;
    const std::int64_t extra = CalcExtraHealth(contexts.server(), id);
    const DeferredDamage deferred = CalcDeferredDamage(contexts, id, observerId);
    // Damage already applied is added back and all that is registered is taken off. With health
    // 800, registered 200 and applied 50, 650 is shown. The 64-bit `health` comes first, so the
    // unsigned amounts are subtracted as signed numbers and the result can go below zero before it
    // is clamped.
    const auto shown = std::max<std::int64_t>(health + deferred.applied - deferred.registered, 0);
    // Capped by what is shown, so that the solid part, `shown - stolen`, cannot become negative.
    const auto stolen = std::min<std::int64_t>({CalcRecoveredHealth(contexts, id), shown, maximum});
    const auto segments = entity.hasHealthRegenerationSegments() ? entity.healthRegenerationSegments()
                                                                 : HealthRegenerationSegmentsComponent{};
    const auto share = [maximum](std::int64_t points) {
        return static_cast<float>(points) / static_cast<float>(maximum);
    };

    // `Health` stays the entity's real value, while the shares follow the corrected one. With a
    // maximum of 1000, 650 shown, 100 stolen and 200 registered, the solid part ends at 0.55, the
    // stolen band at 0.65 and the deferred band at 0.85. Shares are not capped at 1.
    return {.Health = static_cast<int>(health),
            .ExtraHealth = static_cast<int>(extra),
            .HealthProgress = share(shown - stolen),
            .HealthRecoveredProgress = share(shown),
            .ExtraHealthProgress = share(extra),
            .DeferredDamageProgress = share(shown + deferred.registered),
            .TotalSegments = segments.max,
            .AvailableSegments = segments.current};
}

HpBarUiData::DeferredDamage HpBarUiData::CalcDeferredDamage(const Contexts& contexts, RukEntityId entityId,
                                                            Maybe<RukEntityId> observerId) {
    // With no observer both amounts are zero, so the shown health equals the real one.
    if (!observerId) {
        return {};
    }
    const auto total = [&](HealthInfoAggregateKind kind) {
        return HealthInfoAggregateComponentCompanion::FindHealthInfoAggregateValue(contexts.server(),
                                                                                   {entityId, *observerId, kind})
            .GetOrElse(0);
    };
    return {total(HealthInfoAggregateKind::RegisteredDeferredDamage),
            total(HealthInfoAggregateKind::AppliedDeferredDamage)};
}

std::uint32_t HpBarUiData::CalcRecoveredHealth(const Contexts& contexts, RukEntityId entityId) {
    std::uint32_t total = 0;
    for (const ServerEntity& entity : contexts.server().GetEntitiesWithHealthInfoAggregateOwnerId(entityId)) {
        // Adds up every life steal aggregate the entity owns, whereas deferred damage is looked up
        // for a single observer.
        if (entity.healthInfoAggregate().key.Kind == HealthInfoAggregateKind::LifeSteal) {
            total += entity.healthInfoAggregate().value;
        }
    }
    return total;
}

std::uint32_t HpBarUiData::CalcExtraHealth(const ServerContext& server, RukEntityId entityId) {
    std::uint32_t total = 0;
    for (const ServerEntity& absorber : server.GetEntitiesWithDamageAbsorber(entityId)) {
        // An absorber may lack health, so that is tested before its value is read.
        if (absorber.isActive() && absorber.hasHealth() &&
            DamageAbsorbersPriority::IsAdditionalHealth(absorber.damageAbsorber().priority)) {
            total += absorber.health().value;
        }
    }
    return total;
}

} // namespace Qel::Lumo::Client
