#pragma once

#include "base/maybe.h"
#include "ecs_world/fwd.h"
#include "shared/foundation/identities.h"
#include "shared/namespaces.h"

namespace Qel::Lumo::Client {

/// The numbers of one health bar. The progress values are shares of the maximum health.
struct HpBarUiData {
    int Health = 0;
    /// Of the active absorbers that count as health.
    int ExtraHealth = 0;
    /// The solid part.
    float HealthProgress = 0;
    /// Where the band of stolen life ends.
    float HealthRecoveredProgress = 0;
    /// How long the band of extra health is.
    float ExtraHealthProgress = 0;
    /// Where the band of damage that is still to be dealt ends.
    float DeferredDamageProgress = 0;
    /// 0 for a bar in one piece.
    int TotalSegments = 0;
    int AvailableSegments = 0;

    struct DeferredDamage {
        std::uint32_t registered = 0;
        std::uint32_t applied = 0;
    };

    /// Only an observer's own deferred damage is shown. All zero for an entity without maximum health.
    static HpBarUiData BuildFromEntity(const Contexts& contexts, const ServerEntity& entity,
                                       Maybe<RukEntityId> observerId);
    static DeferredDamage CalcDeferredDamage(const Contexts& contexts, RukEntityId entityId,
                                             Maybe<RukEntityId> observerId);
    static std::uint32_t CalcRecoveredHealth(const Contexts& contexts, RukEntityId entityId);
    static std::uint32_t CalcExtraHealth(const ServerContext& server, RukEntityId entityId);
};

} // namespace Qel::Lumo::Client
