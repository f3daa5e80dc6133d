#pragma once

#include "base/maybe.h"
#include "ecs_world/fwd.h"
#include "shared/combat/damage_types.h"

namespace Qel::Lumo::Shared {

/// The running totals of health changes that health bars show.
namespace HealthInfoAggregateComponentCompanion {

Maybe<std::uint32_t> FindHealthInfoAggregateValue(const ServerContext& server, const HealthInfoAggregateKey& key);

/// Adds a non-zero amount to a total, which starts as a replicated child of `sourceEntity`. With a delay, the total
/// ends that many seconds after its last change.
void UpdateOrAddHealthInfoAggregate(ServerContext& server, const HealthInfoAggregateKey& key,
                                    const ServerEntity& sourceEntity, std::uint32_t amount,
                                    Maybe<float> destroyDelayOpt);

} // namespace HealthInfoAggregateComponentCompanion

} // namespace Qel::Lumo::Shared
