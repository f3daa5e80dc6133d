/*
 * Keeps running totals of health changes, each an entity that is found again by its key and that
 * grows with each amount added.
 */
#include "shared/damage/health_info_aggregates.h"

#include "ecs_world/server_context.h"
#include "shared/damage/health_components.h"
#include "shared/entities/destroy_companion.h"
#include "shared/entities/entity_utils.h"
#include "shared/entities/replication_utils.h"

namespace Qel::Lumo::Shared {

namespace HealthInfoAggregateComponentCompanion {

Maybe<std::uint32_t> FindHealthInfoAggregateValue(const ServerContext& server, const HealthInfoAggregateKey& key) {
    const ServerEntity* aggregate = server.GetEntityWithHealthInfoAggregateKey(key);
    return aggregate != nullptr ? Some(aggregate->healthInfoAggregate().value) : std::nullopt;
}

// A zero amount returns first, so it neither creates a total nor prolongs a running one. Amounts
// of 30 and then 20 under one key leave 50.
void UpdateOrAddHealthInfoAggregate(ServerContext& server, const HealthInfoAggregateKey& key,
                                    const ServerEntity& sourceEntity, std::uint32_t amount,
                                    Maybe<float> destroyDelayOpt) {
    if (amount == 0) {
        return;
    }
    ServerEntity* aggregate = server.GetEntityWithHealthInfoAggregateKey(key);
    // A new total starts at 0, because the addition below serves new and old totals alike.
    if (aggregate == nullptr) {
        aggregate = &ContextCompanion::CreateWithParent(server, sourceEntity);
        aggregate->AddHealthInfoAggregate({key.OwnerId, key.SourceId, key});
        ReplicationUtils::AddReplication<HealthInfoAggregateComponent>(*aggregate, ReplicationKind::Public);
    }
    aggregate->healthInfoAggregate().value += amount;
    // Without a delay, an end that was set earlier is left as it stands.
    if (destroyDelayOpt) {
        DestroyCompanion::DestroyAfter(*aggregate, *destroyDelayOpt);
    }
}

} // namespace HealthInfoAggregateComponentCompanion

} // namespace Qel::Lumo::Shared
