/*
 * Deals damage on the server and answers questions about absorbers. DoDamage scales a request,
 * passes it through the target's absorbers from the highest priority down, then to the target's
 * own health, and hands a target left without health to KillUtils. Each portion taken becomes its
 * own event. The two command handlers at the end set flags on entities, of which DoDamage reads
 * the invulnerable one.
 */
#include "shared/combat/damage_utils.h"

#include <algorithm>

#include "base/numbers.h"
#include "ecs_world/contexts.h"
#include "ecs_world/events_context.h"
#include "ecs_world/server_context.h"
#include "shared/combat/kill_utils.h"
#include "shared/damage/damage_components.h"
#include "shared/damage/health_components.h"
#include "shared/teams/ai_companion.h"
#include "shared/teams/game_utils.h"

namespace Qel::Lumo::Shared {
namespace {

// Inactive absorbers are included, so callers must check isActive themselves. The stable sort
// leaves absorbers of equal priority in the order in which the index returned them.
std::vector<ServerEntity*> AbsorbersByPriority(const ServerContext& server, RukEntityId defendId) {
    std::vector<ServerEntity*> absorbers = server.GetEntitiesWithDamageAbsorber(defendId).GetEntities();
    std::ranges::stable_sort(absorbers, std::greater(),
                             [](const ServerEntity* absorber) { return absorber->damageAbsorber().priority; });
    return absorbers;
}

/// Takes up to `amount` from the health of the victim or one of its absorbers, and returns how much that was.
std::uint32_t TakePortion(EventsContext& events, ServerEntity& taker, const DamageRequest& damage, std::uint32_t amount,
                          std::uint32_t damagePerHit) {
    // Health is unsigned, so the portion is capped by what is left and the subtraction cannot
    // wrap. An empty taker yields 0 and raises no event.
    const std::uint32_t healthBefore = taker.health().value;
    const std::uint32_t portion = std::min(healthBefore, amount);
    if (portion > 0) {
        taker.health().value -= portion;
        const std::uint32_t hits = damagePerHit > 0 ? portion / damagePerHit : 0;
        // The event names the original target even when an absorber paid, while healthBefore is
        // the health of whichever entity paid. sourceInfo is dereferenced here, so it must be
        // filled in before the call.
        events.CreateEntity().AddDamageDoneEvent({damage.sourceActorId, damage.sourceId, damage.targetId,
                                                  damage.damageKind, hits, portion, damage.isEffect, healthBefore,
                                                  *damage.sourceInfo});
    }
    return portion;
}

} // namespace

std::uint32_t DamageUtils::DoDamage(Contexts& contexts, DamageRequest damage) {
    ServerEntity* victim = contexts.server().FindEntity(damage.targetId);
    // Invulnerability is tested before the absorbers are touched, so it spares them too. A missing
    // victim does not stop the damage here, since absorbers are found by the target's id alone.
    if (!GameUtils::IsBattleState(contexts) || (victim != nullptr && victim->isInvulnerable())) {
        return 0;
    }
    // The cast clamps a product too large for 32 bits. Rounding can bring small damage to nothing:
    // 3 points at a factor of 0.1 give 0.3, hence 0, and the request ends without an event.
    const auto amount = SaturatingCast<std::uint32_t>(
        Round(static_cast<float>(damage.damageAmount) * GetDamageFactor(contexts, damage.targetId)));
    if (amount == 0) {
        return 0;
    }
    // FromEntity throws when the source entity is gone, so a caller whose source may not outlive
    // its damage has to supply sourceInfo itself.
    if (!damage.sourceInfo) {
        damage.sourceInfo = DamageSourceInfo::FromEntity(contexts, damage.sourceId);
    }

    // Lets each event report its share of the hits. With 100 damage in 10 hits, a hit is 10; an
    // absorber with 40 health reports 4 hits and the victim 6 for the remaining 60.
    const std::uint32_t damagePerHit = damage.hitsCount > 0 ? amount / damage.hitsCount : 0;
    std::uint32_t taken = 0;
    for (ServerEntity* absorber : AbsorbersByPriority(contexts.server(), damage.targetId)) {
        if (absorber->isActive()) {
            taken += TakePortion(contexts.events(), *absorber, damage, amount - taken, damagePerHit);
        }
    }
    // When absorbers took everything, the victim's health is unchanged and the death check below
    // is skipped.
    if (taken == amount || victim == nullptr || !victim->hasHealth()) {
        return taken;
    }

    taken += TakePortion(contexts.events(), *victim, damage, amount - taken, damagePerHit);
    // An immortal victim may stay at zero health without being marked dead. Characters and the
    // boss are only killed, while other objects are also flagged for destruction.
    if (victim->health().value == 0 && !victim->isImmortal()) {
        if (victim->hasCharacter() || victim->hasBigTurretBoss()) {
            KillUtils::Kill(damage.sourceActorId, *victim);
        } else {
            KillUtils::DestroyObject(damage.sourceActorId, *victim);
        }
    }
    return taken;
}

// Both values start at 1, so a target without factors takes unchanged damage. Factors of 1.5, 2,
// 0.8 and 0.5 give 2 * 0.5 = 1.
float DamageUtils::GetDamageFactor(const Contexts& contexts, RukEntityId targetId) {
    float increase = 1;
    float reduction = 1;
    for (const ServerEntity& factor : contexts.server().GetEntitiesWithDamageFactorOf(targetId)) {
        increase = std::max(increase, factor.damageFactorOf().value);
        reduction = std::min(reduction, factor.damageFactorOf().value);
    }
    return increase * reduction;
}

bool DamageAbsorberUtils::HasActiveDamageAbsorbers(const ServerContext& server, RukEntityId entityId) {
    return std::ranges::any_of(server.GetEntitiesWithDamageAbsorber(entityId),
                               [](const ServerEntity& absorber) { return absorber.isActive(); });
}

Maybe<DamageAbsorberUtils::HitPoints>
DamageAbsorberUtils::GetTopActiveDamageAbsorberHitPoints(const ServerContext& server, RukEntityId entityId) {
    const std::vector<ServerEntity*> absorbers = AbsorbersByPriority(server, entityId);
    if (absorbers.empty()) {
        return {};
    }
    const ServerEntity& top = *absorbers.front();
    // An unsuitable first absorber ends the search; the next one in priority is not tried.
    if (!top.isActive() || top.hasSelfEnergyShield() || top.health().value == 0) {
        return {};
    }
    return HitPoints{top.health().value, top.maxHealth().value};
}

void ProcessSetInvulnerableCommandSystem::Handle(const PlayerId& playerId, const std::shared_ptr<INetworkPeer>&,
                                                 const SetInvulnerableCommand& message) {
    ServerEntity* entity = _contexts.server().FindEntity(RukEntityId(message.EntityId));
    // A command for an entity that is gone or not controlled by the sender is dropped silently.
    if (entity != nullptr && AiCompanion::ControlledBy(*entity, _contexts, playerId)) {
        entity->isInvulnerable(message.IsInvulnerable);
    }
}

void ProcessSetInvisibleCommandSystem::Handle(const PlayerId& playerId, const std::shared_ptr<INetworkPeer>&,
                                              const SetInvisibleCommand& message) {
    ServerEntity* entity = _contexts.server().FindEntity(RukEntityId(message.EntityId));
    if (entity != nullptr && AiCompanion::ControlledBy(*entity, _contexts, playerId)) {
        entity->isInvisible(message.IsInvisible);
    }
}

} // namespace Qel::Lumo::Shared
