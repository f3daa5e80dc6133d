/*
 * Counts down delayed damage and deals it once due. Each waiting hit is an entity with its own
 * delay, lowered by the frame time while the battle runs. When the delay runs out the entity is
 * destroyed, and if the source still leads to a character, the amount goes to the health display
 * and then to DamageUtils.
 */
#include "shared/damage/deferred_damage_system.h"

#include "ecs_world/contexts.h"
#include "ecs_world/server_context.h"
#include "shared/combat/damage_utils.h"
#include "shared/damage/damage_components.h"
#include "shared/damage/health_info_aggregates.h"
#include "shared/entities/core_components.h"
#include "shared/entities/destroy_companion.h"
#include "shared/services/time_service.h"
#include "shared/teams/game_utils.h"

namespace Qel::Lumo::Shared {
namespace {

/// How long a health bar shows the damage.
constexpr float AggregateSeconds = 1;

// Climbs from the source through its parents to the first entity with a character, which may be
// the source itself. Null if the chain ends or a parent is gone.
const ServerEntity* FindDealer(const ServerContext& server, RukEntityId sourceId) {
    const ServerEntity* entity = server.FindEntity(sourceId);
    while (entity != nullptr && !entity->hasCharacter()) {
        entity = entity->hasParent() ? server.FindEntity(entity->parent().Value) : nullptr;
    }
    return entity;
}

} // namespace

ServerDeferredDamageSystem::ServerDeferredDamageSystem(Contexts& contexts, const ITimeService& time)
    : _contexts(contexts), _time(time), _pending(contexts.server().GetGroup(ServerMatcher::DeferredDamage)) {}

void ServerDeferredDamageSystem::Execute() {
    // Outside battle the delays stand still, and resume from where they stopped.
    if (!GameUtils::IsBattleState(_contexts)) {
        return;
    }
    ServerContext& server = _contexts.server();
    for (ServerEntity& entity : _pending) {
        DeferredDamageComponent& damage = entity.deferredDamage();
        damage.delay -= _time.TimeSinceLastFrameSeconds();
        // A delay of exactly 0 is due. With frames of 0.02 s, a delay of 0.05 goes to 0.03, 0.01
        // and -0.01, so it lands on the third.
        if (damage.delay > 0) {
            continue;
        }
        DestroyCompanion::DestroyImmediately(entity);
        if (const ServerEntity* dealer = FindDealer(server, damage.sourceId)) {
            // Keyed by the character, not the source, so hits from two sources of one character on
            // the same target share a key.
            const HealthInfoAggregateKey key{damage.targetId, dealer->entityIdentity().value,
                                             HealthInfoAggregateKind::AppliedDeferredDamage};
            HealthInfoAggregateComponentCompanion::UpdateOrAddHealthInfoAggregate(
                server, key, *dealer, damage.damageAmount, AggregateSeconds);
            DamageUtils::DoDamage(_contexts, {damage.sourceActorId,
                                              damage.sourceId,
                                              damage.targetId,
                                              damage.damageKind,
                                              damage.isEffect,
                                              damage.hitsCount,
                                              damage.damageAmount,
                                              {}});
        }
    }
}

} // namespace Qel::Lumo::Shared
