/*
 * Condenses lasting effects into one replicated server entity for each victim and damage kind. Two
 * server systems refresh these states from the running effects and from the Hermit stacks, and
 * both use the same lookup, so they may write to the same poison state. Each refresh also sets the
 * delay after which the state is destroyed, so neither system has to remove a state whose effects
 * are gone. On the client, a reactive system copies the states that arrive into the client
 * context.
 */
#include "shared/damage/effect_states.h"

#include <cstring>
#include <utility>

#include "base/numbers.h"
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/meta_context.h"
#include "ecs_world/server_context.h"
#include "shared/abilities/perk_components.h"
#include "shared/abilities/process_components.h"
#include "shared/damage/damage_components.h"
#include "shared/entities/core_components.h"
#include "shared/entities/log_utils.h"
#include "shared/entities/replication_utils.h"
#include "shared/foundation/log.h"
#include "shared/netcode/interpolation_manager.h"
#include "shared/netcode/replication_components.h"
#include "shared/players/lifecycle_components.h"

namespace Qel::Lumo::Shared {
namespace {

const Logger Log("Qel.Lumo.Shared.CoreGameplay.Ecs.Features.EffectState.ClientEffectStateSystem");

// Callers may ask again on each run, as a state with the same victim and kind is reused. The
// duration only matters for a new state, where it is also the first destroy delay; for an existing
// one it is ignored.
ServerEntity& GetOrCreateEffectState(ServerContext& server, RukEntityId victimId, DamageKind damageKind,
                                     float duration) {
    for (ServerEntity& state : server.GetEntitiesWithEffectState(victimId)) {
        if (std::as_const(state).effectState().damageKind == damageKind) {
            return state;
        }
    }
    ServerEntity& state = server.CreateEntity();
    state.AddOwnerId({RukActorId::System});
    state.AddEffectState({.victimId = victimId, .damageKind = damageKind, .duration = duration});
    state.AddDestroy({duration});
    ReplicationUtils::AddReplication<OwnerIdComponent>(state, ReplicationKind::Public);
    ReplicationUtils::AddReplication<EffectStateComponent>(state, ReplicationKind::Public);
    return state;
}

/// Sets a field of the state's record only when that changes it: a record handed out for writing is sent again.
template <class T>
void Update(ServerEntity& state, T EffectStateComponent::* field, T value) {
    // Compares bits, not values, which suits the plain numbers passed here: a NaN with the same
    // bits counts as unchanged and is not written again and again.
    if (std::memcmp(&(std::as_const(state).effectState().*field), &value, sizeof(T)) != 0) {
        state.effectState().*field = value;
    }
}

// The destroy delay ends the entity, while `timeToDestroy` carries the same seconds in the
// replicated record, so the two have to be set together.
void SetTimeLeft(ServerEntity& state, float seconds) {
    state.destroy().delay = seconds;
    Update(state, &EffectStateComponent::timeToDestroy, seconds);
}

} // namespace

ServerDotEffectStateSystem::ServerDotEffectStateSystem(Contexts& contexts)
    : _server(contexts.server()), _effects(_server.GetGroup(ServerMatcher::DotEffect)) {}

void ServerDotEffectStateSystem::Execute() {
    for (const ServerEntity& entity : _effects) {
        const DotEffectSettings& settings = entity.dotEffect().settings;
        ServerEntity& state =
            GetOrCreateEffectState(_server, entity.dotEffect().victimId, settings.DamageKind, settings.Duration);
        // Several effects of one kind may run on one victim, so the longest duration is kept
        // whatever their order: 5 and then 3 leaves 5.
        Update(state, &EffectStateComponent::duration,
               std::max(std::as_const(state).effectState().duration, settings.Duration));
        // This only raises the delay, so the effect that ends last decides. With 2 seconds left on
        // the state and effects with 1.5 and 4 left, it becomes 4. An effect without a destroy
        // delay counts as 0 and lengthens nothing.
        SetTimeLeft(state, std::max(state.destroy().delay, entity.hasDestroy() ? entity.destroy().delay : 0));
    }
}

ServerHermitDotEffectStateSystem::ServerHermitDotEffectStateSystem(Contexts& contexts)
    : _contexts(contexts), _stacks(contexts.server().GetGroup(ServerMatcher::HermitDotDelayedInstantDamage)) {}

void ServerHermitDotEffectStateSystem::Execute() {
    for (const ServerEntity& entity : _stacks) {
        const HermitDotGlobalSettings& settings = _contexts.meta().hermitDotGlobalSettings();
        const auto& [victimId, hits] = entity.hermitDotDelayedInstantDamage();
        if (hits.empty() || hits.size() > settings.instantDamageCoefficients.size()) {
            continue; // a source without settings left it empty, and it ends without a hit
        }
        // The stack size picks one coefficient, which then applies to all hits. With coefficients
        // 1 and 1.5, hits of 100 and 200 take the second and give 150 + 300 = 450.
        const float coefficient = At(settings.instantDamageCoefficients, std::ssize(hits) - 1);
        float damage = 0;
        for (const HermitDotInstantDamage& hit : hits) {
            damage += coefficient * static_cast<float>(hit.Amount);
        }

        ServerEntity& state = GetOrCreateEffectState(_contexts.server(), victimId, DamageKind::Poison,
                                                     settings.instantDamageDelaySeconds);
        Update(state, &EffectStateComponent::damageAmount, SaturatingCast<std::uint32_t>(damage));
        Update(state, &EffectStateComponent::stackAmount, static_cast<std::uint32_t>(hits.size()));
        // No maximum is taken here, so on a poison state shared with a damage over time this value
        // replaces the other, even when it is shorter.
        SetTimeLeft(state, entity.hasProcessDelay() ? entity.processDelay().seconds : 0);
    }
}

ClientEffectStateSystem::ClientEffectStateSystem(Contexts& contexts)
    : ReactiveSystem(contexts.server(),
                     ServerMatcher::AllOf(ServerMatcher::EffectState, ServerMatcher::ReplicationId).Added()),
      _contexts(contexts) {}

bool ClientEffectStateSystem::Filter(const ServerEntity& entity) const {
    if (!entity.hasEffectState() || !entity.hasReplicationId()) {
        Log.Error("[ClientEffectStateSystem] Entity without necessary parts (entity={0})",
                  LogUtils::DumpSignificantEntity(entity, _contexts.server()));
        return false;
    }
    // A replication id that the client context already holds is turned away, so a state that is
    // collected again gets no second copy.
    return _contexts.client().GetEntityWithReplicationId(entity.replicationId().Value) == nullptr;
}

void ClientEffectStateSystem::React(EntityBatch<ServerEntity> entities) {
    for (const ServerEntity& state : entities) {
        ClientEntity& copy = _contexts.client().CreateEntity();
        copy.AddReplicationId(state.replicationId());
        copy.AddEffectState(state.effectState());
        copy.AddOwnerId({RukActorId::System});
        ClientInterpolationUtils::AddInterpolation(copy);
    }
}

} // namespace Qel::Lumo::Shared
