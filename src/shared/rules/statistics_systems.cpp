/*
 * Turns the damage, kill and regeneration events and the abilities' activation changes into
 * statistic components, mostly on the actor that owns the entity concerned. Damage is counted
 * before kills, because a kill is credited through the last damage that the victim's robot
 * accepted, and assists through the damage dealt to it. Components are created on first use, so an
 * actor without one has simply had nothing counted.
 */
#include "shared/rules/statistics_systems.h"

#include "ecs_world/contexts.h"
#include "ecs_world/events_context.h"
#include "ecs_world/server_context.h"
#include "shared/abilities/activation_components.h"
#include "shared/damage/damage_components.h"
#include "shared/damage/health_components.h"
#include "shared/entities/core_components.h"
#include "shared/entities/entity_utils.h"
#include "shared/players/lifecycle_components.h"
#include "shared/players/player_components.h"
#include "shared/rules/statistic_components.h"
#include "shared/services/time_service.h"
#include "shared/teams/game_utils.h"

namespace Qel::Lumo::Shared {
namespace {

using EntityUtils::GetOrAdd;

// Accepts null so that the result of an entity lookup can be passed straight in; null also comes
// back for an entity without an owner.
ServerEntity* FindOwner(const ServerContext& server, const ServerEntity* entity) {
    return entity && entity->hasOwnerId() ? server.FindActor(entity->ownerId().Value) : nullptr;
}

ServerEntity* FindLastCharacter(const ServerContext& server, const ServerEntity& actor) {
    return actor.hasLastSpawnedCharacter() ? server.FindEntity(actor.lastSpawnedCharacter().characterEntityId)
                                           : nullptr;
}

// Activation and OwnerId are required along with the change, so the systems can read both without
// checking.
Group<ServerEntity>& AbilitiesWith(Contexts& contexts, ServerMatcher::One change) {
    return contexts.server().GetGroup(ServerMatcher::AllOf(ServerMatcher::Activation, change, ServerMatcher::OwnerId));
}

} // namespace

GameStatisticsSystem::GameStatisticsSystem(Contexts& contexts)
    : _contexts(contexts), _server(contexts.server()),
      _damageEvents(contexts.events().GetGroup(EventsMatcher::DamageDoneEvent)),
      _killEvents(contexts.events().GetGroup(EventsMatcher::KillEvent)),
      _players(_server.GetGroup(ServerMatcher::AllOf(ServerMatcher::Actor, ServerMatcher::DamageStatistic))) {}

void GameStatisticsSystem::Execute() {
    // Nothing is counted until the battle state has been seen, and the tick that first sees it is
    // skipped too. The flag is never cleared, so counting goes on after the battle state ends.
    if (!_isGameStarted) {
        _isGameStarted = GameUtils::IsBattleState(_contexts);
        return;
    }
    // This loop must run first: a fatal hit and its kill can arrive in the same tick, and
    // CountKill and CountAssists read what is recorded here.
    for (const EventsEntity& event : _damageEvents) {
        if (const DamageDoneEvent& damage = event.damageDoneEvent(); damage.sourceId != damage.victimId) {
            CountDealt(damage);
            CountTaken(damage);
        }
    }
    for (const EventsEntity& event : _killEvents) {
        CountKill(event.killEvent());
    }
}

// Keeps three records: on the dealing entity, on the actor by victim, and on the actor by weapon
// or ability. The last requires that the actor has spawned a robot. The source entity and the
// actor are looked up separately, so either may be missing.
void GameStatisticsSystem::CountDealt(const DamageDoneEvent& damage) {
    if (ServerEntity* source = _server.FindEntity(damage.sourceId)) {
        GetOrAdd<DealtDamageComponent>(*source).Amount += damage.damageAmount;
    }
    if (ServerEntity* actor = _server.FindActor(damage.sourceActorId)) {
        GetOrAdd<DamageStatisticComponent>(*actor).damageStatistics[damage.victimId] += damage.damageAmount;
        if (actor->hasLastSpawnedCharacter()) {
            GetOrAdd<TotalDamageStatisticComponent>(*actor).Increment(damage.sourceInfo, damage.damageAmount);
        }
    }
}

void GameStatisticsSystem::CountTaken(const DamageDoneEvent& damage) {
    ServerEntity* victim = _server.FindEntity(damage.victimId);
    if (!victim) {
        return;
    }
    GetOrAdd<AbsorbedDamageComponent>(*victim).Amount += damage.damageAmount;
    ServerEntity* owner = FindOwner(_server, victim);
    if (!owner) {
        return;
    }
    // Damage to anything but a robot proper, such as an ability's entity, counts as blocked and
    // leaves the last accepted damage alone.
    if (!victim->hasCharacter() || victim->hasAbility()) {
        GetOrAdd<TotalBlockedDamageStatisticComponent>(*owner).value += damage.damageAmount;
        return;
    }
    GetOrAdd<TotalTakenDamageStatisticComponent>(*owner).value += damage.damageAmount;
    // The source is stored on the owner's last spawned robot, which is where CountKill looks for
    // it.
    if (ServerEntity* character = FindLastCharacter(_server, *owner)) {
        character->ReplaceLastAcceptedDamage({damage.sourceInfo});
    }
}

// The death counts whoever caused it, while a self-inflicted one ends there, with neither a kill
// nor assists.
void GameStatisticsSystem::CountKill(const KillEventComponent& kill) {
    ServerEntity* victim = _server.FindActor(kill.victimActor);
    if (!victim) {
        return;
    }
    GetOrAdd<DeathsComponent>(*victim).Increment(*victim, 1);
    if (kill.killerActor == kill.victimActor) {
        return;
    }
    // The system has no actor to credit, yet assists are still awarded for its kills.
    ServerEntity* killer = kill.killerActor != RukActorId::System ? _server.FindActor(kill.killerActor) : nullptr;
    const ServerEntity* character = FindLastCharacter(_server, *victim);
    // The kill goes to the weapon or ability of the last damage that the robot accepted; without
    // such a record no kill is counted.
    if (killer && character && character->hasLastAcceptedDamage()) {
        GetOrAdd<KillsComponent>(*killer).Increment(character->lastAcceptedDamage().lastDamageInfo, 1);
    }
    CountAssists(kill);
}

void GameStatisticsSystem::CountAssists(const KillEventComponent& kill) {
    const ServerEntity* killed = _server.FindEntity(kill.victimEntity);
    if (!killed || !killed->hasMaxHealth()) {
        return;
    }
    // The border is a share of the victim's maximum health. Were the share 0.25, a robot with 1000
    // health would need 250 damage from one player, and 249 would not do.
    const float border = AssistHpBorder * static_cast<float>(killed->maxHealth().value);
    for (ServerEntity& player : _players) {
        // Read as const: a record handed out for writing is sent again, and these are long.
        const ServerEntity& seen = player;
        const std::uint32_t* dealt = seen.damageStatistic().damageStatistics.Find(kill.victimEntity);
        // Damage is looked up by the killed entity, so hits on the victim's earlier robots do not
        // help. The killer is left out, having been handled in CountKill.
        if (seen.actor().ActorId != kill.killerActor && dealt && static_cast<float>(*dealt) >= border) {
            GetOrAdd<AssistsStatisticComponent>(player).Increment(player, 1);
        }
    }
}

HpRegenStatisticsSystem::HpRegenStatisticsSystem(Contexts& contexts)
    : _server(contexts.server()), _events(contexts.events().GetGroup(EventsMatcher::HealthRegenEvent)) {}

void HpRegenStatisticsSystem::Execute() {
    for (const EventsEntity& event : _events) {
        const HealthRegenEventComponent& regen = event.healthRegenEvent();
        // A robot that no longer exists or has no owner falls through both lookups as null and is
        // ignored.
        if (ServerEntity* actor = FindOwner(_server, _server.FindEntity(regen.character))) {
            GetOrAdd<HealthRegenStatisticComponent>(*actor).value += regen.amount;
        }
    }
}

AbilityActivationStatisticsSystem::AbilityActivationStatisticsSystem(Contexts& contexts)
    : _server(contexts.server()), _abilityEntities(AbilitiesWith(contexts, ServerMatcher::ActivatedInThisFrame)) {}

void AbilityActivationStatisticsSystem::Execute() {
    for (const ServerEntity& ability : _abilityEntities) {
        if (ServerEntity* actor = FindOwner(_server, &ability)) {
            // Counts one for each ability in the frame of its activation, under the robot that the
            // owner spawned last.
            GetOrAdd<AbilityActivationStatisticComponent>(*actor).Increment(*actor, 1);
        }
    }
}

AbilityTimeStatisticsSystem::AbilityTimeStatisticsSystem(Contexts& contexts, const ITimeService& time)
    : _server(contexts.server()), _abilityEntities(AbilitiesWith(contexts, ServerMatcher::DeactivatedInThisFrame)),
      _time(time) {}

void AbilityTimeStatisticsSystem::Execute() {
    for (const ServerEntity& ability : _abilityEntities) {
        if (ServerEntity* actor = FindOwner(_server, &ability)) {
            // Time is added only on deactivation, as the whole span since activation: activated at
            // 12.5 and ended at 20, an ability adds 7.5 seconds. One that is still active has
            // added nothing yet for its current run.
            GetOrAdd<AbilityTimeStatisticsComponent>(*actor).Increment(*actor, _time.TimeSinceStart() -
                                                                                   ability.activation().activationTime);
        }
    }
}

} // namespace Qel::Lumo::Shared
